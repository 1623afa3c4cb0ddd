// The development friends: a request between two players reaches the other side and
// its answer both, online news as friends come and go, the friend limit's refusal,
// cast members who accept and one who asks a new character, and module 46's
// recommendations and kill history.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/Sqlite.h"
#include "devserver/features/Cast.h"
#include "devserver/features/Friends.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <algorithm>
#include <set>
#include <thread>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
namespace op = devserver::codes::FriendOp;
using devserver::Friends;
using nlohmann::json;
using tolv::wire::WireMessage;

// Here a whole backend is started, and each player is a GameLink with its own device. Direct
// replies come back from send(); news caused by the other player arrives later and is polled for
// with results(). The store is read alongside, to compare what was announced with what was saved.
class FriendsTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        // Changed before the backend starts. The links need no TCP game servers, as enter() is
        // handed the server objects themselves.
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
    }
    // The device selects the guest, so a return uses the same device and name with create set to
    // false. The link is null when the entry fails, hence the checks after the calls. Messages of
    // the entry itself go to entry if it is given.
    std::unique_ptr<devtest::GameLink> enter(const std::string& device, const std::string& name, bool create = true,
                                             std::vector<WireMessage>* entry = nullptr)
    {
        return devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken(device), name, create,
                                  entry);
    }
    static WireMessage friendOp(int opId, const std::string& name)
    {
        return devtest::clientMessage(id::CM_FRIEND_OP, {{"OpID", opId}, {"OpName", name}});
    }
    // The friend results of that operation among the messages, or arriving within a few seconds.
    static std::vector<WireMessage> results(devtest::GameLink& link, int opId, std::vector<WireMessage> seen = {},
                                            std::size_t count = 1)
    {
        // What the caller already received is searched first, then the link is polled up to 300
        // times at 10 ms, about three seconds. A batch is always searched to its end, so a
        // duplicate in it shows up as a count above the one asked for. Expecting nothing costs the
        // full wait.
        std::vector<WireMessage> hits;
        for (int i = 0; i < 300; ++i) {
            for (auto& m : seen)
                if (m.id == id::SM_FRIEND_OP_RESULT && devtest::intOf(m, "OpID") == opId) hits.push_back(m);
            if (hits.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            seen = link.take();
        }
        return hits;
    }
    // All hints are returned, and the tests compare the complete list, so an unwanted second hint
    // fails too.
    static std::vector<std::string> hints(const std::vector<WireMessage>& seen)
    {
        std::vector<std::string> out;
        for (const auto& m : seen)
            if (m.id == id::SM_TEXTMESSAGE && devtest::intOf(m, "Type") == codes::MSGTYPE_HINT)
                out.push_back(devtest::textOf(m, "MsgContent"));
        return out;
    }
    static std::vector<std::string> roleNames(const WireMessage& m)
    {
        std::vector<std::string> names;
        for (const auto& r : m.field("RoleInfoVec")->asList())
            names.push_back(r.empty() ? "" : r[0].asText());
        return names;
    }
    json call(devtest::GameLink& link, int func)
    {
        // The function number must match as well as the message id. Broken JSON gives a discarded
        // value and a missing answer gives null; neither passes for an array.
        for (const auto& m : link.send(devtest::clientMessage(
                 id::CM_REQ_JSONFUNCTION,
                 {{"ModuleID", codes::MODULE_ID_FRIEND_OPER_EXT}, {"FuncID", func}, {"JsonData", "{}"}})))
            if (m.id == id::SM_ACK_JSONFUNCTION && devtest::intOf(m, "FuncID") == func)
                return json::parse(devtest::textOf(m, "JsonData"), nullptr, false);
        return nullptr;
    }
    devserver::Store& store() { return backend_.world()->store(); }
};

