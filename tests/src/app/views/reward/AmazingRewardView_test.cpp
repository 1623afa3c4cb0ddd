// The welfare centre against a recording game server: the opening requests, the tab
// list and its red dots in either order, tab switches that build once and gate late
// base records, the online counter and its cap, the level list's scroll, and the
// sign-in grid's cell states, marks and make-up requests.
#include "../GrowthTabsFixture.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "src/app/views/reward/AmazingRewardView.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using nlohmann::json;
using namespace ModuleID;
namespace R = REWARD_FUNCTION_ID;

// The defaults serve the tests in which the award's content doesn't matter.
json award(int id = 406, int num = 1)
{
    return {{"id", id}, {"num", num}};
}
// The times are seconds: 90 shows up in the first row as 1.5 minutes. The second row has two
// awards, so both a single and a multiple award row get built.
json onlineBase()
{
    return json::array({{{"id", 1}, {"time", 90}, {"awards", json::array({award()})}},
                        {{"id", 2}, {"time", 600}, {"awards", json::array({award(406, 3), award(6002)})}}});
}
// The last entry has an id the panel doesn't know, which lets a test check that it gets no tab.
json tabs()
{
    return json::array({{{"id", 1}, {"desp", "在线奖励"}}, {{"id", 2}, {"desp", "等级奖励"}}, {{"id", 3}, {"desp", "每日签到"}},
                        {{"id", 12}, {"desp", "未知"}}});
}
// A given vipAward replaces the award of day 1 alone. The price of 10 per made-up day and the
// totals at 2, 5, 7 and 15 days are what the make-up boxes and the cumulative marks are checked
// against.
json signBase(int days, json vipAward = nullptr)
{
    json list = json::array();
    for (int d = 1; d <= days; ++d) list.push_back({{"day", d}, {"awards", json::array({d == 1 && !vipAward.is_null() ? vipAward : award()})}});
    json totals = json::array();
    for (int t : {2, 5, 7, 15}) totals.push_back({{"times", t}, {"awards", json::array({award()})}});
    return {{"needyb", 10}, {"daysign", list}, {"totalsign", totals}};
}
// In signflag bit d stands for day d and bit 0 is unused, so days 1 and 2 signed make 6. The flag
// is a long long so that bit 31 fits without touching a sign bit.
json signChange(long long flag, int curday, int havesign, int daycount = 31)
{
    return {{"curmonth", 12}, {"curday", curday}, {"daycount", daycount}, {"havesign", havesign}, {"signflag", flag}};
}

// Base for the welfare centre's tests. A test opens the panel, feeds server records through
// reply() and compares what sent() collected. Contents are built from base records while their tab
// is selected, and change records then fill in the states, so the order of the replies matters
// throughout.
class AmazingRewardTest : public mainscenetest::GrowthTabsTest {
protected:
    AmazingRewardView* open(std::optional<int> tab = std::nullopt)
    {
        json msg{{"panelID", PanelID::AmazingRewardPanel}};
        // The frame id is left out unless a tab is asked for, so the same helper covers opening on
        // the default tab and opening straight on, say, the sign-in.
        if (tab) msg["frameID"] = *tab;
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, msg);
        advanceFrames(2);
        return find<AmazingRewardView>("AmazingRewardView");
    }
    // Runs a frame after the reply, so that checks see the panel after its update.
    void reply(int module, int func, const json& data)
    {
        jsonReply(module, func, data);
        advanceFrames(1);
    }
    // (module, function, data) of every request sent since the last call.
    std::vector<std::tuple<long long, long long, std::string>> sent()
    {
        // The order of sending is kept, and the tests compare whole vectors, so an extra request
        // or a changed order fails. Calling this and ignoring the result clears the record before
        // the step under test.
        std::vector<std::tuple<long long, long long, std::string>> out;
        for (const auto& m : take(NetMsgID::CM_REQ_JSONFUNCTION)) {
            auto req = tolv::CM_ReqJsonFunction::fromWire(m);
            out.emplace_back(req->getModuleID(), req->getFuncID(), req->getJsonData());
        }
        return out;
    }
    Node* tab(int id) { return find("tab_" + std::to_string(id)); }
    // The dot is found by type, as the tab's first direct child that is a Sprite. Null means that
    // the tab or the dot is missing.
    Node* dot(int id)
    {
        Node* t = tab(id);
        // The conditional yields a vector by value, either a copy of the children or an empty one
        // for a missing tab, and it lives until the loop ends. The raw pointer returned stays
        // valid because the tab still holds the child.
        for (auto& c : t ? t->getChildren() : std::vector<engine::RefPtr<Node>>{})
            if (dynamic_cast<engine::ui::Sprite*>(c.get())) return c.get();
        return nullptr;
    }
    // A missing root or node counts as not shown, so a false result doesn't tell a hidden node
    // from an absent one.
    bool shownIn(Node* root, const char* name)
    {
        Node* n = root ? engine::seekChild(root, name) : nullptr;
        return n && n->isVisible();
    }
    Node* day(int d) { return find("day_" + std::to_string(d)); }
    // The panel opened anew on the sign-in tab with a base record of that many days.
    AmazingRewardView* openSign(int days = 31)
    {
        // Entering the game happens once per test; the null check lets a test call this repeatedly
        // in a loop.
        if (!ui) playIn();
        // The old panel goes first because views are found by name, and a leftover one could be
        // returned in place of the new.
        if (Node* old = find("AmazingRewardView")) old->removeFromParent();
        advanceFrames(1);
        AmazingRewardView* view = open(3);
        reply(MODULE_ID_SIGN, R::Require_BaseConfig, signBase(days));
        // Clears the opening requests, so a test's next sent() starts with its own action.
        sent();
        return view;
    }
};

