/*
 * Keeps guilds, their members and the join requests in the store, and carries out the guild
 * operations that arrive as CM_GUILD_OP. Each guild has one version number for its member list and
 * one for its request list; changes to a list are followed by raise, and a client sends the number
 * it holds so that an unchanged list need not be sent again. Replies are built by result, which
 * reads membership and versions afresh, so it has to run after the change it reports. Founding a
 * guild takes two messages: an input box is opened under a transaction id held in founding_, and
 * the matching commit creates the guild. Computer-led guilds are seeded once, and their chiefs
 * answer requests through delayed callbacks.
 */
#include "devserver/features/Guilds.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/Sqlite.h"
#include "devserver/features/Cast.h"
#include "devserver/features/Chat.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace devserver {

namespace {

namespace id = tolv::wire::id;
namespace op = codes::GuildOp;
using tolv::wire::WireList;
using tolv::wire::WireRecord;

// The name is the key of guild_members, so a character is in one guild at most. The columns made
// and joined are running numbers that give the lists their order, not times. The UNIQUE pair in
// guild_requests lets a character ask many guilds, but each only once.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS guilds (
    name TEXT PRIMARY KEY,
    member_version INTEGER NOT NULL,
    recruit_version INTEGER NOT NULL,
    made INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS guild_members (
    name TEXT PRIMARY KEY,
    guild TEXT NOT NULL,
    title INTEGER NOT NULL,
    sex INTEGER NOT NULL,
    career INTEGER NOT NULL,
    level INTEGER NOT NULL,
    joined INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS guild_requests (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    guild TEXT NOT NULL,
    name TEXT NOT NULL,
    level INTEGER NOT NULL,
    UNIQUE (guild, name)
);
CREATE TABLE IF NOT EXISTS guilds_seeded (
    done INTEGER PRIMARY KEY
);
)sql";

// These two texts are compared with the title that a GOP_MOVE_MEMBER request carries, so they must
// stay equal to what the client sends.
constexpr const char* kManagerTitle = "副会长";
constexpr const char* kMemberTitle = "行会成员";
// The cast guild whose member list runs past a screen, and its extra disciples.
constexpr const char* kLongGuild = "逍遥阁";
constexpr int kLongGuildDisciples = 14;
// Guilds of one chief each, so that the guild list runs past a screen.
const char* const kSmallGuilds[][2] = {
    {"天机阁", "天机老人"}, {"龙吟殿", "敖广"},   {"凤鸣山庄", "凤九"}, {"青云门", "道玄"},
    {"玄武堂", "玄冥"},     {"朱雀楼", "朱颜"},   {"昆仑派", "何足道"}, {"峨眉派", "静玄"},
    {"蜀山剑派", "独孤"},   {"听雪楼", "萧忆情"},
};

// Callers compare powers with >= MANAGER_POWER, so the codes must rank chief above manager and put
// normal and invalid below it. An unknown title gives no rights.
int powerOf(int title)
{
    switch (title) {
    case op::GUILD_CHIEF_TITLEID: return codes::CHIEF_POWER;
    case op::GUILD_MANAGER_TITLEID: return codes::MANAGER_POWER;
    case op::GUILD_NORMAL_TITLEID: return codes::NORMAL_POWER;
    default: return codes::INVALID_POWER;
    }
}

// REPLACE on the name moves a character who already has a row instead of adding a second one. The
// new row gets the highest joined number plus 1, which puts him last in the list. Raising the
// versions is left to the caller.
void addMember(sql::Database& db, const std::string& guild, const std::string& name, int title, int sex, int career,
               int level)
{
    auto st = db.prepare("INSERT OR REPLACE INTO guild_members (name, guild, title, sex, career, level, joined) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, (SELECT coalesce(max(joined), 0) + 1 FROM guild_members))");
    st.bind(1, name).bind(2, guild).bind(3, std::int64_t{title}).bind(4, std::int64_t{sex});
    st.bind(5, std::int64_t{career}).bind(6, std::int64_t{level});
    st.run();
    // A member asks nowhere else.
    auto del = db.prepare("DELETE FROM guild_requests WHERE name = ?1");
    del.bind(1, name);
    del.run();
}

// An existing guild keeps its row and versions. Versions start at 1, so a client that reports 0 is
// sent the list on its first request.
void addGuild(sql::Database& db, const std::string& name)
{
    auto st = db.prepare("INSERT OR IGNORE INTO guilds (name, member_version, recruit_version, made) "
                         "VALUES (?1, 1, 1, (SELECT coalesce(max(made), 0) + 1 FROM guilds))");
    st.bind(1, name);
    st.run();
}

// The cast's guilds, once per store: each led by its highest member, the next one its
// vice chief; the long guild with its disciples; the small guilds.
void seed(Store& store)
{
    bool first = false;
    store.withDb([&](sql::Database& db) {
        // The marker row can be inserted only once: on later calls IGNORE leaves changes() at 0
        // and seeding stops at the return below.
        auto st = db.prepare("INSERT OR IGNORE INTO guilds_seeded (done) VALUES (1)");
        first = st.run() && db.changes() > 0;
    });
    if (!first) return;
    std::map<std::string, std::vector<CastMember>> byGuild;
    for (CastMember& m : Cast::list(store))
        if (!m.guild.empty()) byGuild[m.guild].push_back(std::move(m));
    store.withDb([&](sql::Database& db) {
        for (auto& [guild, members] : byGuild) {
            // A stable sort keeps the cast's own order among equal levels, so who becomes chief
            // does not depend on the sorting algorithm.
            std::stable_sort(members.begin(), members.end(),
                             [](const CastMember& a, const CastMember& b) { return a.level > b.level; });
            addGuild(db, guild);
            for (std::size_t i = 0; i < members.size(); ++i) {
                const int title = i == 0 ? op::GUILD_CHIEF_TITLEID
                                         : i == 1 ? op::GUILD_MANAGER_TITLEID : op::GUILD_NORMAL_TITLEID;
                addMember(db, guild, members[i].name, title, members[i].sex, members[i].career, members[i].level);
            }
        }
        // The disciples cycle through two sexes and three careers with rising levels: number 1
        // gets sex 2, career 2, level 19, and number 14 gets sex 1, career 3, level 32.
        if (byGuild.count(kLongGuild))
            for (int i = 1; i <= kLongGuildDisciples; ++i)
                addMember(db, kLongGuild, std::string("逍遥门人") + std::to_string(i), op::GUILD_NORMAL_TITLEID,
                          1 + i % 2, 1 + i % 3, 18 + i);
        for (const auto& [guild, chief] : kSmallGuilds) {
            addGuild(db, guild);
            addMember(db, guild, chief, op::GUILD_CHIEF_TITLEID, 1, 2, 50);
        }
    });
}

// The public lookups call this themselves, so another feature can ask for a membership before this
// one has handled anything.
bool ready(Store& store)
{
    if (!store.ensureTables(kSchema)) {
        logError("guilds: no tables");
        return false;
    }
    seed(store);
    return true;
}

// Version numbers are only compared for equality, so raising one twice for a single change does no
// harm. The zeros stand for a character without a guild.
struct Versions {
    std::int64_t member = 0;
    std::int64_t recruit = 0;
};

// Also serves as the test whether a guild exists: an unknown name gives nullopt.
std::optional<Versions> versionsOf(Store& store, const std::string& guild)
{
    std::optional<Versions> found;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT member_version, recruit_version FROM guilds WHERE name = ?1");
        st.bind(1, guild);
        if (st.step()) found = Versions{st.intAt(0), st.intAt(1)};
    });
    return found;
}