TEST_F(FriendsTest, ARequestBetweenTwoPlayersAndTheNewsOfComingAndGoing)
{
    std::vector<WireMessage> entry;
    auto ann = enter("dev-ann", "阿安", true, &entry);
    ASSERT_TRUE(ann);
    // The entry messages were already taken off the link, so they are passed in to be searched.
    const auto list = results(*ann, op::FOP_FRIEND_LIST, entry);
    ASSERT_EQ(list.size(), 1u) << "the list comes with the entry";
    EXPECT_TRUE(list[0].field("RoleInfoVec")->asList().empty());
    auto bo = enter("dev-bo", "阿博");
    ASSERT_TRUE(bo);
    // Both links are emptied first. A new character is also asked by a cast member, and that
    // request would otherwise be counted with the one from the other player.
    bo->take();
    ann->take();

    EXPECT_EQ(hints(ann->send(friendOp(op::FOP_REQ_ADD, "阿博"))), std::vector<std::string>{"好友申请已发送"});
    const auto asked = results(*bo, op::FOP_REQ_ADD);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(devtest::textOf(asked[0], "TargName"), "阿安");
    EXPECT_EQ(hints(ann->send(friendOp(op::FOP_REQ_ADD, "无名氏"))), std::vector<std::string>{"该玩家不存在"});
    EXPECT_EQ(hints(ann->send(friendOp(op::FOP_REQ_ADD, "阿安"))), std::vector<std::string>{"不能添加自己为好友"});
    // A name of 100 characters gets the same hint as an unknown one.
    EXPECT_EQ(hints(ann->send(friendOp(op::FOP_REQ_ADD, std::string(100, 'x')))), std::vector<std::string>{"该玩家不存在"});

    const auto waiting = results(*bo, op::FOP_REQADDFRIEND_LIST, bo->send(friendOp(op::FOP_REQADDFRIEND_LIST, "阿博")));
    ASSERT_EQ(waiting.size(), 1u);
    const auto askers = Friends::askersOf(store(), "阿博");
    ASSERT_FALSE(askers.empty());
    // Only the last name is fixed; the cast member who asked before is not known by name here.
    EXPECT_EQ(askers.back(), "阿安") << "in arrival order, after the cast member's";

    const auto agreed = results(*bo, op::FOP_ADD_FRIEND, bo->send(friendOp(op::FOP_ADD_FRIEND, "阿安")));
    ASSERT_EQ(agreed.size(), 1u);
    EXPECT_EQ(devtest::textOf(agreed[0], "TargName"), "阿安");
    const auto told = results(*ann, op::FOP_ADD_FRIEND);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(devtest::textOf(told[0], "TargName"), "阿博");
    // The record is taken from the list inside the result; its fifth field is the online state.
    const auto record = told[0].field("RoleInfoVec")->asList().at(0);
    EXPECT_EQ(record.at(4).asInt(), 1) << "online";
    // One acceptance makes two entries, one for each owner, and both are read from the store.
    EXPECT_EQ(Friends::friendsOf(store(), "阿安"), std::vector<std::string>{"阿博"});
    EXPECT_EQ(Friends::friendsOf(store(), "阿博"), std::vector<std::string>{"阿安"});
    EXPECT_EQ(hints(ann->send(friendOp(op::FOP_REQ_ADD, "阿博"))), std::vector<std::string>{"对方已经是你的好友"});

    // Going and coming back: the friend in the game hears both.
    bo->close();
    auto gone = results(*ann, op::FOP_UP_ONLINE);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(devtest::intOf(gone[0], "OpResult"), 2);
    // The character exists already, so it is entered and not created; the returning link replaces
    // the closed one.
    bo = enter("dev-bo", "阿博", false);
    ASSERT_TRUE(bo);
    auto back = results(*ann, op::FOP_UP_ONLINE);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(devtest::intOf(back[0], "OpResult"), 1);

    const auto removed = results(*ann, op::FOP_DEL_FRIEND, ann->send(friendOp(op::FOP_DEL_FRIEND, "阿博")));
    ASSERT_EQ(removed.size(), 1u);
    // The removed friend is told without having asked, and loses the entry on his side too.
    EXPECT_EQ(results(*bo, op::FOP_DEL_FRIEND).size(), 1u);
    EXPECT_TRUE(Friends::friendsOf(store(), "阿博").empty());
}

TEST_F(FriendsTest, TheFriendLimitRefusesWithAHint)
{
    auto ann = enter("dev-ann", "阿安");
    auto bo = enter("dev-bo", "阿博");
    ASSERT_TRUE(ann && bo);
    // The rows are written straight into the table and in one direction only. Ann's list is full,
    // while the other player's stays empty, so a refusal can come only from her side.
    store().withDb([](devserver::sql::Database& db) {
        for (std::size_t i = 0; i < Friends::kFriendLimit; ++i) {
            auto st = db.prepare("INSERT INTO friendships (owner, friend, made) VALUES ('阿安', ?1, 0)");
            st.bind(1, "友" + std::to_string(i));
            st.run();
        }
    });
    ann->take();
    EXPECT_EQ(hints(ann->send(friendOp(op::FOP_REQ_ADD, "阿博"))),
              std::vector<std::string>{"好友数量已达上限，无法添加"});
    const auto askers = Friends::askersOf(store(), "阿博");
    // The store is checked too: the request must not be waiting at the other player.
    EXPECT_EQ(std::count(askers.begin(), askers.end(), "阿安"), 0) << "refused, not passed on";

    // Now the roles are reversed. Asking a player with a full list is possible, but her acceptance
    // meets the limit, and neither side gains a friend.
    bo->send(friendOp(op::FOP_REQ_ADD, "阿安"));
    EXPECT_EQ(hints(ann->send(friendOp(op::FOP_ADD_FRIEND, "阿博"))),
              std::vector<std::string>{"好友数量已达上限，无法添加"});
    EXPECT_EQ(Friends::friendsOf(store(), "阿博").size(), 0u);
}

