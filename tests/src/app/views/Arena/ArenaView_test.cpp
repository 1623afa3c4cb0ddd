// The arena panel against injected replies: the record's texts and colours, the
// opponents' slots, the cool-down countdown, the challenge gate, the buy dialog's
// counts and its three ends, and the day-prize strip.
#include "ArenaFixture.h"
#include "src/app/views/Arena/ArenaView.h"
#include "src/app/views/common/MessageBoxView.h"

namespace mainscenetest {
namespace {

namespace F = PVP_RANKING_FUNCID;
constexpr int kModule = ModuleID::MODULE_ID_PVP_RANKING;

// The combat score is derived from the rank, so a score on screen shows whose it is: rank 54 gives
// 1054.
nlohmann::json opponent(const std::string& name, int rank, int job = 1, int sex = 1)
{
    return {{"Name", name}, {"CombatScore", 1000 + rank}, {"RankID", rank}, {"Job", job}, {"Sex", sex}};
}

// A full reply with four opponents and 10 − 3 = 7 purchases left at 20 ingots each. Tests vary the
// challenges left, the cool-down in seconds and the own rank, or change single fields of the
// result.
nlohmann::json record(long long left = 3, long long cd = 0, long long rank = 57)
{
    return {{"MyRankID", rank},
            {"LeftChallengeTimes", left},
            {"DayPrizeInfo", nlohmann::json::array({{{"id", 140}, {"num", 100000}}})},
            {"RefreshCDTime", cd},
            {"PlayerList", nlohmann::json::array({opponent("甲", 53), opponent("乙", 54, 2, 1), opponent("丙", 55, 3, 2),
                                                  opponent("丁", 56)})},
            {"MaxBuyTimes", 10},
            {"AlreadyBuyTimes", 3},
            {"BuyChallengeNeedYB", 20}};
}

class ArenaViewTest : public ArenaTest {
protected:
    // Sets the player's ingots, bound ingots and combat score first, then opens the panel by the
    // script message, so the panel finds the values in place. An assertion that fails in here only
    // leaves this helper, which is why each caller checks HasFatalFailure afterwards.
    void open(long long ingots = 0, long long bound = 0)
    {
        playIn();
        ASSERT_FALSE(HasFatalFailure());
        intValue(kPlayerObj, IntValueType::INTVALUE_GAMEGOLD, ingots);
        intValue(kPlayerObj, IntValueType::INTVALUE_BINDGAMEGOLD, bound);
        intValue(kPlayerObj, IntValueType::INTVALUE_COMBAT_SCORE, 4321);
        // Requests sent while playing in are taken off here and dropped, so that entry holds just
        // what the panel sends on opening.
        take(NetMsgID::CM_REQ_JSONFUNCTION);
        postScriptMsg(LocalMsgID::LM_SCRIPT_ACTION_OPEN_PANEL, {{"panelID", PanelID::ArenaPanel}});
        advanceFrames(2);
        // Tests that loop call this again, so the previous round's panel is let go first;
        // otherwise a failed opening would go unnoticed behind the old pointer.
        view = nullptr;
        for (auto& c : ui->getChildren())
            if (auto* arena = dynamic_cast<ArenaView*>(c.get())) view = arena;
        ASSERT_NE(view, nullptr);
        // Reading also uses the requests up: a later sent() returns only what came after this
        // point.
        entry = sent(kModule);
    }
    void info(const nlohmann::json& data)
    {
        jsonReply(kModule, F::FUNC_ID_SHOW_PVPINFO, data);
        advanceFrames(1);
    }
    // view holds a reference, so a closed panel can still be asked for its parent.
    bool isOpen() { return view && view->getParent() != nullptr; }

