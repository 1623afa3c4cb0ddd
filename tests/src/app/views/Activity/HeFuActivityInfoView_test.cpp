// The server-merge panel against a recording game server: the ten queries in order, the
// gift bar, states merged by id, the step hints, a successful claim redrawing the page
// shown, selection, and the close message of the activity centre's id.
#include "../GrowthTabsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "src/app/FunctionIDs.h"
#include "src/app/views/Activity/HeFuActivityInfoView.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using nlohmann::json;
using View = HeFuActivityInfoView;
namespace F = HEFU_ACTIVITY_FUNCID;

// The first three tests call the view's static helpers directly; the others run the panel inside
// the game screen. There the base-panel reply opens the view, later replies fill its records, and
// a reply that concerns the page shown redraws it. A redraw replaces the nodes of the page, so
// pointers taken earlier must be looked up again. sent() empties the record of requests, and a
// bare call discards what came before.
TEST(HeFuActivityInfoView, TheGiftBarFollowsTheStepAndIsFullOutsideOneToSix)
{
    // Inside the range each step adds 15 to a start of 5: step 3 gives 5 + 2 * 15 = 35 and step 6
    // gives 80. Zero, negative and later steps all give a full bar.
    const struct {
        long long step;
        float percent;
    } cases[] = {{1, 5}, {2, 20}, {3, 35}, {6, 80}, {7, 100}, {0, 100}, {-1, 100}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(View::giftBarPercent(c.step), c.percent) << c.step;
}

TEST(HeFuActivityInfoView, ChangesMergeByIdAndLeaveTheRestAlone)
{
    json goods = json::array({{{"id", 1}, {"name", "a"}}, {{"id", 2}, {"name", "b"}, {"flag", 2}}, {{"id", 3}}});
    // Only the first change applies. Id 9 matches no entry, and the text "3" must not be taken for
    // the number 3.
    View::mergeStates(goods, json::array({{{"id", 1}, {"flag", 0}}, {{"id", 9}, {"flag", 0}}, {{"id", "3"}, {"flag", 0}}}),
                      "id", "flag");
    EXPECT_EQ(goods[0]["flag"], 0);
    EXPECT_EQ(goods[0]["name"], "a");
    EXPECT_EQ(goods[1]["flag"], 2) << "not named: kept";
    EXPECT_FALSE(goods[2].contains("flag")) << "an id that is no number names nothing";
    EXPECT_EQ(goods.size(), 3u) << "an unknown id adds nothing";
    json notAList = json::object();
    // A target that is no array, such as a record that has not arrived, must stay as it is and not
    // be turned into a list.
    View::mergeStates(notAList, json::array({{{"id", 1}, {"flag", 0}}}), "id", "flag");
    EXPECT_EQ(notAList, json::object());
}

TEST(HeFuActivityInfoView, TheHintNamesWhatIsLeft)
{
    // The amount is the target less the value reached: 648 - 100 = 548 and 500 - 120 = 380. The
    // activity id picks the wording.
    EXPECT_EQ(View::stepHint(View::COMBINE_SERVER_ACTIVITY_ID_RECHARGE, 648, 100), "再充值548元可领");
    EXPECT_EQ(View::stepHint(View::COMBINE_SERVER_ACTIVITY_ID_CONSUME, 500, 120), "再消费380元宝可领");
    // 7 and 0 lie just outside the ids 1 to 6 that activities() lists; callers have to expect null
    // for them.
    EXPECT_EQ(View::pageLayout(7), nullptr);
    EXPECT_EQ(View::pageLayout(0), nullptr);
}

// Ids run from 1 in list order, so the row at index i shows activity i + 1. The row numbers passed
// to selectRow() rely on this.
json activities()
{
    json list = json::array();
    for (int id : {1, 2, 3, 4, 5, 6})
        list.push_back({{"ActivityID", id}, {"ActivityName", "活动" + std::to_string(id)},
                        {"ActivityTime", "<font color='0xFF7FFF00'>时间</font>"}, {"ActivityDesc", "说明"}});
    return list;
}

class HeFuTest : public mainscenetest::GrowthTabsTest {
protected:
    static constexpr int kModule = ModuleID::MODULE_ID_COMBINE_SERVER_ACTIVITY;
    // No button is tapped: the arrival of the base-panel record is what opens the view. The result
    // is null if it did not open, so tests assert on it first.
    View* open(const json& list = activities())
    {
        jsonReply(kModule, F::FUNC_ID_SEND_BASE_PANEL, list);
        advanceFrames(2);
        return find<View>("HeFuActivityInfoView");
    }
    // The frame lets a redraw finish before the test looks for the new nodes.
    void reply(int func, const json& data)
    {
        jsonReply(kModule, func, data);
        advanceFrames(1);
    }
    std::vector<std::pair<long long, json>> sent() { return sentRequests(kModule); }
    // The row is tapped as a player would, so the selection runs through the list's own handling.
    // The index counts from zero and must exist.
    void selectRow(View* view, int index)
    {
        auto* list = find<engine::ui::ListView>("ListView_ActivityGroup", view);
        tap(list->getItem(index));
        advanceFrames(1);
    }
    // This container stays in place while the page inside it is replaced, so it is the root for
    // lookups after a redraw.
    Node* page(View* view) { return find("panel_activity", view); }
};

TEST_F(HeFuTest, TheOpeningAsksTenRecordsInOrderAndShowsTheFirstActivity)
{
    playIn();
    // Drops what entering the game has sent, so that the comparison below starts with the panel's
    // own queries.
    sent();
    View* view = open();
    ASSERT_NE(view, nullptr);
    std::vector<long long> funcs;
    for (const auto& [func, data] : sent()) funcs.push_back(func);
    // The comparison is exact in order and number. For gifts, limited goods, recharge and
    // consumption, each base query goes out before its change query.
    EXPECT_EQ(funcs, (std::vector<long long>{F::FUNC_ID_SEND_ALL_GIFTS_BASECONFIG, F::FUNC_ID_SEND_ALL_GIFTS_CHGINFO,
                                             F::FUNC_ID_SEND_LIMITBUY_BASECONFIG, F::FUNC_ID_SEND_LIMITBUY_CHGINFO,
                                             F::FUNC_ID_SEND_RECHARGE_BASECONFIG, F::FUNC_ID_SEND_CONSUME_BASECONFIG,
                                             F::FUNC_ID_SEND_RECHARGE_CHGINFO, F::FUNC_ID_SEND_CONSUME_CHGINFO,
                                             F::FUNC_ID_SEND_CASTLE_BASECONFIG, F::FUNC_ID_SEND_HOT_INFO}));
    EXPECT_EQ(view->shownKind(), View::COMBINE_SERVER_ACTIVITY_ID_DOUBLE_EXP);
    EXPECT_TRUE(find("img_2", find("activity_1", view))->isVisible());
    EXPECT_FALSE(find("img_2", find("activity_2", view))->isVisible());

    // Activity 9 has no row and must be passed over; the dot goes to activity 2 alone.
    reply(F::FUNC_ID_SEND_HOT_INFO, json::array({{{"activityid", 2}, {"flag", 1}}, {{"activityid", 9}, {"flag", 1}}}));
    EXPECT_TRUE(find("img_hasNew_1", find("activity_2", view))->isVisible());
    EXPECT_FALSE(find("img_hasNew_1", find("activity_3", view))->isVisible());

    // The gifts page before its change record: the empty form.
    selectRow(view, 1);
    EXPECT_EQ(view->selectedIndex(), 1);
    EXPECT_EQ(view->shownKind(), View::COMBINE_SERVER_ACTIVITY_ID_ALL_GIFTS);
    // Without a record the bar stands where step 1 puts it, at 5, and the claim button is
    // disabled.
    EXPECT_FLOAT_EQ(find<engine::ui::LoadingBar>("loadingBar", page(view))->getPercent(), 5);
    auto* claim = find<engine::ui::Button>("btn_getAward", page(view));
    EXPECT_FALSE(claim->isEnabled());
    EXPECT_EQ(claim->getTitleText(), "已领取");

    // currIdx 3 gives 5 + 2 * 15 = 35 on the bar. The page is already open, so the new value also
    // shows that the reply redraws it without a new selection.
    reply(F::FUNC_ID_SEND_ALL_GIFTS_CHGINFO,
          {{"giftsInfo", json::array({{{"idx", 1}, {"flag", 2}}, {{"idx", 2}, {"flag", 0}}, {{"idx", 3}, {"flag", 1}}})},
           {"currIdx", 3}});
    EXPECT_FLOAT_EQ(find<engine::ui::LoadingBar>("loadingBar", page(view))->getPercent(), 35) << "redrawn";
    // The node's address serves as the mark here: the same pointer after a tap or a reply means
    // that the page was not rebuilt.
    Node* before = find("HeFuActivity_AllGift", page(view));
    selectRow(view, 1);
    EXPECT_EQ(find("HeFuActivity_AllGift", page(view)), before) << "the selected row: no rebuild";
    reply(F::FUNC_ID_SEND_ALL_GIFTS_DRAW, {{"retcode", 0}});
    EXPECT_EQ(find("HeFuActivity_AllGift", page(view)), before) << "a failed claim";
    // A new node could be given the address of the freed one, so comparing pointers would not
    // prove a rebuild. A hidden node that is visible again does.
    before->setVisible(false); // a mark the redraw replaces
    reply(F::FUNC_ID_SEND_ALL_GIFTS_DRAW, {{"retcode", 1}});
    EXPECT_TRUE(find("HeFuActivity_AllGift", page(view))->isVisible()) << "a claim redraws";
    // The button is fetched again because the redraw replaced the earlier one. The claim reply
    // carries only a retcode, so the state shown still comes from the last change record.
    claim = find<engine::ui::Button>("btn_getAward", page(view));
    EXPECT_TRUE(claim->isEnabled());
    EXPECT_EQ(claim->getTitleText(), "领取奖励");
    // Gift 1 has flag 2, and its box must not react to touch.
    EXPECT_FALSE(find<engine::ui::Widget>("img_box", find("img_status_1", page(view)))->isTouchEnabled());
    sent();
    tap(claim);
    // The claim carries no data, so the request does not name a gift.
    EXPECT_EQ(sent(), (std::vector<std::pair<long long, json>>{{F::FUNC_ID_SEND_ALL_GIFTS_DRAW, nullptr}}));
}

TEST_F(HeFuTest, GoodsAndStepsTakeTheirStatesByIdAndRedrawTheirShownPage)
{
    playIn();
    View* view = open();
    ASSERT_NE(view, nullptr);
    reply(F::FUNC_ID_SEND_LIMITBUY_BASECONFIG,
          json::array({{{"id", 1}, {"pic", "hefu_gift_1"}, {"name", "甲"}, {"needyb", 10}, {"tishi", "买甲?"}},
                       {{"id", 2}, {"pic", "hefu_gift_2"}, {"name", "乙"}, {"needyb", 30}, {"tishi", "买乙?"}}}));
    selectRow(view, 2);
    auto* goods = find<engine::ui::ListView>("listView", page(view));
    ASSERT_EQ(goods->getItemCount(), 2u);
    // goods is captured by reference, so after it is assigned again below the lambda reads the
    // rows of the redrawn list.
    auto buyOf = [&](int k) { return find<engine::ui::Button>("btn_buy", goods->getItem(k)); };
    EXPECT_FALSE(buyOf(0)->isEnabled()) << "no state yet";
    // Flag 0 makes the first good buyable. Id 7 is unknown and adds no row; the second good still
    // has no state and shows as bought.
    reply(F::FUNC_ID_SEND_LIMITBUY_CHGINFO, json::array({{{"id", 1}, {"flag", 0}}, {{"id", 7}, {"flag", 0}}}));
    goods = find<engine::ui::ListView>("listView", page(view));
    EXPECT_TRUE(buyOf(0)->isEnabled());
    EXPECT_EQ(buyOf(0)->getTitleText(), "立即抢购");
    EXPECT_EQ(buyOf(1)->getTitleText(), "已购买");
    EXPECT_EQ(textOf(goods->getItem(1), "txt_price"), "30");
    sent();
    tap(buyOf(0));
    advanceFrames(1);
    ASSERT_FALSE(boxes().empty());
    // Buying goes through a confirmation box. One request goes out for the whole exchange, with
    // the good's id.
    tap(boxes().back()->button3); // "确  定"
    EXPECT_EQ(sent(), (std::vector<std::pair<long long, json>>{{F::FUNC_ID_SEND_LIMITBUY_DRAW, {{"id", 1}}}}));

    // The three steps differ on purpose: the first has a known and an unknown award item, the
    // second has no awards, and the third has neither a checkValue nor a state in the change
    // record.
    reply(F::FUNC_ID_SEND_RECHARGE_BASECONFIG,
          {{"entryList", json::array({{{"idx", 1}, {"tipInfo", "充6元"}, {"checkValue", 6}, {"award", json::array({{{"id", 406}, {"num", 5}}, {{"id", 99999}, {"num", 1}}})}},
                                      {{"idx", 2}, {"tipInfo", "充648元"}, {"checkValue", 648}},
                                      {{"idx", 3}, {"tipInfo", "无门槛"}}})}});
    // Flag 0 shows the get button and flag 1 the go button with its hint; flag 2, sent further
    // down, shows the received mark.
    reply(F::FUNC_ID_SEND_RECHARGE_CHGINFO,
          {{"btnflags", json::array({{{"idx", 1}, {"btnflag", 0}}, {{"idx", 2}, {"btnflag", 1}}})}, {"value", 100}});
    // Both recharge records came while the goods page was shown, so this page is built from what
    // the view kept.
    selectRow(view, 3);
    auto* steps = find<engine::ui::ListView>("ListView_1", page(view));
    ASSERT_EQ(steps->getItemCount(), 3u);
    EXPECT_TRUE(find("btn_get", steps->getItem(0))->isVisible());
    EXPECT_FALSE(find("btn_go", steps->getItem(0))->isVisible());
    EXPECT_EQ(find("icon_1", steps->getItem(0))->getChildrenCount(), 1u);
    EXPECT_EQ(find("icon_2", steps->getItem(0))->getChildrenCount(), 0u) << "an item the table lacks";
    EXPECT_TRUE(find("btn_go", steps->getItem(1))->isVisible());
    // 648 less the value 100 leaves 548.
    EXPECT_EQ(textOf(steps->getItem(1), "txt_tips"), "再充值548元可领");
    for (const char* name : {"btn_get", "btn_go", "img_ylq", "txt_tips"})
        EXPECT_FALSE(find(name, steps->getItem(2))->isVisible()) << name << ": a step without a state";
    sent();
    tap(find("btn_get", steps->getItem(0)));
    // The step's idx travels under the key "id".
    EXPECT_EQ(sent(), (std::vector<std::pair<long long, json>>{{F::FUNC_ID_SEND_RECHARGE_DRAW, {{"id", 1}}}}));
    // Only step 1 is named, so step 2 has to keep its flag 1 from the earlier record. A replaced
    // list would lose its go button.
    reply(F::FUNC_ID_SEND_RECHARGE_CHGINFO, {{"btnflags", json::array({{{"idx", 1}, {"btnflag", 2}}})}, {"value", 100}});
    steps = find<engine::ui::ListView>("ListView_1", page(view));
    EXPECT_TRUE(find("img_ylq", steps->getItem(0))->isVisible());
    EXPECT_TRUE(find("btn_go", steps->getItem(1))->isVisible()) << "kept";

    // The consumption change while the recharge page shows waits for its page.
    reply(F::FUNC_ID_SEND_CONSUME_BASECONFIG, {{"entryList", json::array({{{"idx", 1}, {"tipInfo", "消费"}, {"checkValue", 500}}})}});
    reply(F::FUNC_ID_SEND_CONSUME_CHGINFO, {{"btnflags", json::array({{{"idx", 1}, {"btnflag", 1}}})}, {"value", 120}});
    EXPECT_EQ(view->shownKind(), View::COMBINE_SERVER_ACTIVITY_ID_RECHARGE);
    selectRow(view, 4);
    // 500 - 120 = 380. The 120 belongs to the consumption record and must not be mixed up with the
    // recharge value of 100.
    EXPECT_EQ(textOf(find<engine::ui::ListView>("ListView_1", page(view))->getItem(0), "txt_tips"), "再消费380元宝可领");
}

TEST_F(HeFuTest, OnlyTheActivityCentresCloseMessageClosesIt)
{
    playIn();
    ASSERT_NE(open(), nullptr);
    // The message with the merge panel's own id must leave the view open; it listens for the
    // activity centre's id.
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", PanelID::CombineServerPanel}});
    advanceFrames(1);
    EXPECT_NE(find("HeFuActivityInfoView"), nullptr);
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", PanelID::ActivityPanel}});
    advanceFrames(1);
    EXPECT_EQ(find("HeFuActivityInfoView"), nullptr);
}

} // namespace
