#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <memory>

namespace tour {
namespace {
// The first daily copy's tries, once the centre shows them.
bool triesShown()
{
    auto* info = dynamic_cast<engine::ui::Text*>(findVisible("info", findVisible("Day_Item_1")));
    return info && !info->getString().empty();
}
// The shown button of the message box titled so.
engine::Node* boxButton(const std::string& title)
{
    engine::Node* box = findVisibleMessageBox();
    for (const char* name : {"Button_1", "Button_2", "Button_3"}) {
        auto* button = box ? dynamic_cast<engine::ui::Button*>(findVisible(name, box)) : nullptr;
        if (button && button->getTitleText() == title) return button;
    }
    return nullptr;
}
} // namespace

// The activity centre from the HUD's activity button: the daily copies, a copy's
// enter dialog, a sweep and its result dialog, the boss timer, the castle siege, and
// the treasure hunt entered and left again.
void addActivitySteps(std::vector<TourStep>& steps)
{
    auto opened = std::make_shared<bool>(false);
    steps.push_back({"activity centre daily copies",
                     [opened] {
                         if (!*opened && shown("Button_Activity") && !shown("ActivityInfoView"))
                             *opened = tapNamed("Button_Activity");
                         return shown("ActivityInfoView") && triesShown();
                     },
                     [] { tapNode(findVisible("Day_Item_1")); }});
    steps.push_back({"activity enter dialog", [] { return boxButton("扫  荡") != nullptr; },
                     [] { tapNode(boxButton("扫  荡")); }});
    steps.push_back({"activity sweep result",
                     [] {
                         // Once its opening has played.
                         engine::Node* dialog = findVisible("ActivityFinishView", findVisible("guide_ActivityFinishView"));
                         return dialog && dialog->getScaleX() >= 1 && shown("Text_LeftTimes");
                     },
                     [] { tapNamedIn("Button_Rechallenge", "guide_ActivityFinishView"); }});
    steps.push_back({"activity result closed",
                     [] { return !shown("guide_ActivityFinishView") && shown("ActivityInfoView"); },
                     [] { tapNamedIn("group_4", "ActivityInfoView"); }});
    steps.push_back({"activity centre boss timer",
                     [] {
                         auto* status = dynamic_cast<engine::ui::Text*>(findVisible("Text_BossStatus"));
                         return status && !status->getString().empty() && shown("ListView_RewardItems");
                     },
                     [] { tapNamedIn("group_6", "ActivityInfoView"); }});
    steps.push_back({"activity centre castle siege",
                     [] {
                         auto* guild = dynamic_cast<engine::ui::Text*>(findVisible("lab_guildName"));
                         return guild && guild->getString() != "暂无行会占领" && shown("Castle_guild_head");
                     },
                     [] { tapNamedIn("group_5", "ActivityInfoView"); }});
    steps.push_back({"activity centre treasure hunt",
                     [] {
                         engine::Node* panel = findVisible("panel_dxdb");
                         if (!panel) return false;
                         auto* rule = dynamic_cast<engine::ui::Text*>(findVisible("lab_info", panel));
                         auto* play = dynamic_cast<engine::ui::Button*>(findVisible("btn_play", panel));
                         return rule && !rule->getString().empty() && play && play->getTitleText() == "立即前往";
                     },
                     [] { tapNode(findVisible("btn_play", findVisible("panel_dxdb"))); }});
    // In the hunt's map the tracker shows the chests and the ground items; the
    // tour's stay there is short, and it ends back in town.
    steps.push_back({"treasure hunt",
                     [] {
                         engine::Node* tab = findVisible("Activity_Helper");
                         auto* name = tab ? dynamic_cast<engine::ui::Text*>(findVisible("lab_name", tab)) : nullptr;
                         return !shown("ActivityInfoView") && name && !name->getString().empty();
                     },
                     {}});
    steps.push_back({"activity back in game", [] { return !shown("ActivityInfoView") && !shown("Activity_Helper"); }, {}});
}

} // namespace tour