    engine::RefPtr<ArenaView> view;
    std::vector<Sent> entry;
};

TEST_F(ArenaViewTest, TheOpeningStateThenARecordDrawsRankCountsSlotsAndPrize)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0].func, F::FUNC_ID_SHOW_PVPINFO);
    // Until a record arrives the panel shows no rank and zero challenges, and a change of
    // opponents is not offered.
    EXPECT_EQ(textOf(view.get(), "Text_OwnRanking"), ArenaView::kNoRank);
    EXPECT_EQ(textOf(view.get(), "Text_LeftChallengeTimes"), "0");
    EXPECT_FALSE(widget(view.get(), "Button_ChangeOpponent")->isEnabled());
    auto* score = engine::seekChild<engine::ui::TextAtlas>(view.get(), "AtlasLabel_CombatScore");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "4321");

    // No challenges left turns the count red; the record with one left further down turns it white
    // again.
    info(record(0));
    EXPECT_EQ(textOf(view.get(), "Text_OwnRanking"), "57");
    EXPECT_EQ(colourOf(view.get(), "Text_LeftChallengeTimes"), arena::kRed);
    // Every slot uses the same child names, so lookups start from the slot's own panel and not
    // from the view.
    Node* slot2 = engine::seekChild(view.get(), "Panel_Opponent2");
    EXPECT_EQ(textOf(slot2, "Text_PlayerName"), "乙");
    EXPECT_EQ(textOf(slot2, "Text_PlayerRanking"), "54");
    EXPECT_EQ(textOf(slot2, "Text_PlayerCombatScore"), "1054");
    // This opponent has job 2 and sex 1, which picks the third picture.
    EXPECT_EQ(frameOf(slot2, "Image_PlayerAvatar"), "m_headpanel_ico3.png");
    EXPECT_EQ(textsUnder(engine::seekChild(view.get(), "Node_RewardInfoNode")), "10万");

    intValue(kPlayerObj, IntValueType::INTVALUE_COMBAT_SCORE, 5000);
    // The same value changes on another object, and the score must stay as it is.
    intValue(kPlayerObj + 1, IntValueType::INTVALUE_COMBAT_SCORE, 9);
    EXPECT_EQ(score->getString(), "5000") << "only the player's own score";

    // Two opponents: the other slots stay empty without a challenge; six are cut to four.
    nlohmann::json few = record(1, 0, 0);
    few["PlayerList"] = nlohmann::json::array({opponent("甲", 1), opponent("乙", 2)});
    // Without the prize field the strip shows "无" in place of items.
    few.erase("DayPrizeInfo");
    info(few);
    EXPECT_EQ(textOf(view.get(), "Text_OwnRanking"), ArenaView::kNoRank);
    EXPECT_EQ(colourOf(view.get(), "Text_LeftChallengeTimes"), arena::kWhite);
    EXPECT_TRUE(visible(engine::seekChild(view.get(), "Panel_Opponent2"), "Button_Challenge"));
    EXPECT_FALSE(visible(engine::seekChild(view.get(), "Panel_Opponent3"), "Button_Challenge"));
    EXPECT_EQ(textOf(engine::seekChild(view.get(), "Panel_Opponent3"), "Text_PlayerName"), "");
    EXPECT_EQ(textsUnder(engine::seekChild(view.get(), "Node_RewardInfoNode")), "无");
    // The slot was filled by the first record, so this also shows that the name of its former
    // opponent is not sent.
    tap(widget(engine::seekChild(view.get(), "Panel_Opponent3"), "Button_Challenge"));
    EXPECT_TRUE(sent(kModule).empty()) << "an empty slot challenges no one";
}

// Takes the player's way in through the main screen's buttons instead of the script message that
// open() posts.
TEST_F(ArenaViewTest, TheUpperGroupsArenaButtonOpensThePanel)
{
    playIn();
    ASSERT_FALSE(HasFatalFailure());
    Node* screen = ui->getChildByName("MainUIView");
    ASSERT_NE(screen, nullptr);
    tap(engine::seekChild(screen, "Button_Fold"));
    // Gives what the fold button started a second to run before the next button is tapped.
    advanceSeconds(1.0f);
    tap(engine::seekChild(screen, "Button_Arena"));
    advanceFrames(2);
    bool opened = false;
    for (auto& c : ui->getChildren()) opened = opened || dynamic_cast<ArenaView*>(c.get());
    EXPECT_TRUE(opened);
}

