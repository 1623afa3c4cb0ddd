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
const devserver::activity::DailyCopy& kFirst = devserver::activity::kDailyCopies[0];

class ActivitiesTest : public devtest::BackendTest {
protected:
    bool play(WireClient& game, bool create)
    {
        if (token_.empty()) token_ = guestToken("dev-activities");
        return enterOverTcp(game, token_, create ? "Act/1/1" : "", "Act").has_value();
    }
    void call(WireClient& game, int module, int func, const json& data = nullptr)
    {
        game.send(clientMessage(id::CM_REQ_JSONFUNCTION, {{"ModuleID", module},
                                                          {"FuncID", func},
                                                          {"JsonData", data.is_null() ? "" : data.dump()}}));
    }
    // The next reply of the module and function; null when none comes.
    json reply(WireClient& game, int module, int func)
    {
        while (auto m = game.expect(id::SM_ACK_JSONFUNCTION))
            if (intOf(*m, "ModuleID") == module && intOf(*m, "FuncID") == func)
                return json::parse(textOf(*m, "JsonData"));
        return nullptr;
    }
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
    ASSERT_EQ(groups.size(), 11u);
    EXPECT_EQ(groups[0], (json{{"ModuleID", kCopies}, {"ListItemName", "每日必做"}}));

    call(game, kCopies, codes::ACT_SEND_BASECONFIG);
    const json base = reply(game, kCopies, codes::ACT_SEND_BASECONFIG);
    call(game, kCopies, codes::ACT_SEND_CHANGEINFO);
    const json change = reply(game, kCopies, codes::ACT_SEND_CHANGEINFO);
    ASSERT_EQ(base.size(), 6u);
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
    EXPECT_EQ(hint["LeftTimes"], 2);
    ASSERT_EQ(hint["PrizeInfo"].size(), 2u);
    EXPECT_EQ(hint["PrizeInfo"][0][1], kFirst.prizes[0].itemId);
    EXPECT_EQ(hint["PrizeInfo"][0][2], kFirst.prizes[0].count);

    // Again: a second sweep under a new transaction; the old one is gone.
    game.send(clientMessage(id::CM_TRAN_COMMIT, {{"TranID", intOf(*first, "TranID")}, {"Result", 1}, {"Msg", ""}}));
    auto again = game.expect(id::SM_ADD_TRAN);
    ASSERT_TRUE(again);
    EXPECT_NE(intOf(*again, "TranID"), intOf(*first, "TranID"));
    EXPECT_EQ(json::parse(textOf(*again, "Hint"))["LeftTimes"], 1);
    game.send(clientMessage(id::CM_TRAN_COMMIT, {{"TranID", intOf(*first, "TranID")}, {"Result", 1}, {"Msg", ""}}));
    game.send(clientMessage(id::CM_TRAN_COMMIT, {{"TranID", intOf(*again, "TranID")}, {"Result", 2}, {"Msg", ""}}));
    EXPECT_EQ(leftTimes(game), 1);
}

TEST_F(ActivitiesTest, TriesRunOutSurviveARestartAndComeBackTheNextDay)
{
    {
        WireClient game;
        ASSERT_TRUE(play(game, true));
        for (int i = 0; i < kFirst.maxTimes; ++i) ASSERT_TRUE(result(game, codes::ACT_ENTER_ACTIVITY)) << i;
        EXPECT_FALSE(result(game, codes::ACT_ENTER_ACTIVITY)) << "no try left";
        EXPECT_EQ(leftTimes(game), 0);
        call(game, kCopies, codes::ACT_QUICK_FINISHED, {{"ID", 999}});
        call(game, kCopies, codes::ACT_HASNEW);
        EXPECT_TRUE(reply(game, kCopies, codes::ACT_HASNEW).is_object());
    }
    restartBackend();
    WireClient game;
    ASSERT_TRUE(play(game, false));
    EXPECT_EQ(leftTimes(game), 0);
    backend_.world()->advanceClock(std::chrono::hours(24));
    EXPECT_EQ(leftTimes(game), kFirst.maxTimes);
}

} // namespace
