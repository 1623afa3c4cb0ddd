#pragma once
// Texts of the forging and growth panels: the help of the inner-strength and the
// HP/MP-strength tabs (rich text, one line each, every line ended by a line break).
#include <string_view>

namespace conf_equip {
namespace innerStrength {
inline constexpr std::string_view desc_help =
    "1)修炼内功可能增加减伤比率和伤害吸收数量。<br>"
    "2)当内功护盾消失后减伤不再发挥作用。<br>"
    "3)玩家三秒内没有受到伤害，内功会缓慢恢复。<br>"
    "4)使用丹药可以增加你的内功经验，丹药可以从怪物或商城中获得。<br>";
} // namespace innerStrength
namespace HPMPStrength {
inline constexpr std::string_view desc_help =
    "1)提升命格等级可以提高生命与法力的最大值。<br>"
    "2)命格等级最大为100级。<br>"
    "3)提升命格等级需要消耗强者之血，可在“小助手”功能中查看强者之血的获取途径。<br>";
} // namespace HPMPStrength
} // namespace conf_equip
