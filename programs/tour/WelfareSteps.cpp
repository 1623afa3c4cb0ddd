#include "programs/tour/Steps.h"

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
} // namespace

// The welfare centre from its HUD button: the online-time gifts it opens on, then the
// month's sign-in, each pictured, and closed again.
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
                     [] { tapNamedIn("Button_1", "AmazingRewardView"); }});
    steps.push_back({"welfare closed", [] { return !shown("AmazingRewardView"); }, {}});
}

} // namespace tour
