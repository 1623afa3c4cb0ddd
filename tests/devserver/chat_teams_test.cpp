// The backend's chat and teams: what a line that cannot be delivered is answered
// with, that a player's line never comes back as markup, the role brief, and a team
// the cast joins and leaves with its captain.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/features/Cast.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <thread>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
using tolv::wire::WireMessage;

// One player talks to the backend, and the helpers sort what comes back by message number or text
// type. Answers may arrive with the request's own reply or later, so linesAfter() looks at both,
// while await() sees only what comes later.
class ChatTeamsTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(data_.path().empty());
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
        link = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken("dev-chat"), "说话者");
        ASSERT_TRUE(link);
    }

    // The text lines of the type that came within a second of the request.
    std::vector<std::string> linesAfter(int type, const WireMessage& request)
    {
        // The reply to the request is searched first and later batches after it. The search stops
        // at the first batch holding a line of the type, so two such lines in that batch are both
        // returned.
        std::vector<WireMessage> seen = link->send(request);
        std::vector<std::string> lines;
        for (int i = 0; i < 100 && lines.empty(); ++i) {
            for (const auto& m : seen)
                if (m.id == id::SM_TEXTMESSAGE && devtest::intOf(m, "Type") == type) {
                    lines.push_back(devtest::textOf(m, "MsgContent"));
                    // Each line found is checked here, so every test that uses this helper also
                    // proves that the line is not sent as markup.
                    EXPECT_EQ(devtest::intOf(m, "IsRichText"), 0);
                }
            if (!lines.empty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            seen = link->take();
        }
        return lines;
    }
    static WireMessage say(int type, const std::string& content)
    {
        return devtest::clientMessage(id::CM_SAY, {{"MsgType", type}, {"MsgContent", content}});
    }
    // Messages of the number within a second.
    std::vector<WireMessage> await(int number, std::size_t count = 1)
    {
        // Waits for up to 150 rounds of 10 ms. Messages with other numbers are taken and dropped,
        // so they are gone for later calls. A whole batch is searched, so the result can hold more
        // than count.
        std::vector<WireMessage> hits;
        for (int i = 0; i < 150 && hits.size() < count; ++i) {
            for (auto& m : link->take())
                if (m.id == number) hits.push_back(m);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return hits;
    }

    std::unique_ptr<devtest::GameLink> link;
};

TEST_F(ChatTeamsTest, LinesThatCannotGoAnswerWithAHint)
{
    struct Case {
        int type;
        const char* content;
        const char* hint;
    };
    // Each row sends a line on one channel and names the one hint expected back. The prefix in the
    // content goes with the channel's type.
    const Case cases[] = {
        {codes::MSGTYPE_HORN, "!$大家好", "金币不足，无法在世界频道发言"}, // 15 000 gold of 20 000
        {codes::MSGTYPE_GUILD, "!~hi", "你还没有加入行会"},
        {codes::MSGTYPE_GROUP, "!!hi", "你还没有加入队伍"},
        {codes::MSGTYPE_WHISPER, "/无名氏 hi", "该玩家不存在"},
        {codes::MSGTYPE_SAY, "@make gold", "无效的命令"},
    };
    // The comparison is with a list of exactly one line, so a hint sent twice in a batch would
    // fail as well.
    for (const Case& c : cases)
        EXPECT_EQ(linesAfter(codes::MSGTYPE_HINT, say(c.type, c.content)), std::vector<std::string>{c.hint})
            << c.content;
    EXPECT_EQ(linesAfter(codes::MSGTYPE_SAY, say(codes::MSGTYPE_SAY, "<a href='x'>hi</a>")),
              std::vector<std::string>{"<a href='x'>hi</a>"})
        << "relayed as it was typed, and not as markup";
}

TEST_F(ChatTeamsTest, ACastMemberAnswersAWhisperAndHasARoleBrief)
{
    // The whisper first comes back to its sender without the slash and the name. The list must
    // hold this one line, so the cast member's answer may not arrive in the same batch.
    EXPECT_EQ(linesAfter(codes::MSGTYPE_WHISPER, say(codes::MSGTYPE_WHISPER, "/紫萱 你好")),
              std::vector<std::string>{"你好"});
    const auto answer = await(id::SM_TEXTMESSAGE);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(devtest::textOf(answer[0], "MsgSender"), "紫萱");

    const auto replies = link->send(devtest::clientMessage(
        id::CM_REQ_JSONFUNCTION,
        {{"ModuleID", codes::MODULE_ID_ROLE_INFO}, {"FuncID", codes::FUN_ROLE_BRIEF}, {"JsonData", R"({"name":"紫萱"})"}}));
    const WireMessage* brief = devtest::findIn(replies, id::SM_ACK_JSONFUNCTION);
    ASSERT_NE(brief, nullptr);
    // The whole object is compared, so an extra or missing field fails, while the order of the
    // keys does not matter.
    EXPECT_EQ(nlohmann::json::parse(devtest::textOf(*brief, "JsonData")),
              (nlohmann::json{{"name", "紫萱"}, {"lv", 38}, {"job", 2}, {"sex", 2}}));
    EXPECT_GE(devserver::Cast::list(backend_.world()->store()).size(), 30u);
}

// The player founds the team and is its captain, and a cast member joins when invited. After the
// player leaves, the same invitation is refused, which shows that no team was kept for the cast
// member.
TEST_F(ChatTeamsTest, ACastMemberJoinsAndTheTeamEndsWhenItsLastPlayerLeaves)
{
    link->send(devtest::clientMessage(id::CM_CREATEGROUP));
    // The direct reply is not looked at, so the join has to arrive as a later message for await()
    // to find it.
    link->send(devtest::clientMessage(id::CM_ADDGROUPMEMBER, {{"MemberName", "霸刀"}}));
    const auto added = await(id::SM_ADDGROUPMEMBER);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(devtest::textOf(added[0], "RoleName"), "霸刀");
    EXPECT_EQ(devtest::textOf(added[0], "GuildName"), "战神殿");
    // Creating a second team is refused while the first one stands.
    EXPECT_EQ(linesAfter(codes::MSGTYPE_HINT, devtest::clientMessage(id::CM_CREATEGROUP)),
              std::vector<std::string>{"你已经在队伍中了"});

    const auto left = link->send(devtest::clientMessage(id::CM_LEAVEGROUP));
    EXPECT_NE(devtest::findIn(left, id::SM_LEAVEGROUP), nullptr);
    const auto again = link->send(devtest::clientMessage(id::CM_ADDGROUPMEMBER, {{"MemberName", "霸刀"}}));
    // The hint is looked for in the direct reply to the invitation, without waiting.
    const WireMessage* hint = devtest::findIn(again, id::SM_TEXTMESSAGE);
    ASSERT_NE(hint, nullptr) << "the cast alone keeps no team";
    EXPECT_EQ(devtest::textOf(*hint, "MsgContent"), "只有队长才能邀请队员");
}

} // namespace
