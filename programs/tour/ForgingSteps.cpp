#include "programs/tour/Steps.h"

#include <memory>

namespace tour {

// The forging window, opened from the forging button of the menu mode, one step per
// tab, then closed again, back to the battle mode the steps start in.
void addForgingSteps(std::vector<TourStep>& steps)
{
    struct Road {
        bool switched = false, opened = false;
    };
    auto road = std::make_shared<Road>();
    steps.push_back({"forging strengthen",
                     [road] {
                         if (!road->switched && !shown("SettingView") && settled("Panel_1") && !shown("Button_zb"))
                             road->switched = tapNamed("btn_switch");
                         if (!road->opened && shown("Button_zb") && settled("Panel_1"))
                             road->opened = tapNamed("Button_zb");
                         return shown("Widget_Equip_Strengthen") && shown("equipItem_1") && settled("View_Equip");
                     },
                     [] { tapNamedIn("tab_addLuck", "View_Equip"); }});
    steps.push_back({"forging bless",
                     [] { return shown("Widget_Equip_Bless") && shown("btn_bless") && shown("panel_weapon"); },
                     [] { tapNamedIn("tab_zhuling", "View_Equip"); }});
    steps.push_back({"forging infusion",
                     [] { return shown("Widget_Equip_Zhuling") && shown("btn_zhuling") && shown("panel_weapon"); },
                     [] {
                         tapNamedIn("Button_1", "View_Equip");
                         tapNamed("btn_switch");
                     }});
}

} // namespace tour