TEST_F(AmazingRewardTest, OpeningAsksTheListTheOnlineTabAndTheDotsAndTheListLightsStoredDots)
{
    playIn();
    // Requests from entering the game are dropped so that the list below is exactly what opening
    // the panel sends.
    sent();
    AmazingRewardView* view = open();
    ASSERT_NE(view, nullptr);
    using Req = std::tuple<long long, long long, std::string>;
    EXPECT_EQ(sent(), (std::vector<Req>{{MODULE_ID_ONLINE_GIFT, R::Get_Config_Or_ReTroactive, ""},
                                        {MODULE_ID_ONLINE_GIFT, R::Require_BaseConfig, ""},
                                        {MODULE_ID_ONLINE_GIFT, R::Return_ChangeData, ""},
                                        {MODULE_ID_ONLINE_GIFT, 5, ""}}));
    // Dots before the list: only flag 1 lights.
    reply(MODULE_ID_ONLINE_GIFT, 5, json::array({{{"id", 1}, {"flag", 1}}, {{"id", 2}, {"flag", 2}}, {{"id", 9}, {"flag", 1}}}));
    // The stored flags are applied as the tabs are built. Flag 2 for tab 2 was stored too but
    // leaves its dot dark, and the flag for id 9, which has no tab in this list, does no harm.
    reply(MODULE_ID_ONLINE_GIFT, R::Get_Config_Or_ReTroactive, tabs());
    ASSERT_NE(tab(1), nullptr);
    EXPECT_EQ(tab(12), nullptr) << "an unknown tab id is skipped";
    EXPECT_TRUE(dot(1)->isVisible());
    EXPECT_FALSE(dot(2)->isVisible());
    EXPECT_TRUE(shownIn(tab(1), "Image_2")) << "the selected tab's highlight";
    // Dots after the list: any non-zero flag lights.
    reply(MODULE_ID_ONLINE_GIFT, 5, json::array({{{"id", 1}, {"flag", 0}}, {{"id", 2}, {"flag", 2}}}));
    EXPECT_FALSE(dot(1)->isVisible());
    // The same flag 2 that stayed dark when stored lights the dot now that the tab exists.
    EXPECT_TRUE(dot(2)->isVisible());

    reply(MODULE_ID_ONLINE_GIFT, R::Require_BaseConfig, onlineBase());
    // Contents are keyed by module id, not by tab id, and the lookup gives null until the base
    // record has built them.
    Node* online = view->contentOf(MODULE_ID_ONLINE_GIFT);
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(textOf(online, "Text_2"), "") << "the clock waits for the change record";
    auto* list = find<engine::ui::ListView>("ListView_1", online);
    ASSERT_EQ(list->getItems().size(), 2u);
    // 90 seconds divided by 60, shown with its fraction.
    EXPECT_EQ(textOf(engine::seekChild(list->getItem(0), "Node_text"), "Text_2"), "1.5分钟");
}

// Follows a tab's content through its life: asked for on the first visit, built when its base
// record arrives while the tab is selected, then hidden and shown again without asking for the
// base record a second time.
TEST_F(AmazingRewardTest, TabSwitchesBuildOnceGateLateBaseRecordsAndTheListFallsBackToOnline)
{
    playIn();
    AmazingRewardView* view = open();
    reply(MODULE_ID_ONLINE_GIFT, R::Get_Config_Or_ReTroactive, tabs());
    reply(MODULE_ID_ONLINE_GIFT, R::Require_BaseConfig, onlineBase());
    sent();
    tap(tab(1));
    advanceFrames(1);
    EXPECT_TRUE(sent().empty()) << "the selected tab again sends nothing";

    tap(tab(2));
    advanceFrames(1);
    using Req = std::tuple<long long, long long, std::string>;
    // A first visit asks for both records, because nothing is built for this tab yet.
    EXPECT_EQ(sent(), (std::vector<Req>{{MODULE_ID_LEVEL_GIFT, R::Require_BaseConfig, ""}, {MODULE_ID_LEVEL_GIFT, R::Return_ChangeData, ""}}));
    EXPECT_FALSE(view->contentOf(MODULE_ID_ONLINE_GIFT)->isVisible());
    tap(tab(3));
    advanceFrames(1);
    sent();
    // The level base record comes late: the sign-in is selected, nothing is built.
    reply(MODULE_ID_LEVEL_GIFT, R::Require_BaseConfig, json::array({{{"needlv", 10}, {"awards", json::array({award()})}}}));
    // A late record must not build content for a tab the player has left, as it would appear over
    // the selected one.
    EXPECT_EQ(view->contentOf(MODULE_ID_LEVEL_GIFT), nullptr);

    tap(tab(1));
    advanceFrames(1);
    EXPECT_EQ(sent(), (std::vector<Req>{{MODULE_ID_ONLINE_GIFT, R::Return_ChangeData, ""}})) << "built: only the change record";
    EXPECT_TRUE(view->contentOf(MODULE_ID_ONLINE_GIFT)->isVisible());

    // A list while the level tab is selected goes back to the online tab.
    tap(tab(2));
    advanceFrames(1);
    reply(MODULE_ID_LEVEL_GIFT, R::Require_BaseConfig, json::array({{{"needlv", 10}, {"awards", json::array({award()})}}}));
    ASSERT_NE(view->contentOf(MODULE_ID_LEVEL_GIFT), nullptr);
    sent();
    // A new tab list resets the selection even in the middle of a visit to another tab.
    reply(MODULE_ID_ONLINE_GIFT, R::Get_Config_Or_ReTroactive, tabs());
    // Two numbers describe the selection, the tab id and the module id, and they have to move
    // together.
    EXPECT_EQ(view->selectedTab(), 1);
    EXPECT_EQ(view->seledIndex(), MODULE_ID_ONLINE_GIFT);
    // The level content is hidden, not destroyed: the lookup still returns it.
    EXPECT_FALSE(view->contentOf(MODULE_ID_LEVEL_GIFT)->isVisible());
    EXPECT_TRUE(view->contentOf(MODULE_ID_ONLINE_GIFT)->isVisible());
    EXPECT_TRUE(shownIn(tab(1), "Image_2"));
}

