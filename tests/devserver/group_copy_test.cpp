// The backend's group-copy rooms: the cast's rooms take whoever applies, a player's
// room hears join requests that only its captain can confirm, entry waits for every
// member to be ready, and each entry spends one of the copy's daily openings.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <thread>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using nlohmann::json;
using tolv::wire::WireMessage;

// Fixture with two characters on one backend; in the second test a is the captain and b the
// applicant. An answer may stand in what send() returns or arrive later through take(), so
// replies() and await() search the first and then poll the second. Both drop the messages they
// read and do not match, so the order of the waits in a test matters.
class GroupCopyTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(data_.path().empty());
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        a = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-room-a"), "队长甲");
        b = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-room-b"), "队员乙");
        ASSERT_TRUE(a && b);
        // Empties both links of the messages from entering the game, so later searches see only
        // what the test causes.
        a->take();
        b->take();
    }

    // The data travels as JSON text inside the message; an empty json() is sent as the text null.
    // The module is a parameter because the hot flag is asked of another module.
    static WireMessage call(int func, const json& data, int module = codes::MODULE_ID_GROUPCOPY)
    {
        return devtest::clientMessage(id::CM_REQ_JSONFUNCTION,
                                      {{"ModuleID", module}, {"FuncID", func}, {"JsonData", data.dump()}});
    }
    // The replies of the function within a second and a half, decoded.
    static std::vector<json> replies(devtest::GameLink& link, const std::vector<WireMessage>& first, int func,
                                     std::size_t count = 1)
    {
        std::vector<json> out;
        std::vector<WireMessage> seen = first;
        // 150 rounds of 10 ms make the second and a half. The first round looks at the messages
        // already in hand, so an immediate answer costs no sleep. On a timeout the replies found
        // so far are returned, and the caller checks their number.
        for (int i = 0; i < 150; ++i) {
            // Matches on FuncID alone, which lets it serve other modules too. Each batch is read
            // to its end before the count is checked, so a surplus reply in the same batch shows
            // up in the size.
            for (const auto& m : seen)
                if (m.id == id::SM_ACK_JSONFUNCTION && devtest::intOf(m, "FuncID") == func)
                    out.push_back(json::parse(devtest::textOf(m, "JsonData")));
            if (out.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            seen = link.take();
        }
        return out;
    }
    static std::vector<WireMessage> await(devtest::GameLink& link, int number, std::vector<WireMessage> seen = {})
    {
        std::vector<WireMessage> hits;
        // Polls for up to 200 rounds of 10 ms, about two seconds, and stops after the first batch
        // with a hit. An empty result means that nothing came in time.
        for (int i = 0; i < 200 && hits.empty(); ++i) {
            for (auto& m : seen)
                if (m.id == number) hits.push_back(m);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            seen = link.take();
        }
        return hits;
    }
    // Reads only the messages given and does not wait, so it suits hints sent as the direct
    // answer. Without a text message it returns an empty string, which fails the comparison with
    // an expected hint.
    static std::string hintOf(const std::vector<WireMessage>& seen)
    {
        const WireMessage* line = devtest::findIn(seen, id::SM_TEXTMESSAGE);
        return line ? devtest::textOf(*line, "MsgContent") : "";
    }

    std::unique_ptr<devtest::GameLink> a, b;
};

