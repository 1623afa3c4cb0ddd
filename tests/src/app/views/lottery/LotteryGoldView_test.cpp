// The gold fortune panel against injected replies: the change record's buttons,
// texts and colours, the countdown, the ingot draw's three outcomes and the
// draw effects.
#include "../GrowthTabsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "src/app/FunctionIDs.h"
#include "src/app/views/MainUIView.h"
#include "src/app/views/guide/View_guide.h"
#include "src/app/views/lottery/LotteryGoldView.h"

namespace mainscenetest {
namespace {

namespace F = LOTTERY_GOLD_FUNCID;
constexpr int kModule = ModuleID::MODULE_ID_DRAW_GOLD;
// Red marks a count that is used up or a price the player cannot pay; green marks draws that are
// left.
const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kGreen{0, 255, 36, 255};

class LotteryGoldTest : public GrowthTabsTest {
protected:
    // In the game with these ingots and VIP level, the panel opened by the router.
    void open(long long ingots = 0, long long bound = 0, long long vip = 0)
    {
        playIn();
        // A fatal assertion inside a helper returns from that helper alone. The check is therefore
        // repeated here after playIn() and in each test after open().
        ASSERT_FALSE(HasFatalFailure());
        intValue(kPlayerObj, IntValueType::INTVALUE_GAMEGOLD, ingots);
        intValue(kPlayerObj, IntValueType::INTVALUE_BINDGAMEGOLD, bound);
        intValue(kPlayerObj, IntValueType::INTVALUE_VIP_LEVEL, vip);
        // Emptied after the play-in and before the panel opens, so that entryRequests holds just
        // what the panel asks for. The player's values are set earlier still, so they are in place
        // when it opens.
        take(NetMsgID::CM_REQ_JSONFUNCTION);
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::LotteryGoldPanel}});
        advanceFrames(2);
        view = ui ? ui->getChildByTag(UIRootChildTag::lotteryGoldViewTag) : nullptr;
        ASSERT_NE(view, nullptr);
        // Reading the requests also clears them, so a later sentJson() in a test sees what was
        // sent after the opening.
        entryRequests = sentJson(kModule);
    }
    // Sends a complete change record. By default two ingot draws are left at a price of 50, and
    // critleft is -1, for which neither critical group shows; a test names just the values it is
    // about.
    void change(long long freetimes, long long freesec, long long ybtimes = 2, long long needyb = 50,
                long long critleft = -1)
    {
        jsonReply(kModule, F::Return_ChangeData,
                  {{"critleft", critleft}, {"freetimes", freetimes}, {"freesec", freesec},
                   {"ybtimes", ybtimes}, {"needyb", needyb}});
        advanceFrames(1);
    }
    engine::ui::Widget* button(const char* name) { return engine::seekChild<engine::ui::Widget>(view, name); }
    // False for a hidden node and for a missing one alike, so an expectation of false also passes
    // on a name that is not in the layout.
    bool shown(const char* name)
    {
        Node* n = engine::seekChild(view, name);
        return n && n->isVisible();
    }

    Node* view = nullptr;
    std::vector<long long> entryRequests;
};

TEST_F(LotteryGoldTest, EnteringAsksBothRecordsAndTheVipGroupFollowsMinVip)
{
    open(0, 0, 3);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(entryRequests, (std::vector<long long>{F::Require_BaseConfig, F::Return_ChangeData}));
    // All four groups stay hidden until a record says which of them applies.
    for (const char* group : {"Node_1", "Node_2", "Node_3", "Node_4"}) EXPECT_FALSE(shown(group)) << group;
    // The limit includes the player's own level: VIP 3 meets a MinVip of 3 and gets Node_1, but
    // falls short of 4 and gets Node_2. The second record must also hide the group shown by the
    // first.
    jsonReply(kModule, F::Require_BaseConfig, {{"MinVip", 3}});
    EXPECT_TRUE(shown("Node_1"));
    EXPECT_FALSE(shown("Node_2"));
    jsonReply(kModule, F::Require_BaseConfig, {{"MinVip", 4}});
    EXPECT_FALSE(shown("Node_1"));
    EXPECT_TRUE(shown("Node_2"));
}