// The flags are added as 0 or 1: from versions 4 and 7, a call with false and true leaves 4 and 8.
// A guild that is gone matches no row.
void raise(Store& store, const std::string& guild, bool members, bool recruits)
{
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("UPDATE guilds SET member_version = member_version + ?2, "
                             "recruit_version = recruit_version + ?3 WHERE name = ?1");
        st.bind(1, guild).bind(2, std::int64_t{members}).bind(3, std::int64_t{recruits});
        st.run();
    });
}

std::string chiefOf(Store& store, const std::string& guild)
{
    std::string chief;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT name FROM guild_members WHERE guild = ?1 AND title = ?2");
        st.bind(1, guild).bind(2, std::int64_t{op::GUILD_CHIEF_TITLEID});
        if (st.step()) chief = st.textAt(0);
    });
    return chief;
}

// Names found in the characters table belong to players; the callers treat other names as cast.
bool isPlayer(Store& store, const std::string& name)
{
    bool yes = false;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT 1 FROM characters WHERE name = ?1");
        st.bind(1, name);
        yes = st.step();
    });
    return yes;
}

std::size_t memberCount(Store& store, const std::string& guild)
{
    return Guilds::membersOf(store, guild).size();
}

// "a|b|c|" or one name without a separator; empty parts and overlong names left out.
std::vector<std::string> namesIn(const std::string& content)
{
    std::vector<std::string> names;
    std::size_t from = 0;
    // The <= lets from stand just behind a final bar, where substr is still valid and gives an
    // empty part: "a|b|" yields a and b, then the empty rest ends the loop. The cap on names
    // bounds the work one request can cause.
    while (from <= content.size() && names.size() < Guilds::kMaxListNames) {
        const std::size_t bar = content.find('|', from);
        std::string name = content.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        if (!name.empty() && name.size() <= Guilds::kMaxNameBytes) names.push_back(std::move(name));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return names;
}

// A result for the character of the context: his guild's versions and his power.
WireMessage result(PlayerContext& ctx, int opId, int res = op::RES_SUCCESS, WireList members = {},
                   WireList recruits = {}, WireList guilds = {})
{
    // Looked up for the context's own character, so a result meant for someone else has to be
    // built inside his context, as the toPlayer callbacks do.
    const auto mine = Guilds::membershipOf(ctx.store(), ctx.player.name);
    Versions v;
    if (mine)
        if (auto found = versionsOf(ctx.store(), mine->guild)) v = *found;
    // Only those who answer requests follow the request list.
    if (!mine || powerOf(mine->title) < codes::MANAGER_POWER) v.recruit = 0;
    return serverMessage(id::SM_GUILD_OP_RESULT, {{"OpID", opId},
                                                   {"Res", res},
                                                   {"GuildVersionInfo", WireRecord{v.member, v.recruit}},
                                                   {"GuildMemberInfoVec", std::move(members)},
                                                   {"RecruitPlayerInfoVec", std::move(recruits)},
                                                   {"GuildInfoVec", std::move(guilds)},
                                                   {"PowerLv", mine ? powerOf(mine->title) : codes::INVALID_POWER}});
}

WireMessage guildInfo(const std::string& guild)
{
    return serverMessage(id::SM_PLAYER_GUILD_INFO, {{"GuildName", guild}, {"LevelMemberCount", Guilds::kMemberLimit}});
}

WireMessage leftGuild()
{
    return serverMessage(id::SM_LEAVE_GUILD, {});
}

// Runs fn in the turn of the named character when that character is in the game.
template <class Fn> void toPlayer(PlayerContext& ctx, const std::string& name, Fn fn)
{
    // The character's own messages go out at once through the context at hand. For others the
    // callback receives their context, and for someone offline nothing happens; onEnter brings him
    // up to date later.
    if (name == ctx.player.name) {
        fn(ctx);
        return;
    }
    if (auto role = ctx.world.onlineRoleId(name)) ctx.toCharacter(*role, fn);
}

WireList memberList(PlayerContext& ctx, const std::string& guild)
{
    WireList list;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT name, sex, career, level, title FROM guild_members WHERE guild = ?1 "
                             "ORDER BY joined");
        st.bind(1, guild);
        // The false is a placeholder for the online flag at index 4, filled in by the loop below
        // after this query is done, since that needs lookups of its own for each name.
        while (st.step()) list.push_back(WireRecord{st.textAt(0), st.intAt(1), st.intAt(2), st.intAt(3), false,
                                                    st.intAt(4)});
    });
    for (WireRecord& r : list) {
        const std::string& name = r[0].asText();
        // The cast is always about; players when they are in the game.
        const bool online = isPlayer(ctx.store(), name) ? ctx.world.onlineRoleId(name).has_value()
                                                        : Cast::find(ctx.store(), name).has_value();
        r[4] = online;
    }
    return list;
}

