// The lucky wheel's model and dialog against injected replies: the payment codes,
// the run to the server's slot, the skip box, auto spins and the claim on closing.
#include "../GrowthTabsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "src/app/FunctionIDs.h"
#include "src/app/Game_UserDefault.h"
#include "src/app/views/turnTable/Dlg_TurnTable.h"

namespace mainscenetest {
namespace {

namespace F = TURNTABLE_FUNCID;
constexpr int kModule = ModuleID::MODULE_ID_TURNTABLE;
// The item a spin costs; the tests put the same id in the bag to make coins available.
constexpr int kCoin = 6041;

// The price list used throughout: one coin or 50 ingots a spin, with slot 1 listed among the
// guaranteed prizes.
const nlohmann::json kBase = {{"needitem", {{"id", kCoin}, {"num", 1}}},
                              {"needyb", 50},
                              {"mustgoods", {{{"idx", 1}, {"id", 4002}, {"num", 1}}}}};

// Opens the wheel through the panel router and plays the server's side by hand. No reply comes
// unless a test injects it, so every state between request and answer can be held and checked.
class TurnTableTest : public GrowthTabsTest {
protected:
    void SetUp() override
    {
        GrowthTabsTest::SetUp();
        playIn();
        // A failed ASSERT in a helper ends that helper and not its caller, so the result has to be
        // asked for here and after each open().
        ASSERT_FALSE(HasFatalFailure());
    }
    void TearDown() override
    {
        // The model is shared, so records left in it would break the next test that expects none.
        Model_TurnTable::releaseInstance();
        GrowthTabsTest::TearDown();
    }
    // Sets both balances each time, so a bound amount from an earlier case cannot linger.
    void ingots(long long unbound, long long bound = 0)
    {
        intValue(kPlayerObj, IntValueType::INTVALUE_GAMEGOLD, unbound);
        intValue(kPlayerObj, IntValueType::INTVALUE_BINDGAMEGOLD, bound);
    }
    // Opened by the router, its highlights loaded and both records in.
    void open(const nlohmann::json& change = {{"leftsec", 100}, {"mustleft", 3}, {"idxlist", {1}}})
    {
        // Throws away earlier JSON requests, so that entry holds the ones caused by opening.
        take(NetMsgID::CM_REQ_JSONFUNCTION);
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::TurnTablePanel}});
        // Gives the router and the highlight loading time to finish; hasHighlights() is asserted
        // below.
        advanceFrames(3);
        dlg = ui ? dynamic_cast<Dlg_TurnTable*>(engine::seekChild(ui, "Dlg_TurnTable")) : nullptr;
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(dlg->hasHighlights());
        jsonReply(kModule, F::FUN_BASE_INFO, kBase);
        jsonReply(kModule, F::FUN_CHG_INFO, change);
        // Saved after both replies, because the base record itself sets off another request. It
        // also leaves the record empty for the test.
        entry = sentJson(kModule);
    }
    // The server picks the slot; the dialog has to run the light to idx.
    void spinResult(int idx, int item = 4001, int count = 1)
    {
        jsonReply(kModule, F::FUN_START_TURN, {{"idx", idx}, {"itemid", item}, {"itemnum", count}});
    }
    void claimed(int retcode = 0) { jsonReply(kModule, F::FUN_DRAW_ITEMS, {{"retcode", retcode}}); }
    void tapIn(const char* name) { tap(engine::seekChild(dlg, name)); }
    std::string autoText()
    {
        auto* b = engine::seekChild<engine::ui::Button>(dlg, "btn_auto");
        return b ? b->getTitleText() : "";
    }
    bool rewardShown()
    {
        Node* n = engine::seekChild(dlg, "icon_reward");
        return n && n->isVisible();
    }

    // Refers to a dialog owned by the scene, so it is stale once the dialog closes, until open()
    // sets it again.
    Dlg_TurnTable* dlg = nullptr;
    std::vector<long long> entry;
};