TEST_F(GroupCopyTest, TheCastsRoomsTakeWhoeverAppliesAndOnlyOnce)
{
    const auto rooms = replies(*a, a->send(call(codes::FUNC_QUERY_ROOM, {{"copyid", 1}})), codes::FUNC_QUERY_ROOM);
    ASSERT_EQ(rooms.size(), 1u);
    ASSERT_EQ(rooms[0].size(), 2u) << rooms[0];
    const json& room = rooms[0][0];
    EXPECT_EQ(room["status"], 0);
    EXPECT_EQ(room["maxnum"], 5);
    const auto groupid = room["groupid"].get<std::int64_t>();

    // Asks for two replies, so the search goes on until both the real group and the unknown number
    // 999999 are answered; the text "x" must add no third.
    const auto applied = replies(*a, a->send(call(codes::FUNC_JOIN_ROOM, json::array({groupid, 999999, "x"}))),
                                 codes::FUNC_JOIN_ROOM, 2);
    ASSERT_EQ(applied.size(), 2u) << "one reply per group id, none for what is not one";
    EXPECT_EQ(applied[0], (json{{"retcode", 0}, {"groupid", groupid}}));
    EXPECT_EQ(applied[1]["retcode"], 2) << "no such room";
    const auto again = replies(*a, a->send(call(codes::FUNC_QUERY_ROOM, {{"copyid", 1}})), codes::FUNC_QUERY_ROOM);
    EXPECT_EQ(again.at(0).at(0)["status"], 1) << "applied";

    // The acceptance is not part of the answer to the application, so it is awaited on the link.
    const auto team = await(*a, id::SM_GROUPMEMBER);
    ASSERT_EQ(team.size(), 1u) << "the cast captain accepts";
    EXPECT_EQ(devtest::intOf(team[0], "CopyID"), 1);
    EXPECT_EQ(devtest::intOf(team[0], "GroupID"), groupid);
    // The same group id that gave 0 before now gives 1, because the player is already in a team.
    const auto inTeam = replies(*a, a->send(call(codes::FUNC_JOIN_ROOM, json::array({groupid}))), codes::FUNC_JOIN_ROOM);
    EXPECT_EQ(inTeam.at(0)["retcode"], 1);
    EXPECT_EQ(hintOf(a->send(call(codes::FUNC_ENTER_ROOM, {{"copyid", 2}}))), "你已经在别的队伍中了");
}

