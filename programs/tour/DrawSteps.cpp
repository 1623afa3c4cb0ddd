/*
 * Appends steps that walk a TreasureRoad to a panel, tap a button there and hold until the screen
 * shows the outcome. The condition half of a step does the tapping and is written to be called
 * repeatedly; the closing half shuts the panels and leaves the road. What has already been tapped
 * is remembered in a road object that the halves share. Order matters: the score shop expects the
 * score the treasure draw ended on.
 */
#include "programs/tour/Steps.h"
#include "programs/tour/TreasureRoad.h"

#include "engine/layout/ChildLookup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

#include <memory>

namespace tour {

// The draws of the treasure menu: the gold fortune after a free draw, the lucky
// wheel with the prize of a spin, the treasure draw with its result, its score shop
// and hand-in picker.
void addDrawSteps(std::vector<TourStep>& steps)
{
    // The flag turns a repeatedly called condition into a single draw. The object sits in a
    // shared_ptr because the lambdas outlive this function and must see the same state.
    struct GoldRoad : TreasureRoad {
        bool drawn = false;
    };
    auto gold = std::make_shared<GoldRoad>();
    steps.push_back({"gold fortune after a free draw",
                     [gold] {
                         gold->walk("Button_lotteryGold");
                         // textIn takes the label name first, then the view. The count must read 3
                         // before the tap and 2 afterwards, so exactly one free draw passes;
                         // starting from 2, nothing is tapped and the condition stays false. A tap
                         // that returns false leaves the flag unset and is tried again.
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
                         // lab_free has to be in sight before the spin, lab_free_info after it, so
                         // the two labels tell the states apart.
                         if (!wheel->spun && shown("lab_free") && !shown("FloatMenuPanel"))
                             wheel->spun = tapNamedIn("btn_once", "Dlg_TurnTable");
                         // The prize is shown and its claim answered.
                         engine::Node* dialog = findVisible("Dlg_TurnTable");
                         // The search is confined to the dialog, so a btn_auto elsewhere on the
                         // screen does not count.
                         auto* autoButton = dialog ? findVisible("btn_auto", dialog) : nullptr;
                         return wheel->spun && shown("icon_reward") && autoButton && shown("lab_free_info");
                     },
                     [wheel] {
                         tapNamedIn("btn_close", "Dlg_TurnTable");
                         wheel->leave();
                     }});
    struct TreasureDrawRoad : TreasureRoad {
        bool drawn = false;
    };
    auto treasure = std::make_shared<TreasureDrawRoad>();
    steps.push_back({"treasure draw",
                     [treasure] {
                         treasure->walk("Button_Shenzhuang");
                         // Draws only when the label reads exactly 100 and the button is enabled;
                         // the score must then read exactly 10, so a leftover score from an
                         // earlier draw would keep the step from passing.
                         if (!treasure->drawn && !shown("FloatMenuPanel") &&
                             textIn("Text_NeedItemNum", "ShenzhuangbaozangView") == "100" &&
                             enabledIn("Button_OneLottery", "ShenzhuangbaozangView"))
                             treasure->drawn = tapNamedIn("Button_OneLottery", "ShenzhuangbaozangView");
                         // The picture is taken while the drawn item is on show.
                         return treasure->drawn && shown("Panel_Item_LotteryResult") &&
                                textIn("Text_BZJFNum", "ShenzhuangbaozangView") == "10";
                     },
                     [treasure] {
                         tapNamedIn("Button_Close", "ShenzhuangbaozangView");
                         treasure->leave();
                     }});

    // The score shop over the treasure draw, then the hand-in picker of its first
    // weapon, which asks for a dragon blade.
    struct ShopRoad : TreasureRoad {
        // One object serves two steps: the shop step sets opened, the picker step sets picking and
        // finally leaves the road.
        bool opened = false, picking = false;
    };
    auto shop = std::make_shared<ShopRoad>();
    steps.push_back({"score shop",
                     [shop] {
                         shop->walk("Button_Shenzhuang");
                         if (!shop->opened && !shown("FloatMenuPanel") && shown("ShenzhuangbaozangView") &&
                             settled("Button_ExchangeWithPoint"))
                             shop->opened = tapNamedIn("Button_ExchangeWithPoint", "ShenzhuangbaozangView");
                         // This is the 10 left by the treasure draw, now read from the shop's own
                         // label; nothing is drawn here, so that step must come first.
                         return shop->opened && textIn("Text_BZJFNum", "Shenzhuangbaozang2View") == "10" &&
                                !textIn("Text_ItemName", "Shenzhuangbaozang2View").empty();
                     },
                     {}});
    // The shop step has no closing action, so its window is still open here and the road is not
    // walked again.
    steps.push_back({"hand-in picker",
                     [shop] {
                         if (!shop->picking && settled("Button_Exchange"))
                             shop->picking = tapNamedIn("Button_Exchange", "Shenzhuangbaozang2View");
                         return shop->picking && shown("ConvertView") && settled("btn_sure");
                     },
                     [shop] {
                         // Closes from the top down: the picker, the shop, the draw view beneath
                         // it, and then the road.
                         tapNamedIn("btn_close", "ConvertView");
                         tapNamedIn("Button_Close", "Shenzhuangbaozang2View");
                         tapNamedIn("Button_Close", "ShenzhuangbaozangView");
                         shop->leave();
                     }});
}

} // namespace tour