TEST_F(LotteryGoldTest, TheFreeButtonFollowsTheFreeDrawsAndTheCountdown)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    auto* free = button("free_btn");
    ASSERT_NE(free, nullptr);

    change(2, 0);
    EXPECT_TRUE(free->isEnabled());
    EXPECT_FALSE(shown("time"));
    EXPECT_EQ(colourOf(view, "free_times"), kGreen);

    // 65 seconds are shown as 00:01:05. While waiting the button is disabled but keeps its bright
    // look, which is why both states are checked.
    change(2, 65);
    EXPECT_FALSE(free->isEnabled());
    EXPECT_TRUE(free->isBright()) << "waiting, not greyed";
    EXPECT_EQ(textOf(view, "time"), std::string("00:01:05") + LotteryGoldView::kCountdownSuffix);
    // A second record restarts the countdown: one timer, from the new seconds.
    change(2, 3);
    // A little over one second gives one tick, from 3 to 2. The next two seconds bring the total
    // to 3.05, past the end of the countdown, and the button comes back without a new record.
    advanceSeconds(1.05f);
    EXPECT_EQ(textOf(view, "time"), std::string("00:00:02") + LotteryGoldView::kCountdownSuffix);
    advanceSeconds(2.0f);
    EXPECT_TRUE(free->isEnabled());
    EXPECT_FALSE(shown("time"));

    // With no free draws left the 30 seconds must not start a countdown. Waiting 31 seconds would
    // let one run out and enable the button, so the button staying disabled proves there is none.
    change(0, 30);
    EXPECT_FALSE(free->isEnabled());
    EXPECT_TRUE(free->isBright());
    EXPECT_EQ(colourOf(view, "free_times"), kRed);
    advanceSeconds(31.0f);
    EXPECT_FALSE(free->isEnabled()) << "no countdown runs without free draws";

    tap(free);
    EXPECT_TRUE(sentJson(kModule).empty());
}

TEST_F(LotteryGoldTest, TheCriticalGroupsFollowCritleft)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        long long critleft;
        bool next, counter;
    } cases[] = {{-1, false, false}, {0, true, false}, {4, false, true}};
    // Below 0 hides both groups, 0 shows Node_3 and a positive count shows Node_4. The case of 4
    // comes last because the text read after the loop is the one it leaves.
    for (const auto& c : cases) {
        change(1, 0, 2, 50, c.critleft);
        EXPECT_EQ(shown("Node_3"), c.next) << c.critleft;
        EXPECT_EQ(shown("Node_4"), c.counter) << c.critleft;
    }
    EXPECT_EQ(textOf(engine::seekChild(view, "Node_4"), "text_1"), "4");
}

TEST_F(LotteryGoldTest, TheIngotDrawIsGuardedByItsCountAndThePlayersIngots)
{
    open(30, 20);
    ASSERT_FALSE(HasFatalFailure());
    // Taken before the first change record can recolour the price, so that later checks can tell
    // whether the layout's colour came back.
    const engine::Color4B own = colourOf(view, "yb_num");
    tap(button("yb_btn"));
    EXPECT_TRUE(sentJson(kModule).empty()) << "nothing before the first change record";

    change(1, 0, 2, 50);
    EXPECT_EQ(colourOf(view, "yb_times"), kGreen);
    EXPECT_EQ(colourOf(view, "yb_num"), own);
    tap(button("yb_btn"));
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::YB_Lottery_Gold})) << "30 + 20 pay 50";

    // One ingot less makes 30 + 19 = 49 against a price of 50. The record is sent again because
    // the price colour is checked after a record, not after the balance alone.
    intValue(kPlayerObj, IntValueType::INTVALUE_BINDGAMEGOLD, 19);
    change(1, 0, 2, 50);
    EXPECT_EQ(colourOf(view, "yb_num"), kRed);
    tap(button("yb_btn"));
    EXPECT_TRUE(sentJson(kModule).empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->getInfo().text, "当前所持有元宝数量不足，是否前往获取？");
    // Closed by hand so that the count of one box further down refers to the next prompt.
    boxes()[0]->removeFromParent();

    // The price of 10 is covered by the 49 ingots, so what stops this draw is the count of 0, and
    // the prompt is the one about VIP instead of the one about ingots.
    change(1, 0, 0, 10);
    EXPECT_EQ(colourOf(view, "yb_times"), kRed);
    EXPECT_EQ(colourOf(view, "yb_num"), own) << "a price the player can pay is in the layout's colour again";
    tap(button("yb_btn"));
    EXPECT_TRUE(sentJson(kModule).empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->getInfo().text, LotteryGoldView::kVipPrompt);

    change(1, 0, -1, 10);
    boxes()[0]->removeFromParent();
    tap(button("yb_btn"));
    EXPECT_TRUE(sentJson(kModule).empty());
    EXPECT_TRUE(boxes().empty()) << "below 0: nothing";
}

