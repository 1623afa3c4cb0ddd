#include "programs/tour/Steps.h"

#include "core/game/MainPlayerModel.h"
#include "engine/scene/Node.h"
#include "src/app/Const.h"

#include <memory>

namespace tour {

namespace {
// On a backend whose characters start at level 1 (not the embedded one of the tour) no
// hero stands on a slot: the tabs of no hero then.
bool belowFirstSlot()
{
    const tolv::MainPlayerModel* p = tolv::MainPlayerModel::getInstance();
    return p && p->getLevel() < HeroCardSlotOpenLevel[0];
}
} // namespace

// The hero panel from the hero button of the menu mode: the details of the hero on
// the first slot, its skills, bag and training tabs, then the handbook of every card; closed again, back to battle mode;
// then the called hero's strip with its list open and closed.
void addHeroSteps(std::vector<TourStep>& steps)
{
    struct Road {
        bool switched = false, opened = false;
    };
    auto road = std::make_shared<Road>();
    steps.push_back({"heroes",
                     [road] {
                         if (!road->switched && settled("Panel_1") && !shown("Button_hero"))
                             road->switched = tapNamed("btn_switch");
                         if (!road->opened && shown("Button_hero") && settled("Panel_1"))
                             road->opened = tapNamed("Button_hero");
                         engine::Node* panel = findVisible("HeroView");
                         return panel && findVisible("Node_HeroDetailInfo", panel);
                     },
                     [] { tapNamedIn("CheckBox_Magic", "HeroView"); }});
    // The tour's character starts at the level of slot 1: the skills of the hero on it.
    steps.push_back({"hero skills",
                     [] {
                         engine::Node* panel = findVisible("HeroView");
                         engine::Node* tab = panel ? findVisible("Node_HeroMagicInfo", panel) : nullptr;
                         return tab && (findVisible("ListView_Magic", tab) || belowFirstSlot());
                     },
                     [] { tapNamedIn("CheckBox_Bag", "HeroView"); }});
    // The hero bag's first page with the new character's five pieces.
    steps.push_back({"hero bag",
                     [] {
                         engine::Node* panel = findVisible("HeroView");
                         engine::Node* cell = panel ? findVisible("Image_ItemBG0", panel) : nullptr;
                         return cell && cell->getChildrenCount() > 0 && settled("PageView_Bag");
                     },
                     [] {
                         if (shown("CheckBox_Train")) tapNamedIn("CheckBox_Train", "HeroView");
                     }});
    // The training tab of the hero on slot 1 (its switch may hide the check box).
    steps.push_back({"hero training",
                     [] {
                         engine::Node* panel = findVisible("HeroView");
                         engine::Node* tab = panel ? findVisible("Node_HeroTrainInfo", panel) : nullptr;
                         return (tab && (findVisible("Panel_CurrentAbility", tab) || belowFirstSlot())) ||
                                (panel && !findVisible("CheckBox_Train", panel));
                     },
                     [] { tapNamedIn("Button_PictorialHandbook", "HeroView"); }});
    steps.push_back({"hero handbook",
                     [] {
                         engine::Node* panel = findVisible("HeroView");
                         return panel && findVisible("Node_HeroCardDisplay", panel) && findVisible("HeroCardView", panel);
                     },
                     [] {
                         tapNamedIn("Button_Close", "HeroView");
                         tapNamed("btn_switch");
                     }});
    steps.push_back({"hero panel closed", [] { return !shown("HeroView") && settled("Panel_3"); },
                     [] { tapNamedIn("Button_Hero", "Panel_Hero1"); }});
    // The called hero's strip with its list of the other onboard heroes open; a touch
    // elsewhere closes the list again.
    steps.push_back({"hero strip", [] { return shown("HeroSwapView") && shown("Node_NoAlternativeHero"); },
                     [] { tapNamedIn("Button_Hero", "Panel_Hero1"); }});
    steps.push_back({"hero strip closed", [] { return shown("HeroSwapView") && !shown("Node_NoAlternativeHero"); }, {}});
}

} // namespace tour
