// The activity centre's modules on the development game server: the group list,
// the daily copies' tries (kept over a restart, renewed when the day turns) and
// the result transaction that plays a copy again or ends it.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/features/ActivityCatalog.h"
#include "devserver_fixture.h"
#include "wire_client.h"

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devtest::clientMessage;
using devtest::intOf;
using devtest::textOf;
using devtest::WireClient;
using nlohmann::json;
using tolv::wire::WireMessage;

constexpr int kCopies = codes::MODULE_ID_ACTIVITY_SINGLECOPY;
// Expected ids, prizes and tries are taken from the catalogue where possible, but some tests also
// write out this copy's 3 tries and 2 prizes, so a change there has to be followed here.
const devserver::activity::DailyCopy& kFirst = devserver::activity::kDailyCopies[0];

class ActivitiesTest : public devtest::BackendTest {
protected:
    // With create set, a character named Act is made; without it, the existing one is entered. The
    // token is fetched once and kept, so a second call in the same test comes back to the same
    // account, even after a restart of the backend.
    bool play(WireClient& game, bool create)
    {
        if (token_.empty()) token_ = guestToken("dev-activities");
        return enterOverTcp(game, token_, create ? "Act/1/1" : "", "Act").has_value();
    }
    void call(WireClient& game, int module, int func, const json& data = nullptr)
    {
        // Null data is sent as an empty text, because dump() would turn it into the word "null".
        game.send(clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", module},
                                                          {"FuncID", func},
                                                          {"JsonData", data.is_null() ? "" : data.dump()}}));
    }
    // The next reply of the module and function; null when none comes.
    json reply(WireClient& game, int module, int func)
    {
        // Replies of other modules or functions are read and dropped on the way, so a test has to
        // ask for its replies in the order in which they arrive.
        while (auto m = game.expect(id::SM_ACK_JSONFUNCTION))
            if (intOf(*m, "ModuleID") == module && intOf(*m, "FuncID") == func)
                return json::parse(textOf(*m, "JsonData"));
        return nullptr;
    }
    // Reads the first entry of the change list, which stands for the first copy. The result is -1
    // when the reply, the entry or the field is absent, which keeps that apart from a real 0.
    int leftTimes(WireClient& game)
    {
        call(game, kCopies, codes::ACT_SEND_CHANGEINFO);
        const json change = reply(game, kCopies, codes::ACT_SEND_CHANGEINFO);
        return change.is_array() && !change.empty() ? change[0].value("LeftTimes", -1) : -1;
    }
    // The result transaction that the next sweep or fight of the first copy opens.
    std::optional<WireMessage> result(WireClient& game, int func)
    {
        call(game, kCopies, func, {{"ID", kFirst.id}});
        // A refused request shows only as silence, so this wait is kept short; a test that expects
        // no transaction sits through all of it.
        return game.expect(id::SM_ADD_TRAN, std::chrono::milliseconds(800));
    }

    std::string token_;
};

TEST_F(ActivitiesTest, TheGroupListNamesElevenActivitiesAndTheCopiesMatchTheirChangeRecords)
{
    WireClient game;
    ASSERT_TRUE(play(game, true));
    call(game, codes::MODULE_ID_DAYACTIVITY, codes::ACT_SEND_BASECONFIG);
    const json groups = reply(game, codes::MODULE_ID_DAYACTIVITY, codes::ACT_SEND_BASECONFIG);
    // ASSERT and not EXPECT, because the next line reads the first element.
    ASSERT_EQ(groups.size(), 11u);
    EXPECT_EQ(groups[0], (json{{"ModuleID", kCopies}, {"ListItemName", "每日必做"}}));

    call(game, kCopies, codes::ACT_SEND_BASECONFIG);
    const json base = reply(game, kCopies, codes::ACT_SEND_BASECONFIG);
    call(game, kCopies, codes::ACT_SEND_CHANGEINFO);
    const json change = reply(game, kCopies, codes::ACT_SEND_CHANGEINFO);
    ASSERT_EQ(base.size(), 6u);
    // The two lists are paired by position: the record at an index of one belongs to the copy at
    // that index of the other.
    ASSERT_EQ(change.size(), base.size());
    EXPECT_EQ(base[0]["Tips"].size(), 3u);
    EXPECT_EQ(change[0], (json{{"NeedLevel", 1}, {"MaxTimes", 3}, {"LeftTimes", 3}}));
    call(game, kCopies, codes::ACT_HASNEW);
    EXPECT_EQ(reply(game, kCopies, codes::ACT_HASNEW), (json{{"btnflag", 1}}));
}

