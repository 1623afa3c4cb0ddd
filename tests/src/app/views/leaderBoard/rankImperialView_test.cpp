// The recharge and consumption ranking against a recording game server: its four
// requests, tabs set up by the recharge ranking alone, the least amount, the top five,
// the own place and the reward tiers of each tab, and the recharge button.
#include "../GrowthTabsFixture.h"
#include "engine/ui/CheckBox.h"
#include "src/app/FunctionIDs.h"
#include "src/app/views/MainUIView_Parts.h"
#include "src/app/views/leaderBoard/rankImperialView.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using nlohmann::json;
namespace F = IMPERIAL_RANK_FUNCID;
constexpr int kModule = ModuleID::MODULE_ID_ORDER_RECHARGE_CONSUME;

class RankImperialTest : public mainscenetest::GrowthTabsTest {
protected:
    // take() empties whatever JSON requests the play-in has sent, so the exact list compared after
    // open() holds the view's own requests alone.
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        playIn();
        take(NetMsgID::CM_REQ_JSONFUNCTION);
    }
    // Opens the view through the main UI and runs two frames before looking it up by name. The
    // result is null if the view did not appear, so callers assert it before use.
    rankImperialView* open()
    {
        mainui::openRechargeRanking();
        advanceFrames(2);
        return find<rankImperialView>("rankImperialView");
    }
    // Builds one reward tier per element of tierSizes, with that many awards: {3, 2} gives a tier
    // with nums 2, 3, 4 and a tier with nums 2, 3. With nullopt the minValue key is left out
    // altogether, which leads the view to its default amount.
    static json configuration(std::optional<long long> minValue, std::vector<int> tierSizes)
    {
        json tiers = json::array();
        for (int size : tierSizes) {
            json award = json::array();
            for (int j = 0; j < size; ++j) award.push_back({{"id", 406}, {"num", j + 2}});
            tiers.push_back({{"award", award}});
        }
        json c{{"timeDesc", "活动时间"}, {"ruleDesc", "规则"}, {"entryList", tiers}};
        if (minValue) c["minValue"] = *minValue;
        return c;
    }
    // The list may be longer than the five rows of the view. A null myRank leaves the key out
    // instead of sending a null.
    static json ranking(int names, json myRank)
    {
        json list = json::array();
        for (int i = 1; i <= names; ++i) list.push_back({{"name", "玩家" + std::to_string(i)}});
        json r{{"rankList", list}};
        if (!myRank.is_null()) r["myRank"] = myRank;
        return r;
    }
    // Searches in two steps because node names repeat between columns: panel_item_2 is a tab under
    // imgLeftBg and also an award slot under imgMidBg. A search over the whole view could return
    // the wrong one.
    Node* in(rankImperialView* view, const char* column, const std::string& name)
    {
        Node* c = find(column, view);
        return c ? find(name, c) : nullptr;
    }
    // Collects the places whose row exists and is visible, so a hidden row and an absent one look
    // the same here: two players give {1, 2}.
    std::vector<int> shownRanks(rankImperialView* view)
    {
        std::vector<int> out;
        for (int k = 1; k <= 5; ++k)
            if (Node* row = in(view, "imgRightBg", "panel_rank_" + std::to_string(k)); row && row->isVisible())
                out.push_back(k);
        return out;
    }
    // n counts from 1: recharge is 1, consumption is 2. Null if the tab's panel or its check box
    // is missing.
    engine::ui::CheckBox* tab(rankImperialView* view, int n)
    {
        Node* item = in(view, "imgLeftBg", "panel_item_" + std::to_string(n));
        return item ? find<engine::ui::CheckBox>("sel_checkBox", item) : nullptr;
    }
};

TEST_F(RankImperialTest, TextsOfTheLeastAmountAndTheOwnPlace)
{
    struct Need {
        int tab;
        json configuration;
        std::string text;
    };
    // Tab 1 divides minValue by ten, so 300 reads 30 and 15 keeps its fraction as 1.5; tab 2
    // prints the number as it is. Without a value the texts name 1000 on tab 1 and 10000 on tab 2.
    const Need needs[] = {
        {1, {{"minValue", 300}}, "最低需要充值30元"},
        {2, {{"minValue", 300}}, "最低需要消耗300元宝"},
        {1, json::object(), "最低需要充值1000元"},
        {2, json::object(), "最低需要消耗10000元宝"},
        {1, {{"minValue", 15}}, "最低需要充值1.5元"},
        {1, {{"minValue", "many"}}, "最低需要充值1000元"}, // not a number: the default
    };
    for (const Need& n : needs) EXPECT_EQ(rankImperialView::needText(n.tab, n.configuration), n.text) << n.text;

    struct Place {
        json ranking;
        std::string text;
    };
    // Places 1 and 5 are the two ends of the range that counts as ranked. 6, 0, a missing key and
    // the string "3" all read as unranked; the string is not converted.
    const Place places[] = {
        {{{"myRank", 5}}, "我的排名：5"},   {{{"myRank", 1}}, "我的排名：1"},
        {{{"myRank", 6}}, "我的排名：未上榜"}, {{{"myRank", 0}}, "我的排名：未上榜"},
        {json::object(), "我的排名：未上榜"}, {{{"myRank", "3"}}, "我的排名：未上榜"},
    };
    for (const Place& p : places) EXPECT_EQ(rankImperialView::myRankText(p.ranking), p.text) << p.ranking.dump();
}

