#include "programs/tour/Steps.h"
#include "programs/tour/TreasureRoad.h"

#include "engine/layout/ChildLookup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

#include <memory>

namespace tour {

// The draws of the treasure menu: the gold fortune after a free draw, the lucky
// wheel with the prize of a spin.
void addDrawSteps(std::vector<TourStep>& steps)
{
    struct GoldRoad : TreasureRoad {
        bool drawn = false;
    };
    auto gold = std::make_shared<GoldRoad>();
    steps.push_back({"gold fortune after a free draw",
                     [gold] {
                         gold->walk("Button_lotteryGold");
                         if (!gold->drawn && textIn("free_times", "LotteryGoldView") == "3" &&
                             enabledIn("free_btn", "LotteryGoldView"))
                             gold->drawn = tapNamedIn("free_btn", "LotteryGoldView");
                         // The treasure menu has closed behind the panel.
                         return gold->drawn && textIn("free_times", "LotteryGoldView") == "2" && shown("time") &&
                                !shown("FloatMenuPanel");
                     },
                     [gold] {
                         tapNamedIn("btn_close", "LotteryGoldView");
                         gold->leave();
                     }});

    struct WheelRoad : TreasureRoad {
        bool spun = false;
    };
    auto wheel = std::make_shared<WheelRoad>();
    steps.push_back({"lucky wheel with its prize",
                     [wheel] {
                         wheel->walk("Button_TurnTable");
                         if (!wheel->spun && shown("lab_free") && !shown("FloatMenuPanel"))
                             wheel->spun = tapNamedIn("btn_once", "Dlg_TurnTable");
                         // The prize is shown and its claim answered.
                         engine::Node* dialog = findVisible("Dlg_TurnTable");
                         auto* autoButton = dialog ? findVisible("btn_auto", dialog) : nullptr;
                         return wheel->spun && shown("icon_reward") && autoButton && shown("lab_free_info");
                     },
                     [wheel] {
                         tapNamedIn("btn_close", "Dlg_TurnTable");
                         wheel->leave();
                     }});
}

} // namespace tour