TEST_F(GroupCopyTest, TheCaptainConfirmsARequestAndEntersOnceAllAreReady)
{
    // With no team yet, asking to enter copy 3 opens its team panel: the tip carries the panel in
    // Param1 and the copy in Param2.
    const auto open = a->send(call(codes::FUNC_ENTER_ROOM, {{"copyid", 3}}));
    const WireMessage* tip = devtest::findIn(open, id::SM_MOBILE_CLIENT_TIP);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(devtest::intOf(*tip, "TipType"), codes::kTipOpenPanel);
    EXPECT_EQ(devtest::intOf(*tip, "Param1"), codes::kPanelGroupCopyTeam);
    EXPECT_EQ(devtest::intOf(*tip, "Param2"), 3);

    // Creating the room makes a its captain, and the group id that b needs for applying is learned
    // from the member message.
    const auto made = await(*a, id::SM_GROUPMEMBER, a->send(call(codes::FUNC_CREATE_ROOM, {{"copyid", 3}})));
    ASSERT_EQ(made.size(), 1u);
    const std::int64_t groupid = devtest::intOf(made[0], "GroupID");
    // Here retcode 0 means that the request was taken, not that b is in the team; he joins only
    // when the captain commits it below.
    EXPECT_EQ(replies(*b, b->send(call(codes::FUNC_JOIN_ROOM, json::array({groupid}))), codes::FUNC_JOIN_ROOM).at(0),
              (json{{"retcode", 0}, {"groupid", groupid}}));
    EXPECT_FALSE(await(*a, id::SM_MOBILE_CLIENT_TIP).empty()) << "the captain's red dot";

    // His request, and the cast's soon after; the hot flag counts them.
    std::vector<json> requests;
    // Asks again, with a pause of 100 ms, for up to 30 rounds until the list holds two requests.
    // Each round replaces requests, so requests[0] is the newest list as a JSON array. The request
    // of b was made first and is expected at its head.
    for (int i = 0; i < 30 && (requests.empty() || requests[0].size() < 2); ++i) {
        requests = replies(*a, a->send(call(codes::FUNC_QUERY_JOINREQ, json())), codes::FUNC_QUERY_JOINREQ);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(requests.empty());
    ASSERT_GE(requests[0].size(), 2u) << requests[0];
    EXPECT_EQ(requests[0][0]["name"], "队员乙");
    const auto hot = replies(*a, a->send(call(codes::FUNC_ID_QUERY_MODULE_HOT, {{"panelid", 33}}, codes::MODULE_ID_MODULE_MANAGER)),
                             codes::FUNC_ID_QUERY_MODULE_HOT);
    // The flag is a number, not a yes or no: with two waiting requests it must be 2.
    EXPECT_EQ(hot.at(0)["flag"], requests[0].size());
    EXPECT_EQ(replies(*b, b->send(call(codes::FUNC_QUERY_JOINREQ, json())), codes::FUNC_QUERY_JOINREQ).at(0),
              json::array())
        << "only the captain sees them";

    EXPECT_EQ(hintOf(b->send(devtest::clientMessage(id::CM_REQENTERGROUP, {{"GroupName", "队长甲"}}))),
              "请在副本房间中申请加入")
        << "no way round the captain's confirmation";

    // Only the captain confirms: the applicant's own commit is not taken.
    const std::int64_t tran = requests[0][0]["tranid"];
    // Sent before the captain's commit with the same TranID, so the captain's success below also
    // shows that this attempt did not use up the request.
    b->send(devtest::clientMessage(id::CM_TRAN_COMMIT, {{"TranID", tran}, {"Result", 1}}));
    // The commit is sent first, as an argument; the search then starts with the captain's direct
    // answer and goes on with what arrives on b's link.
    const auto joined = await(*b, id::SM_GROUPMEMBER, a->send(devtest::clientMessage(id::CM_TRAN_COMMIT,
                                                                                     {{"TranID", tran}, {"Result", 1}})));
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(devtest::intOf(joined[0], "CopyID"), 3);

    // A room is joined by request only; its recruiting call is a world line of its captain.
    EXPECT_EQ(hintOf(b->send(devtest::clientMessage(id::CM_REQENTERGROUP, {{"GroupName", "队长甲"}}))),
              "你已经在队伍中了");
    const auto recruit = await(*b, id::SM_TEXTMESSAGE, a->send(call(codes::FUNC_SEND_MSG, json())));
    ASSERT_FALSE(recruit.empty());
    EXPECT_EQ(devtest::intOf(recruit[0], "Type"), codes::MSGTYPE_HORN);
    EXPECT_EQ(devtest::textOf(recruit[0], "MsgSender"), "队长甲");
    // The 2/5 counts the captain and b against five places; the cast's request, still unconfirmed,
    // is not counted.
    EXPECT_EQ(devtest::textOf(recruit[0], "MsgContent"), "【魔界裂缝·深】招募队友（2/5），速来！");
    // The same call repeated at once is refused, so a second recruiting line in this test would
    // need a wait.
    EXPECT_EQ(hintOf(a->send(call(codes::FUNC_SEND_MSG, json()))), "招募太频繁，请稍后再试");

    // Entry waits for him; his readiness reaches both.
    EXPECT_EQ(hintOf(a->send(call(codes::FUNC_ENTRY_COPY, json()))), "还有队员没有准备");
    // Member b is not ready either, yet he is told about the captain: that rule is answered ahead
    // of readiness.
    EXPECT_EQ(hintOf(b->send(call(codes::FUNC_ENTRY_COPY, json()))), "只有队长才能进入副本");
    const auto ready = await(*a, id::SM_GROUP_MEMBER_STATUS, b->send(call(codes::FUNC_ALREADY, {{"flag", 1}})));
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(devtest::textOf(ready[0], "RoleName"), "队员乙");
    EXPECT_EQ(devtest::intOf(ready[0], "Status"), 1);
    // A successful entry is answered under the countdown's function number, not that of the
    // request, so the search is for FUNC_START_COLD_TIME.
    EXPECT_EQ(replies(*a, a->send(call(codes::FUNC_ENTRY_COPY, json())), codes::FUNC_START_COLD_TIME).at(0),
              (json{{"lefttime", 5}}));
    // He sent nothing himself, so the search starts empty and relies on polling his link.
    EXPECT_EQ(replies(*b, {}, codes::FUNC_START_COLD_TIME).size(), 1u) << "his countdown too";

    // The copy allows one opening a day: both spent it.
    for (auto* link : {a.get(), b.get()}) {
        const auto change = replies(*link, link->send(call(codes::FUNC_CHG_INFO, json())), codes::FUNC_CHG_INFO);
        ASSERT_EQ(change.size(), 1u);
        // Index 2 is the third entry of the list, the one for copy 3; no openings are left, for
        // the member as for the captain.
        EXPECT_EQ(change[0][2], (json{{"id", 3}, {"lefttimes", 0}, {"status", 1}}));
    }
    // The request that opened the panel at the start of this test now gets only a hint, as the
    // day's opening is spent.
    EXPECT_EQ(hintOf(a->send(call(codes::FUNC_ENTER_ROOM, {{"copyid", 3}}))), "今日开启次数已用完");
}

} // namespace
