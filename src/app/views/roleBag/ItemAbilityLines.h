#pragma once
// The ability lines of one section of an item tip (base, weapon soul or random): the
// bag tip and the worn-equipment tip show the same 22 lines in the same order.
#include <functional>
#include <string>
#include <vector>

namespace itemtip {

// value(id) gives the section's value of an AllTAbility id. Lines without a value are
// left out; a range shows when either end is not 0; luck below 0 reads as a curse;
// HITSPEED is never shown.
std::vector<std::string> abilityLines(const std::function<int(int)>& value);

// A value kept in hundredths of a percent: 150 gives "1.5%", 100 "1%", 0 "0%".
std::string percentText(long long hundredths);

} // namespace itemtip
