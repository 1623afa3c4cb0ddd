// The leaderboards against a recording game server: the queries at opening and per tab
// with each kind's own version, the level reply drawing and the others only cached,
// medals and name colours, the own-rank rule, and the action menu on other names only.
#include "../GrowthTabsFixture.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/leaderBoard/LeaderBoardView.h"
#include "src/app/views/sns/Dlg_SNS_Action.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using Tab = LeaderBoardView::Tab;

// One line of a ranking reply. value is a level or a score depending on the kind it is sent under,
// and an empty guild means none.
struct Row {
    int rank;
    std::string name;
    int job;
    std::string guild;
    long long value;
};

class LeaderBoardViewTest : public mainscenetest::GrowthTabsTest {
protected:
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        playIn();
        // Discards ranking queries recorded while entering the game, so the first queries() call
        // sees those of the dialog.
        take(NetMsgID::CM_RANKING_QUERY);
    }

    // Goes through the panel message instead of creating the view directly, so the router's
    // conditions apply. The result is null when the view did not open.
    LeaderBoardView* open()
    {
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::LeaderBoardPanel}});
        advanceFrames(2);
        return find<LeaderBoardView>("LeaderBoardView");
    }
    // (kind, version) of every query since the last call.
    std::vector<std::pair<long long, long long>> queries()
    {
        // take empties the record, so two calls in a row never report the same query twice.
        std::vector<std::pair<long long, long long>> out;
        for (const auto& m : take(NetMsgID::CM_RANKING_QUERY)) {
            auto q = tolv::CM_RankingQuery::fromWire(m);
            out.emplace_back(q->getRankType(), q->getRankVersion());
        }
        return out;
    }
    // Plays the server's answer for one kind: 1 is the level list, 5 the combat score and 6 the
    // arena, matching the queries their tabs send. The version is what the view must send back the
    // next time it asks for that kind.
    void ranking(int kind, int version, const std::vector<Row>& rows)
    {
        std::vector<tolv::RankInfo> list;
        for (const Row& r : rows) {
            tolv::RankInfo info;
            info.setRankIndex(r.rank);
            info.setCharName(r.name);
            info.setJob(r.job);
            info.setGuildName(r.guild);
            info.setRankValue(r.value);
            list.push_back(info);
        }
        auto msg = tolv::SM_RankingQuery::create();
        msg->setRankType(kind);
        msg->setRankVersion(version);
        msg->setRankInfoVec(list);
        push(*msg);
        advanceFrames(1);
    }
    // The player's own rank arrives in a message apart from the list; -1 means not ranked.
    void self(int kind, int rank)
    {
        auto msg = tolv::SM_RankingQuerySelf::create();
        msg->setRankType(kind);
        msg->setRankIdx(rank);
        push(*msg);
        advanceFrames(1);
    }
    // A text of the dialog itself, not of its rows.
    std::string text(LeaderBoardView* view, const char* name)
    {
        // The search takes direct children of the dialog, because text_rank and text_score are
        // also names of texts inside the rows.
        Node* dlg = find("dlg", view);
        auto* t = dlg ? dynamic_cast<engine::ui::Text*>(engine::childOf(dlg, name)) : nullptr;
        // A marker instead of an empty string, so a missing widget cannot pass for an empty text.
        return t ? t->getString() : "<none>";
    }
    // The row layout of the shown list's cell at that index.
    Node* row(LeaderBoardView* view, int index)
    {
        auto* cell = view->listView() ? view->listView()->cellAtIndex(index) : nullptr;
        return cell ? cell->getChildByName("layout") : nullptr;
    }
    std::string rowText(LeaderBoardView* view, int index, const char* name)
    {
        Node* r = row(view, index);
        auto* t = r ? find<engine::ui::Text>(name, r) : nullptr;
        return t ? t->getString() : "<none>";
    }
    // Counts what hangs under the list's container, to show whether a redraw left an older list
    // behind.
    std::size_t listViewsIn(LeaderBoardView* view)
    {
        Node* node = find("node", view);
        return node ? node->getChildren().size() : 0;
    }

    // The third row is the player himself, and the list reaches past the three medal places.
    const std::vector<Row> levels{{1, "风清扬", 2, "华山派", 60}, {2, "铁血战神", 1, "", 55},
                                  {3, "Growth", 2, "", 30}, {4, "灵儿", 3, "", 21}};
    const std::vector<Row> scores{{1, "狂龙", 1, "", 88900}, {2, "破军", 1, "战神殿", 86500}};
};

