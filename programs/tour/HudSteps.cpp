/*
 * Appends to the caller's list the steps that walk the in-game screen, each a name, a condition on
 * what is in view and an action that brings up what a later condition looks for. Order is
 * therefore part of the logic: a step moved or dropped can leave its follower waiting for
 * something that was never opened. Apart from two small lambdas copied into the closures, the
 * steps share no data; the state of the screen carries the progress from one to the next.
 */
#include "programs/tour/Steps.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/app/views/Widget_Reward.h"
#include "src/app/views/active/DayActiveView.h"

namespace tour {

// The in-game screen of the last stay: the backend's events, a target picked in the
// world, the attack-mode menu, menu mode and the settings tabs, each pictured.
void addHudSteps(std::vector<TourStep>& steps)
{
    // The dev monster in sight.
    auto monster = []() -> engine::Node* {
        // Looked up afresh on each call, so no pointer is kept between the check and the tap; a
        // missing Objects layer gives null, which reads as "not there yet".
        engine::Node* objects = findVisible("Objects", findVisible("GameWorldView"));
        return objects ? objects->getChildByName("WorldObj_900001") : nullptr;
    };
    // The backend's experience button: a tap brings a gain that the bar animates.
    steps.push_back({"extension button", [] { return shown("ExtendButtonView_dev_exp") && shown("ExpBar"); },
                     [] {
                         // The first tap is for the experience bar; the boss that the next step
                         // waits for comes from the second.
                         tapNamedIn("Button_1", "ExtendButtonView_dev_exp");
                         tapNamedIn("Button_1", "ExtendButtonView_1002"); // brings a boss
                     }});
    // The backend's event button brings one event a tap; the last tap ends the prize and the challenge.
    auto nextEvent = [] { tapNamedIn("Button_1", "ExtendButtonView_dev_event"); };
    // The boss's prompt and the challenge's pop-up, each pictured, then sent away ("later", close).
    steps.push_back({"event buttons",
                     [] { return shown("btn_boss") && !shown("bossAction") && settled("randomBoss"); },
                     [nextEvent] {
                         // The prompt goes first, because the challenge step refuses to start
                         // while RandomBossView is shown.
                         tapNamedIn("btn_after", "RandomBossView");
                         nextEvent();
                     }});
    steps.push_back({"challenge",
                     [] {
                         // An open pop-up is not enough: the step also waits for member_2 inside
                         // it, so the picture has its content.
                         return shown("btn_limit") && settled("limitTask") && !shown("RandomBossView") &&
                                findVisible("member_2", findVisible("LimitTaskView"));
                     },
                     [nextEvent] {
                         tapNamedIn("btn_close", "LimitTaskView");
                         nextEvent();
                     }});
    // From here the action is the event tap alone. Counting the boss and challenge steps, the
    // button is tapped six times: challenge, collection bar, arena countdown, warning, prize, then
    // the tap that ends what is left.
    steps.push_back({"collection bar", [] { return shown("Activity_Protect_bar") && !shown("LimitTaskView"); },
                     nextEvent});
    steps.push_back({"arena countdown", [] { return shown("ArenaCountDown") && !shown("Activity_Protect_bar"); },
                     nextEvent});
    steps.push_back({"group-copy warning", [] { return shown("fubenweixian"); }, nextEvent});
    steps.push_back({"temporary prize", [] { return shown("TempPrizeInfo"); }, nextEvent});
    steps.push_back({"events over",
                     [] {
                         // The challenge's button and the arena countdown may stay up through the
                         // steps above, which don't ask for them to go, so all four leftovers are
                         // checked here.
                         return !shown("TempPrizeInfo") && !shown("btn_limit") && !shown("fubenweixian") &&
                                !shown("ArenaCountDown");
                     },
                     [] { tapNamed("Widget_Button_Reward"); }});
    // The reward centre with the prizes held at entry, emptied by taking them all.
    steps.push_back({"reward centre",
                     [] {
                         // The count is exact: two or four rows keep the step waiting, so it must
                         // change together with the number of prizes held at entry.
                         auto* dialog = Dlg_Reward::getInstance();
                         return dialog && dialog->getRowCount() == 3 && settled("dialog");
                     },
                     [] { tapNamedIn("btn_recv_auto", "Dlg_Reward"); }});
    steps.push_back({"reward centre emptied", [] { return !shown("Dlg_Reward") && !shown("Widget_Button_Reward"); },
                     [] { tapNamed("Button_active"); }});
    // The day's liveness tasks and chests.
    steps.push_back({"daily liveness",
                     [] {
                         // A failed cast or a hidden view gives null and just means "not yet".
                         // "0/0" counts as unfilled, while a text such as "0/100" passes.
                         auto* view = dynamic_cast<DayActiveView*>(findVisible("DayActiveView"));
                         auto* percent = dynamic_cast<engine::ui::Text*>(findVisible("text_nessPercent"));
                         return view && view->rowOrder().size() == 8 && percent && percent->getString() != "0/0";
                     },
                     [] { tapNamedIn("btn_close", "DayActiveView"); }});
    steps.push_back({"daily liveness closed", [] { return !shown("DayActiveView"); }, {}});
    // AttackModeView is required here because the next step's action taps a button inside it.
    steps.push_back({"world", [monster] { return monster() != nullptr && shown("AttackModeView"); },
                     [monster] { tapNode(monster()); }});
    steps.push_back({"target card", [] { return shown("ObjBriefInfoView"); },
                     [] { tapNamedIn("btn_attack", "AttackModeView"); }});
    steps.push_back({"attack mode menu", [] {
                         engine::Node* menu = findVisible("AttackModeView");
                         return menu && findVisible("Button_5", menu);
                     },
                     [] { tapNamedIn("Button_5", "AttackModeView"); }});
    steps.push_back({"attack mode picked",
                     [] {
                         // The pick is recognised by the button's new picture, and the menu's
                         // Button_5 must be gone too, so the menu is not caught still open.
                         auto* button = dynamic_cast<engine::ui::Button*>(findVisible("btn_attack"));
                         return button && button->getNormalTextureName() == "shane.png" && !shown("Button_5");
                     },
                     [] { tapNamed("btn_switch"); }});
    steps.push_back({"menu mode", [] { return shown("Button_2") && settled("Panel_1"); },
                     [] { tapNamed("Button_2"); }});
    // Each settings step waits for its own page, then taps the box of the next: Node_Basic leads
    // to CheckBox_Auto, which brings Node_Auto, and so on.
    steps.push_back({"settings basic", [] { return shown("Node_Basic"); }, [] { tapNamed("CheckBox_Auto"); }});
    steps.push_back({"settings pick-up", [] { return shown("Node_Auto"); }, [] { tapNamed("CheckBox_Protect"); }});
    steps.push_back({"settings protection", [] { return shown("Node_Protect"); },
                     [] { tapNamed("CheckBox_GiftCode"); }});
    steps.push_back({"settings gift code", [] { return shown("Node_GiftCode"); },
                     [] { tapNamedIn("Button_1", "SettingView"); }});
    // The same switch that opened menu mode is tapped again to leave it.
    steps.push_back({"settings closed", [] { return !shown("SettingView"); }, [] { tapNamed("btn_switch"); }});
}

} // namespace tour