WireList requestList(PlayerContext& ctx, const std::string& guild)
{
    WireList list;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT name, level FROM guild_requests WHERE guild = ?1 ORDER BY id");
        st.bind(1, guild);
        while (st.step()) list.push_back(WireRecord{st.textAt(0), st.intAt(1)});
    });
    return list;
}

// The last column is 1 for a guild this character has already asked to join, so each player gets
// his own version of the list.
WireList guildList(PlayerContext& ctx)
{
    WireList list;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare(
            "SELECT g.name, "
            "(SELECT name FROM guild_members WHERE guild = g.name AND title = ?2), "
            "(SELECT count(*) FROM guild_members WHERE guild = g.name), "
            "EXISTS (SELECT 1 FROM guild_requests WHERE guild = g.name AND name = ?1) "
            "FROM guilds g ORDER BY g.made");
        st.bind(1, ctx.player.name).bind(2, std::int64_t{op::GUILD_CHIEF_TITLEID});
        while (st.step()) list.push_back(WireRecord{st.textAt(0), st.textAt(1), st.intAt(2), st.intAt(3)});
    });
    return list;
}

bool hasRequest(Store& store, const std::string& guild, const std::string& name)
{
    bool yes = false;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT 1 FROM guild_requests WHERE guild = ?1 AND name = ?2");
        st.bind(1, guild).bind(2, name);
        yes = st.step();
    });
    return yes;
}