TEST_F(TurnTableTest, PaymentCodesFollowTheRecordsTheBagAndUnboundIngots)
{
    Model_TurnTable* model = Model_TurnTable::getInstance();
    EXPECT_EQ(model->getEnoughResStatus(), Model_TurnTable::kCannotPay) << "no records yet";
    // Hands the message straight to the model, since no dialog is opened in this test.
    auto reply = [&](int func, const nlohmann::json& data) {
        auto ack = tolv::SM_AckJsonFunction::create();
        ack->setModuleID(kModule);
        ack->setFuncID(func);
        ack->setJsonData(data.dump());
        model->onRecv_JsonMsg(0, ack.get());
    };
    reply(F::FUN_BASE_INFO, kBase);
    EXPECT_EQ(model->getEnoughResStatus(), Model_TurnTable::kCannotPay) << "no change record yet";
    // Shows the order of payment: a free spin wins, then coins, then unbound ingots. With a
    // discount price of 40, 45 ingots are enough although the normal price is 50. Bound ingots
    // never help: 49 unbound and 100 bound still cannot pay. Exactly 50 can.
    const struct {
        nlohmann::json change;
        int coins;
        long long unbound, bound;
        int code;
    } cases[] = {
        {{{"leftsec", 0}}, 0, 0, 0, Model_TurnTable::kFree},
        {{{"leftsec", 10}}, 3, 500, 0, Model_TurnTable::kByCoins},
        {{{"leftsec", 10}, {"onediscountyb", 40}}, 0, 45, 0, Model_TurnTable::kByIngots},
        {{{"leftsec", 10}, {"onediscountyb", 40}}, 0, 30, 100, Model_TurnTable::kCannotPay},
        {{{"leftsec", 10}}, 0, 50, 0, Model_TurnTable::kByIngots},
        {{{"leftsec", 10}}, 0, 49, 100, Model_TurnTable::kCannotPay},
    };
    for (const auto& c : cases) {
        // Both branches spell out the vector type because the conditional needs one common type.
        // With no coins the bag is emptied, so the case before leaves nothing behind.
        bag(c.coins ? std::vector<std::pair<int, int>>{{kCoin, c.coins}} : std::vector<std::pair<int, int>>{});
        ingots(c.unbound, c.bound);
        reply(F::FUN_CHG_INFO, c.change);
        EXPECT_EQ(model->getEnoughResStatus(), c.code) << c.change << " coins " << c.coins << " ingots " << c.unbound;
    }
}

TEST_F(TurnTableTest, OpeningAsksBothRecordsAndTheChangeRecordAgainAfterTheBase)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    // The third entry is the repeat sent once the base record is in.
    EXPECT_EQ(entry, (std::vector<long long>{F::FUN_BASE_INFO, F::FUN_CHG_INFO, F::FUN_CHG_INFO}));
    // The 3 comes from mustleft in the change record.
    EXPECT_EQ(textOf(dlg, "lab_info_luck"), "3次后必得2级以上宝石");
    // leftsec 100 would be 1:40; the label already stands one second lower when open() returns.
    EXPECT_EQ(textOf(dlg, "lab_free_info"), "00:01:39后免费");
}

TEST_F(TurnTableTest, ARunToSlotFourLightsSixteenSlotsInOnePointSixSecondsThenClaims)
{
    // No coins are in the bag, so the spin is paid with ingots; 100 covers two at 50.
    ingots(100);
    open();
    ASSERT_FALSE(HasFatalFailure());
    tapIn("btn_once");
    EXPECT_EQ(sentJson(kModule), std::vector<long long>{F::FUN_START_TURN});
    EXPECT_EQ(dlg->getStatus(), Dlg_TurnTable::kOnce);
    // The first spin still waits for its reply, so the second tap must send nothing.
    tapIn("btn_once");
    EXPECT_TRUE(sentJson(kModule).empty()) << "one spin at a time";

    spinResult(4);
    // Sixteen slots in 1.6 s is 0.1 s a slot, so 1.45 s falls just short of the last step.
    advanceSeconds(1.45f);
    EXPECT_FALSE(rewardShown()) << "still running";
    EXPECT_TRUE(sentJson(kModule).empty());
    advanceSeconds(1.5f); // the last step and its "huode"
    EXPECT_TRUE(rewardShown());
    // The claim is sent by itself when the prize appears, and its answer brings the dialog back to
    // idle.
    EXPECT_EQ(sentJson(kModule), std::vector<long long>{F::FUN_DRAW_ITEMS});
    claimed();
    EXPECT_EQ(dlg->getStatus(), Dlg_TurnTable::kIdle);
}

TEST_F(TurnTableTest, TheSkipBoxShowsThePrizeAtOnceAndIsSavedOnlyWhenIdle)
{
    ingots(100);
    open();
    ASSERT_FALSE(HasFatalFailure());
    // Looked up inside the box's own node, so the panel of another check box cannot be found by
    // mistake.
    Node* touch = engine::seekChild(engine::seekChild(dlg, "chk_box_1"), "touchPanel");
    ASSERT_NE(touch, nullptr);
    tap(touch);
    EXPECT_TRUE(dlg->getSkipAni());
    EXPECT_EQ(Game_UserDefault::get(Dlg_TurnTable::kSkipKey, false), true);

    tapIn("btn_once");
    sentJson(kModule);
    // The saved value stays true while the dialog's own flag turns false, so the two differ until
    // the next idle tap.
    tap(touch); // flipped during the spin: applies to this result, not saved
    spinResult(2);
    advanceSeconds(1.0f);
    EXPECT_EQ(Game_UserDefault::get(Dlg_TurnTable::kSkipKey, false), true);
    EXPECT_FALSE(rewardShown()) << "the animation is on again";
    advanceSeconds(2.0f);
    EXPECT_TRUE(rewardShown());
    // Back to idle, so the spin button works again and the next tap on the box counts as an idle
    // one.
    claimed();

    tap(touch);
    tapIn("btn_once");
    sentJson(kModule);
    spinResult(3);
    // No time is advanced between the result and this check, so the prize cannot come from a
    // finished run.
    EXPECT_TRUE(rewardShown()) << "skipped: the prize at once";
    EXPECT_EQ(sentJson(kModule), std::vector<long long>{F::FUN_DRAW_ITEMS});
}

