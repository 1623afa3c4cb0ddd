#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"

#include <memory>

namespace tour {

// The character window's titles and wing tabs, opened from the role button of the
// menu mode and closed again, back to the battle mode the steps start in.
void addTitleWingSteps(std::vector<TourStep>& steps)
{
    // The road to the window: menu mode, then the role button, then the titles tab.
    // Each tap is made once, when the screen is ready for it.
    struct Road {
        bool switched = false, opened = false;
    };
    auto road = std::make_shared<Road>();
    steps.push_back({"titles tab",
                     [road] {
                         if (!road->switched && !shown("SettingView") && settled("Panel_1") && !shown("Button_Role"))
                             road->switched = tapNamed("btn_switch");
                         if (!road->opened && shown("Button_Role") && settled("Panel_1"))
                             road->opened = tapNamed("Button_Role");
                         // Until it takes: the window may still be settling.
                         if (shown("RoleInfoBG") && shown("CheckBox_6") && !shown("TitleInfoView"))
                             tapNamedIn("CheckBox_6", "RoleInfoBG");
                         return shown("TitleInfoView") && shown("title_list");
                     },
                     [] { tapNamedIn("CheckBox_5", "RoleInfoBG"); }});
    steps.push_back({"wing tab",
                     [] { return shown("Dlg_Wing_upgrade") && shown("panel_left") && !shown("TitleInfoView"); },
                     [] {
                         tapNamedIn("Button_1", "RoleInfoBG");
                         tapNamed("btn_switch");
                     }});
}

} // namespace tour