// The valid rows fit (job − 1) × 2 + sex: 1 and 1 give 1, 2 and 1 give 3, 3 and 2 give 6. Job 1
// with sex 3 would give 4 by that sum, another job's picture, so each value needs its own range
// check. A number sent as text, or null, gives no picture either.
TEST_F(ArenaViewTest, AvatarsComeFromJobAndSexAndNothingOutsideTheTable)
{
    const struct {
        nlohmann::json job, sex;
        std::string frame;
    } cases[] = {
        {1, 1, "m_headpanel_ico1.png"}, {2, 1, "m_headpanel_ico3.png"}, {3, 2, "m_headpanel_ico6.png"},
        {0, 1, ""},  {4, 1, ""},  {1, 3, ""},  {"2", 1, ""},  {nullptr, 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ArenaView::avatarFrame(c.job, c.sex), c.frame) << c.job << "/" << c.sex;
}

// Follows one button through two overlapping cool-downs, its release at zero, and the lock between
// a tap and the next record.
TEST_F(ArenaViewTest, TheCoolDownCountsOneTimerAtATime)
{
    open();
    ASSERT_FALSE(HasFatalFailure());
    auto* change = widget(view.get(), "Button_ChangeOpponent");
    Node* button = change;
    const std::string suffix = ArenaView::kCountDownSuffix;

    info(record(3, 3));
    EXPECT_EQ(textOf(button, "Text_CountDown"), "3" + suffix);
    EXPECT_TRUE(visible(button, "Text_CountDown"));
    // Slightly over a second, so that the first step has surely happened.
    advanceSeconds(1.02f);
    EXPECT_EQ(textOf(button, "Text_CountDown"), "2" + suffix);
    // A new positive cool-down restarts from its value, still one step a second.
    info(record(3, 5));
    // One second after a record of 5 the text must be 4. Had the timer of the first record kept
    // running beside the new one, two steps would have been taken.
    advanceSeconds(1.0f);
    EXPECT_EQ(textOf(button, "Text_CountDown"), "4" + suffix);
    EXPECT_FALSE(change->isEnabled());
    advanceSeconds(3.0f);
    EXPECT_EQ(textOf(button, "Text_CountDown"), "1" + suffix);
    // The last step reaches zero: the button is enabled, the text hidden and the timer stopped,
    // all without a further reply.
    advanceSeconds(1.0f);
    EXPECT_TRUE(change->isEnabled());
    EXPECT_FALSE(visible(button, "Text_CountDown"));
    EXPECT_FALSE(view->countingDown());

    tap(change);
    ASSERT_EQ(sent(kModule).size(), 1u);
    EXPECT_FALSE(change->isEnabled()) << "disabled until the next record";
    // A record without a cool-down frees the button at once and starts no timer.
    info(record(3, 0));
    EXPECT_TRUE(change->isEnabled());
    EXPECT_FALSE(view->countingDown());
}

// The request goes out even with no challenges left; what the count decides is whether the panel
// closes behind it. Before any record the slots hold no opponent and a tap sends nothing.
TEST_F(ArenaViewTest, AChallengeClosesThePanelOnlyWhileChallengesRemain)
{
    const struct {
        long long left;
        bool closes;
    } cases[] = {{0, false}, {1, true}, {5, true}};
    for (const auto& c : cases) {
        open();
        ASSERT_FALSE(HasFatalFailure());
        // The slot is looked up before the record and used after it, so a record has to fill the
        // existing slots and not replace them.
        Node* slot3 = engine::seekChild(view.get(), "Panel_Opponent3");
        tap(widget(slot3, "Button_Challenge"));
        EXPECT_TRUE(sent(kModule).empty()) << "nothing before a record";
        info(record(c.left));
        tap(widget(slot3, "Button_Challenge"));
        const auto requests = sent(kModule);
        ASSERT_EQ(requests.size(), 1u) << c.left;
        EXPECT_EQ(requests[0].func, F::FUNC_ID_DO_CHALLENGE);
        // The index counts slots from 1, and the name goes with it.
        EXPECT_EQ(requests[0].data, (nlohmann::json{{"idx", 3}, {"name", "丙"}}));
        EXPECT_EQ(!isOpen(), c.closes) << c.left;
        // With 0 challenges left the panel is still open and is closed by hand, so that the next
        // round does not find two of them.
        if (isOpen()) tap(widget(view.get(), "Button_Close"));
        advanceFrames(1);
        EXPECT_FALSE(isOpen());
    }
}

// The limit is the purchases allowed less those already made, and each tap works it out from the
// latest reply. Ingots do not cap the count; 1000 are plenty here for any price reached.
TEST_F(ArenaViewTest, TheBuyDialogCountsWithinTheLimitReadAtEachTap)
{
    open(1000);
    ASSERT_FALSE(HasFatalFailure());
    tap(widget(view.get(), "Button_BuyChallengeTimes"));
    EXPECT_EQ(view->buyDialog(), nullptr) << "nothing before a record";
    info(record()); // 10 allowed, 3 bought: 7 left
    tap(widget(view.get(), "Button_BuyChallengeTimes"));
    Node* dialog = view->buyDialog();
    ASSERT_NE(dialog, nullptr);
    // Purchases left come first, then those allowed.
    EXPECT_EQ(textsUnder(engine::seekChild(dialog, "Node_BuyLimitInfo")), "7/10");
    const struct {
        const char* button;
        // The dialog starts at 0. Adding ten to 0 stops at 7 and taking ten from 7 stops at 0; the
        // price follows as count × 20, so 7 cost 140.
        int count;
    } steps[] = {{"Button_AddTen", 7}, {"Button_AddOne", 7}, {"Button_SubTen", 0}, {"Button_SubOne", 0},
                 {"Button_AddOne", 1}, {"Button_AddOne", 2}, {"Button_SubOne", 1}, {"Button_AddTen", 7}};
    for (const auto& s : steps) {
        tap(widget(dialog, s.button));
        EXPECT_EQ(textOf(dialog, "Text_Num"), std::to_string(s.count)) << s.button;
        EXPECT_EQ(textOf(dialog, "Text_ItemPrice"), std::to_string(s.count * 20)) << s.button;
    }
    // Two bought meanwhile: the next tap reads the new limit.
    jsonReply(kModule, F::FUNC_ID_UPDATE_CHALLENGE_TIMES, {{"MaxBuyTimes", 10}, {"AlreadyBuyTimes", 5}, {"LeftChallengeTimes", 3}});
    // The count stood at 7, over the new limit of 10 − 5. The tap gives 5, so even adding can
    // lower the count.
    tap(widget(dialog, "Button_AddTen"));
    EXPECT_EQ(textOf(dialog, "Text_Num"), "5");
    tap(widget(dialog, "Button_Buy"));
    const auto requests = sent(kModule);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].data, (nlohmann::json{{"buyTimes", 5}}));
    EXPECT_EQ(view->buyDialog(), nullptr);
}