TEST_F(LotteryGoldTest, ACriticalDrawShowsTwoEffectsThatLeaveAtTheirLastFrameEvent)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    auto* yb = button("yb_btn");
    ASSERT_NE(yb, nullptr);
    // The effects are added as children of the tapped button, so its own children are counted
    // first. A critical draw adds two and a plain draw one, and both buttons must return to this
    // number.
    const std::size_t before = yb->getChildren().size();
    jsonReply(kModule, F::YB_Lottery_Gold, {{"iscrit", 1}});
    advanceFrames(1);
    EXPECT_EQ(yb->getChildren().size(), before + 2);
    jsonReply(kModule, F::Free_Lottery_Gold, {{"iscrit", 0}});
    advanceFrames(1);
    EXPECT_EQ(button("free_btn")->getChildren().size(), before + 1);
    advanceSeconds(1.5f);
    EXPECT_EQ(yb->getChildren().size(), before);
    EXPECT_EQ(button("free_btn")->getChildren().size(), before);
}

TEST_F(LotteryGoldTest, TheVipPromptsConfirmPutsTheVipPanelInItsPlace)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<int> opened;
    // The handler records the request for the VIP panel, so the test can see the jump without
    // looking for that panel itself.
    ui->getMainUIView()->registerGotoViewHandler(PanelID::VIPPanel, [&](const nlohmann::json&) {
        opened.push_back(PanelID::VIPPanel);
    });
    change(1, 0, 0, 10);
    tap(button("yb_btn"));
    ASSERT_EQ(boxes().size(), 1u);
    // The second button is the confirming one, and its text is checked before its callback is
    // called directly. at() throws on a shorter list instead of reading past its end.
    const auto& confirm = boxes()[0]->getInfo().buttonsInfo.at(1);
    EXPECT_EQ(confirm.buttonText, "确  定");
    confirm.buttonCallback({});
    advanceFrames(2);
    EXPECT_EQ(ui->getChildByTag(UIRootChildTag::lotteryGoldViewTag), nullptr);
    EXPECT_EQ(opened, std::vector<int>{PanelID::VIPPanel});
}

TEST_F(LotteryGoldTest, OpeningWhileAForcedGuideRunsClosesAtOnceAfterItsTwoRequests)
{
    // Does not use open(), which asserts that the panel is there; here it must be gone after the
    // same two frames.
    playIn();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(View_Guide::getInstance(), nullptr);
    // Set before the message that opens the panel, since the panel meets the guide as it opens. It
    // is cleared at the end so that the guide does not keep the state.
    View_Guide::getInstance()->setForcedGuideShown(true);
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::LotteryGoldPanel}});
    advanceFrames(2);
    EXPECT_EQ(ui->getChildByTag(UIRootChildTag::lotteryGoldViewTag), nullptr);
    EXPECT_EQ(sentJson(kModule), (std::vector<long long>{F::Require_BaseConfig, F::Return_ChangeData}));
    jsonReply(kModule, F::Return_ChangeData, {{"freetimes", 1}}); // unheard, and harmless
    View_Guide::getInstance()->setForcedGuideShown(false);
}

} // namespace
} // namespace mainscenetest
