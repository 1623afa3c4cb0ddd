/*
 * Appends the steps that visit three windows in turn: the leaderboard, the recharge ranking and
 * the group-copy chooser. Each window is closed, and seen to be closed, before the next is
 * requested, either by a HUD button or by a posted open-panel message. Conditions read label texts
 * as well as visibility, since a window can be up before its data has arrived.
 */
#include "programs/tour/Steps.h"

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/PanelID.h"

namespace tour {

// The leaderboards: the level board with its medals and the player's place, then the
// combat-score tab; the recharge ranking from its event button, on its consumption tab
// too; the group-copy chooser with its counts; each closed again.
void addRankingSteps(std::vector<TourStep>& steps)
{
    auto inBoard = [](const std::string& name) { return findVisible(name, findVisible("LeaderBoardView")); };
    steps.push_back({"leaderboard",
                     [inBoard] {
                         // The condition opens the board itself, as no step before it in this list
                         // does; once the board is shown, further checks only read it.
                         if (!shown("LeaderBoardView"))
                             postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL,
                                           {{"panelID", PanelID::LeaderBoardPanel}});
                         // The rank label is taken from beside the player's own title, so a
                         // text_rank elsewhere in the board cannot be mistaken for it. An empty
                         // rank keeps the step waiting.
                         auto* own = dynamic_cast<engine::ui::Text*>(inBoard("text_myRankTitle"));
                         auto* rank = own ? dynamic_cast<engine::ui::Text*>(own->getParent()->getChildByName("text_rank"))
                                          : nullptr;
                         return inBoard("medal") != nullptr && rank && !rank->getString().empty();
                     },
                     [] { tapNamedIn("btn_zdl", "LeaderBoardView"); }});
    steps.push_back({"leaderboard, combat score", [inBoard] { return inBoard("medal") != nullptr; },
                     [] { tapNamedIn("btn_close", "LeaderBoardView"); }});
    steps.push_back({"leaderboard closed", [] { return !shown("LeaderBoardView"); },
                     [] { tapNamed("Button_rechargeBoard"); }});
    auto inRanking = [](const std::string& name) { return findVisible(name, findVisible("rankImperialView")); };
    // The tabs take taps once the recharge ranking is in: its least amount is shown then.
    steps.push_back({"recharge ranking",
                     [inRanking] {
                         auto* need = dynamic_cast<engine::ui::Text*>(inRanking("txt_need"));
                         return need && !need->getString().empty() && inRanking("panel_rank_1");
                     },
                     [inRanking] { tapNode(findVisible("sel_checkBox", inRanking("panel_item_2"))); }});
    steps.push_back({"recharge ranking, consumption",
                     [inRanking] {
                         // The picked tab is told by its box no longer taking touches; before the
                         // switch it is still enabled and the step waits.
                         auto* box = dynamic_cast<engine::ui::Widget*>(findVisible("sel_checkBox", inRanking("panel_item_2")));
                         return box && !box->isTouchEnabled();
                     },
                     [] { tapNamedIn("btn_close", "rankImperialView"); }});
    steps.push_back({"recharge ranking closed", [] { return !shown("rankImperialView"); },
                     [] {
                         // Posted from the action, after the ranking has closed, so the chooser
                         // does not open over it.
                         postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::GroupCopyPanel}});
                     }});
    steps.push_back({"group copies",
                     [] {
                         // Searched level by level, so an info_today outside content_group is not
                         // read. rfind at position 0 tests the prefix: the prefix followed by "2"
                         // passes, followed by "-" it waits.
                         auto* count = dynamic_cast<engine::ui::Text*>(
                             findVisible("info_today", findVisible("content_group", findVisible("View_groupCopy"))));
                         // The layout's own count until the change records arrive.
                         return count && count->getString().rfind("今日可开启次数", 0) == 0 &&
                                count->getString().find('-') == std::string::npos;
                     },
                     [] { tapNamedIn("btn_close", "View_groupCopy"); }});
    steps.push_back({"group copies closed", [] { return !shown("View_groupCopy"); }, {}});
}

} // namespace tour
