// The arena and credit points as a client reaches them in the game, on a fixed draw
// seed and the game's calendar moved by the test: the board and its opponents, the
// cool-down, the day's challenges and their purchase, a fight with its ranks, both
// histories, prizes and result transaction.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameServers.h"
#include "devserver/features/Arena.h"
#include "devserver/features/Cast.h"
#include "devserver/features/CreditPoints.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <thread>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devserver::Arena;
using devtest::clientMessage;
using devtest::intOf;
using nlohmann::json;
using tolv::wire::WireMessage;

// Plays over a direct link to the game server with TCP switched off. Mail has to go through
// read(), because that is where credit_ and trans_ are filled; mail taken from the link in another
// way would be lost to both.
class ArenaTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        // The world exists only after startBackend, and the seed is set before the character
        // enters, so that no draw for it comes first.
        backend_.world()->setDrawSeed(11);
        game_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("arena"), "Gladiator");
        ASSERT_TRUE(game_);
    }
    struct Reply {
        int func;
        json data;
    };
    // The link returns the mail that a request caused, so an empty result means that the module
    // did not reply.
    std::vector<Reply> call(int func, const json& data = nullptr, int module = codes::MODULE_ID_PVP_RANKING)
    {
        return read(game_->send(clientMessage(
                        id::CM_REQ_JSONFUNCTION,
                        {{"ModuleID", module}, {"FuncID", func}, {"JsonData", data.is_null() ? std::string() : data.dump()}})),
                    module);
    }
    // Returns the replies of one module and, on the way, notes the last credit total and queues
    // each result transaction. Text that is not valid JSON becomes a discarded value instead of an
    // exception.
    std::vector<Reply> read(const std::vector<WireMessage>& mail, int module = codes::MODULE_ID_PVP_RANKING)
    {
        std::vector<Reply> replies;
        for (const auto& m : mail) {
            if (m.id == id::SM_ACK_JSONFUNCTION && intOf(m, "ModuleID") == module)
                replies.push_back({static_cast<int>(intOf(m, "FuncID")),
                                   json::parse(m.field("JsonData")->asText(), nullptr, false)});
            if (m.id == id::SM_INTVALUE_CHANGED && intOf(m, "Type") == codes::INTVALUE_CREDITPOINT)
                credit_ = intOf(m, "Value");
            if (m.id == id::SM_ADD_TRAN) trans_.push_back(m);
        }
        return replies;
    }
    // Anything but exactly one reply gives a null value. The first call also puts the character on
    // the board, which is why some tests call it and ignore the result.
    json info()
    {
        const auto replies = call(codes::FUNC_ID_SHOW_PVPINFO);
        return replies.size() == 1 ? replies[0].data : json();
    }
    // The result transaction, which follows the client's countdown.
    std::optional<WireMessage> awaitResult()
    {
        // Polls for up to 600 rounds of 10 ms, about six seconds of real time, for mail that the
        // server sends unasked. A transaction that read() has already queued is returned at once,
        // the oldest first.
        for (int i = 0; i < 600 && trans_.empty(); ++i) {
            read(game_->take());
            if (trans_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (trans_.empty()) return std::nullopt;
        WireMessage tran = trans_.front();
        trans_.erase(trans_.begin());
        return tran;
    }

    std::unique_ptr<devtest::GameLink> game_;
    // -1 means that no total has been received yet, which differs from a balance of 0.
    std::int64_t credit_ = -1;
    std::vector<WireMessage> trans_;
};

TEST_F(ArenaTest, ANewcomerJoinsUnderTheCastAndSeesTheFourAboveIt)
{
    const std::size_t cast = devserver::Cast::list(backend_.world()->store()).size();
    const json record = info();
    ASSERT_TRUE(record.is_object());
    // The newcomer takes the place after the cast. With a cast of 20 it would be rank 21, and the
    // four slots would show ranks 17, 18, 19 and 20.
    EXPECT_EQ(record["MyRankID"], cast + 1);
    EXPECT_EQ(record["LeftChallengeTimes"], Arena::kFreeChallenges);
    EXPECT_EQ(record["RefreshCDTime"], 0);
    EXPECT_EQ(record["DayPrizeInfo"], Arena::dayPrize(static_cast<int>(cast + 1)));
    ASSERT_EQ(record["PlayerList"].size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(record["PlayerList"][i]["RankID"], cast - 3 + i);
    EXPECT_EQ(info()["MyRankID"], cast + 1) << "joins once";
    EXPECT_EQ(call(codes::FUNC_ID_SHOW_PVP_REWARD_INFO)[0].data, Arena::rewardTable());
}

TEST_F(ArenaTest, ChangingOpponentsWaitsForTheCoolDownOnTheGameCalendar)
{
    const json first = info()["PlayerList"];
    auto refresh = [&] {
        const auto replies = call(codes::FUNC_ID_REFRESH);
        return replies.size() == 1 ? replies[0].data : json();
    };
    // No cool-down is running for a newcomer, so this first change goes through and starts one.
    const json changed = refresh();
    EXPECT_EQ(changed["RefreshCDTime"], Arena::kRefreshSeconds);
    EXPECT_EQ(changed["PlayerList"].size(), 4u);
    const json during = refresh();
    EXPECT_EQ(during["PlayerList"], changed["PlayerList"]) << "no change during the cool-down";
    // Stops one second short of the end, then steps onto it. The full count on the next refresh
    // shows that the change was granted and a new cool-down begun.
    backend_.world()->advanceClock(std::chrono::seconds(Arena::kRefreshSeconds - 1));
    EXPECT_EQ(info()["RefreshCDTime"], 1);
    backend_.world()->advanceClock(std::chrono::seconds(1));
    EXPECT_EQ(refresh()["RefreshCDTime"], Arena::kRefreshSeconds);
    // A smaller number is a better rank, so each opponent stands above the player.
    for (const json& p : first) EXPECT_LT(p["RankID"].get<int>(), info()["MyRankID"].get<int>());
}

TEST_F(ArenaTest, AChallengeMustNameItsSlotsOpponentAndHaveChallengesLeft)
{
    const json players = info()["PlayerList"];
    // Slots count from 1, so slot 1 holds players[0]. In turn: the name of another slot's
    // opponent, a slot below the range, one above it, a slot given as text, and a request that is
    // no object. The names are real opponents, so the name alone never explains a refusal.
    const struct {
        json request;
    } refused[] = {
        {{{"idx", 1}, {"name", players[1]["Name"]}}},
        {{{"idx", 0}, {"name", players[0]["Name"]}}},
        {{{"idx", 5}, {"name", players[0]["Name"]}}},
        {{{"idx", "1"}, {"name", players[0]["Name"]}}},
        {json::array()},
    };
    for (const auto& r : refused) {
        // A refusal may reply with something, but not with the countdown that opens a fight, and
        // it must not cost a challenge.
        for (const Reply& reply : call(codes::FUNC_ID_DO_CHALLENGE, r.request))
            EXPECT_NE(reply.func, codes::FUNC_ID_SHOW_PVP_COUNTDOWN) << r.request;
        EXPECT_EQ(info()["LeftChallengeTimes"], Arena::kFreeChallenges) << r.request;
    }
}

TEST_F(ArenaTest, AFightIsKeptOnBothSidesPaidAndAnsweredByItsTransaction)
{
    const json before = info();
    const int myRank = before["MyRankID"];
    // Index 3 is slot 4 in the request, the opponent directly above the newcomer.
    const json target = before["PlayerList"][3];
    const auto replies = call(codes::FUNC_ID_DO_CHALLENGE, {{"idx", 4}, {"name", target["Name"]}});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].func, codes::FUNC_ID_SHOW_PVP_COUNTDOWN);

    auto& store = backend_.world()->store();
    // The fight is in both histories as soon as the countdown reply is back. The transaction that
    // follows later only reports the outcome.
    const auto mine = Arena::history(store, "Gladiator");
    const auto theirs = Arena::history(store, target["Name"]);
    ASSERT_EQ(mine.size(), 1u);
    ASSERT_EQ(theirs.size(), 1u);
    // The outcome is left to the draw, and the checks follow it: after a win the two ranks change
    // places, after a loss both stay as they were.
    const bool won = mine[0].won;
    EXPECT_EQ(mine[0].challenger, "Gladiator");
    EXPECT_EQ(mine[0].defender, target["Name"]);
    EXPECT_EQ(mine[0].before, myRank);
    EXPECT_EQ(mine[0].after, won ? target["RankID"].get<int>() : myRank);
    EXPECT_EQ(theirs[0].before, target["RankID"].get<int>());
    EXPECT_EQ(theirs[0].after, won ? myRank : target["RankID"].get<int>());
    EXPECT_EQ(Arena::entry(store, "Gladiator")->rank, mine[0].after);
    // The message carries the character's total. It equals the pay of this one fight because a new
    // character starts with no points, and a loss is paid too.
    EXPECT_EQ(credit_, won ? Arena::kWinPoints : Arena::kLosePoints);

    const auto tran = awaitResult();
    ASSERT_TRUE(tran);
    EXPECT_EQ(intOf(*tran, "TranType"), codes::tranScriptUse1);
    const json hint = json::parse(devtest::textOf(*tran, "Hint"));
    EXPECT_EQ(hint["IsSuccess"], won);
    EXPECT_EQ(hint["LeftTimes"], Arena::kFreeChallenges - 1);
    EXPECT_EQ(hint["PrizeInfo"][0]["num"], won ? Arena::kWinPoints : Arena::kLosePoints);

    // The calendar runs on with real time: the age is at least what the test moved it by.
    auto history = [&] {
        // The text is the age in seconds, then challenger, defender, won flag, rank before and
        // rank after, joined by plus signs. Only the age changes with time, so it is split off at
        // the first plus and the rest is compared exactly.
        const std::string text = call(codes::FUNC_ID_SHOW_PVP_HISTORY)[0].data["history"];
        const std::size_t plus = text.find('+');
        return std::make_pair(std::stoll(text.substr(0, plus)), text.substr(plus));
    };
    const std::string expected = "+Gladiator+" + target["Name"].get<std::string>() + "+" + (won ? "1" : "0") + "+" +
                                 std::to_string(myRank) + "+" + std::to_string(mine[0].after);
    const auto [age, rest] = history();
    EXPECT_EQ(rest, expected);
    backend_.world()->advanceClock(std::chrono::seconds(90));
    EXPECT_GE(history().first, age + 90);

    // Again (1) fights once more when the opponent is still in a slot; the end (2) does nothing.
    const auto again = game_->send(clientMessage(id::CM_TRAN_COMMIT, {{"TranID", intOf(*tran, "TranID")}, {"Result", 1}}));
    const auto againReplies = read(again);
    // Either course is valid. A countdown reply means that a second challenge was spent; otherwise
    // the opponent was no longer in a slot and only the first one counts.
    EXPECT_EQ(info()["LeftChallengeTimes"],
              Arena::kFreeChallenges - (againReplies.size() == 1 && againReplies[0].func == codes::FUNC_ID_SHOW_PVP_COUNTDOWN ? 2 : 1));
    EXPECT_TRUE(read(game_->send(clientMessage(id::CM_TRAN_COMMIT, {{"TranID", intOf(*tran, "TranID")}, {"Result", 1}}))).empty())
        << "answered once";
}