// Each row taps up to a count of 2 where the limit allows it and then buys. Bound and unbound
// ingots are added up: 30 + 10 just pays the 40, and 29 + 10 is one short. With all 10 purchases
// made the count cannot leave 0, and Buy leads to the VIP prompt. In all three cases the dialog
// closes.
TEST_F(ArenaViewTest, BuyingAtTheIngotsSendsOneMoreAsksForIngotsAndNoneLeftAsksForVip)
{
    const struct {
        long long ingots, bound, already;
        bool sends;
        const char* box;
    } cases[] = {
        {30, 10, 3, true, nullptr},                 // 2 × 20 = 30 + 10
        {29, 10, 3, false, "当前所持有元宝数量不足，是否前往获取？"},
        {1000, 0, 10, false, ArenaView::kVipPrompt}, // 10 of 10 bought
    };
    for (const auto& c : cases) {
        open(c.ingots, c.bound);
        ASSERT_FALSE(HasFatalFailure());
        nlohmann::json r = record();
        r["AlreadyBuyTimes"] = c.already;
        info(r);
        tap(widget(view.get(), "Button_BuyChallengeTimes"));
        Node* dialog = view->buyDialog();
        ASSERT_NE(dialog, nullptr);
        if (c.already == 10) {
            // None left still opens the dialog, which then shows a zero limit.
            EXPECT_EQ(textsUnder(engine::seekChild(dialog, "Node_BuyLimitInfo")), "0/10");
        }
        tap(widget(dialog, "Button_AddOne"));
        tap(widget(dialog, "Button_AddOne"));
        // Comparing with the number before the tap shows that exactly one box came from this
        // purchase.
        const size_t boxesBefore = boxes().size();
        tap(widget(dialog, "Button_Buy"));
        advanceFrames(1);
        EXPECT_EQ(sent(kModule).size(), c.sends ? 1u : 0u) << c.ingots;
        EXPECT_EQ(view->buyDialog(), nullptr);
        if (c.box) {
            ASSERT_EQ(boxes().size(), boxesBefore + 1) << c.box;
            EXPECT_EQ(boxes().back()->getInfo().text, c.box);
        }
        // Boxes and panel go before the next round, which opens its own panel and counts boxes
        // anew.
        for (MessageBoxView* box : boxes()) box->removeFromParent();
        tap(widget(view.get(), "Button_Close"));
        advanceFrames(1);
    }
}

