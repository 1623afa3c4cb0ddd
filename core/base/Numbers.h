#pragma once
// Integers from the wire and the data tables are 64 bits; the models keep ints.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace tolv {

// A value out of the int range is clamped to its nearest end, never wrapped.
constexpr int clampInt(std::int64_t v)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace tolv
