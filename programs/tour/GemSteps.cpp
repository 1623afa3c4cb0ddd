#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"

#include <memory>

namespace tour {

// The gem window from the gem button of the menu mode, with its slots and the first
// slot's detail; closed again, back to the battle mode the steps start in.
void addGemSteps(std::vector<TourStep>& steps)
{
    struct Road {
        bool switched = false, opened = false;
    };
    auto road = std::make_shared<Road>();
    steps.push_back({"gems",
                     [road] {
                         if (!road->switched && !shown("SettingView") && settled("Panel_1") && !shown("btn_gem"))
                             road->switched = tapNamed("btn_switch");
                         if (!road->opened && shown("btn_gem") && settled("Panel_1")) road->opened = tapNamed("btn_gem");
                         return shown("View_Gem") && shown("gem_row_8") && shown("lab_tips");
                     },
                     [] {
                         tapNamedIn("Button_1", "View_Gem");
                         tapNamed("btn_switch");
                     }});
}

} // namespace tour
