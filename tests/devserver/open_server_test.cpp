// The development opening-days targets: the opening day follows the game's calendar,
// reports move the targets on, a claim pays all its prizes once (and stays claimed after
// a restart), a day still to come or a target not reached refuses and changes nothing.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/features/OpenServer.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <set>


namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devserver::OpenServer;
using nlohmann::json;
using tolv::wire::WireMessage;

// Exercises the opening-days targets through a direct game link, with the world's clock moved by
// hand instead of waiting. Requests go out as JSON calls and their replies are filtered by module
// and function, while the full mail of the last call is kept so that red dots and follow-up
// records can be checked too. Progress comes from reported events, not from requests. After a
// restart the character has to enter again before the link and role id can be used.
class OpenServerTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        enter(true);
    }
    void enter(bool create)
    {
        // With create false an already stored character enters, as is needed after a restart. The
        // entry's own messages are kept because the first red dot arrives among them.
        link_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-open"), "Opener",
                                   create, &entry_);
        ASSERT_TRUE(link_);
        roleId_ = backend_.world()->onlineRoleId("Opener").value_or(0);
    }
    // The replies of that function to one request, in order.
    std::vector<json> call(int func, const json& data = json::object())
    {
        last_ = link_->send(devtest::clientMessage(
            id::CM_REQ_JSONFUNCTION,
            {{"ModuleID", codes::MODULE_ID_ACTIVITY_OPENSERVER}, {"FuncID", func}, {"JsonData", data.dump()}}));
        std::vector<json> out;
        for (const auto& m : last_)
            if (m.id == id::SM_ACK_JSONFUNCTION && devtest::intOf(m, "FuncID") == func &&
                devtest::intOf(m, "ModuleID") == codes::MODULE_ID_ACTIVITY_OPENSERVER)
                out.push_back(json::parse(m.field("JsonData")->asText(), nullptr, false));
        return out;
    }
    json one(int func, const json& data = json::object())
    {
        // The last reply wins when there are several; without one the result is a null json.
        auto all = call(func, data);
        return all.empty() ? json() : all.back();
    }
    json change(int day) { return one(codes::OPENSERVER_CHANGE, {{"openday", day}}); }
    static int flagOf(const json& change, int id)
    {
        for (const json& e : change["detail"])
            if (e["id"] == id) return e["btnflag"].get<int>();
        // No target of that id in the day's record.
        return -1;
    }
    void report(const std::string& event, int times = 1)
    {
        reportTo(roleId_, event, times);
        // What the report put on the link is dropped here, so that a test sees only the mail of
        // its own requests.
        link_->take();
    }
    // The opening-days red dot of the messages: the number of targets waiting.
    static std::optional<std::int64_t> dotIn(const std::vector<WireMessage>& mail)
    {
        // A later dot replaces an earlier one, and an empty result means that no dot was sent,
        // which differs from a dot of 0.
        std::optional<std::int64_t> dot;
        for (const auto& m : mail)
            if (m.id == id::SM_MOBILE_CLIENT_TIP && devtest::intOf(m, "Param1") == codes::kPanelOpenServer)
                dot = devtest::intOf(m, "Param2");
        return dot;
    }
    std::unique_ptr<devtest::GameLink> link_;
    std::vector<WireMessage> entry_, last_;
    std::int64_t roleId_ = 0;
};

TEST_F(OpenServerTest, EveryDayHasItsRecordAndTheOpeningDayFollowsTheCalendar)
{
    const auto bases = call(codes::OPENSERVER_BASE);
    ASSERT_EQ(bases.size(), static_cast<std::size_t>(OpenServer::kDays));
    std::set<int> kinds;
    for (std::size_t d = 0; d < bases.size(); ++d) {
        // Days count from 1 and the vector from 0, so bases[0] must carry openday 1.
        EXPECT_EQ(bases[d]["openday"], d + 1);
        EXPECT_FALSE(bases[d]["detail"].empty());
        kinds.insert(bases[d]["showtype"].get<int>());
    }
    EXPECT_EQ(kinds, (std::set<int>{codes::Reward_Weapon, codes::Reward_Cloth, codes::Reward_Hero}));
    EXPECT_EQ(one(codes::OPENSERVER_DAY_LIST).size(), static_cast<std::size_t>(OpenServer::kDays));
    EXPECT_EQ(change(1)["curopenday"], 1);
    EXPECT_EQ(flagOf(change(1), 11), codes::STATUS_CAN_DRAW) << "the login target is done by the day itself";
    EXPECT_EQ(flagOf(change(2), 21), codes::STATUS_NOT_DRAW);
    EXPECT_EQ(dotIn(entry_), 1);

    // Day 1 plus two days is day 3; the further thirty would make day 33, which is held at kDays.
    backend_.world()->advanceClock(std::chrono::hours(24 * 2));
    EXPECT_EQ(change(1)["curopenday"], 3);
    backend_.world()->advanceClock(std::chrono::hours(24 * 30));
    EXPECT_EQ(change(1)["curopenday"], OpenServer::kDays) << "the last day stays";
    // Days outside the range, a day given as text and a request that is no object get no reply at
    // all, unlike a bad claim, which is answered with retcode 1.
    for (const json& bad : {json{{"openday", 0}}, json{{"openday", 8}}, json{{"openday", "1"}}, json::array()})
        EXPECT_TRUE(call(codes::OPENSERVER_CHANGE, bad).empty()) << bad.dump();
}

