// The development guilds: founding through the input box with its name checks, a
// player's request agreed to by the chief, lists answered by version, the rights of
// each title, promotion heard by the promoted, expulsion, a cast guild that accepts,
// leaving and disbanding; the guild boss's entries, ranking, chests and red dot.
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/Sqlite.h"
#include "devserver/features/GuildBoss.h"
#include "devserver/features/Guilds.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <algorithm>
#include <map>
#include <thread>

namespace {

namespace id = tolv::wire::id;
namespace codes = devserver::codes;
namespace op = devserver::codes::GuildOp;
using devserver::Guilds;
using tolv::wire::WireMessage;

// Lets several characters act on one backend. An operation by one player can send messages to
// another who asked for nothing, so await polls a link for them and kept_ holds what has arrived
// but has not been looked at yet. Guild state is also read straight from the store to confirm what
// the messages say.
class GuildsTest : public devtest::BackendTest {
protected:
    void SetUp() override
    {
        devserver::Options o = options();
        o.tcpGameServers = false;
        startBackend(o);
    }
    // Creates a new character each time. The messages of the entry are taken off the link and
    // dropped, so that later searches start with the guild traffic. A failed entry returns a null
    // link, which the tests check.
    std::unique_ptr<devtest::GameLink> enter(const std::string& device, const std::string& name)
    {
        auto link = devtest::enterGame(*backend_.loginServer(), *backend_.gameServer(), guestToken(device), name, true,
                                       nullptr);
        if (link) link->take();
        return link;
    }
    // Param carries the version the client already has, and ContentStr the names, separated by
    // '|'.
    static WireMessage guildOp(int opId, const std::string& content = "", std::int64_t param = 0)
    {
        return devtest::clientMessage(id::CM_GUILD_OP, {{"OpID", opId}, {"Param", param}, {"ContentStr", content}});
    }
    // The first message of the number (and guild operation) among `seen` or arriving within a few seconds;
    // the messages past it are kept for the next call.
    std::optional<WireMessage> await(devtest::GameLink& link, int number, std::vector<WireMessage> seen = {},
                                     int opId = -1)
    {
        std::vector<WireMessage>& kept = kept_[&link];
        // Kept messages are older than the ones passed in, so they go first and the search runs in
        // arrival order.
        seen.insert(seen.begin(), kept.begin(), kept.end());
        kept.clear();
        for (int i = 0; i < 300; ++i) {
            for (std::size_t at = 0; at < seen.size(); ++at) {
                const WireMessage& m = seen[at];
                // The number is tested first because only some messages have an OpID; a negative
                // opId accepts any operation.
                if (m.id != number || (opId >= 0 && devtest::intOf(m, "OpID") != opId)) continue;
                // Everything before the match is dropped and only the later messages are kept.
                // With A, B and C waiting, a search for B keeps C and loses A, so messages that
                // come in separate batches must be awaited in the order they arrive.
                kept.assign(seen.begin() + static_cast<std::ptrdiff_t>(at) + 1, seen.end());
                return m;
            }
            // 300 rounds of 10 ms bound the wait to about three seconds. A batch without a match
            // is replaced by the next one and not kept.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            seen = link.take();
        }
        return std::nullopt;
    }
    std::optional<WireMessage> result(devtest::GameLink& link, int opId, std::vector<WireMessage> seen = {})
    {
        return await(link, id::SM_GUILD_OP_RESULT, std::move(seen), opId);
    }
    // Looks only at the batch it is given and leaves kept_ alone. Comparing the whole vector also
    // proves that exactly one hint came.
    static std::vector<std::string> hints(const std::vector<WireMessage>& seen)
    {
        std::vector<std::string> out;
        for (const auto& m : seen)
            if (m.id == id::SM_TEXTMESSAGE && devtest::intOf(m, "Type") == codes::MSGTYPE_HINT)
                out.push_back(devtest::textOf(m, "MsgContent"));
        return out;
    }
    // Entry 0 is the version of the member list, entry 1 that of the join requests.
    static std::int64_t version(const WireMessage& m, std::size_t which)
    {
        return m.field("GuildVersionInfo")->asRecord().at(which).asInt();
    }
    // The name is the first field of each record in the lists read here.
    static std::vector<std::string> names(const WireMessage& m, const char* list)
    {
        std::vector<std::string> out;
        for (const auto& r : m.field(list)->asList()) out.push_back(r.at(0).asText());
        return out;
    }
    // Founds a guild through the input box, answering it with the name; the messages of the answer.
    std::vector<WireMessage> found(devtest::GameLink& link, const std::string& name)
    {
        // Founding takes two steps: the server answers the operation with an input box, and the
        // name goes back under that box's TranID. If no box comes, the result is empty and the
        // caller's checks fail.
        auto box = await(link, id::SM_ADD_TRAN, link.send(guildOp(op::GOP_CREAT_GUILD)));
        if (!box) return {};
        // EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_EQ(devtest::intOf(*box, "TranType"), codes::tranScriptInputBox);
        return link.send(devtest::clientMessage(
            id::CM_TRAN_COMMIT, {{"TranID", devtest::intOf(*box, "TranID")}, {"Result", 1}, {"Msg", name}}));
    }
    devserver::Store& store() { return backend_.world()->store(); }