TEST_F(ActivitiesTest, ASweepSpendsATryGrantsThePrizesAndTheAnswerPlaysAgainOrEnds)
{
    WireClient game;
    ASSERT_TRUE(play(game, true));
    auto first = result(game, codes::ACT_QUICK_FINISHED);
    ASSERT_TRUE(first);
    EXPECT_EQ(intOf(*first, "TranType"), codes::tranSingleFubenEnding);
    const json hint = json::parse(textOf(*first, "Hint"));
    EXPECT_EQ(hint["QuickFinish"], true);
    // Three tries less the one just spent. The hint already shows the count after the sweep.
    EXPECT_EQ(hint["LeftTimes"], 2);
    ASSERT_EQ(hint["PrizeInfo"].size(), 2u);
    // In a prize entry, index 1 holds the item and index 2 the count.
    EXPECT_EQ(hint["PrizeInfo"][0][1], kFirst.prizes[0].itemId);
    EXPECT_EQ(hint["PrizeInfo"][0][2], kFirst.prizes[0].count);

    // Again: a second sweep under a new transaction; the old one is gone.
    game.send(clientMessage(id::CM_TRAN_COMMIT, {{"TranID", intOf(*first, "TranID")}, {"Result", 1}, {"Msg", ""}}));
    auto again = game.expect(id::SM_ADD_TRAN);
    ASSERT_TRUE(again);
    EXPECT_NE(intOf(*again, "TranID"), intOf(*first, "TranID"));
    EXPECT_EQ(json::parse(textOf(*again, "Hint"))["LeftTimes"], 1);
    // The first transaction has been answered, so this second answer must do nothing. If it were
    // taken, another sweep would bring the tries from 1 to 0.
    game.send(clientMessage(id::CM_TRAN_COMMIT, {{"TranID", intOf(*first, "TranID")}, {"Result", 1}, {"Msg", ""}}));
    // Result 2 ends the copy where 1 plays it again. The tries go 3, 2, 1 over the test and stay
    // at 1 after both of these messages.
    game.send(clientMessage(id::CM_TRAN_COMMIT, {{"TranID", intOf(*again, "TranID")}, {"Result", 2}, {"Msg", ""}}));
    EXPECT_EQ(leftTimes(game), 1);
}

TEST_F(ActivitiesTest, TriesRunOutSurviveARestartAndComeBackTheNextDay)
{
    {
        // The inner scope closes this connection before the backend is restarted.
        WireClient game;
        ASSERT_TRUE(play(game, true));
        // The transactions are left unanswered on purpose: an open one does not keep the next
        // fight from starting, and only the tries limit them.
        for (int i = 0; i < kFirst.maxTimes; ++i) ASSERT_TRUE(result(game, codes::ACT_ENTER_ACTIVITY)) << i;
        EXPECT_FALSE(result(game, codes::ACT_ENTER_ACTIVITY)) << "no try left";
        EXPECT_EQ(leftTimes(game), 0);
        // Nothing is awaited for this ID. The answer to the next request shows that the session
        // goes on after it.
        call(game, kCopies, codes::ACT_QUICK_FINISHED, {{"ID", 999}});
        call(game, kCopies, codes::ACT_HASNEW);
        EXPECT_TRUE(reply(game, kCopies, codes::ACT_HASNEW).is_object());
    }
    restartBackend();
    WireClient game;
    ASSERT_TRUE(play(game, false));
    EXPECT_EQ(leftTimes(game), 0);
    // The world is fetched anew here because the backend was restarted. Moving the clock by 24
    // hours crosses exactly one midnight, whatever the time at which the test runs.
    backend_.world()->advanceClock(std::chrono::hours(24));
    EXPECT_EQ(leftTimes(game), kFirst.maxTimes);
}