// The clock's cap is 4500 seconds, shown as 01:15:00. It runs only below the cap, and a change
// record sets it anew.
TEST_F(AmazingRewardTest, TheOnlineClockCountsUpToItsCapAndStopsOnEveryChangeAndSwitch)
{
    playIn();
    AmazingRewardView* view = open();
    reply(MODULE_ID_ONLINE_GIFT, R::Get_Config_Or_ReTroactive, tabs());
    reply(MODULE_ID_ONLINE_GIFT, R::Require_BaseConfig, onlineBase());
    Node* online = view->contentOf(MODULE_ID_ONLINE_GIFT);
    struct Case {
        long long onlinetime;
        const char* shown;
        bool counting;
    };
    // The cases sit around the cap: 4501 is shown as 4500, 4500 itself doesn't count on, and 4499
    // does. The button flags carry no id, so they apply to the rows by position.
    for (const Case& c : {Case{4501, "01:15:00", false}, Case{4500, "01:15:00", false}, Case{4499, "01:14:59", true}}) {
        reply(MODULE_ID_ONLINE_GIFT, R::Return_ChangeData,
              {{"onlinetime", c.onlinetime}, {"btnflags", json::array({{{"btnflag", BtnState::STATUS_HAVE_DRAW}}, {{"btnflag", BtnState::STATUS_CAN_DRAW}}})}});
        EXPECT_EQ(textOf(online, "Text_2"), c.shown) << c.onlinetime;
        EXPECT_EQ(view->onlineCounting(), c.counting) << c.onlinetime;
    }
    // Slightly more than one second, enough for a single tick from 4499 to 4500, where the clock
    // has to stop by itself.
    advanceSeconds(1.05f);
    EXPECT_EQ(textOf(online, "Text_2"), "01:15:00");
    EXPECT_FALSE(view->onlineCounting()) << "stopped at the cap";
    // Two more seconds prove that the text stays at the cap and doesn't run past it.
    advanceSeconds(2);
    EXPECT_EQ(textOf(online, "Text_2"), "01:15:00");
    auto* list = find<engine::ui::ListView>("ListView_1", online);
    // The first flag marked row 1 as drawn, which replaces its waiting time with the drawn mark;
    // the second made row 2 claimable.
    EXPECT_TRUE(shownIn(list->getItem(0), "yilingqu"));
    EXPECT_FALSE(shownIn(list->getItem(0), "Node_text"));
    EXPECT_TRUE(shownIn(list->getItem(1), "btn_lq"));
    sent();
    tap(engine::seekChild(list->getItem(1), "btn_lq"));
    auto claim = sent();
    ASSERT_EQ(claim.size(), 1u);
    // The claim names the row by the id from the base record, 2 for the second row.
    EXPECT_EQ(json::parse(std::get<2>(claim[0])), (json{{"id", 2}}));

    // A record below the cap starts the clock again after it had stopped there.
    reply(MODULE_ID_ONLINE_GIFT, R::Return_ChangeData, {{"onlinetime", 100}, {"btnflags", json::array()}});
    ASSERT_TRUE(view->onlineCounting());
    tap(tab(2));
    advanceFrames(1);
    EXPECT_FALSE(view->onlineCounting()) << "another tab stops the clock";
    reply(MODULE_ID_ONLINE_GIFT, R::Return_ChangeData, {{"onlinetime", 200}, {"btnflags", json::array()}});
    EXPECT_FALSE(view->onlineCounting()) << "an online record while another tab is selected starts nothing";
    // Still 100 seconds, one minute and forty: the record with 200 was not drawn while the level
    // tab was selected.
    EXPECT_EQ(textOf(online, "Text_2"), "00:01:40");
}

// Row p, counted from 1, is scrolled to with one row left visible above it, so the offset is (p -
// 2) rows: row 5 moves 3 * 119. Rows 1 and 2 stay at the top, the last two of the list go to its
// end at 0, and an empty list stays at the top.
TEST(AmazingRewardScroll, ListsMoveToTheirFirstClaimableRow)
{
    const float top = -500;
    struct Case {
        int p, n;
        float y;
    };
    for (const Case& c : {Case{1, 10, top}, Case{2, 10, top}, Case{5, 10, top + 3 * 119}, Case{8, 10, top + 6 * 119},
                          Case{9, 10, 0}, Case{10, 10, 0}, Case{1, 0, top}})
        EXPECT_EQ(AmazingRewardView::scrollFor(c.p, c.n, top, 119), c.y) << c.p << " of " << c.n;
}