    // Kept per link, so that one player's waiting messages are never taken for another's.
    std::map<devtest::GameLink*, std::vector<WireMessage>> kept_;
};

// Seven characters are the longest name accepted here and eight are refused. A '|' has to be
// refused because guild operations use it to separate names, so "a|b" would read as two.
TEST(GuildNames, TheInputBoxAnswerIsChecked)
{
    const struct {
        const char* name;
        bool good;
    } cases[] = {
        {"新月盟", true}, {"七个字的行会名", true}, {"八个字的行会名称", false}, {"", false},
        {"a|b", false},   {"a+b", false},          {"a:b", false},            {"a&b", false},
        {"<b>", false},   {"a\tb", false},         {"a\x7f", false},          {"Moon", true},
    };
    // The check returns a complaint or nothing, so a good name is one without a value.
    for (const auto& c : cases) EXPECT_EQ(!Guilds::badGuildName(c.name).has_value(), c.good) << c.name;
}

TEST_F(GuildsTest, FoundingARequestAndTheRightsOfEachTitle)
{
    auto ann = enter("dev-ann", "阿安");
    auto bo = enter("dev-bo", "阿博");
    ASSERT_TRUE(ann && bo);

    // A refused name leaves the character without a guild and free to try again, which the next
    // two attempts rely on.
    EXPECT_EQ(hints(found(*ann, "逍遥阁")), std::vector<std::string>{"该行会名称已被使用"});
    EXPECT_EQ(hints(found(*ann, "a<b")), std::vector<std::string>{"行会名称含有非法字符"});
    // The batch is stored because two searches go through it. Passing it to both makes the checks
    // independent of the order in which the two messages arrive.
    const auto founded = found(*ann, "新月盟");
    auto info = await(*ann, id::SM_PLAYER_GUILD_INFO, founded);
    ASSERT_TRUE(info);
    EXPECT_EQ(devtest::textOf(*info, "GuildName"), "新月盟");
    auto made = result(*ann, op::GOP_CREAT_GUILD, founded);
    ASSERT_TRUE(made);
    EXPECT_EQ(devtest::intOf(*made, "PowerLv"), codes::CHIEF_POWER);
    EXPECT_EQ(Guilds::membershipOf(store(), "阿安")->title, op::GUILD_CHIEF_TITLEID);
    EXPECT_EQ(hints(found(*bo, "新月盟")), std::vector<std::string>{"该行会名称已被使用"});

    // The request moves the recruit version; an old version gets the list, the current one not.
    auto before = result(*ann, op::GOP_GET_VERSION_INFO, ann->send(guildOp(op::GOP_GET_VERSION_INFO)));
    ASSERT_TRUE(before);
    bo->send(guildOp(op::GOP_REQ_JOIN, "新月盟"));
    // The chief sends nothing here: the server reports the new versions by itself when the request
    // comes in.
    auto after = result(*ann, op::GOP_GET_VERSION_INFO);
    ASSERT_TRUE(after) << "the chief hears of the request";
    EXPECT_GT(version(*after, 1), version(*before, 1));
    // The version from before the request is out of date, so the full list comes back. Further
    // down the current version brings only RES_SAME_VERSION and an empty list.
    auto list = result(*ann, op::GOP_GET_RECRUIT, ann->send(guildOp(op::GOP_GET_RECRUIT, "", version(*before, 1))));
    ASSERT_TRUE(list);
    EXPECT_EQ(devtest::intOf(*list, "Res"), op::RES_SUCCESS);
    EXPECT_EQ(names(*list, "RecruitPlayerInfoVec"), std::vector<std::string>{"阿博"});
    auto same = result(*ann, op::GOP_GET_RECRUIT, ann->send(guildOp(op::GOP_GET_RECRUIT, "", version(*after, 1))));
    ASSERT_TRUE(same);
    EXPECT_EQ(devtest::intOf(*same, "Res"), op::RES_SAME_VERSION);
    EXPECT_TRUE(same->field("RecruitPlayerInfoVec")->asList().empty());

    // A member cannot answer requests, expel or promote.
    ann->send(guildOp(op::GOP_ADD_MEMBER_FROMREQ, "阿博|"));
    // The applicant learns of his acceptance through this message without having asked.
    auto joined = await(*bo, id::SM_PLAYER_GUILD_INFO);
    ASSERT_TRUE(joined);
    EXPECT_EQ(devtest::textOf(*joined, "GuildName"), "新月盟");
    EXPECT_EQ(Guilds::membersOf(store(), "新月盟"), (std::vector<std::string>{"阿安", "阿博"}));
    // Empties the link so that nothing left over from the joining mixes with the replies checked
    // next.
    bo->take();
    EXPECT_EQ(hints(bo->send(guildOp(op::GOP_DEL_MEMBER, "阿安"))), std::vector<std::string>{"你没有请出该成员的权限"});
    // The content is the member's name and the new title, joined by '|'.
    EXPECT_EQ(hints(bo->send(guildOp(op::GOP_MOVE_MEMBER, "阿博|副会长"))),
              std::vector<std::string>{"你没有调整该成员职位的权限"});
    // No applicant is called x, yet the hint is about the missing right: the title is checked
    // before the name.
    EXPECT_EQ(hints(bo->send(guildOp(op::GOP_REFUSE_REQ, "x"))), std::vector<std::string>{"你没有处理入会申请的权限"});

    // Members by version; PowerLv in every result.
    auto members = result(*bo, op::GOP_GET_MEMBER, bo->send(guildOp(op::GOP_GET_MEMBER, "", 0)));
    ASSERT_TRUE(members);
    EXPECT_EQ(names(*members, "GuildMemberInfoVec"), (std::vector<std::string>{"阿安", "阿博"}));
    // PowerLv is the power of the player who asks: the same guild gave its chief CHIEF_POWER
    // above.
    EXPECT_EQ(devtest::intOf(*members, "PowerLv"), codes::NORMAL_POWER);
    EXPECT_EQ(members->field("GuildMemberInfoVec")->asList().at(0).at(4).asInt(), 1) << "the chief is online";
    auto current = result(*bo, op::GOP_GET_MEMBER, bo->send(guildOp(op::GOP_GET_MEMBER, "", version(*members, 0))));
    ASSERT_TRUE(current);
    EXPECT_EQ(devtest::intOf(*current, "Res"), op::RES_SAME_VERSION);

    // Promoted: the promoted hears his new power; a vice chief still cannot expel the chief.
    ann->send(guildOp(op::GOP_MOVE_MEMBER, "阿博|副会长"));
    auto promoted = result(*bo, op::GOP_POWER_CHG);
    ASSERT_TRUE(promoted);
    EXPECT_EQ(devtest::intOf(*promoted, "PowerLv"), codes::MANAGER_POWER);
    EXPECT_EQ(hints(bo->send(guildOp(op::GOP_DEL_MEMBER, "阿安"))), std::vector<std::string>{"你没有请出该成员的权限"});
    EXPECT_EQ(hints(ann->send(guildOp(op::GOP_LEAVE_GUILD, "阿安"))),
              std::vector<std::string>{"会长不能退出行会，请先解散行会"});

    // Expelled: out of the store and told.
    auto expelled = result(*ann, op::GOP_DEL_MEMBER, ann->send(guildOp(op::GOP_DEL_MEMBER, "阿博")));
    ASSERT_TRUE(expelled);
    // Expelling raises the member version, so a client that still holds the earlier one gets a new
    // list when it next asks.
    EXPECT_GT(version(*expelled, 0), version(*members, 0));
    EXPECT_TRUE(await(*bo, id::SM_LEAVE_GUILD));
    EXPECT_FALSE(Guilds::membershipOf(store(), "阿博"));

    // Disbanding asks for the guild's own name.
    EXPECT_EQ(hints(ann->send(guildOp(op::GOP_REQ_DISBAND, "别的行会"))), std::vector<std::string>{"只有会长才能解散行会"});
    const auto disbanded = ann->send(guildOp(op::GOP_REQ_DISBAND, "新月盟"));
    EXPECT_TRUE(result(*ann, op::GOP_REQ_DISBAND, disbanded));
    EXPECT_TRUE(await(*ann, id::SM_LEAVE_GUILD, disbanded));
    EXPECT_TRUE(Guilds::membersOf(store(), "新月盟").empty());
}

// The cast guilds are those the server provides itself; they answer a request on their own after
// kCastAcceptsAfter.
TEST_F(GuildsTest, ACastGuildAcceptsAfterAMomentAndAMemberLeaves)
{
    auto ann = enter("dev-ann", "阿安");
    ASSERT_TRUE(ann);
    auto all = result(*ann, op::GOP_GET_ALL_GUILD_INFO, ann->send(guildOp(op::GOP_GET_ALL_GUILD_INFO)));
    ASSERT_TRUE(all);
    const auto guilds = names(*all, "GuildInfoVec");
    EXPECT_GT(guilds.size(), 10u);
    // Fatal, because the request below names this guild.
    ASSERT_NE(std::find(guilds.begin(), guilds.end(), "逍遥阁"), guilds.end());

    ann->send(guildOp(op::GOP_REQ_JOIN, "逍遥阁|星辰宫|"));
    // The list has to be asked for at once, while neither guild has answered and both requests
    // still count.
    auto listed = result(*ann, op::GOP_GET_ALL_GUILD_INFO, ann->send(guildOp(op::GOP_GET_ALL_GUILD_INFO)));
    ASSERT_TRUE(listed);
    int applied = 0;
    // Field 3 is 1 for a guild that the player has applied to and 0 otherwise, so the sum is the
    // number of open requests.
    for (const auto& g : listed->field("GuildInfoVec")->asList()) applied += static_cast<int>(g.at(3).asInt());
    EXPECT_EQ(applied, 2) << "the request state of each guild";

    auto joined = await(*ann, id::SM_PLAYER_GUILD_INFO);
    ASSERT_TRUE(joined) << "a cast chief accepts";
    // Either of the two guilds may answer first, so the test goes on with whichever name arrives.
    const std::string guild = devtest::textOf(*joined, "GuildName");
    EXPECT_EQ(Guilds::membershipOf(store(), "阿安")->guild, guild);
    auto power = result(*ann, op::GOP_POWER_CHG);
    ASSERT_TRUE(power);
    EXPECT_EQ(devtest::intOf(*power, "PowerLv"), codes::NORMAL_POWER);
    // Twice the delay gives the second guild time to answer as well; its acceptance must not move
    // the character.
    std::this_thread::sleep_for(Guilds::kCastAcceptsAfter * 2);
    EXPECT_EQ(Guilds::membershipOf(store(), "阿安")->guild, guild) << "one guild only";

    EXPECT_TRUE(await(*ann, id::SM_LEAVE_GUILD, ann->send(guildOp(op::GOP_LEAVE_GUILD, "阿安"))));
    EXPECT_FALSE(Guilds::membershipOf(store(), "阿安"));
}


// The guild boss (module 31).
namespace fn = devserver::codes::GUILDBOSS_FUNCID;
using devserver::GuildBoss;
using nlohmann::json;

// The first reply of the boss module for the function, or nothing. Malformed JSON becomes a
// discarded value and throws no exception.
std::optional<json> bossReply(const std::vector<WireMessage>& seen, int func)
{
    for (const auto& m : seen)
        if (m.id == id::SM_ACK_JSONFUNCTION && devtest::intOf(m, "ModuleID") == codes::MODULE_ID_GUILD_BOSS &&
            devtest::intOf(m, "FuncID") == func)
            return json::parse(devtest::textOf(m, "JsonData"), nullptr, false);
    return std::nullopt;
}

// Calls the function; the reply of `answer` (the function itself by default) among the answers.
std::optional<json> call(devtest::GameLink& link, int func, const json& data = json::object(), int answer = -1)
{
    // Some functions answer under another number: entering is answered with FUN_HOT_INFO and
    // opening a chest with FUN_UPDATE_BOX. Only the direct replies to this send are searched, so
    // messages caused by other players need a separate wait.
    return bossReply(link.send(devtest::clientMessage(
                         id::CM_REQ_JSONFUNCTION,
                         {{"ModuleID", codes::MODULE_ID_GUILD_BOSS}, {"FuncID", func}, {"JsonData", data.dump()}})),
                     answer < 0 ? func : answer);
}

// Puts the character into the cast guild 逍遥阁 as a member.
void joinCastGuild(devserver::Store& store, const std::string& name)
{
    // Writes the membership row directly, which saves the request and the wait for a cast chief.
    // No join message goes out.
    store.withDb([&](devserver::sql::Database& db) {
        auto st = db.prepare("INSERT INTO guild_members (name, guild, title, sex, career, level, joined) "
                             "VALUES (?1, '逍遥阁', 3, 1, 1, 1, 999)");
        st.bind(1, name);
        st.run();
    });
}

// The boss belongs to the guild, so both members work on the same hit points and chests, while
// entries and the right to a chest are counted for each character.
TEST_F(GuildsTest, BossEntriesRankingChestsAndTheDot)
{
    auto ann = enter("dev-ann", "阿安");
    auto bo = enter("dev-bo", "阿博");
    ASSERT_TRUE(ann && bo);
    // The guild tables come with the first guild operation.
    ann->send(devtest::clientMessage(id::CM_GUILD_OP, {{"OpID", codes::GuildOp::GOP_GET_VERSION_INFO}}));
    joinCastGuild(store(), "阿安");
    joinCastGuild(store(), "阿博");

    const auto base = call(*ann, fn::FUN_BASE_INFO);
    ASSERT_TRUE(base && base->is_object());
    EXPECT_EQ((*base)["monlist"].size(), static_cast<std::size_t>(GuildBoss::kStages));
    EXPECT_EQ(call(*ann, fn::FUN_HOT_INFO)->value("flag", 0), 1) << "entries wait";

    // The entry itself deals the damage; there is no separate attack call.
    const auto hit = call(*ann, fn::FUN_ENTER_COPY, json::object(), fn::FUN_HOT_INFO);
    ASSERT_TRUE(hit);
    const auto stage = call(*ann, fn::FUN_MON_INFO, {{"idx", 1}});
    ASSERT_TRUE(stage);
    const std::int64_t dealt = GuildBoss::damageOf(1);
    // The share left is a whole percentage, rounded down and raised by 1, so a living boss never
    // shows 0. With 1000 hit points and 30 dealt it is 970 * 100 / 1000 + 1 = 98; with 1 left it
    // is 0 + 1 = 1.
    EXPECT_EQ((*stage)["hp"], (GuildBoss::kStageHp[0] - dealt) * 100 / GuildBoss::kStageHp[0] + 1);
    ASSERT_EQ((*stage)["sortinfo"].size(), 1u);
    EXPECT_EQ((*stage)["sortinfo"][0]["name"], "阿安");
    // The ranking counts in hundredths of a percent: 30 of 1000 hit points gives 300, which is 3
    // percent.
    EXPECT_EQ((*stage)["sortinfo"][0]["percent"], dealt * 10000 / GuildBoss::kStageHp[0]);
    // Stages are numbered from 1 in the calls, while kStageHp starts at 0.
    EXPECT_EQ((*call(*ann, fn::FUN_MON_INFO, {{"idx", 2}}))["hp"], -1) << "not yet appeared";
    EXPECT_EQ((*call(*ann, fn::FUN_CHG_INFO))["lefttimes"], GuildBoss::kEntriesPerDay - 1);
    EXPECT_FALSE(call(*ann, fn::FUN_MON_INFO, {{"idx", "1"}})) << "a non-number is not answered";

    call(*ann, fn::FUN_ENTER_COPY, json::object(), fn::FUN_HOT_INFO);
    // The third entry uses up the day's allowance, so the flag in its own reply is already 0.
    EXPECT_EQ(call(*ann, fn::FUN_ENTER_COPY, json::object(), fn::FUN_HOT_INFO)->value("flag", 1), 0)
        << "three entries a day";
    EXPECT_EQ((*call(*ann, fn::FUN_CHG_INFO))["canenter"], false);

    // The last boss falls: chests; one each, heard by the other member.
    store().withDb([](devserver::sql::Database& db) {
        // With 1 hit point left, a single entry by the second member ends the fight. The UPDATE
        // needs the guild's row to exist already, and the entries above have put the boss in play.
        auto st = db.prepare("UPDATE guild_boss SET stage = 3, hp = 1 WHERE guild = '逍遥阁'");
        st.run();
    });
    // Entries are counted for each character, so bo can still enter although ann has none left.
    call(*bo, fn::FUN_ENTER_COPY, json::object(), fn::FUN_HOT_INFO);
    const auto change = call(*bo, fn::FUN_CHG_INFO);
    EXPECT_EQ((*change)["status"], GuildBoss::kChestPhase);
    const auto boxes = call(*bo, fn::FUN_GET_BOX_INFO);
    ASSERT_TRUE(boxes && boxes->is_array());
    EXPECT_EQ(boxes->size(), static_cast<std::size_t>(GuildBoss::kChests));
    EXPECT_EQ(call(*bo, fn::FUN_HOT_INFO)->value("flag", 0), 1) << "a chest waits";

    const auto opened = call(*bo, fn::FUN_OPEN_BOX, {{"idx", 3}}, fn::FUN_UPDATE_BOX);
    ASSERT_TRUE(opened);
    EXPECT_EQ((*opened)["rolename"], "阿博");
    std::optional<json> told;
    // This message reaches ann unasked, so the link is polled for up to about three seconds.
    for (int i = 0; i < 300 && !told; ++i) {
        told = bossReply(ann->take(), fn::FUN_UPDATE_BOX);
        if (!told) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(told) << "the other member hears of it";
    EXPECT_EQ((*told)["idx"], 3);
    EXPECT_FALSE(call(*bo, fn::FUN_OPEN_BOX, {{"idx", 4}}, fn::FUN_UPDATE_BOX)) << "one chest each";
    // ann has not opened a chest yet, so it is the chest being open, not her own share, that
    // refuses her.
    EXPECT_FALSE(call(*ann, fn::FUN_OPEN_BOX, {{"idx", 3}}, fn::FUN_UPDATE_BOX)) << "an open chest stays his";
    // bo has entered only once today, yet the flag is 0: in the chest phase it depends on the
    // chest and not on the entries left.
    EXPECT_EQ(call(*bo, fn::FUN_HOT_INFO)->value("flag", 1), 0);
}

} // namespace