TEST_F(LeaderBoardViewTest, OpeningAsksEveryKindAtVersionZeroLevelLastAndTabsAskWithTheirOwnVersion)
{
    LeaderBoardView* view = open();
    ASSERT_NE(view, nullptr);
    using P = std::pair<long long, long long>;
    // Version 0 says that nothing is held yet. The order is part of the check: the level query
    // comes last.
    EXPECT_EQ(queries(), (std::vector<P>{{5, 0}, {6, 0}, {1, 0}}));
    EXPECT_EQ(text(view, "text_score"), "等级");

    // The three versions differ on purpose, so a tab that sent another kind's version would show
    // up below.
    ranking(5, 7, scores);
    ranking(6, 3, {});
    ranking(1, 12, levels);
    tap(find("btn_zdl", view));
    EXPECT_EQ(queries(), (std::vector<P>{{5, 7}}));
    tap(find("btn_jjc", view));
    EXPECT_EQ(queries(), (std::vector<P>{{6, 3}}));
    EXPECT_EQ(text(view, "text_score"), "战斗力");
    tap(find("btn_lv", view));
    EXPECT_EQ(queries(), (std::vector<P>{{1, 12}}));

    // Reopened, it starts afresh.
    tap(find("btn_close", view));
    // The view needs a frame to leave the tree after the tap.
    advanceFrames(1);
    EXPECT_EQ(find("LeaderBoardView"), nullptr);
    open();
    // The versions 7, 3 and 12 went with the closed view, so a new one asks for full lists again.
    EXPECT_EQ(queries(), (std::vector<P>{{5, 0}, {6, 0}, {1, 0}}));
}

TEST_F(LeaderBoardViewTest, OnlyTheLevelReplyRedrawsAndAnotherKindNeverTouchesTheShownTab)
{
    LeaderBoardView* view = open();
    ASSERT_NE(view, nullptr);
    ranking(5, 1, scores);
    self(5, 2);
    ranking(6, 1, {});
    // Both replies were for kinds that are not on display, so the level list is still empty.
    EXPECT_EQ(view->listView()->getNumberOfCells(), 0);
    ranking(1, 1, levels);
    self(1, 3);
    ASSERT_EQ(view->listView()->getNumberOfCells(), 4);
    EXPECT_EQ(rowText(view, 0, "text_name"), "风清扬");
    EXPECT_EQ(text(view, "text_rank"), "3");

    // A combat-score reply on the level tab changes neither its rows nor its own rank.
    ranking(5, 2, {{1, "赤焰", 2, "战神殿", 70450}});
    // Caches "not ranked" for the combat score; the level tab must go on showing 3.
    self(5, -1);
    EXPECT_EQ(view->listView()->getNumberOfCells(), 4);
    EXPECT_EQ(text(view, "text_rank"), "3");

    tap(find("btn_zdl", view));
    // No reply came after the tap, so this row is drawn from the cache. The newer list replaced
    // the earlier one of two rows.
    ASSERT_EQ(view->listView()->getNumberOfCells(), 1);
    EXPECT_EQ(rowText(view, 0, "text_name"), "赤焰");
    EXPECT_EQ(text(view, "text_rank"), "未上榜");

    // Two level replies leave one list view.
    tap(find("btn_lv", view));
    ranking(1, 2, levels);
    ranking(1, 3, levels);
    // A redraw has to replace the list view; adding one each time would leave several stacked.
    EXPECT_EQ(listViewsIn(view), 1u);
    EXPECT_EQ(view->version(Tab::Level), 3);
    EXPECT_EQ(view->version(Tab::CombatScore), 2);
}