TEST_F(TurnTableTest, ACoinPaidAutoSpinEndsWithTheLuckyCoinBoxWhenTheCoinsAreGone)
{
    // One coin and plenty of ingots: the coin is used first, and the ingots show later that a
    // coin-paid run stops and does not switch over to them.
    bag({{kCoin, 1}});
    ingots(500);
    open();
    ASSERT_FALSE(HasFatalFailure());
    tapIn("btn_auto");
    EXPECT_EQ(dlg->getStatus(), Dlg_TurnTable::kAuto);
    EXPECT_EQ(autoText(), Dlg_TurnTable::kStopText);
    EXPECT_EQ(sentJson(kModule), std::vector<long long>{F::FUN_START_TURN});

    // The first spin's claim with a coin left: the next spin 2 s later.
    spinResult(1);
    advanceSeconds(3.0f);
    // The injected replies do not change the bag, so the coin is still there and the run goes on.
    claimed();
    // Just past the pause between spins, so the next start request is due.
    advanceSeconds(2.1f);
    auto sent = sentJson(kModule);
    EXPECT_EQ(sent, (std::vector<long long>{F::FUN_DRAW_ITEMS, F::FUN_START_TURN}));

    // Removed before the second claim is answered, because that answer is where the run decides
    // whether to go on.
    bag({});
    spinResult(1);
    advanceSeconds(3.0f);
    claimed();
    EXPECT_EQ(dlg->getStatus(), Dlg_TurnTable::kIdle);
    EXPECT_EQ(autoText(), Dlg_TurnTable::kAutoText);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->getInfo().text, Dlg_TurnTable::kCoinsGone);
}

TEST_F(TurnTableTest, AnIngotAutoSpinEndsWithTheShortageDialogWhenASpinCannotBePaid)
{
    // Enough for one spin at 50; the balance is then set to 10 by hand before the claim is
    // answered.
    ingots(60);
    open();
    ASSERT_FALSE(HasFatalFailure());
    tapIn("btn_auto");
    sentJson(kModule);
    spinResult(1);
    advanceSeconds(3.0f);
    ingots(10);
    claimed();
    // The pause after the claim runs out here, which is when a further start request would have
    // been sent.
    advanceSeconds(2.1f);
    EXPECT_EQ(sentJson(kModule), std::vector<long long>{F::FUN_DRAW_ITEMS}) << "no spin that cannot be paid";
    EXPECT_EQ(dlg->getStatus(), Dlg_TurnTable::kIdle);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->getInfo().text, "当前所持有元宝数量不足，是否前往获取？");
}

TEST_F(TurnTableTest, ClosingClaimsInAnyStateButIdleAndReleasesTheModel)
{
    ingots(100);
    open();
    ASSERT_FALSE(HasFatalFailure());
    tapIn("btn_close");
    advanceFrames(1);
    EXPECT_TRUE(sentJson(kModule).empty()) << "idle: nothing to claim";
    // Closing releases the shared model, so opening again starts without old records.
    EXPECT_FALSE(Model_TurnTable::hasInstance());

    // The dialog and model are new, so both records have to be replayed; open() does that.
    open();
    ASSERT_FALSE(HasFatalFailure());
    tapIn("btn_once");
    sentJson(kModule);
    tapIn("btn_close"); // before the spin's reply
    advanceFrames(1);
    // No prize is known yet, but a spin has been asked for, so closing still claims.
    EXPECT_EQ(sentJson(kModule), std::vector<long long>{F::FUN_DRAW_ITEMS});
    EXPECT_FALSE(Model_TurnTable::hasInstance());
}

TEST_F(TurnTableTest, SpinTapsBeforeBothRecordsDoNothing)
{
    // The player could pay, so the missing records are the one thing that holds the spin back.
    ingots(100);
    take(NetMsgID::CM_REQ_JSONFUNCTION);
    // Opens by hand because open() would inject both records.
    postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::TurnTablePanel}});
    advanceFrames(2);
    dlg = dynamic_cast<Dlg_TurnTable*>(engine::seekChild(ui, "Dlg_TurnTable"));
    ASSERT_NE(dlg, nullptr);
    // Drops the requests made on opening, so an empty result below means the taps sent nothing.
    sentJson(kModule);
    tapIn("btn_once");
    tapIn("btn_auto");
    EXPECT_TRUE(sentJson(kModule).empty());
    EXPECT_EQ(dlg->getStatus(), Dlg_TurnTable::kIdle);
    // Without records the model answers kCannotPay, yet the taps must not bring up the shortage
    // dialog.
    EXPECT_TRUE(boxes().empty());
}

} // namespace
} // namespace mainscenetest
