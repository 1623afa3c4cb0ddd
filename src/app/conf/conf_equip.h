#pragma once
// Texts of the forging and growth panels: the help of the star-up, refine and infusion
// tabs and of the inner-strength and HP/MP-strength tabs (rich text, one line each,
// every line ended by a line break).
#include <string_view>

namespace conf_equip {
namespace shengxing {
inline constexpr std::string_view desc_help =
    "1)升星增加的属性为装备<font color='0xff00FF00'>基础属性和强化属性</font>的百分比。\n"
    "2)只有穿戴中的装备可以升星，最高可升至<font color='0xff00FF00'>5颗满星</font>，即星级10级。\n"
    "3)升星有一定成功率，放入<font color='0xff00FF00'>任意部位</font>的装备可提高成功率，放入装备的品质最多比升星装备低一级，数量越多、品质越高，成功率越高。\n"
    "4)放入的装备会被<font color='0xff00FF00'>消耗</font>，其强化等成长材料<font color='0xff00FF00'>不返还</font>。\n";
} // namespace shengxing
namespace xilian {
inline constexpr std::string_view desc_help =
    "1)紫色及以上品质的装备掉落时可能带有特殊属性（紫色最多1条，金色2条，红色3条）。\n"
    "2)选中一条属性可以<font color='0xff00FF00'>随机洗炼</font>（消耗金币，属性种类和数值随机）或<font color='0xff00FF00'>定向洗炼</font>（消耗元宝，只变数值，种类不变），空属性只能随机洗炼。\n"
    "3)各部位可洗出的属性种类及上限见界面，同一件装备上的属性<font color='0xff00FF00'>不会重复</font>。\n"
    "4)洗炼结果可以保留或放弃，放弃不返还任何消耗。\n";
} // namespace xilian
namespace zhuling {
inline constexpr std::string_view desc_help =
    "1)武器注灵可以按比例提升伤害。\n"
    "2)品质越好的武器可以注灵的次数越多。\n"
    "3)注灵可以回收：金币回收返还70%的灵石，元宝回收全部返还。\n"
    "4)回收得到的灵石为绑定灵石，灵石可从怪物或商城中获得。\n";
} // namespace zhuling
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