// Leaves the recruit version alone; the caller raises it.
void dropRequest(Store& store, const std::string& guild, const std::string& name)
{
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("DELETE FROM guild_requests WHERE guild = ?1 AND name = ?2");
        st.bind(1, guild).bind(2, name);
        st.run();
    });
}

// Asking again is ignored, so the first request keeps its place in the list and the level stored
// with it.
void storeRequest(Store& store, const std::string& guild, const std::string& name, int level)
{
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT OR IGNORE INTO guild_requests (guild, name, level) VALUES (?1, ?2, ?3)");
        st.bind(1, guild).bind(2, name).bind(3, std::int64_t{level});
        st.run();
    });
}

void removeMember(Store& store, const std::string& name)
{
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("DELETE FROM guild_members WHERE name = ?1");
        st.bind(1, name);
        st.run();
    });
}

// Tells the online managers of a guild that its request list moved, so that their dots follow.
void tellManagers(PlayerContext& ctx, const std::string& guild)
{
    // Each manager gets only the version numbers, not the list; his client can then fetch the list
    // with GOP_GET_RECRUIT.
    for (const std::string& name : Guilds::membersOf(ctx.store(), guild)) {
        const auto m = Guilds::membershipOf(ctx.store(), name);
        if (!m || powerOf(m->title) < codes::MANAGER_POWER) continue;
        toPlayer(ctx, name, [](PlayerContext& c) { c.send(result(c, op::GOP_GET_VERSION_INFO)); });
    }
}