TEST_F(ActivitiesTest, TheQuizAsksFiveTimedQuestionsCheckedBySeqAndThenIsOver)
{
    WireClient game;
    ASSERT_TRUE(play(game, true));
    constexpr int kQuiz = codes::MODULE_ID_ANSWER_QUESTION;
    // Whatever function is called, the quiz replies under QUESTION_SEND_INFO, so the lambda waits
    // for that one. Status is 0 before the start, 1 while questions run and 100 at the end.
    auto question = [&](int func, const json& data = nullptr) {
        call(game, kQuiz, func, data);
        return reply(game, kQuiz, codes::QUESTION_SEND_INFO);
    };
    EXPECT_EQ(question(codes::QUESTION_SEND_INFO), (json{{"status", 0}}));
    json q = question(codes::QUESTION_START_ANSWER);
    EXPECT_EQ(q["status"], 1);
    EXPECT_EQ(q["seq"], 1);
    EXPECT_EQ(q["choice"].size(), 4u);
    EXPECT_EQ(q["answertime"], devserver::activity::kQuizAnswerSeconds);
    // An answer to another question changes nothing; the time running out moves on.
    EXPECT_EQ(question(codes::QUESTION_ANSWER, {{"seq", 3}, {"answer", 1}})["seq"], 1);
    // Moves the clock by the full answer time, which closes question 1 without an answer.
    backend_.world()->advanceClock(std::chrono::seconds(devserver::activity::kQuizAnswerSeconds));
    EXPECT_EQ(question(codes::QUESTION_SEND_INFO)["seq"], 2);
    // The sequence counts from 1 and the table from 0: question 2 takes its answer from
    // kQuestions[1]. Question 1 ran out of time, so four right answers are the most this run can
    // reach.
    for (int seq = 2; seq <= 5; ++seq) {
        q = question(codes::QUESTION_ANSWER, {{"seq", seq}, {"answer", devserver::activity::kQuestions[seq - 1].answer}});
    }
    EXPECT_EQ(q["status"], 100);
    EXPECT_EQ(q["right"], 4);
}

TEST_F(ActivitiesTest, FireworksOpenAMapForTheirPriceAndBossesFollowTheClock)
{
    WireClient game;
    ASSERT_TRUE(play(game, true));
    call(game, codes::MODULE_ID_YANHUO, codes::ACT_SEND_BASECONFIG);
    const json base = reply(game, codes::MODULE_ID_YANHUO, codes::ACT_SEND_BASECONFIG);
    ASSERT_EQ(base["maplist"].size(), 7u);
    // Without fireworks the entry is refused; the fireworks copy gives two.
    call(game, codes::MODULE_ID_YANHUO, codes::ACT_YANHUO_ENTER_MAP, {{"idx", 1}});
    // The refusal brings no map, and half a second of silence stands for it. The later entry uses
    // the same idx, so the fireworks are the only thing that differs.
    EXPECT_FALSE(game.expect(id::SM_MAPINFO, std::chrono::milliseconds(500)));
    call(game, kCopies, codes::ACT_QUICK_FINISHED, {{"ID", 103}});
    // Waiting for the sweep's transaction makes sure the sweep has been carried out before the map
    // is asked for again.
    ASSERT_TRUE(game.expect(id::SM_ADD_TRAN));
    call(game, codes::MODULE_ID_YANHUO, codes::ACT_YANHUO_ENTER_MAP, {{"idx", 1}});
    EXPECT_TRUE(game.expect(id::SM_MAPINFO));

    constexpr int kBosses = codes::MODULE_ID_ACTIVITY_BOSSTIMER;
    // LeftSeconds is the time to wait when positive, 0 for a boss that is up and -1 for one that
    // was killed. Only the entries at 0, 2 and 4 have a running count here.
    auto lefts = [&] {
        call(game, kBosses, codes::ACT_SEND_CHANGEINFO);
        std::vector<std::int64_t> out;
        for (const json& boss : reply(game, kBosses, codes::ACT_SEND_CHANGEINFO)) out.push_back(boss["LeftSeconds"]);
        return out;
    };
    const auto before = lefts();
    ASSERT_EQ(before.size(), 5u);
    EXPECT_EQ(before[1], 0) << "up";
    EXPECT_EQ(before[3], -1) << "killed";
    backend_.world()->advanceClock(std::chrono::seconds(60));
    const auto after = lefts();
    for (std::size_t i : {0u, 2u, 4u}) {
        EXPECT_GT(before[i], 0);
        // The real second may turn between the two asks.
        EXPECT_NEAR((before[i] - after[i] + 24 * 3600) % (24 * 3600), 60, 1) << i;
    }
}

