// The development liveness: reports move the tasks on, a finished task pays its points
// and its prize once, a chest opens at its threshold once, and the next game day starts
// again.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/features/Liveness.h"
#include "devserver_fixture.h"
#include "wire_client.h"


namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using devserver::Liveness;
using nlohmann::json;
using tolv::wire::WireMessage;

// Drives the daily task feature through a real backend and one entered character, checking task
// state, claims and chests from the JSON replies. Progress is fed in on the server side with
// report(), while queries and claims go out through call() and come back as JSON. The one test is
// a single ordered story: each step relies on the points and claims left by the steps before it. A
// retcode of 0 means paid and 1 means refused.
class LivenessTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        link_ = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-live"), "Lively");
        ASSERT_TRUE(link_);
        roleId_ = backend_.world()->onlineRoleId("Lively").value_or(0);
    }
    // Keeps the last reply whose FuncID equals the request's, so a later answer replaces an
    // earlier one. With no such reply the result is a null json, and text that does not parse
    // gives a discarded value instead of an exception. A given mail vector is overwritten with the
    // whole answer.
    json call(int func, const json& data = json::object(), std::vector<WireMessage>* mail = nullptr)
    {
        auto got = link_->send(devtest::clientMessage(
            id::CM_REQ_JSONFUNCTION, {{"ModuleID", codes::MODULE_ID_LIVENESS}, {"FuncID", func}, {"JsonData", data.dump()}}));
        if (mail) *mail = got;
        json last;
        for (const auto& m : got)
            if (m.id == id::SM_ACK_JSONFUNCTION && devtest::intOf(m, "FuncID") == func)
                last = json::parse(m.field("JsonData")->asText(), nullptr, false);
        return last;
    }
    // Takes and drops whatever the link holds after the report, so those messages are not left
    // waiting there.
    void report(const std::string& event, int times = 1)
    {
        reportTo(roleId_, event, times);
        link_->take();
    }
    // Gives -1 when no entry has this idx. The change must hold "infos", because indexing a const
    // json by a missing key is not allowed.
    static int statusOf(const json& change, int idx)
    {
        for (const json& s : change["infos"])
            if (s["idx"] == idx) return s["status"].get<int>();
        return -1;
    }
    std::unique_ptr<devtest::GameLink> link_;
    std::int64_t roleId_ = 0;
};

TEST_F(LivenessTest, ReportsFinishTasksThatPayOnceAndChestsOpenAtTheirThresholdOnce)
{
    const json base = call(codes::LIVENESS_BASE_INFO);
    ASSERT_EQ(base["baseinfo"].size(), Liveness::tasks().size());
    ASSERT_EQ(base["daygift"].size(), Liveness::chests().size());
    json change = call(codes::LIVENESS_CHG_INFO);
    EXPECT_EQ(change["liveness"], 0);
    EXPECT_EQ(statusOf(change, 7), Liveness::LevelLow) << "the arena waits for level 40";
    EXPECT_EQ(call(codes::LIVENESS_DRAW_GIFT, {{"idx", 1}})["retcode"], 1) << "not done yet";

    // Seven kills go past the task's count of five, yet the task is worth its 20 points once.
    report("kill", 7); // five count
    change = call(codes::LIVENESS_CHG_INFO);
    EXPECT_EQ(change["liveness"], 20);
    EXPECT_EQ(statusOf(change, 1), Liveness::CanDraw);
    EXPECT_EQ(change["giftflags"][0]["flag"], Liveness::CanDraw) << "the first chest's 20 points";
    EXPECT_EQ(change["giftflags"][1]["flag"], Liveness::NotDraw);

    std::vector<WireMessage> mail;
    EXPECT_EQ(call(codes::LIVENESS_DRAW_GIFT, {{"idx", 1}}, &mail)["retcode"], 0);
    EXPECT_EQ(call(codes::LIVENESS_DRAW_GIFT, {{"idx", 1}})["retcode"], 1) << "once";
    EXPECT_EQ(call(codes::LIVENESS_DRAW_PHASE_GIFT, {{"idx", 1}})["retcode"], 0);
    EXPECT_EQ(call(codes::LIVENESS_DRAW_PHASE_GIFT, {{"idx", 1}})["retcode"], 1) << "once";
    // Index 2 is the chest that 20 points did not reach; the last two send a string index and a
    // body that is no object.
    for (const json& bad : {json{{"idx", 2}}, json{{"idx", 9}}, json{{"idx", "1"}}, json::array()})
        EXPECT_EQ(call(codes::LIVENESS_DRAW_PHASE_GIFT, bad)["retcode"], 1) << bad.dump();
    change = call(codes::LIVENESS_CHG_INFO);
    EXPECT_EQ(statusOf(change, 1), Liveness::HaveDraw);
    EXPECT_EQ(change["giftflags"][0]["flag"], Liveness::HaveDraw);

    // A full 24 hours lands on the next game day whatever the hour the test starts at.
    backend_.world()->advanceClock(std::chrono::hours(24));
    change = call(codes::LIVENESS_CHG_INFO);
    EXPECT_EQ(change["liveness"], 0) << "a new day";
    EXPECT_EQ(statusOf(change, 1), Liveness::NotDraw);
}

} // namespace
