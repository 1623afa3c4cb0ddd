// The daily liveness panel against a recording game server: chests at their thresholds
// and their taps by state, rows ordered by state then id on a full change only, the go
// button greyed for a low level, counts, and the close message for another panel.
#include "../GrowthTabsFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "src/app/models/MainPlayerModelEx.h"
#include "src/app/views/active/DayActiveView.h"

#include <gtest/gtest.h>

namespace {

using engine::Node;
using nlohmann::json;

// The maxtimes of 3 is the right-hand number of the progress text, as in "1/3". json::array is
// spelled out because nlohmann turns a braced list of pairs that begin with a string into an
// object.
json task(int idx, int num = 10, json award = json::array({{{"id", 406}, {"num", 1}}}))
{
    return {{"idx", idx}, {"name", "任务" + std::to_string(idx)}, {"num", num}, {"maxtimes", 3}, {"award", award}};
}
// The tasks come in the order 4, 2, 3, 1, which matches neither the ids nor a sorted order, so any
// sorting by the view shows up. Task 2 carries an award of 100000 for the shortened count.
json base()
{
    json chests = json::array();
    for (int n : {20, 50, 100}) chests.push_back({{"maxnum", n}, {"award", json::array({{{"id", 406}, {"num", 2}}, {{"id", 6002}, {"num", 1}}})}});
    return {{"daygift", chests},
            {"baseinfo", json::array({task(4), task(2, 5, json::array({{{"id", 406}, {"num", 100000}}})), task(3), task(1)})}};
}
// As the tests use it, status 0 is claimable and 3 is claimed. 1 and 2 both show the go button,
// enabled for 1 and greyed for 2.
json state(int idx, int status, int times = 1)
{
    return {{"idx", idx}, {"status", status}, {"curtimes", times}};
}
// One flag for each chest, in chest order. The defaults fit a liveness of 50 against 20, 50 and
// 100: the first chest claimed (3), the second ready (0), the third not reached (1).
json change(json infos, int liveness = 50, json flags = json::array({{{"flag", 3}}, {{"flag", 0}}, {{"flag", 1}}}))
{
    return {{"giftflags", flags}, {"liveness", liveness}, {"infos", infos}};
}

// Opens the panel the way the game does, by a posted message, and feeds it server replies. Each
// helper lets frames pass before it returns, so callers can check the view straight away; row only
// reads.
class DayActiveTest : public mainscenetest::GrowthTabsTest {
protected:
    static constexpr int kModule = ModuleID::MODULE_ID_LIVENESS;
    DayActiveView* open()
    {
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::LiveNessPanel}});
        advanceFrames(2);
        return find<DayActiveView>("DayActiveView");
    }
    void reply(int func, const json& data)
    {
        jsonReply(kModule, func, data);
        advanceFrames(1);
    }
    // Finds a row by task id, relying on rowOrder and the list items sharing the same index. Gives
    // null for an id that is not listed. The answer holds for the current order, so look a row up
    // again after a full change.
    Node* row(DayActiveView* view, int idx)
    {
        auto* list = find<engine::ui::ListView>("listview", view);
        const auto order = view->rowOrder();
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] == idx) return list->getItem(static_cast<int>(i));
        return nullptr;
    }
};

TEST_F(DayActiveTest, RowsFollowStateThenIdOnAFullChangeAndASingleChangeStaysInPlace)
{
    playIn();
    DayActiveView* view = open();
    ASSERT_NE(view, nullptr);
    // Opening asks only for the base record; the change record is requested once the base has
    // arrived.
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{LIVENESS_FUNCID::FUN_BASE_INFO}));
    reply(LIVENESS_FUNCID::FUN_BASE_INFO, base());
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{LIVENESS_FUNCID::FUN_CHG_INFO}));
    EXPECT_EQ(view->rowOrder(), (std::vector<long long>{4, 2, 3, 1})) << "base order before a change";

    reply(LIVENESS_FUNCID::FUN_CHG_INFO, change(json::array({state(1, 3), state(2, 1), state(3, 0), state(4, 1)})));
    EXPECT_EQ(view->rowOrder(), (std::vector<long long>{3, 2, 4, 1})) << "claimable first, claimed last, then by id";
    EXPECT_TRUE(find("btn_lq", row(view, 3))->isVisible());
    EXPECT_TRUE(find("btn_ylq", row(view, 1))->isVisible());
    EXPECT_EQ(textOf(row(view, 2), "text_1"), "1/3");

    // Task 4 turns claimable here, and a full sort would put it right after 3. The button must
    // change while the row keeps its place.
    reply(LIVENESS_FUNCID::FUN_SINGLE_CHG_INFO, state(4, 0, 3));
    EXPECT_EQ(view->rowOrder(), (std::vector<long long>{3, 2, 4, 1})) << "not moved";
    EXPECT_TRUE(find("btn_lq", row(view, 4))->isVisible());
    // Statuses 0, 0, 2 and 3 for tasks 3, 4, 2 and 1 give the new order; the tie between 3 and 4
    // is settled by the lower id.
    reply(LIVENESS_FUNCID::FUN_CHG_INFO, change(json::array({state(1, 3), state(2, 2), state(3, 0), state(4, 0, 3)})));
    EXPECT_EQ(view->rowOrder(), (std::vector<long long>{3, 4, 2, 1}));
    auto* go = find<engine::ui::Widget>("btn_qw", row(view, 2));
    EXPECT_TRUE(go->isVisible());
    EXPECT_FALSE(go->isEnabled()) << "a low level greys the go button";
    EXPECT_FALSE(go->isBright());
    reply(LIVENESS_FUNCID::FUN_SINGLE_CHG_INFO, state(2, 1));
    // Reads the widget fetched before the message, so a single change has to update the existing
    // row and not build a new one.
    EXPECT_TRUE(go->isEnabled());

    // Drops the requests gathered so far, leaving only those the two taps cause.
    sentJson(kModule);
    tap(find("btn_lq", row(view, 3)));
    tap(go);
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{LIVENESS_FUNCID::FUN_DRAW_GIFT, LIVENESS_FUNCID::FUN_DRAW_GOTO}));
    bool tenThousands = false;
    // 100000 is shown in units of ten thousand: 100000 / 10000 = 10, followed by the sign for that
    // unit.
    for (auto& c : find("item_1", row(view, 2))->getChildren())
        if (auto* label = dynamic_cast<engine::ui::Label*>(c.get())) tenThousands = label->getString() == "10万";
    EXPECT_TRUE(tenThousands) << "a count of 100000";
}