// A player joins: his other requests go, both lists move, and he hears of it.
void join(PlayerContext& ctx, const std::string& guild, const std::string& name, int sex, int career, int level)
{
    // The member is stored before anything is sent, because result reads his new guild and power
    // from the store. Both versions rise since addMember also deletes his request.
    ctx.store().withDb([&](sql::Database& db) {
        addMember(db, guild, name, op::GUILD_NORMAL_TITLEID, sex, career, level);
    });
    raise(ctx.store(), guild, true, true);
    toPlayer(ctx, name, [guild](PlayerContext& c) {
        c.send(guildInfo(guild));
        c.send(result(c, op::GOP_POWER_CHG));
    });
}

// The character's own values as a guild lists him.
struct Self {
    int sex, career, level;
};
Self selfOf(PlayerContext& ctx)
{
    return {ctx.sex, ctx.career, ctx.player.level};
}

} // namespace

// Gives nullopt both for a character without a guild and when the tables cannot be made, so
// callers treat the two alike.
std::optional<Guilds::Membership> Guilds::membershipOf(Store& store, const std::string& name)
{
    std::optional<Membership> found;
    if (!ready(store)) return found;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT guild, title FROM guild_members WHERE name = ?1");
        st.bind(1, name);
        if (st.step()) found = Membership{st.textAt(0), static_cast<int>(st.intAt(1))};
    });
    return found;
}

std::vector<std::string> Guilds::membersOf(Store& store, const std::string& guild)
{
    std::vector<std::string> names;
    if (!ready(store)) return names;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT name FROM guild_members WHERE guild = ?1 ORDER BY joined");
        st.bind(1, guild);
        while (st.step()) names.push_back(st.textAt(0));
    });
    return names;
}

std::optional<std::string> Guilds::badGuildName(const std::string& name)
{
    if (name.empty()) return "行会名称不能为空";
    std::size_t chars = 0;
    // Read as unsigned so that UTF-8 bytes from 0x80 up are not taken for negative values and
    // caught by the control character test.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return "行会名称含有非法字符";
        if (std::string_view(kForbiddenInName).find(static_cast<char>(c)) != std::string_view::npos)
            return "行会名称含有非法字符";
        // Counts the bytes that start a character and skips continuation bytes: 逍遥阁 has 9 bytes
        // and counts as 3.
        if ((c & 0xC0) != 0x80) ++chars;
    }
    // The byte limit is the one namesIn applies, so a guild that passes here can also be named in
    // a join request.
    if (chars > kMaxGuildNameChars || name.size() > kMaxNameBytes) return "行会名称过长";
    return std::nullopt;
}

void Guilds::onEnter(PlayerContext& ctx)
{
    if (!ready(ctx.store())) return;
    const auto mine = membershipOf(ctx.store(), ctx.player.name);
    if (!mine) return;
    const Self self = selfOf(ctx);
    // The guild's row holds copies of sex, career and level, which other members see; they are
    // refreshed from the live character here.
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("UPDATE guild_members SET sex = ?2, career = ?3, level = ?4 WHERE name = ?1");
        st.bind(1, ctx.player.name).bind(2, std::int64_t{self.sex}).bind(3, std::int64_t{self.career});
        st.bind(4, std::int64_t{self.level});
        st.run();
    });
    ctx.send(guildInfo(mine->guild));
    ctx.send(result(ctx, op::GOP_GET_VERSION_INFO));
}