TEST_F(ArenaTest, AWonChallengeSwapsTheTwoRanks)
{
    // A character far stronger than the cast wins nine fights in ten.
    auto& store = backend_.world()->store();
    // Puts the character on the board first, since the UPDATE below changes nothing without its
    // row.
    info();
    store.withDb([](devserver::sql::Database& db) {
        return db.exec("UPDATE arena_board SET combat_score = 1000000 WHERE name = 'Gladiator'");
    });
    for (int fight = 0; fight < Arena::kFreeChallenges; ++fight) {
        // Read again for each fight, because the request must name an opponent from the current
        // list. The last slot holds the nearest rank above, and the size of the list is its number
        // counted from 1.
        const json record = info();
        const int myRank = record["MyRankID"];
        const json target = record["PlayerList"][record["PlayerList"].size() - 1];
        call(codes::FUNC_ID_DO_CHALLENGE, {{"idx", record["PlayerList"].size()}, {"name", target["Name"]}});
        // Takes this fight's transaction off the queue, so that the next round does not pick up an
        // old one.
        ASSERT_TRUE(awaitResult());
        // The newest fight is the last in the history. A lost one leaves the ranks alone, so the
        // loop simply tries again.
        if (!Arena::history(store, "Gladiator").back().won) continue;
        EXPECT_EQ(Arena::entry(store, "Gladiator")->rank, target["RankID"].get<int>());
        EXPECT_EQ(Arena::entry(store, target["Name"])->rank, myRank);
        EXPECT_EQ(info()["MyRankID"], target["RankID"]);
        return;
    }
    // Losing all the fights is possible by chance, so it is a skip and not a failure.
    GTEST_SKIP() << "no fight won on this seed";
}

