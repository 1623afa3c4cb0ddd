#pragma once
// What the arena's screens share: the item strips of prizes, the count steps of the
// buy choosers and the colours they use.
#include "engine/scene/Node.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace arena {

inline const engine::Color4B kRed{255, 0, 0, 255};
inline const engine::Color4B kWhite{255, 255, 255, 255};
inline const engine::Color4B kPriceColour{230, 211, 180, 255};
inline constexpr const char* kFont = "fonts/msyh.ttf";

void playSound(const char* file);

// How a strip sets its counts beside the icons.
struct StripStyle {
    float iconOverlap; // the count starts this far inside the icon
    float fontSize;
    float gap; // after each count
};
inline constexpr StripStyle kDayPrizeStrip{3, 16, 1};
inline constexpr StripStyle kRewardStrip{0, 17, 5};
// Icons ("ui_itm%04d.png" at 0.6) and counts of [{id, num}] left to right from x = 0 on
// y = 0; entries that are not records of a known item are left out.
engine::RefPtr<engine::Node> itemStrip(const nlohmann::json& list, const StripStyle& style);

// The count choosers' four buttons.
enum class CountStep { SubTen, SubOne, AddOne, AddTen };
// The next count: never below `least`, never past `limit` by adding.
int stepCount(CountStep step, int count, int limit, int least);

} // namespace arena
