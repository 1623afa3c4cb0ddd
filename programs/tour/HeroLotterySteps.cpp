#include "programs/tour/Steps.h"
#include "programs/tour/TreasureRoad.h"

#include "engine/layout/ChildLookup.h"
#include "src/app/views/lottery/LotteryHeroView.h"

#include <memory>

namespace tour {

namespace {
// The ten result's buttons take touches once its tenth entry is shown.
engine::ui::Widget* tenResultButton(const char* name)
{
    engine::Node* panel = findVisible("LotteryHeroView");
    engine::Node* result = panel ? panel->getChildByTag(LotteryHeroView::kResultTag) : nullptr;
    engine::Node* ten = result ? findVisible("node_ten", result) : nullptr;
    return ten ? dynamic_cast<engine::ui::Widget*>(findVisible(name, ten)) : nullptr;
}
} // namespace

// The hero lottery of the treasure menu: the panel with its prices and the free gold
// draw ready, then the reveal of ten gold draws.
void addHeroLotterySteps(std::vector<TourStep>& steps)
{
    struct LotteryRoad : TreasureRoad {
        bool drawn = false;
    };
    auto road = std::make_shared<LotteryRoad>();
    steps.push_back({"hero lottery",
                     [road] {
                         road->walk("Button_lotteryHero");
                         // The treasure menu has closed behind the panel.
                         return textIn("text_goldOne", "LotteryHeroView") == LotteryHeroView::kFree &&
                                textIn("text_goldTen", "LotteryHeroView") != "0" && !shown("FloatMenuPanel");
                     },
                     [road] { road->drawn = tapNamedIn("goldTen_btn", "LotteryHeroView"); }});
    steps.push_back({"hero lottery results",
                     [road] {
                         auto* again = tenResultButton("btn_onceagain");
                         return road->drawn && again && again->isTouchEnabled();
                     },
                     [road] {
                         if (auto* back = tenResultButton("btn_back")) tapNamed("btn_back", back->getParent());
                         tapNamedIn("btn_close", "LotteryHeroView");
                         road->leave();
                     }});
}

} // namespace tour