TEST_F(FriendsTest, TheCastAsksANewCharacterOnceAndAcceptsRequests)
{
    auto ann = enter("dev-ann", "阿安");
    ASSERT_TRUE(ann);
    const auto asked = results(*ann, op::FOP_REQ_ADD);
    ASSERT_EQ(asked.size(), 1u) << "a cast member asks on the first entry";
    const std::string caster = devtest::textOf(asked[0], "TargName");
    EXPECT_TRUE(devserver::Cast::find(store(), caster).has_value());
    ann->close();
    ann = enter("dev-ann", "阿安", false);
    // An empty result is reached only after the full polling time, so a late second request would
    // still be noticed.
    EXPECT_TRUE(results(*ann, op::FOP_REQ_ADD).empty()) << "and only then";

    // The request made during the first stay is still open after the return and can be answered.
    const auto agreed = results(*ann, op::FOP_ADD_FRIEND, ann->send(friendOp(op::FOP_ADD_FRIEND, caster)));
    ASSERT_EQ(agreed.size(), 1u);
    const auto cast = devserver::Cast::list(store());
    // Picks a cast member who is not yet a friend: if the asker is the first of the list, the
    // second is taken, otherwise the first. The list needs two members for this.
    const std::string other = cast[0].name == caster ? cast[1].name : cast[0].name;
    ann->send(friendOp(op::FOP_REQ_ADD, other));
    // The acceptance comes on its own some time after the request, so it is polled for; the
    // earlier result was already taken off the link.
    const auto accepted = results(*ann, op::FOP_ADD_FRIEND);
    ASSERT_EQ(accepted.size(), 1u) << "a cast member accepts after a moment";
    EXPECT_EQ(devtest::textOf(accepted[0], "TargName"), other);
    EXPECT_EQ(Friends::friendsOf(store(), "阿安"), (std::vector<std::string>{caster, other}));
}

TEST_F(FriendsTest, RecommendationsAndTheKillHistory)
{
    auto ann = enter("dev-ann", "阿安");
    ASSERT_TRUE(ann);
    const auto askers = Friends::askersOf(store(), "阿安");
    ASSERT_EQ(askers.size(), 1u);
    std::set<std::string> seen;
    // Names are gathered over four draws. If every draw gave the same players, the set would stay
    // at the size of a single list.
    for (int i = 0; i < 4; ++i) {
        const json list = call(*ann, codes::FRIEND_EXT_FUNCID::FUNC_TJHY);
        ASSERT_TRUE(list.is_array());
        EXPECT_EQ(list.size(), Friends::kRecommendations);
        for (const json& r : list) {
            seen.insert(r.value("name", ""));
            for (const char* key : {"level", "fightscore", "guildname", "job", "sex"}) EXPECT_TRUE(r.contains(key));
        }
    }
    EXPECT_GT(seen.size(), Friends::kRecommendations) << "drawn afresh on each request";
    // This covers all four draws, as seen holds every name that was offered.
    EXPECT_EQ(seen.count(askers[0]), 0u) << "a player waiting for an answer is not recommended";

    const json first = call(*ann, codes::FRIEND_EXT_FUNCID::FUNC_CRJL);
    const std::string history = first.value("history", "");
    ASSERT_FALSE(history.empty());
    // Two separators make three parts; the last one is the age that lastAge reads.
    EXPECT_EQ(std::count(history.begin(), history.end(), '|'), 2) << history;
    EXPECT_NE(history.find("406:3:2&6002:1:4&"), std::string::npos) << "known items with their qualities";
    // The game's clock also runs in real time, so a second may tick between the two calls.
    const auto lastAge = [](const std::string& h) { return std::stoll(h.substr(h.rfind('|') + 1)); };
    backend_.world()->advanceClock(std::chrono::seconds(100));
    const std::string later = call(*ann, codes::FRIEND_EXT_FUNCID::FUNC_CRJL).value("history", "");
    ASSERT_FALSE(later.empty());
    // Only the difference counts, not the age itself: 40 before and 141 after gives 101, which
    // lies within the two seconds of leeway.
    const long long aged = lastAge(later) - lastAge(history);
    EXPECT_GE(aged, 100) << "ages on the game's clock: " << history << " then " << later;
    EXPECT_LE(aged, 102) << history << " then " << later;
}

} // namespace