TEST_F(AmazingRewardTest, LevelRowsFollowTheirStatesAndTheListScrollsToTheFirstClaimable)
{
    playIn();
    AmazingRewardView* view = open();
    reply(MODULE_ID_ONLINE_GIFT, R::Get_Config_Or_ReTroactive, tabs());
    tap(tab(2));
    advanceFrames(1);
    json rows = json::array();
    for (int k = 1; k <= 10; ++k) rows.push_back({{"needlv", k * 10}, {"awards", json::array({award()})}});
    reply(MODULE_ID_LEVEL_GIFT, R::Require_BaseConfig, rows);
    Node* level = view->contentOf(MODULE_ID_LEVEL_GIFT);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(textOf(level, "Text_2"), "30 级");
    auto* list = find<engine::ui::ListView>("ListView_1", level);
    // Read before the change record arrives, because that record scrolls the list.
    const float top = list->getInnerContainerPosition().y;
    json flags = json::array();
    // Rows 1 to 4 are drawn, row 5 is claimable and the rest are not reached. The ids start at 101
    // so that they differ from both the position and the level.
    for (int k = 1; k <= 10; ++k) flags.push_back({{"btnflag", k < 5 ? 2 : k == 5 ? 1 : 0}, {"id", 100 + k}});
    reply(MODULE_ID_LEVEL_GIFT, R::Return_ChangeData, {{"btnflags", flags}});
    // The first claimable row is 5 of 10, so the list moves by 5 - 2 = 3 rows.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, top + 3 * 119);
    EXPECT_TRUE(shownIn(list->getItem(0), "btn_ylq"));
    EXPECT_TRUE(shownIn(list->getItem(4), "btn_lq"));
    EXPECT_FALSE(shownIn(list->getItem(5), "btn_lq"));
    EXPECT_EQ(textOf(list->getItem(4), "Text_1"), "50级");
    sent();
    tap(engine::seekChild(list->getItem(4), "btn_lq"));
    auto claim = sent();
    ASSERT_EQ(claim.size(), 1u);
    EXPECT_EQ(std::get<0>(claim[0]), MODULE_ID_LEVEL_GIFT);
    // The claim carries the id from the change record, 105, and not the row number 5 or the level
    // 50.
    EXPECT_EQ(json::parse(std::get<2>(claim[0])), (json{{"id", 105}}));
}

// Walks the sign-in grid through a day on which the sign is still free and one on which it is
// used, with the same two days signed, then tries the make-up of all days and of a single day.
TEST_F(AmazingRewardTest, SignInCellStatesFollowTheBitsTodayAndTheDaysSign)
{
    struct Case {
        int havesign;
        std::optional<int> highlighted; // the day whose cell shows the highlight and signs on a tap
        int buqian;
        std::vector<int> madeUp; // days showing the make-up mark
    };
    // On day 4 with two days signed, two are open. While today's sign is unused it goes to day 3,
    // so only day 4 has to be made up; once it is used, both 3 and 4 do.
    for (const Case& c : {Case{0, 3, 1, {4}}, Case{1, std::nullopt, 2, {3, 4}}}) {
        AmazingRewardView* view = openSign();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(day(1)->getChildren().empty());
        // signflag 6: days 1 and 2 signed (bit 2^d).
        reply(MODULE_ID_SIGN, R::Return_ChangeData, signChange(6, 4, c.havesign));
        EXPECT_EQ(view->highlightedDay(), 3) << "the first day not signed, whether or not today's sign is used";
        EXPECT_EQ(view->buqianNum(), c.buqian) << c.havesign;
        Node* content = view->contentOf(MODULE_ID_SIGN);
        EXPECT_EQ(textOf(content, "Text_1"), "十二月签到");
        EXPECT_EQ(textOf(content, "Text_3"), "2");
        for (int d = 1; d <= 6; ++d) {
            const bool madeUp = std::count(c.madeUp.begin(), c.madeUp.end(), d) > 0;
            EXPECT_EQ(shownIn(day(d), "buqian"), madeUp) << "day " << d;
            EXPECT_EQ(shownIn(day(d), "gou"), d <= 2) << "day " << d;
            // An empty optional equals no day, so in the second case not one cell may carry the
            // highlight, although highlightedDay() still answers 3.
            EXPECT_EQ(day(d)->getChildByTag(AmazingRewardView::kHighlightTag) != nullptr, c.highlighted == d) << d;
        }
        EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(day(1))->isTouchEnabled()) << "a signed day takes no touch";
        if (c.highlighted) {
            // The free sign goes to the first open day, 3, even though today is day 4.
            tap(day(3));
            auto s = sent();
            ASSERT_EQ(s.size(), 1u);
            EXPECT_EQ(std::get<1>(s[0]), R::Get_Reward);
        }
        // Make up all asks for the marked days' price.
        tap(engine::seekChild(content, "Button_2"));
        advanceFrames(1);
        ASSERT_EQ(boxes().size(), 1u);
        // The price is 10 per marked day, so the box says 10 in the first case and 20 in the
        // second.
        EXPECT_EQ(boxes()[0]->getInfo().text, "是否花费" + std::to_string(10 * c.buqian) + "元宝补签全部？");
        // The box is removed without an answer, so make-up-all sends nothing and the next box is
        // the only one counted.
        boxes()[0]->removeFromParent();
        tap(day(4));
        advanceFrames(1);
        ASSERT_EQ(boxes().size(), 1u) << "a missed day asks before it is made up";
        tap(boxes()[0]->button3);
        advanceFrames(1);
        auto s = sent();
        ASSERT_EQ(s.size(), 1u);
        // The function id that fetched the tab list for the online module asks for a make-up when
        // sent to the sign-in module, here with the day.
        EXPECT_EQ(std::get<1>(s[0]), R::Get_Config_Or_ReTroactive);
        EXPECT_EQ(json::parse(std::get<2>(s[0])), (json{{"day", 4}}));
    }
}