TEST_F(ArenaTest, ChallengesBoughtWithIngotsWithinTheDaysPurchasesAndAllResetWithTheDay)
{
    auto buy = [&](const json& times) {
        const auto replies = call(codes::FUNC_ID_BUY_CHALLENGE_TIMES, {{"buyTimes", times}});
        return replies.size() == 1 ? replies[0].data : json();
    };
    info();
    const json bought = buy(2); // the start purse holds 100 ingots
    EXPECT_EQ(bought, (json{{"MaxBuyTimes", Arena::kMaxBuyTimes}, {"AlreadyBuyTimes", 2},
                            {"LeftChallengeTimes", Arena::kFreeChallenges + 2}}));
    // With 2 bought, the first amount would pass the day's limit by exactly one. The others are
    // zero, negative and a number given as text. The count must stay at 2 after each.
    for (const json& times : {json(Arena::kMaxBuyTimes - 1), json(0), json(-1), json("1")})
        EXPECT_EQ(buy(times)["AlreadyBuyTimes"], 2) << times;
    // Reaching 5 in all shows that the refused amounts cost nothing, and that the 100 ingots cover
    // five purchases.
    EXPECT_EQ(buy(3)["AlreadyBuyTimes"], 5);
    backend_.world()->advanceClock(std::chrono::hours(24));
    const json tomorrow = info();
    EXPECT_EQ(tomorrow["AlreadyBuyTimes"], 0);
    // Bought challenges that were not used do not carry over: the count falls back to the free
    // ones, not to those plus 5.
    EXPECT_EQ(tomorrow["LeftChallengeTimes"], Arena::kFreeChallenges);
}

TEST_F(ArenaTest, CreditPointsArriveAtEntryAndKeepOverAStay)
{
    auto& store = backend_.world()->store();
    EXPECT_EQ(devserver::CreditPoints::load(store, 0), 0);
    info();
    const json target = info()["PlayerList"][0];
    call(codes::FUNC_ID_DO_CHALLENGE, {{"idx", 1}, {"name", target["Name"]}});
    // A win and a loss are both paid, so the test does not depend on the outcome of the fight.
    ASSERT_GT(credit_, 0);
    const std::int64_t earned = credit_;
    // Ends the first stay before the same character enters again.
    game_.reset();
    std::vector<WireMessage> entry;
    // The same device name leads back to the same guest account, and false enters the existing
    // character instead of making one. The mail of the entry itself is collected in entry.
    game_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("arena"), "Gladiator",
                               false, &entry);
    ASSERT_TRUE(game_);
    // Cleared so that the total below must come from the entry mail and cannot be left over from
    // the first stay.
    credit_ = -1;
    read(entry);
    EXPECT_EQ(credit_, earned);
}

} // namespace
