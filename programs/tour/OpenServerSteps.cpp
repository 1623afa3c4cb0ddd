#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"

#include <memory>

namespace tour {

// The opening-days targets from their HUD button: the day list, the first day's
// targets with their progress and prizes, and the day's showcase; then the server-merge
// events from theirs, on the all-people gifts page. Both closed again.
void addOpenServerSteps(std::vector<TourStep>& steps)
{
    auto opened = std::make_shared<bool>(false);
    steps.push_back({"opening days",
                     [opened] {
                         if (!*opened && shown("Button_openServer") && !shown("OpenServerRewardView"))
                             *opened = tapNamed("Button_openServer");
                         engine::Node* view = findVisible("OpenServerRewardView");
                         return view && findVisible("day_7", view) && findVisible("reward_state", view) &&
                                findVisible("reward_weapon", view) && findVisible("btn_lq", view);
                     },
                     [] { tapNamedIn("Button_1", "OpenServerRewardView"); }});
    steps.push_back({"opening days closed", [] { return !shown("OpenServerRewardView"); }, {}});
    struct MergeRoad {
        bool opened = false, gifts = false;
    };
    auto merge = std::make_shared<MergeRoad>();
    steps.push_back({"server merge",
                     [merge] {
                         if (!merge->opened && shown("Button_hefu") && !shown("HeFuActivityInfoView"))
                             merge->opened = tapNamed("Button_hefu");
                         engine::Node* view = findVisible("HeFuActivityInfoView");
                         if (!merge->gifts && view && findVisible("activity_2", view))
                             merge->gifts = tapNamedIn("activity_2", "HeFuActivityInfoView");
                         return view && findVisible("HeFuActivity_AllGift", view) && findVisible("img_hasNew_1", view);
                     },
                     [] { tapNamedIn("Button_Close", "HeFuActivityInfoView"); }});
    steps.push_back({"server merge closed", [] { return !shown("HeFuActivityInfoView"); }, {}});
}

} // namespace tour