// Covers the grid's size and scrolling for a long and a short month, then the cumulative marks,
// the VIP mark and make-up-all with nothing left to make up.
TEST_F(AmazingRewardTest, SignInMarksGridSizeScrollAndVipMark)
{
    AmazingRewardView* view = openSign(31);
    auto* grid = find<engine::ui::ScrollView>("ScrollView_1", view);
    ASSERT_NE(grid, nullptr);
    // Five days fit in a row, so 31 days need seven.
    EXPECT_FLOAT_EQ(grid->getInnerContainerSize().height, 780) << "31 days: 7 rows";
    const float top = grid->getInnerContainerPosition().y;
    // Every day up to 22 signed: the highlight is day 23, row 5 of 7.
    long long flag = 0;
    // Sets bits 1 to 22 and leaves bit 0 clear, which makes day 23 the first open day.
    for (int d = 1; d <= 22; ++d) flag |= 1LL << d;
    reply(MODULE_ID_SIGN, R::Return_ChangeData, signChange(flag, 25, 0));
    EXPECT_EQ(view->highlightedDay(), 23);
    // Row 5 moves up by 5 - 2 = 3 rows of 110, the same rule the lists follow.
    EXPECT_FLOAT_EQ(grid->getInnerContainerPosition().y, top + 3 * 110);
    // Day 27 (row 6): the end.
    reply(MODULE_ID_SIGN, R::Return_ChangeData, signChange(flag | (0xFLL << 23), 30, 0));
    EXPECT_EQ(view->highlightedDay(), 27);
    EXPECT_FLOAT_EQ(grid->getInnerContainerPosition().y, 0);
    EXPECT_EQ(day(23)->getChildByTag(AmazingRewardView::kHighlightTag), nullptr) << "the old highlight goes";

    // Signed counts and the cumulative marks shown.
    struct Case {
        int signedDays, marks;
    };
    // The marks count the totals reached out of 2, 5, 7 and 15: one signed day reaches none, seven
    // reach three, fifteen reach all four.
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{5, 2}, Case{7, 3}, Case{15, 4}}) {
        // openSign() removes the previous panel, so the old view and grid pointers are no longer
        // usable and both are fetched again.
        view = openSign(15);
        grid = find<engine::ui::ScrollView>("ScrollView_1", view);
        EXPECT_FLOAT_EQ(grid->getInnerContainerSize().height, grid->getContentSize().height) << "3 rows: the view's height";
        long long bits = 0;
        for (int d = 1; d <= c.signedDays; ++d) bits |= 1LL << d;
        reply(MODULE_ID_SIGN, R::Return_ChangeData, signChange(bits, 15, 1, 15));
        auto* totals = find<engine::ui::ListView>("ListView_1", view->contentOf(MODULE_ID_SIGN));
        int marks = 0;
        for (auto* row : totals->getItems()) marks += shownIn(row, "node_ylq") ? 1 : 0;
        EXPECT_EQ(marks, c.marks) << c.signedDays;
    }
    if (Node* old = find("AmazingRewardView")) old->removeFromParent();
    advanceFrames(1);
    // Opened by hand instead of through openSign(), because the base record needs a VIP award on
    // day 1.
    view = open(3);
    reply(MODULE_ID_SIGN, R::Require_BaseConfig, signBase(5, {{"id", 406}, {"num", 2}, {"viplv", 10}}));
    EXPECT_TRUE(shownIn(day(1), "vip"));
    EXPECT_TRUE(engine::seekChild(day(1), "Node_12")->getChildren().empty()) << "VIP 10 and up: no level sprite";
    // totalidx counts from 1, so 2 marks the second row. No change record was sent to this panel,
    // so the reward reply alone sets the mark.
    reply(MODULE_ID_SIGN, R::Get_Reward, {{"totalidx", 2}});
    auto* totals = find<engine::ui::ListView>("ListView_1", view->contentOf(MODULE_ID_SIGN));
    EXPECT_TRUE(shownIn(totals->getItem(1), "node_ylq"));
    // With nothing to make up, make-up-all goes at once.
    reply(MODULE_ID_SIGN, R::Return_ChangeData, signChange(0b111110, 5, 1, 5));
    sent();
    tap(engine::seekChild(view->contentOf(MODULE_ID_SIGN), "Button_2"));
    advanceFrames(1);
    // Nothing has to be paid for, hence no box asks and the request leaves with the tap.
    EXPECT_TRUE(boxes().empty());
    auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(std::get<1>(s[0]), R::One_Key_ReTroactive);
}

} // namespace

