#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"

namespace tour {

// The skill wheel in battle mode, then the skill panel and its shortcut page from the
// lower panel's skill button, each pictured; back in battle mode at the end.
void addSkillSteps(std::vector<TourStep>& steps)
{
    steps.push_back({"skill wheel", [] { return shown("SkillLayer") && settled("Panel_3"); },
                     [] { tapNamed("btn_switch"); }});
    steps.push_back({"skill button", [] { return shown("Button_Martial") && settled("Panel_1"); },
                     [] { tapNamed("Button_Martial"); }});
    steps.push_back({"skill panel",
                     [] {
                         engine::Node* panel = findVisible("SkillInfoView");
                         return panel && findVisible("ListView_1", panel);
                     },
                     [] { tapNamedIn("CheckBox_2", "SkillInfoView"); }});
    steps.push_back({"skill shortcuts", [] { return shown("SkillSetView"); },
                     [] { tapNamedIn("btn_close", "SkillInfoView"); }});
    steps.push_back({"skill panel closed", [] { return !shown("SkillInfoView"); }, [] { tapNamed("btn_switch"); }});
    steps.push_back({"skill wheel back", [] { return shown("SkillLayer") && settled("Panel_3"); }, {}});
}

} // namespace tour
