#include "programs/tour/Steps.h"

#include "engine/layout/ChildLookup.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "src/app/Const.h"
#include "src/app/views/reward/AmazingRewardView.h"

#include <memory>

namespace tour {

namespace {
AmazingRewardView* welfare()
{
    return dynamic_cast<AmazingRewardView*>(findVisible("AmazingRewardView"));
}
bool contentShown(int moduleID)
{
    AmazingRewardView* view = welfare();
    engine::Node* content = view ? view->contentOf(moduleID) : nullptr;
    return content && content->isVisible();
}
// The tab's content is shown and its label has been set by a change record.
bool labelSet(int moduleID, const char* name)
{
    if (!contentShown(moduleID)) return false;
    auto* label = dynamic_cast<engine::ui::Text*>(engine::seekChild(welfare()->contentOf(moduleID), name));
    return label && !label->getString().empty();
}
} // namespace

// The welfare centre from its HUD button: the online-time gifts it opens on, then the
// month's sign-in, the fund, the VIP packs and a recharge event, each pictured, and
// closed again.
void addWelfareSteps(std::vector<TourStep>& steps)
{
    auto opened = std::make_shared<bool>(false);
    steps.push_back({"welfare online gifts",
                     [opened] {
                         if (!*opened && shown("Button_greatReward") && !shown("AmazingRewardView"))
                             *opened = tapNamed("Button_greatReward");
                         AmazingRewardView* view = welfare();
                         if (!view || !findVisible("tab_3", view) || !contentShown(ModuleID::MODULE_ID_ONLINE_GIFT))
                             return false;
                         // The clock shows once the change record is in.
                         auto* clock = dynamic_cast<engine::ui::Text*>(
                             findVisible("Text_2", view->contentOf(ModuleID::MODULE_ID_ONLINE_GIFT)));
                         return clock && !clock->getString().empty();
                     },
                     [] { tapNode(findVisible("tab_3", welfare())); }});
    steps.push_back({"welfare",
                     [] {
                         AmazingRewardView* view = welfare();
                         return view && contentShown(ModuleID::MODULE_ID_SIGN) && view->highlightedDay();
                     },
                     [] { tapNode(findVisible("tab_4", welfare())); }});
    // The fund page with its rows set by the change record.
    steps.push_back({"welfare funds",
                     [] { return labelSet(ModuleID::MODULE_ID_FUNDS, "Text_7"); },
                     [] { tapNode(findVisible("tab_5", welfare())); }});
    // The VIP packs and one recharge event, each once its change record has set the rows.
    steps.push_back({"welfare vip packs",
                     [] { return labelSet(ModuleID::MODULE_ID_VIP, "text_recharge"); },
                     [] { tapNode(findVisible("tab_7", welfare())); }});
    steps.push_back({"welfare total recharge",
                     [] { return labelSet(ModuleID::MODULE_ID_ACTIVITY_TOTAL_RECHARGE, "text_num"); },
                     [] { tapNamedIn("Button_1", "AmazingRewardView"); }});
    steps.push_back({"welfare closed", [] { return !shown("AmazingRewardView"); }, {}});
}

} // namespace tour