namespace {

// The private list has as many rows as asked for, with levels in steps of 10; the public one has
// three, with buyer numbers in steps of 10. idx runs from 1 in both.
json fundsBase(int rows)
{
    json fund = json::array(), all = json::array();
    for (int k = 1; k <= rows; ++k) fund.push_back({{"idx", k}, {"needlv", 10 * k}, {"award", json::array({award(143, 200)})}});
    for (int k = 1; k <= 3; ++k) all.push_back({{"idx", k}, {"neednum", 10 * k}, {"award", json::array({award()})}});
    return {{"needyb", 1000}, {"privatefundlist", fund}, {"publicfundlist", all}};
}
// Type 1 records belong to the fund page and type 2 records to the welfare page. The flags apply
// to the rows by position.
json fundsChange(int gifttype, std::vector<int> flags, int hot = 0, int bought = 0)
{
    json list = json::array();
    for (int f : flags) list.push_back({{"btnflag", f}});
    json c{{"gifttype", gifttype}, {"hotflag", hot}, {"btnflags", list}};
    // The buyer count and the bought flag come with type 1 alone, so a type 2 record gives the
    // page nothing to redraw them from.
    if (gifttype == 1) {
        c["investcount"] = 42;
        c["havebuy"] = bought;
    }
    return c;
}

// Opens the funds tab with its base record already answered and no change record yet, so a test
// decides which change comes first.
class FundsTest : public AmazingRewardTest {
protected:
    AmazingRewardView* openFunds(int rows = 8)
    {
        playIn();
        AmazingRewardView* view = open();
        // Two tabs are enough here: the online one the panel starts on and the funds tab that is
        // tapped next.
        reply(MODULE_ID_ONLINE_GIFT, R::Get_Config_Or_ReTroactive,
              json::array({{{"id", 1}, {"desp", "在线"}}, {{"id", 4}, {"desp", "基金"}}}));
        tap(tab(4));
        advanceFrames(1);
        reply(MODULE_ID_FUNDS, FUNDS_FUNCID::FUNDS_CONFIG, fundsBase(rows));
        sent();
        return view;
    }
    engine::ui::ListView* list(AmazingRewardView* view, const char* name)
    {
        return find<engine::ui::ListView>(name, view->contentOf(MODULE_ID_FUNDS));
    }
    engine::ui::Button* button(Node* row, const char* name) { return engine::seekChild<engine::ui::Button>(row, name); }
};

// The first loop puts row 1 through the four states; the records after it move the first claimable
// row to check the scrolling. The claim at the end uses the row the last record left claimable.
TEST_F(FundsTest, RowButtonsFollowTheirStatesAndTheListScrollsToTheFirstClaimable)
{
    AmazingRewardView* view = openFunds();
    ASSERT_NE(view->contentOf(MODULE_ID_FUNDS), nullptr);
    auto* funds = list(view, "ListView_1");
    ASSERT_EQ(funds->getItems().size(), 8u);
    // The starting offset is kept because the change records below move the list.
    const float top = funds->getInnerContainerPosition().y;
    EXPECT_EQ(textOf(funds->getItem(0), "Text_1"), "10级可领");
    EXPECT_FALSE(button(funds->getItem(0), "btn_lq")->isVisible()) << "hidden until a change record";

    struct Case {
        int state;
        bool shown, touch, mark;
    };
    // The two waiting states show the button but take no touch, the claimable one takes it, and
    // the drawn one swaps the button for the mark.
    for (const Case& c : {Case{Btn_State::STATUS_NOT_BUY, true, false, false}, Case{Btn_State::STATUS_NOT_DRAW, true, false, false},
                          Case{Btn_State::STATUS_CAN_DRAW, true, true, false}, Case{Btn_State::STATUS_HAVE_DRAW, false, false, true}}) {
        reply(MODULE_ID_FUNDS, FUNDS_FUNCID::FUNDS_CHANGE, fundsChange(1, {c.state}, 0, 1));
        auto* claim = button(funds->getItem(0), "btn_lq");
        EXPECT_EQ(claim->isVisible(), c.shown) << c.state;
        EXPECT_EQ(shownIn(funds->getItem(0), "btn_ylq"), c.mark) << c.state;
        // With the button hidden, its touch state and title have no meaning, so they are not
        // compared.
        if (!c.shown) continue;
        EXPECT_EQ(claim->isTouchEnabled(), c.touch) << c.state;
        EXPECT_EQ(claim->getTitleText(), "领取");
    }
    // The last argument of the loop's records was 1, so the fund counts as bought and the buy
    // button is locked.
    EXPECT_EQ(button(view->contentOf(MODULE_ID_FUNDS), "btn_buy")->getTitleText(), "已购买");
    EXPECT_FALSE(button(view->contentOf(MODULE_ID_FUNDS), "btn_buy")->isTouchEnabled());

    // None claimable: the top; the first at 4: two rows down; at 7: the end.
    const int N = Btn_State::STATUS_NOT_DRAW, C = Btn_State::STATUS_CAN_DRAW;
    reply(MODULE_ID_FUNDS, FUNDS_FUNCID::FUNDS_CHANGE, fundsChange(1, {N, N, N, N, N, N, N, N}));
    EXPECT_FLOAT_EQ(funds->getInnerContainerPosition().y, top);
    // Rows 4 and 6 are both claimable and the first one counts: 4 - 2 = 2 rows of 90.
    reply(MODULE_ID_FUNDS, FUNDS_FUNCID::FUNDS_CHANGE, fundsChange(1, {N, N, N, C, N, C, N, N}));
    EXPECT_FLOAT_EQ(funds->getInnerContainerPosition().y, top + 2 * 90);
    // Row 7 is the last but one of eight, so the list goes to its end instead of moving five rows.
    reply(MODULE_ID_FUNDS, FUNDS_FUNCID::FUNDS_CHANGE, fundsChange(1, {N, N, N, N, N, N, C, N}));
    EXPECT_FLOAT_EQ(funds->getInnerContainerPosition().y, 0);
    // These records were sent with havebuy 0, which brings the buy title back.
    EXPECT_EQ(button(view->contentOf(MODULE_ID_FUNDS), "btn_buy")->getTitleText(), "立即购买");

    tap(button(funds->getItem(6), "btn_lq"));
    auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(std::get<1>(s[0]), FUNDS_FUNCID::FUNDS_GETREWARD);
    // Row index 6 claims idx 7, and gifttype tells the server which of the two lists is meant.
    EXPECT_EQ(json::parse(std::get<2>(s[0])), (json{{"gifttype", 1}, {"idx", 7}}));
}

// Both pages live in one content node, and a change record for one of them must not touch the
// other, whichever page is on view.
TEST_F(FundsTest, PagesSwitchByTheirBoxesAndAWelfareRecordLeavesTheFundPageAlone)
{
    AmazingRewardView* view = openFunds(3);
    Node* content = view->contentOf(MODULE_ID_FUNDS);
    auto* box1 = find<engine::ui::CheckBox>("checkBtn_1", content);
    auto* box2 = find<engine::ui::CheckBox>("checkBtn_2", content);
    EXPECT_TRUE(box1->isSelected());
    EXPECT_FALSE(box1->isTouchEnabled()) << "the selected box takes no tap";
    // A welfare record first: its rows change, the buyer count and the buy button do not.
    reply(MODULE_ID_FUNDS, FUNDS_FUNCID::FUNDS_CHANGE, fundsChange(2, {Btn_State::STATUS_CAN_DRAW, Btn_State::STATUS_HAVE_DRAW}, 1));
    EXPECT_EQ(textOf(content, "Text_7"), "");
    EXPECT_TRUE(shownIn(list(view, "ListView_2")->getItem(1), "btn_ylq"));
    EXPECT_TRUE(shownIn(box2, "img_hasNew_1")) << "hotflag 1 lights the welfare box only";
    EXPECT_FALSE(shownIn(box1, "img_hasNew_1"));
    // The boxes act as a pair: selecting the second clears the first and switches panel and list
    // together.
    tap(box2);
    advanceFrames(1);
    EXPECT_TRUE(box2->isSelected());
    EXPECT_FALSE(box1->isSelected());
    EXPECT_TRUE(shownIn(content, "panel_2"));
    EXPECT_FALSE(shownIn(content, "panel_1"));
    EXPECT_TRUE(list(view, "ListView_2")->isVisible());
    EXPECT_FALSE(list(view, "ListView_1")->isVisible());
    // The welfare rows name the number of buyers they need, 10 for the first.
    EXPECT_EQ(textOf(list(view, "ListView_2")->getItem(0), "Text_1"), "累计10人购买");
    // A fund record is taken in while the welfare page is open; its empty flag list still brings
    // the buyer count of 42.
    reply(MODULE_ID_FUNDS, FUNDS_FUNCID::FUNDS_CHANGE, fundsChange(1, {}, 0, 0));
    EXPECT_EQ(textOf(content, "Text_7"), "42");
}

// The confirming box comes up whether or not the ingots suffice; the amount is compared with the
// price after the confirmation.
TEST_F(FundsTest, BuyingAsksFirstAndChecksTheIngots)
{
    struct Case {
        int ingots;
        bool sent;
    };
    // The cases sit on either side of the price of 1000, and holding exactly that amount is
    // enough.
    for (const Case& c : {Case{999, false}, Case{1000, true}}) {
        // The first case enters the game and opens the panel; the second goes on with the same
        // panel, as openFunds() would enter the game again.
        AmazingRewardView* view = c.ingots == 999 ? openFunds(3) : find<AmazingRewardView>("AmazingRewardView");
        tolv::MainPlayerModel::getInstance()->setYBNum(c.ingots);
        tap(engine::seekChild(view->contentOf(MODULE_ID_FUNDS), "btn_buy"));
        advanceFrames(1);
        ASSERT_FALSE(boxes().empty());
        EXPECT_EQ(boxes().back()->getInfo().text, "是否花费1000元宝购买开服基金");
        tap(boxes().back()->button3);
        advanceFrames(1);
        auto s = sent();
        // The last request is looked at, and an empty record counts as not bought.
        EXPECT_EQ(!s.empty() && std::get<1>(s.back()) == FUNDS_FUNCID::FUNDS_BUY, c.sent) << c.ingots;
        // Boxes still open would be mixed up with the next case's, which takes the last one.
        for (MessageBoxView* b : boxes()) b->removeFromParent();
        advanceFrames(1);
    }
}

} // namespace

