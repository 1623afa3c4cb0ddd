// The rankings on the real client against the real backend: the level board with the
// player's own place, the combat-score tab, and the action menu on a cast member's name,
// whose friend request the backend records; the recharge ranking's tabs; the group-copy
// chooser's goto opening the copy's room.
#include "core/game/MainPlayerModel.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "src/app/Game_Helper.h"
#include "src/app/LocalMsgID.h"
#include "src/app/PanelID.h"
#include "src/app/views/MainUIView_Parts.h"
#include "src/app/views/leaderBoard/LeaderBoardView.h"
#include "src/app/views/leaderBoard/rankImperialView.h"
#include "src/app/views/mojie/View_groupCopy.h"
#include "src/app/views/sns/Dlg_SNS_Action.h"
#include "support/GameScenario.h"

namespace {

class Rankings : public testsupport::GameScenario {
protected:
    LeaderBoardView* board() { return shown<LeaderBoardView>("LeaderBoardView"); }
    // A text of the board's dialog itself, not of its rows.
    std::string dialogText(const char* name)
    {
        engine::Node* dlg = board() ? engine::seekChild(board(), "dlg") : nullptr;
        auto* text = dlg ? dynamic_cast<engine::ui::Text*>(engine::childOf(dlg, name)) : nullptr;
        return text ? text->getString() : "";
    }
    std::string rowName(int index)
    {
        LeaderBoardView* view = board();
        auto* cell = view && view->listView() ? view->listView()->cellAtIndex(index) : nullptr;
        auto* name = cell ? shown<engine::ui::Text>("text_name", cell) : nullptr;
        return name ? name->getString() : "";
    }
};

TEST_F(Rankings, TheBoardsWithTheOwnPlaceAndAMenuOnAnotherName)
{
    enterGame();
    ASSERT_FALSE(HasFatalFailure());
    const std::string me = tolv::MainPlayerModel::getInstance()->getName();

    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::LeaderBoardPanel}});
    ASSERT_TRUE(waitFor([&] { return board() && board()->listView() && board()->listView()->getNumberOfCells() > 0; }))
        << tree();
    // The cast of 31 stands above a new character: the level board holds him last, 32nd.
    const auto& levels = board()->entries(LeaderBoardView::Tab::Level);
    ASSERT_EQ(levels.size(), 32u);
    EXPECT_EQ(levels.back().name, me);
    EXPECT_EQ(rowName(0), "风清扬");
    ASSERT_TRUE(waitFor([&] { return dialogText("text_rank") == "32"; }));

    ASSERT_TRUE(tap("LeaderBoardView", "btn_zdl"));
    EXPECT_EQ(dialogText("text_score"), "战斗力");
    ASSERT_EQ(board()->entries(LeaderBoardView::Tab::CombatScore).size(), 32u);
    EXPECT_EQ(rowName(1), "狂龙");
    EXPECT_EQ(dialogText("text_rank"), "32");

    // The second row's name opens the menu; adding him as a friend reaches the backend.
    LeaderBoardView* view = board();
    tap(shown("text_name", view->listView()->cellAtIndex(1)));
    ASSERT_TRUE(waitFor([] { return Dlg_SNS_Action::_instance != nullptr; }));
    Dlg_SNS_Action::_instance->onAction(3);
    ASSERT_TRUE(waitFor([&] {
        return !rows("SELECT 1 FROM friendships WHERE owner = ?1 AND friend = ?2", {me, std::string("狂龙")}).empty();
    }));

    ASSERT_TRUE(tap("LeaderBoardView", "btn_close"));
    EXPECT_EQ(board(), nullptr);

    // The recharge ranking: the cast's top places above the least amount, the player off it.
    mainui::openRechargeRanking();
    ASSERT_TRUE(waitFor([&] {
        auto* view = shown<rankImperialView>("rankImperialView");
        return view && view->shownTab() == 1 && shown("panel_rank_1", view);
    })) << tree();
    EXPECT_EQ(textOf("rankImperialView", "txt_need"), "最低需要充值60元");
    EXPECT_EQ(textOf("rankImperialView", "txt_myRank"), "我的排名：未上榜");
    tap(shown("sel_checkBox", shown("panel_item_2", shown("rankImperialView"))));
    ASSERT_TRUE(waitFor([&] { return shown<rankImperialView>("rankImperialView")->shownTab() == 2; }));
    EXPECT_EQ(textOf("rankImperialView", "txt_need"), "最低需要消耗500元宝");
    ASSERT_TRUE(tap("rankImperialView", "btn_close"));

    // The group copies: the first copy's goto opens its room.
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::GroupCopyPanel}});
    auto firstGoto = []() -> engine::ui::Widget* {
        View_groupCopy* chooser = View_groupCopy::_instance;
        engine::Node* content = chooser ? engine::seekChild(chooser, "content_group") : nullptr;
        engine::Node* item = content ? content->getChildByTag(1) : nullptr;
        return item ? engine::seekChild<engine::ui::Widget>(item, "btn_goto") : nullptr;
    };
    ASSERT_TRUE(waitFor([&] {
        return firstGoto() && textOf("View_groupCopy", "info_today") == "今日可开启次数3/3";
    })) << tree();
    tap(firstGoto());
    ASSERT_TRUE(waitFor("Window_GroupCopy_Team")) << tree();
}

} // namespace