// Differs from the VIP case in that purchases are left: a count of 0 is then taken as nothing
// chosen yet, so Buy neither sends nor closes, and the player can go on counting.
TEST_F(ArenaViewTest, ACountOfZeroBuysNothingAndKeepsTheDialog)
{
    open(1000);
    ASSERT_FALSE(HasFatalFailure());
    info(record());
    tap(widget(view.get(), "Button_BuyChallengeTimes"));
    tap(widget(view->buyDialog(), "Button_Buy"));
    EXPECT_NE(view->buyDialog(), nullptr);
    EXPECT_TRUE(sent(kModule).empty());
    tap(widget(view->buyDialog(), "Button_Cancel"));
    EXPECT_EQ(view->buyDialog(), nullptr);
}

// Counts change to units of 万 from 100000 on, while 99999 is written out. Texts are joined, so
// 99999 and 2 read "999992". Entries with an id the item table lacks, or that are no object, are
// left out; a list that is no array shows "无".
TEST_F(ArenaViewTest, TheDayPrizeStripShowsCountsAsTheGameConvertsThem)
{
    const struct {
        nlohmann::json list;
        std::string text;
    } cases[] = {
        {nlohmann::json::array({{{"id", 140}, {"num", 100000}}}), "10万"},
        {nlohmann::json::array({{{"id", 140}, {"num", 99999}}, {{"id", 406}, {"num", 2}}}), "999992"},
        {nlohmann::json::array({{{"id", 999999}, {"num", 5}}, "x", {{"id", 406}, {"num", 3}}}), "3"},
        {nullptr, "无"},
        {"text", "无"},
    };
    playIn();
    for (const auto& c : cases) {
        auto strip = ArenaView::createSingleRewardInfoNode(c.list);
        EXPECT_EQ(textsUnder(strip.get()), c.text) << c.list;
    }
}

// A step adds or takes 1 or 10 and the result is held between least and limit. When the limit is
// below least, least wins: from 1 with limit 0 the count stays 1. A count already over the limit
// is pulled down, so 5 plus ten with limit 3 gives 3.
TEST(ArenaCountSteps, EachButtonKeepsTheCountWithinItsBounds)
{
    using arena::CountStep;
    const struct {
        CountStep step;
        int count, limit, least, next;
    } cases[] = {
        {CountStep::AddTen, 0, 7, 0, 7},  {CountStep::AddOne, 7, 7, 0, 7},  {CountStep::SubTen, 7, 7, 0, 0},
        {CountStep::SubOne, 0, 7, 0, 0},  {CountStep::AddTen, 1, 30, 1, 11}, {CountStep::SubTen, 4, 30, 1, 1},
        {CountStep::SubOne, 1, 3, 1, 1},  {CountStep::AddTen, 1, 0, 1, 1},   {CountStep::AddOne, 1, 0, 1, 1},
        {CountStep::AddTen, 5, 3, 0, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(arena::stepCount(c.step, c.count, c.limit, c.least), c.next)
            << static_cast<int>(c.step) << " " << c.count << " " << c.limit;
}

} // namespace
} // namespace mainscenetest