TEST_F(RankImperialTest, FourRequestsAtCreationAndTheRechargeRankingSetsUpTheTabs)
{
    rankImperialView* view = open();
    ASSERT_NE(view, nullptr);
    // The order counts as well as the content: recharge before consumption, and the configuration
    // before the data of each.
    EXPECT_EQ(sentJson(kModule),
              (std::vector<long long>{F::FUN_RECHARGE_CONF, F::FUN_RECHARGE_DATA, F::FUN_CONSUME_CONF, F::FUN_CONSUME_DATA}));
    ASSERT_NE(tab(view, 2), nullptr);
    EXPECT_FALSE(tab(view, 2)->isTouchEnabled()); // nothing until the recharge ranking

    // The recharge ranking is held back to the last. With the other three replies in, shownTab()
    // must still be 0, which shows that none of them sets up the tabs.
    jsonReply(kModule, F::FUN_RECHARGE_CONF, configuration(300, {3, 2}));
    jsonReply(kModule, F::FUN_CONSUME_CONF, configuration(std::nullopt, {1}));
    jsonReply(kModule, F::FUN_CONSUME_DATA, ranking(2, 1));
    EXPECT_EQ(view->shownTab(), 0);
    jsonReply(kModule, F::FUN_RECHARGE_DATA, ranking(8, 5));
    advanceFrames(1);
    EXPECT_EQ(view->shownTab(), 1);
    EXPECT_TRUE(tab(view, 1)->isSelected());
    EXPECT_FALSE(tab(view, 1)->isTouchEnabled());
    EXPECT_EQ(textOf(find("imgRightBg", view), "txt_need"), "最低需要充值30元");
    // Eight names arrive but the view has five rows, so places 6 to 8 are dropped.
    EXPECT_EQ(shownRanks(view), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(textOf(in(view, "imgRightBg", "panel_rank_5"), "txt_name"), "玩家5");
    EXPECT_EQ(textOf(find("imgRightBg", view), "txt_myRank"), "我的排名：5");
    EXPECT_EQ(textOf(find("imgMidBg", view), "txt_time"), "活动时间");
    // Tier 2 has two awards: its third slot is hidden; tier 3 is beyond this configuration.
    Node* tier2 = in(view, "imgMidBg", "imgItem_2");
    ASSERT_NE(tier2, nullptr);
    EXPECT_TRUE(find("panel_item_2", tier2)->isVisible());
    EXPECT_FALSE(find("panel_item_3", tier2)->isVisible());
    EXPECT_FALSE(in(view, "imgMidBg", "imgItem_3")->isVisible());

    // The consumption replies arrived before the tabs were set up, so this tap also checks that
    // they were kept until now.
    tap(tab(view, 2));
    EXPECT_EQ(view->shownTab(), 2);
    EXPECT_EQ(textOf(find("imgRightBg", view), "txt_need"), "最低需要消耗10000元宝");
    EXPECT_EQ(shownRanks(view), (std::vector<int>{1, 2}));
    EXPECT_EQ(textOf(find("imgRightBg", view), "txt_myRank"), "我的排名：1");
    // The consumption configuration has a single tier, so the second one, filled for the recharge
    // tab, has to be hidden on the switch.
    EXPECT_FALSE(in(view, "imgMidBg", "imgItem_2")->isVisible());

    // A later recharge ranking goes back to the recharge tab.
    jsonReply(kModule, F::FUN_RECHARGE_DATA, ranking(0, nullptr));
    EXPECT_EQ(view->shownTab(), 1);
    // An empty list must hide the rows filled earlier, and the missing myRank must replace the
    // place shown before.
    EXPECT_TRUE(shownRanks(view).empty());
    EXPECT_EQ(textOf(find("imgRightBg", view), "txt_myRank"), "我的排名：未上榜");
}

TEST_F(RankImperialTest, TheRechargeButtonOpensTheRechargePanelClosingTheOthers)
{
    rankImperialView* view = open();
    ASSERT_NE(view, nullptr);
    std::vector<json> opened;
    auto target = engine::createNode<Node>();
    // The node is the key under which the listener is added and later removed. The callback writes
    // to opened by reference, so both must outlive the registration.
    tolv::MsgCenter::getInstance()->addLocalMsgListener(
        LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, target.get(),
        [&](int id, tolv::MsgObject* msg) { opened.push_back(recvScriptMsg(id, msg)); });
    tap(in(view, "imgRightBg", "btn_recharge"));
    // Removed before the checks: a failing ASSERT returns from the test at once and would leave a
    // callback that refers to a destroyed vector.
    tolv::MsgCenter::getInstance()->removeLocalMsgListener(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, target.get());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["panelID"], PanelID::RechargePanel);
    EXPECT_EQ(opened[0]["isCloseOtherDlg"], true);
}

} // namespace