TEST_F(OpenServerTest, AReachedTargetPaysAllItsPrizesOnceAndStaysClaimedAfterARestart)
{
    const std::int64_t stones = storedItems(406), diamonds = storedItems(6002);
    EXPECT_EQ(one(codes::OPENSERVER_GET_REWARD, {{"id", 12}})["retcode"], 1) << "four kills short";
    EXPECT_EQ(storedItems(406), stones) << "a refused claim changes nothing";
    // Four kills and then one more show the exact threshold: the target opens at 5, not at 4.
    report("kill", 4);
    EXPECT_EQ(flagOf(change(1), 12), codes::STATUS_NOT_DRAW);
    report("kill", 1);
    const json now = change(1);
    EXPECT_EQ(flagOf(now, 12), codes::STATUS_CAN_DRAW);
    EXPECT_EQ(now["detail"][1]["curvalue"], 5);
    EXPECT_EQ(now["havegift"], 1);

    EXPECT_EQ(one(codes::OPENSERVER_GET_REWARD, {{"openday", 1}, {"id", 12}})["retcode"], 0);
    EXPECT_EQ(storedItems(406), stones + 3);
    EXPECT_EQ(storedItems(6002), diamonds + 1);
    // Targets 11 and 12 were both waiting; claiming 12 leaves one.
    EXPECT_EQ(dotIn(last_), 1) << "the login target still waits";
    bool changed = false;
    // The claim's mail must also hold a change record. Should there be several, the last decides,
    // as it is what the client ends up showing.
    for (const auto& m : last_)
        if (m.id == id::SM_ACK_JSONFUNCTION && devtest::intOf(m, "FuncID") == codes::OPENSERVER_CHANGE)
            changed = flagOf(json::parse(m.field("JsonData")->asText()), 12) == codes::STATUS_HAVE_DRAW;
    EXPECT_TRUE(changed) << "the change record follows the claim";
    EXPECT_EQ(one(codes::OPENSERVER_GET_REWARD, {{"id", 12}})["retcode"], 1) << "once";
    EXPECT_EQ(storedItems(406), stones + 3);

    // A later day's target, reached already, waits for its day.
    report("skill_learned", 1);
    // Target 31 belongs to day 3 and the calendar still stands at day 1, so its progress counts
    // but the claim stays shut.
    EXPECT_EQ(flagOf(change(3), 31), codes::STATUS_NOT_DRAW);
    EXPECT_EQ(one(codes::OPENSERVER_GET_REWARD, {{"id", 31}})["retcode"], 1);
    for (const json& bad : {json{{"id", 999}}, json{{"id", "12"}}, json::array()})
        EXPECT_EQ(one(codes::OPENSERVER_GET_REWARD, bad)["retcode"], 1) << bad.dump();

    // The link was made from the running servers, so it is let go before they are replaced.
    link_.reset();
    restartBackend();
    enter(false);
    const json after = change(1);
    EXPECT_EQ(flagOf(after, 12), codes::STATUS_HAVE_DRAW);
    EXPECT_EQ(after["detail"][1]["curvalue"], 5) << "the kills are kept";
    backend_.world()->advanceClock(std::chrono::hours(24 * 2));
    // The skill was reported before the restart and is not reported again, so this also shows that
    // the progress of an unopened day is kept.
    EXPECT_EQ(flagOf(change(3), 31), codes::STATUS_CAN_DRAW) << "its day has come";
}

} // namespace