bool Guilds::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id == id::CM_TRAN_COMMIT) {
        // Other features open transactions too, so a commit with a different id is turned down
        // with false and left to them.
        if (!founding_ || intField(message, "TranID") != *founding_) return false;
        createAnswered(ctx, message);
        return true;
    }
    if (message.id != id::CM_GUILD_OP) return false;
    Store& store = ctx.store();
    if (!ready(store)) return true;
    const std::string& me = ctx.player.name;
    const std::string content = textField(message, "ContentStr");
    const std::int64_t param = intField(message, "Param");
    const auto mine = membershipOf(store, me);
    // Without a guild the power is INVALID_POWER, so a passed test for manager or chief also
    // proves that mine is set. The cases below dereference mine on that ground, which is why the
    // power test has to come first in their conditions.
    const int power = mine ? powerOf(mine->title) : codes::INVALID_POWER;
    const int opId = static_cast<int>(intField(message, "OpID"));
    // A refused request counts as handled: the player sees the hint, and no result message is
    // sent.
    auto refuse = [&](const char* why) {
        Chat::hint(ctx, why);
        return true;
    };

    switch (opId) {
    case op::GOP_GET_ALL_GUILD_INFO: ctx.send(result(ctx, opId, op::RES_SUCCESS, {}, {}, guildList(ctx))); break;
    case op::GOP_GET_VERSION_INFO: ctx.send(result(ctx, opId)); break;
    // Param is the member version the client holds. With version 4 in the store, 4 is answered
    // with RES_SAME_VERSION and 3 with the whole list; a character without a guild also gets
    // RES_SAME_VERSION.
    case op::GOP_GET_MEMBER: {
        const auto v = mine ? versionsOf(store, mine->guild) : std::nullopt;
        if (!v || v->member == param)
            ctx.send(result(ctx, opId, op::RES_SAME_VERSION));
        else
            ctx.send(result(ctx, opId, op::RES_SUCCESS, memberList(ctx, mine->guild)));
        break;
    }
    case op::GOP_GET_RECRUIT: {
        // A member below manager is treated like one without a guild here, which matches the
        // recruit version 0 that result shows him.
        const auto v = mine && power >= codes::MANAGER_POWER ? versionsOf(store, mine->guild) : std::nullopt;
        if (!v || v->recruit == param)
            ctx.send(result(ctx, opId, op::RES_SAME_VERSION));
        else
            ctx.send(result(ctx, opId, op::RES_SUCCESS, {}, requestList(ctx, mine->guild)));
        break;
    }
    case op::GOP_ADD_MEMBER_FROMREQ:
    case op::GOP_REFUSE_REQ: {
        if (power < codes::MANAGER_POWER) return refuse("你没有处理入会申请的权限");
        for (const std::string& name : namesIn(content)) {
            // The names come from the client, so only someone with a waiting request can be
            // accepted; other names are passed over.
            if (!hasRequest(store, mine->guild, name)) continue;
            dropRequest(store, mine->guild, name);
            raise(store, mine->guild, false, true);
            // The request is used up either way. Someone who has found a guild in the meantime is
            // not pulled out of it.
            if (opId == op::GOP_REFUSE_REQ || membershipOf(store, name)) continue;
            // Counted anew for each name, so members accepted earlier in the same request count
            // towards the limit.
            if (memberCount(store, mine->guild) >= static_cast<std::size_t>(kMemberLimit)) {
                Chat::hint(ctx, "行会人数已满");
                break;
            }
            if (auto cast = Cast::find(store, name)) {
                join(ctx, mine->guild, name, cast->sex, cast->career, cast->level);
            } else {
                // The values come from the characters table because the applicant may be offline
                // and have no context to ask. The 1s stay if there is no such row.
                int sex = 1, career = 1, level = 1;
                store.withDb([&](sql::Database& db) {
                    auto st = db.prepare("SELECT sex, career, level FROM characters WHERE name = ?1");
                    st.bind(1, name);
                    if (st.step()) {
                        sex = static_cast<int>(st.intAt(0));
                        career = static_cast<int>(st.intAt(1));
                        level = static_cast<int>(st.intAt(2));
                    }
                });
                join(ctx, mine->guild, name, sex, career, level);
            }
        }
        ctx.send(result(ctx, opId));
        break;
    }
    case op::GOP_CANCEL_REQ:
        if (hasRequest(store, content, me)) {
            dropRequest(store, content, me);
            raise(store, content, false, true);
        }
        ctx.send(result(ctx, opId));
        break;
    case op::GOP_REQ_JOIN: {
        if (mine) return refuse("你已经有行会了");
        bool sent = false;
        for (const std::string& guild : namesIn(content)) {
            // Skips guilds that do not exist and those already asked, so neither raises a version
            // nor alerts the managers.
            if (!versionsOf(store, guild) || hasRequest(store, guild, me)) continue;
            storeRequest(store, guild, me, ctx.player.level);
            raise(store, guild, false, true);
            tellManagers(ctx, guild);
            sent = true;
            const std::string chief = chiefOf(store, guild);
            // A chief who is a player decides for himself. Without a way to schedule callbacks,
            // the request just stays on the list.
            if (!ctx.later || chief.empty() || isPlayer(store, chief)) continue;
            // A cast chief takes the first request still waiting when he looks.
            ctx.later(kCastAcceptsAfter, [guild](PlayerContext& c) {
                // Things may have changed during the delay, so both facts are read again. If a
                // player asked three cast guilds, the first callback lets him in and addMember
                // deletes his other requests, so the other two stop here. A disbanded guild has
                // lost its requests as well and ends the same way.
                if (!hasRequest(c.store(), guild, c.player.name) || membershipOf(c.store(), c.player.name)) return;
                if (memberCount(c.store(), guild) >= static_cast<std::size_t>(kMemberLimit)) return;
                const Self self = selfOf(c);
                join(c, guild, c.player.name, self.sex, self.career, self.level);
            });
        }
        if (sent) Chat::hint(ctx, "入会申请已发送");
        ctx.send(result(ctx, opId));
        break;
    }
    case op::GOP_LEAVE_GUILD:
        if (!mine) return true;
        // A chief who left would leave the guild without anyone able to disband it or change
        // titles.
        if (power == codes::CHIEF_POWER) return refuse("会长不能退出行会，请先解散行会");
        removeMember(store, me);
        // mine was read before the removal and still names the guild he left.
        raise(store, mine->guild, true, false);
        ctx.send(leftGuild());
        break;
    case op::GOP_REQ_DISBAND: {
        // The request has to repeat the guild's name besides coming from its chief.
        if (power != codes::CHIEF_POWER || content != mine->guild) return refuse("只有会长才能解散行会");
        // Read before the deletes, as afterwards nobody could be found to notify. The list
        // includes the chief, so he gets the leave message too, after his result.
        const auto members = membersOf(store, mine->guild);
        store.withDb([&](sql::Database& db) {
            for (const char* sql : {"DELETE FROM guild_members WHERE guild = ?1", "DELETE FROM guild_requests WHERE guild = ?1",
                                    "DELETE FROM guilds WHERE name = ?1"}) {
                auto st = db.prepare(sql);
                st.bind(1, mine->guild);
                st.run();
            }
        });
        ctx.send(result(ctx, opId));
        for (const std::string& name : members)
            toPlayer(ctx, name, [](PlayerContext& c) { c.send(leftGuild()); });
        break;
    }
    case op::GOP_DEL_MEMBER: {
        const auto target = membershipOf(store, content);
        // Both must be in the same guild, and nobody removes himself this way. A chief can remove
        // the others, a manager only normal members, so two managers cannot remove each other.
        const bool same = mine && target && target->guild == mine->guild && content != me;
        const bool allowed = same && (power == codes::CHIEF_POWER ||
                                      (power == codes::MANAGER_POWER && target->title == op::GUILD_NORMAL_TITLEID));
        if (!allowed) return refuse("你没有请出该成员的权限");
        removeMember(store, content);
        raise(store, mine->guild, true, false);
        ctx.send(result(ctx, opId));
        toPlayer(ctx, content, [](PlayerContext& c) { c.send(leftGuild()); });
        break;
    }
    case op::GOP_MOVE_MEMBER: {
        const std::size_t bar = content.find('|');
        // Without a bar the whole text is the name and the title stays empty, which gives newTitle
        // 0 and a refusal below.
        const std::string name = content.substr(0, bar);
        const std::string title = bar == std::string::npos ? std::string() : content.substr(bar + 1);
        // Only the vice chief and member titles are recognised, so this operation cannot make a
        // second chief.
        const int newTitle = title == kManagerTitle ? op::GUILD_MANAGER_TITLEID
                             : title == kMemberTitle ? op::GUILD_NORMAL_TITLEID : 0;
        const auto target = membershipOf(store, name);
        if (power != codes::CHIEF_POWER || !newTitle || !target || target->guild != mine->guild || name == me)
            return refuse("你没有调整该成员职位的权限");
        store.withDb([&](sql::Database& db) {
            auto st = db.prepare("UPDATE guild_members SET title = ?2 WHERE name = ?1");
            st.bind(1, name).bind(2, std::int64_t{newTitle});
            st.run();
        });
        raise(store, mine->guild, true, false);
        ctx.send(result(ctx, opId));
        // Sent after the update, so the result the member receives already carries his new power.
        toPlayer(ctx, name, [](PlayerContext& c) { c.send(result(c, op::GOP_POWER_CHG)); });
        break;
    }
    case op::GOP_CREAT_GUILD: {
        if (mine) return refuse("你已经有行会了");
        // Nothing is stored yet; the guild is made when the commit with this id arrives. A second
        // request replaces the id, and an answer to the earlier box then no longer matches.
        founding_ = ctx.world.newTransactionId();
        ctx.send(serverMessage(id::SM_ADD_TRAN, {{"TranType", std::int64_t{codes::tranScriptInputBox}},
                                                 {"TranID", *founding_},
                                                 {"Hint", "请输入行会名称"},
                                                 {"ButtonContent", std::string()},
                                                 {"Flag", std::int64_t{0}}}));
        break;
    }
    default: break; // GOP_POWER_CHG is the server's own
    }
    return true;
}