TEST_F(DayActiveTest, ChestsSitAtTheirThresholdsAndATapActsOnTheirState)
{
    playIn();
    DayActiveView* view = open();
    reply(LIVENESS_FUNCID::FUN_BASE_INFO, base());
    // The highest chest threshold is the maximum, here 100 out of 20, 50 and 100.
    EXPECT_EQ(view->getMaxLiveness(), 100);
    Node* area = find("layout", find("body", view));
    const float width = area->getContentSize().width;
    EXPECT_FLOAT_EQ(find("box_3", area)->getPositionX(), width) << "the last at the right end";
    // A chest sits at threshold / maximum of the width: 20 / 100 = 0.2 for the first, 100 / 100
    // for the last.
    EXPECT_FLOAT_EQ(find("text_ness_1", area)->getPositionX(), width * 0.2f);
    EXPECT_FALSE(find("box_4", area)->isVisible()) << "a place the record leaves empty";
    // The base record has thresholds but no flags, so a chest has no state until the change record
    // comes.
    EXPECT_EQ(view->chestState(1), std::nullopt);
    // The task list is empty, yet liveness and chest flags must still be applied.
    reply(LIVENESS_FUNCID::FUN_CHG_INFO, change(json::array()));
    EXPECT_FLOAT_EQ(find<engine::ui::LoadingBar>("loadingBar", area)->getPercent(), 50);
    EXPECT_EQ(textOf(area, "text_nessPercent"), "50/100");

    sentJson(kModule);
    tap(find("box_2", area));
    const auto sent = take(NetMsgID::CM_REQ_JSONFUNCTION);
    ASSERT_EQ(sent.size(), 1u);
    auto req = tolv::CM_ReqJsonFunction::fromWire(sent[0]);
    EXPECT_EQ(req->getFuncID(), LIVENESS_FUNCID::FUN_DRAW_PHASE_GIFT);
    // Chests are numbered from 1, so box_2 is sent as idx 2.
    EXPECT_EQ(json::parse(req->getJsonData()), (json{{"idx", 2}}));
    tap(find("box_1", area));
    EXPECT_TRUE(take(NetMsgID::CM_REQ_JSONFUNCTION).empty()) << "claimed: nothing";

    // This chest is not reached yet, so the tap opens a preview instead of sending a claim.
    tap(find("box_3", area));
    advanceFrames(1);
    Node* preview = find("layer");

    ASSERT_NE(preview, nullptr) << "the prizes of a chest not reached";
    // Two entries, one for each award in the chest record.
    EXPECT_EQ(find("context", preview)->getChildrenCount(), 2u);
    tap(find("btn", preview));
    advanceFrames(1);
    EXPECT_EQ(find("layer"), nullptr);
}

TEST_F(DayActiveTest, OnlyItsOwnCloseMessageClosesIt)
{
    playIn();
    ASSERT_NE(open(), nullptr);
    // The panel receives this message too and must compare the panelID before it closes.
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", PanelID::ShopPanel}});
    advanceFrames(1);
    EXPECT_NE(find("DayActiveView"), nullptr);
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_CLOSE_PANEL, {{"panelID", PanelID::LiveNessPanel}});
    advanceFrames(1);
    EXPECT_EQ(find("DayActiveView"), nullptr);
}

} // namespace