namespace {

// The idx values are chosen by the caller, so a test can make them differ from the row positions.
json eventBase(std::vector<int> idxs)
{
    json entries = json::array();
    for (int idx : idxs) entries.push_back({{"idx", idx}, {"tipInfo", "充值" + std::to_string(idx)}, {"award", json::array({award(406, 2)})}});
    return {{"ruleDesc", "规则"}, {"timeDesc", "时间"}, {"entryList", entries}};
}

// Base for the recharge, spending and VIP tabs. openOn() leaves the chosen tab selected but
// unbuilt, because its base record is up to the test.
class EventsTest : public AmazingRewardTest {
protected:
    // The panel opened anew, then the tab selected.
    AmazingRewardView* openOn(int tabID)
    {
        if (!ui) playIn();
        if (Node* old = find("AmazingRewardView")) old->removeFromParent();
        advanceFrames(1);
        AmazingRewardView* view = open();
        json list = json::array();
        // The list names all ids from 1 to 9, so any tab a test picks is there to be tapped.
        for (int id = 1; id <= 9; ++id) list.push_back({{"id", id}, {"desp", "页" + std::to_string(id)}});
        reply(MODULE_ID_ONLINE_GIFT, R::Get_Config_Or_ReTroactive, list);
        tap(tab(tabID));
        advanceFrames(1);
        sent();
        return view;
    }
    // k counts from 0. A missing list or a row beyond its end gives null, which shownIn() then
    // reports as not shown.
    Node* rowOf(AmazingRewardView* view, int module, const char* listName, int k)
    {
        auto* list = find<engine::ui::ListView>(listName, view->contentOf(module));
        return list && k < static_cast<int>(list->getItems().size()) ? list->getItem(k) : nullptr;
    }
};

// Three tabs share one layout and one set of function ids, and differ in module, caption and unit.
// The loop runs the same records through each of them and checks that the claim goes to the right
// module.
TEST_F(EventsTest, EventRowsFollowTheirIdxAndTheValueLabelsTheirUnit)
{
    struct Case {
        int tab, module;
        const char* caption;
        const char* value;
    };
    for (const Case& c : {Case{6, MODULE_ID_ACTIVITY_SINGLE_RECHARGE, "当前充值:", "648 元"},
                          Case{8, MODULE_ID_ACTIVITY_CONSUME_YB, "累计消耗元宝:", "648 元宝"},
                          Case{9, MODULE_ID_ACTIVITY_CONSUME_YB_BINDYB, "累计消耗元宝:", "648 元宝"}}) {
        AmazingRewardView* view = openOn(c.tab);
        // A change before the build changes nothing.
        reply(c.module, RECHARGE_ACTIVITY_FUNCID::RECHARGE_CHANGE, {{"value", 1}, {"btnflags", json::array()}});
        // The idx values 3, 7 and 9 are not positions, which shows whether flags and claims go by
        // idx.
        reply(c.module, RECHARGE_ACTIVITY_FUNCID::RECHARGE_CONFIG, eventBase({3, 7, 9}));
        Node* content = view->contentOf(c.module);
        ASSERT_NE(content, nullptr) << c.tab;
        EXPECT_EQ(textOf(content, "Text_3"), c.caption);
        EXPECT_EQ(textOf(content, "text_num"), "") << "only a change record after the build";
        // The flags come in another order than the rows and must be matched by idx. 2 shows the
        // claim button, 3 the drawn mark, 4 nothing, and idx 42 has no row and is passed over.
        reply(c.module, RECHARGE_ACTIVITY_FUNCID::RECHARGE_CHANGE,
              {{"value", 648}, {"btnflags", json::array({{{"idx", 7}, {"btnflag", 2}}, {{"idx", 3}, {"btnflag", 3}},
                                                         {{"idx", 9}, {"btnflag", 4}}, {{"idx", 42}, {"btnflag", 1}}})}});
        EXPECT_EQ(textOf(content, "text_num"), c.value);
        Node* row7 = rowOf(view, c.module, "list", 1);
        EXPECT_TRUE(shownIn(row7, "btn_lq")) << "idx 7 sits second";
        EXPECT_FALSE(shownIn(row7, "btn_qwcz"));
        EXPECT_TRUE(shownIn(rowOf(view, c.module, "list", 0), "btn_ylq"));
        for (const char* b : {"btn_qwcz", "btn_lq", "btn_ylq"})
            EXPECT_FALSE(shownIn(rowOf(view, c.module, "list", 2), b)) << "btnflag 4 shows nothing";
        sent();
        tap(engine::seekChild(row7, "btn_lq"));
        auto s = sent();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(std::get<0>(s[0]), c.module);
        // The claim sends the row's idx, 7, although it is the second row.
        EXPECT_EQ(json::parse(std::get<2>(s[0])), (json{{"entryidx", 7}}));
    }
    // Go recharge on a spending tab: the welfare centre closes, the recharge panel opens.
    reply(MODULE_ID_ACTIVITY_CONSUME_YB_BINDYB, RECHARGE_ACTIVITY_FUNCID::RECHARGE_CHANGE,
          {{"value", 0}, {"btnflags", json::array({{{"idx", 9}, {"btnflag", 1}}})}});
    // The loop ended on tab 9, so its panel is still open. idx 9 is the third row, and btnflag 1
    // has just made its recharge button available.
    tap(engine::seekChild(rowOf(find<AmazingRewardView>("AmazingRewardView"), MODULE_ID_ACTIVITY_CONSUME_YB_BINDYB, "list", 2), "btn_qwcz"));
    advanceFrames(3);
    EXPECT_EQ(find("AmazingRewardView"), nullptr);
    EXPECT_NE(find("RechargeView"), nullptr);
}

// Packs get their button states by position from the change record, and a pack without a flag
// shows no button.
TEST_F(EventsTest, VipPacksShowTheirButtonsOnlyOnceBuiltAndBeyondTheFlagsStayHidden)
{
    AmazingRewardView* view = openOn(5);
    // The VIP tab is selected but not built, so this record has no rows to act on and must not
    // create any.
    reply(MODULE_ID_VIP, VIP_FUNCID::VIP_REWARD_CHANGE_INFO, {{"total", 10}, {"flags", json::array({{{"flag", 1}}})}});
    EXPECT_EQ(view->contentOf(MODULE_ID_VIP), nullptr);
    // The totals come once as a number and once as text, and both have to be accepted. The second
    // pack has no picidx, to check a pack without an image.
    reply(MODULE_ID_VIP, VIP_FUNCID::VIP_REWARD_BASE_INFO,
          json::array({{{"idx", 1}, {"total", 6}, {"vip", 1}, {"picidx", 1}, {"awards", json::array({award(406, 2), award(6002)})}},
                       {{"idx", 2}, {"total", "60"}, {"vip", 2}, {"awards", json::array({award()})}}}));
    Node* content = view->contentOf(MODULE_ID_VIP);
    ASSERT_NE(content, nullptr);
    Node* first = rowOf(view, MODULE_ID_VIP, "ListView_1", 0);
    Node* second = rowOf(view, MODULE_ID_VIP, "ListView_1", 1);
    EXPECT_EQ(textOf(first, "text_vip"), "VIP1");
    EXPECT_EQ(textOf(second, "text_name"), "60");
    EXPECT_FALSE(engine::seekChild(first, "panel_pos")->getChildren().empty());
    EXPECT_TRUE(engine::seekChild(second, "panel_pos")->getChildren().empty()) << "no picidx, no pack image";
    // One flag for two packs: the first becomes claimable, the second is past the end of the
    // flags.
    reply(MODULE_ID_VIP, VIP_FUNCID::VIP_REWARD_CHANGE_INFO, {{"total", 10}, {"flags", json::array({{{"flag", BtnState::STATUS_CAN_DRAW}}})}});
    EXPECT_EQ(textOf(content, "text_recharge"), "10元");
    EXPECT_TRUE(shownIn(first, "btn_lq"));
    for (const char* b : {"btn_lq", "btn_qw", "btn_ylq"}) EXPECT_FALSE(shownIn(second, b)) << b;
    sent();
    tap(engine::seekChild(first, "btn_lq"));
    auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(std::get<1>(s[0]), VIP_FUNCID::VIP_REWARD_GET_REWARD);
    // Claims for packs use the key idx, where the event tabs use entryidx.
    EXPECT_EQ(json::parse(std::get<2>(s[0])), (json{{"idx", 1}}));

    // Back on a built VIP tab only its change record is asked.
    tap(tab(1));
    advanceFrames(1);
    sent();
    tap(tab(5));
    advanceFrames(1);
    using Req = std::tuple<long long, long long, std::string>;
    // The base record is not asked for again, since the content built earlier was hidden and kept.
    EXPECT_EQ(sent(), (std::vector<Req>{{MODULE_ID_VIP, VIP_FUNCID::VIP_REWARD_CHANGE_INFO, ""}}));
}

} // namespace