TEST_F(LeaderBoardViewTest, RowsShowMedalsForTheFirstThreeAndTheNumberAfter)
{
    LeaderBoardView* view = open();
    ASSERT_NE(view, nullptr);
    ranking(1, 1, levels);
    EXPECT_EQ(rowText(view, 0, "text_job"), "法师");
    EXPECT_EQ(rowText(view, 0, "text_guild"), "华山派");
    // An empty guild name is shown as the word for "none".
    EXPECT_EQ(rowText(view, 1, "text_guild"), "无");
    EXPECT_EQ(rowText(view, 1, "text_score"), "55");
    Node* second = row(view, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(find("medal", second), nullptr);
    // The number stays in the layout and is hidden under a medal, so reused rows have to set its
    // visibility both ways.
    EXPECT_FALSE(find("text_rank", second)->isVisible());
    Node* fourth = row(view, 3);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(find("medal", fourth), nullptr);
    EXPECT_TRUE(find("text_rank", fourth)->isVisible());
    EXPECT_EQ(rowText(view, 3, "text_rank"), "4");

    // row counts from 1 here, unlike the cell index from 0 that the fixture's row takes.
    struct Case {
        int row, rankIdx;
        std::string medal;
        engine::Color4B name;
    };
    const Case cases[] = {
        {1, 1, "guildBoss_paiming_1.png", {255, 192, 0, 255}},
        {2, 2, "guildBoss_paiming_2.png", {97, 242, 255, 255}},
        {3, 3, "guildBoss_paiming_3.png", {237, 140, 113, 255}},
        {4, 4, "", {255, 255, 255, 255}},
        {5, 2, "", {255, 255, 255, 255}}, // a medal rank on a later row shows its number
        {1, 0, "", {255, 255, 255, 255}}, // no place of 0 or below earns a medal
    };
    for (const Case& c : cases) {
        // Labels a failure with both inputs in one number: row 5 with rank 2 prints 52.
        SCOPED_TRACE(c.row * 10 + c.rankIdx);
        // A medal needs both a row and a rank from 1 to 3. Row 5 with rank 2 fails on the row, row
        // 1 with rank 0 on the rank, and the name colour falls back to white along with it.
        EXPECT_EQ(LeaderBoardView::medalFrame(c.row, c.rankIdx), c.medal);
        EXPECT_EQ(LeaderBoardView::nameColour(c.row, c.rankIdx), c.name);
    }
}

TEST_F(LeaderBoardViewTest, OwnRankRule)
{
    const engine::Color4B red{255, 0, 0, 255}, white{255, 255, 255, 255};
    EXPECT_EQ(LeaderBoardView::ownRank(-1).text, "未上榜");
    EXPECT_EQ(LeaderBoardView::ownRank(-1).colour, red);
    EXPECT_EQ(LeaderBoardView::ownRank(15).text, "15");
    EXPECT_EQ(LeaderBoardView::ownRank(15).colour, white);
    // 0 is printed as a number; of the values tried here, -1 alone gives the not-ranked text in
    // red.
    EXPECT_EQ(LeaderBoardView::ownRank(0).text, "0");
}

TEST_F(LeaderBoardViewTest, AnotherNameOpensTheActionMenuAndTheOwnNameNothing)
{
    LeaderBoardView* view = open();
    ASSERT_NE(view, nullptr);
    ranking(1, 1, levels);
    tap(find("text_name", row(view, 2))); // "Growth", the player himself
    advanceFrames(1);
    // The menu registers itself in a static pointer, so null means that the tap opened nothing.
    EXPECT_EQ(Dlg_SNS_Action::_instance, nullptr);
    tap(find("text_name", row(view, 0)));
    advanceFrames(1);
    ASSERT_NE(Dlg_SNS_Action::_instance, nullptr);
    // Clears earlier friend requests, so the count below covers this action alone.
    take(NetMsgID::CM_FRIEND_OP);
    // The action is called by its number, without tapping a menu entry.
    Dlg_SNS_Action::_instance->onAction(3); // add as friend
    advanceFrames(1);
    const auto ops = take(NetMsgID::CM_FRIEND_OP);
    ASSERT_EQ(ops.size(), 1u);
    // The request must carry the name of the tapped row, which shows that the menu was opened for
    // the right player.
    EXPECT_EQ(tolv::CM_FriendOp::fromWire(ops[0])->getOpName(), "风清扬");
}

TEST_F(LeaderBoardViewTest, ClosesOnGoingToTheMainSceneAndUnderAForcedGuide)
{
    ASSERT_NE(open(), nullptr);
    // The view listens for this notice itself; no button is tapped here.
    NotifyCenter::getInstance()->postNotify(NotifyTag::GOTO_MAINSCENE);
    advanceFrames(1);
    EXPECT_EQ(find("LeaderBoardView"), nullptr);
    ASSERT_NE(View_Guide::getInstance(), nullptr);
    View_Guide::getInstance()->setForcedGuideShown(true);
    // With a forced guide showing, the same message that opened the dialog before must leave no
    // view behind.
    EXPECT_EQ(open(), nullptr);
    // The flag sits on a shared instance, so it is put back before the test ends.
    View_Guide::getInstance()->setForcedGuideShown(false);
}

} // namespace