TEST_F(ActivitiesTest, TheSingleBossCostsIngotsAndATryAndRulePagesAnswerUnderTheirOwnTables)
{
    WireClient game;
    ASSERT_TRUE(play(game, true));
    constexpr int kBoss = codes::MODULE_ID_ACTIVITY_SINGLEBOSS;
    call(game, kBoss, codes::ACT_SEND_BASECONFIG);
    // This module is asked with the general function numbers but replies under its own, so call
    // and reply name different ones.
    const json base = reply(game, kBoss, codes::SINGLE_BOSS_SEND_BASECONFIG);
    EXPECT_EQ(base["NeedYB"], devserver::activity::kSingleBossIngots);
    auto change = [&] {
        call(game, kBoss, codes::ACT_SEND_CHANGEINFO);
        return reply(game, kBoss, codes::SINGLE_BOSS_SEND_CHANGEINFO);
    };
    EXPECT_EQ(change(), (json{{"Status", 1}, {"LeftTimes", 3}}));
    // A new character's 100 ingots pay for two entries.
    for (int i = 0; i < 3; ++i) call(game, kBoss, codes::SINGLE_BOSS_ENTER_ACTIVITY);
    EXPECT_EQ(change(), (json{{"Status", 1}, {"LeftTimes", 1}}));

    constexpr int kTower = codes::MODULE_ID_ACTIVITY_SIXLEVEL;
    call(game, kTower, codes::ACT_SEND_CHANGEINFO);
    const json floors = reply(game, kTower, codes::ACT_SEND_CHANGEINFO);
    EXPECT_EQ(floors["CanGoTo"], 1);
    ASSERT_EQ(floors["bossinfos"].size(), 5u);
    EXPECT_EQ(floors["bossinfos"][0]["lefttime"], 0);
    backend_.world()->advanceClock(std::chrono::seconds(5));
    call(game, kTower, codes::ACT_SEND_CHANGEINFO);
    const std::int64_t later = reply(game, kTower, codes::ACT_SEND_CHANGEINFO)["bossinfos"][2]["lefttime"];
    const std::int64_t before = floors["bossinfos"][2]["lefttime"];
    EXPECT_TRUE(later == before - 5 || later > before) << "counts down, or a new period began";
}

TEST_F(ActivitiesTest, TheCastleListsTheGuildsTakesOneSignUpAndCountsTreasureHouseEntries)
{
    WireClient game;
    ASSERT_TRUE(play(game, true));
    constexpr int kCastle = codes::MODULE_ID_ACTIVITY_CASTLE;
    // Sends an empty object, not empty text, and waits for the reply under the same function
    // number.
    auto code = [&](int func) {
        call(game, kCastle, func, json::object());
        return reply(game, kCastle, func);
    };
    call(game, kCastle, codes::ACT_SEND_CHANGEINFO);
    const json change = reply(game, kCastle, codes::ACT_SEND_CHANGEINFO);
    EXPECT_EQ(change["CastleGuildChief"], devserver::activity::kCastleFigures[0]);
    // Guilds are separated by a bar and their three parts by colons. After the sign-up below, the
    // list must also hold an entry with the player's own name, Act.
    EXPECT_EQ(code(3)["listStr"], "傲视天下:沙城主:48|龙腾四海:风云:35");
    EXPECT_EQ(code(4)["retCode"], 1);
    EXPECT_EQ(code(4)["retCode"], 0) << "once";
    EXPECT_NE(code(3)["listStr"].get<std::string>().find("Act:1"), std::string::npos);

    // Out of the siege hour: two entries a day, then -1; during it -2.
    auto world = backend_.world();
    const auto since = std::chrono::duration_cast<std::chrono::seconds>(world->now().time_since_epoch()).count();
    // The hour of the day counted from the epoch, with no time zone added.
    const std::int64_t hour = since % (24 * 3600) / 3600;
    // Both conditions use the hour read above, so at most one of them moves the clock. From one or
    // two hours before the siege, four hours lead to three or two hours past its start. The clock
    // is moved before the first entry, so a change of day cannot renew entries already counted.
    if (hour == devserver::activity::kSiegeHour) world->advanceClock(std::chrono::hours(2));
    if (hour == devserver::activity::kSiegeHour - 1 || hour == devserver::activity::kSiegeHour - 2)
        world->advanceClock(std::chrono::hours(4));
    EXPECT_EQ(code(5)["retCode"], 1);
    EXPECT_EQ(code(5)["retCode"], 1);
    EXPECT_EQ(code(5)["retCode"], -1);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(world->now().time_since_epoch()).count();
    // Seconds to the next start of the siege, plus 60 to land inside it. Adding a day before the
    // remainder keeps the value from going negative: two hours past the start gives -7200 + 86400
    // = 79200, and 79260 with the minute.
    const std::int64_t toSiege =
        ((devserver::activity::kSiegeHour * 3600 - now % (24 * 3600)) + 24 * 3600) % (24 * 3600) + 60;
    world->advanceClock(std::chrono::seconds(toSiege));
    EXPECT_EQ(code(5)["retCode"], -2);
}

} // namespace