void Guilds::createAnswered(PlayerContext& ctx, const WireMessage& commit)
{
    // Cleared before any check, so one box gives one attempt: after a refused name the player has
    // to start again with GOP_CREAT_GUILD.
    founding_.reset();
    if (intField(commit, "Result") != 1) return;
    Store& store = ctx.store();
    if (!ready(store)) return;
    const std::string name = textField(commit, "Msg");
    // Tested again because a request of his may have been accepted while the box was open.
    if (membershipOf(store, ctx.player.name)) return Chat::hint(ctx, "你已经有行会了");
    if (auto why = badGuildName(name)) return Chat::hint(ctx, *why);
    if (versionsOf(store, name)) return Chat::hint(ctx, "该行会名称已被使用");
    const Self self = selfOf(ctx);
    // The guild and its chief are stored in the same call, before result looks up his membership
    // for the reply.
    store.withDb([&](sql::Database& db) {
        addGuild(db, name);
        addMember(db, name, ctx.player.name, op::GUILD_CHIEF_TITLEID, self.sex, self.career, self.level);
    });
    ctx.send(guildInfo(name));
    ctx.send(result(ctx, op::GOP_CREAT_GUILD));
    if (!ctx.later) return;
    // Two of the cast without a guild ask to join the new one.
    ctx.later(kCastAppliesAfter, [name](PlayerContext& c) {
        // The founder may have disbanded the guild before the callback runs; requests for it would
        // then belong to nothing.
        if (!versionsOf(c.store(), name)) return;
        int asked = 0;
        for (const CastMember& m : Cast::list(c.store())) {
            if (asked == 2) break;
            // The cast list names a member's original guild, and the store knows whom a player's
            // guild has taken in since, so both are asked.
            if (!m.guild.empty() || membershipOf(c.store(), m.name)) continue;
            storeRequest(c.store(), name, m.name, m.level);
            ++asked;
        }
        // One rise covers both requests, and it comes before tellManagers so that the founder is
        // sent the new number.
        raise(c.store(), name, false, true);
        tellManagers(c, name);
    });
}

} // namespace devserver
