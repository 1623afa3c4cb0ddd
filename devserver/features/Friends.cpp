/*
 * Keeps friendships and requests in SQLite and pushes each change to the players it concerns. A
 * friendship is two rows, one for each direction, written and deleted together, so a query by
 * owner is enough. A request between players waits in its own table until agree or refuse removes
 * it, while a cast member's acceptance is only a delayed callback. Players who are away receive no
 * push and see the result in the list sent when they enter. The same tables hold the kill history,
 * filled with a few deaths on a character's first entry.
 */
#include "devserver/features/Friends.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Sqlite.h"
#include "devserver/features/Cast.h"
#include "devserver/features/Chat.h"
#include "devserver/features/ItemCatalog.h"

#include <algorithm>

namespace devserver {

namespace {

namespace id = tolv::wire::id;
namespace op = codes::FriendOp;
using nlohmann::json;
using tolv::wire::WireList;
using tolv::wire::WireRecord;

// The primary key and the UNIQUE pair let the inserts below use OR IGNORE, so repeats are
// harmless. A row in friends_seeded marks a character whose first entry has been handled.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS friendships (
    owner TEXT NOT NULL,
    friend TEXT NOT NULL,
    made INTEGER NOT NULL,
    PRIMARY KEY (owner, friend)
);
CREATE TABLE IF NOT EXISTS friend_requests (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    target TEXT NOT NULL,
    asker TEXT NOT NULL,
    UNIQUE (target, asker)
);
CREATE TABLE IF NOT EXISTS friends_seeded (
    character_id INTEGER PRIMARY KEY
);
CREATE TABLE IF NOT EXISTS kill_history (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    character_id INTEGER NOT NULL,
    killed INTEGER NOT NULL,
    killer TEXT NOT NULL,
    loot TEXT NOT NULL
);
)sql";

// The deaths a new character finds in its history: seconds before the first entry,
// killer (a cast member by index) and the items dropped.
struct SeedDeath {
    std::int64_t ago;
    // Taken modulo the size of the cast, so it may exceed the number of members.
    std::size_t killer;
    std::vector<std::pair<int, int>> loot; // item id, count
};
// Listed from oldest to newest, because history() orders by row id and not by time of death: rows
// must be inserted in the order they happened.
const SeedDeath kSeedDeaths[] = {
    {3 * 86400, 2, {{406, 3}, {6002, 1}}},
    {2 * 3600, 6, {{7323, 2}}},
    {30, 0, {}},
};
// How many of the newest deaths history() reads out; reading deletes no older rows.
constexpr std::size_t kHistoryKept = 20;

struct FriendRecord {
    std::string name;
    int sex = 1, level = 1, career = 1;
    bool online = false;
};

// A player the game knows: a cast member (always about) or a stored character.
std::optional<FriendRecord> lookup(PlayerContext& ctx, const std::string& name)
{
    // An empty name is nobody, which spares the queries.
    if (name.empty()) return std::nullopt;
    // The cast is asked first, so a cast member hides a stored character of the same name.
    if (auto member = Cast::find(ctx.store(), name))
        return FriendRecord{member->name, member->sex, member->level, member->career, true};
    std::optional<FriendRecord> found;
    ctx.store().withDb([&](sql::Database& db) {
        auto row = db.prepare("SELECT name, sex, level, career FROM characters WHERE name = ?1");
        row.bind(1, name);
        if (row.step())
            found = FriendRecord{row.textAt(0), static_cast<int>(row.intAt(1)), static_cast<int>(row.intAt(2)),
                                 static_cast<int>(row.intAt(3)), false};
    });
    // The characters table says nothing of presence, so the world is asked for it.
    if (found) found->online = ctx.world.onlineRoleId(name).has_value();
    return found;
}

// The order of the values is the wire format; the record carries no field names.
WireRecord wireRecord(const FriendRecord& f)
{
    return WireRecord{f.name, f.sex, f.level, f.career, f.online};
}

// Builds the one message used for every friend answer and push. The target is the other player,
// except in lists and online news, where it is the player they are about. Only online news sets a
// result other than 0.
WireMessage result(int opId, const std::string& target, WireList roles = {}, int opResult = 0)
{
    return serverMessage(id::SM_FRIEND_OP_RESULT,
                         {{"OpID", opId}, {"OpResult", opResult}, {"TargName", target}, {"RoleInfoVec", std::move(roles)}});
}

bool isCast(PlayerContext& ctx, const std::string& name)
{
    return Cast::find(ctx.store(), name).has_value();
}

bool areFriends(Store& store, const std::string& a, const std::string& b)
{
    // One direction is enough, since befriend() writes both rows.
    bool yes = false;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT 1 FROM friendships WHERE owner = ?1 AND friend = ?2");
        st.bind(1, a).bind(2, b);
        yes = st.step();
    });
    return yes;
}

bool hasRequest(Store& store, const std::string& target, const std::string& asker)
{
    bool yes = false;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT 1 FROM friend_requests WHERE target = ?1 AND asker = ?2");
        st.bind(1, target).bind(2, asker);
        yes = st.step();
    });
    return yes;
}

void storeRequest(Store& store, const std::string& target, const std::string& asker)
{
    store.withDb([&](sql::Database& db) {
        // A repeated request keeps its old row and id, so asking again does not make it newer for
        // the trimming below.
        auto st = db.prepare("INSERT OR IGNORE INTO friend_requests (target, asker) VALUES (?1, ?2)");
        st.bind(1, target).bind(2, asker);
        st.run();
        // A target who never answers keeps only the newest requests.
        auto trim = db.prepare("DELETE FROM friend_requests WHERE target = ?1 AND id NOT IN "
                               "(SELECT id FROM friend_requests WHERE target = ?1 ORDER BY id DESC LIMIT ?2)");
        // With 100 kept, the 101st request drops the one with the lowest id.
        trim.bind(1, target).bind(2, static_cast<std::int64_t>(Friends::kMaxRequests));
        trim.run();
    });
}

// Both sides' rows, and the requests between them gone, together.
void befriend(Store& store, const std::string& a, const std::string& b, std::int64_t now)
{
    // One transaction, so a failure cannot leave a one-sided friendship or a request between two
    // friends.
    store.atomically([&] {
        store.withDb([&](sql::Database& db) {
            // The first pass writes a's row and deletes b's request to a; the second does the
            // reverse. Crossed requests are thus both cleared.
            for (const auto& [owner, other] : {std::pair{a, b}, std::pair{b, a}}) {
                auto st = db.prepare("INSERT OR IGNORE INTO friendships (owner, friend, made) VALUES (?1, ?2, ?3)");
                st.bind(1, owner).bind(2, other).bind(3, now);
                st.run();
                auto del = db.prepare("DELETE FROM friend_requests WHERE target = ?1 AND asker = ?2");
                del.bind(1, owner).bind(2, other);
                del.run();
            }
        });
    });
}

// Whole seconds of the world's clock, used both for stored times and for the ages counted from
// them.
std::int64_t nowSeconds(PlayerContext& ctx)
{
    return std::chrono::duration_cast<std::chrono::seconds>(ctx.world.now().time_since_epoch()).count();
}

// Runs fn in the turn of the named character when that character is in the game.
template <class Fn> void toPlayer(PlayerContext& ctx, const std::string& name, Fn fn)
{
    // Does nothing for a player who is away. The function may run after the caller has returned,
    // so callers capture by value.
    if (auto role = ctx.world.onlineRoleId(name)) ctx.toCharacter(*role, fn);
}

} // namespace

// Opens the tables itself, so it can be called before any player has entered; if that fails the
// list is empty.
std::vector<std::string> Friends::friendsOf(Store& store, const std::string& name)
{
    std::vector<std::string> names;
    if (!store.ensureTables(kSchema)) return names;
    store.withDb([&](sql::Database& db) {
        // Friendships made in the same second share a time, and rowid settles their order.
        auto st = db.prepare("SELECT friend FROM friendships WHERE owner = ?1 ORDER BY made, rowid");
        st.bind(1, name);
        while (st.step()) names.push_back(st.textAt(0));
    });
    return names;
}

std::vector<std::string> Friends::askersOf(Store& store, const std::string& name)
{
    std::vector<std::string> names;
    if (!store.ensureTables(kSchema)) return names;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT asker FROM friend_requests WHERE target = ?1 ORDER BY id");
        st.bind(1, name);
        while (st.step()) names.push_back(st.textAt(0));
    });
    return names;
}

// Leaves the tables to its caller, unlike the two lists above. Each death becomes its age in
// seconds, killer and loot: the first seeded one, read at once, starts with 259200+, and the last
// ends in a bare plus because nothing was dropped.
std::string Friends::history(PlayerContext& ctx)
{
    std::vector<std::string> records;
    const std::int64_t now = nowSeconds(ctx);
    ctx.store().withDb([&](sql::Database& db) {
        // The inner query picks the newest rows, the outer one puts them back in order from oldest
        // to newest.
        auto st = db.prepare("SELECT killed, killer, loot FROM (SELECT id, killed, killer, loot FROM kill_history "
                             "WHERE character_id = ?1 ORDER BY id DESC LIMIT ?2) ORDER BY id");
        st.bind(1, ctx.player.roleId).bind(2, static_cast<std::int64_t>(kHistoryKept));
        // An age is held at 0 should the stored time lie ahead of the clock.
        while (st.step())
            records.push_back(std::to_string(std::max<std::int64_t>(0, now - st.intAt(0))) + "+" + st.textAt(1) +
                              "+" + st.textAt(2));
    });
    std::string text;
    for (std::size_t i = 0; i < records.size(); ++i) text += (i ? "|" : "") + records[i];
    return text;
}

void Friends::onEnter(PlayerContext& ctx)
{
    // Without the tables nothing below can work, so the entry goes on with no friend data.
    if (!ctx.store().ensureTables(kSchema)) return;
    sendList(ctx, op::FOP_FRIEND_LIST);
    tellFriends(ctx, true);
    castAsksOnFirstEntry(ctx);
}

void Friends::onLeave(PlayerContext& ctx)
{
    tellFriends(ctx, false);
}

// Runs on every entry but acts once for a character: it writes the seeded deaths, then lets one
// cast member ask for friendship.
void Friends::castAsksOnFirstEntry(PlayerContext& ctx)
{
    const auto cast = Cast::list(ctx.store());
    bool first = false;
    const std::int64_t now = nowSeconds(ctx);
    ctx.store().withDb([&](sql::Database& db) {
        auto seeded = db.prepare("INSERT OR IGNORE INTO friends_seeded (character_id) VALUES (?1)");
        seeded.bind(1, ctx.player.roleId);
        // An ignored insert changes no row, so only the very first entry counts as first.
        first = seeded.run() && db.changes() > 0;
        // The mark is already written here, so a character who enters while the cast is empty is
        // not seeded later.
        if (!first || cast.empty()) return;
        for (const SeedDeath& death : kSeedDeaths) {
            std::string loot;
            for (auto [item, count] : death.loot) {
                const ItemDef* def = findItemDef(item);
                // Items without a definition are left out, as their quality is needed. Each other
                // one adds id:count:quality and a closing ampersand, such as 406:3:2& for three of
                // quality 2.
                if (!def) continue;
                loot += std::to_string(item) + ":" + std::to_string(count) + ":" + std::to_string(def->quality) + "&";
            }
            auto st = db.prepare("INSERT INTO kill_history (character_id, killed, killer, loot) VALUES (?1, ?2, ?3, ?4)");
            // Killer 6 in a cast of four is member 2.
            st.bind(1, ctx.player.roleId).bind(2, now - death.ago).bind(3, cast[death.killer % cast.size()].name).bind(4, loot);
            st.run();
        }
    });
    // The world's setting governs the request only; the deaths are seeded either way.
    if (!first || cast.empty() || !ctx.world.castAsksNewCharacters()) return;
    // The role id picks the asker, so a given character and cast give the same one: role 13 in a
    // cast of five gets member 3.
    const std::string asker = cast[static_cast<std::size_t>(ctx.player.roleId) % cast.size()].name;
    // Stored before the message goes out, so that agree() finds the request when the player
    // answers.
    storeRequest(ctx.store(), ctx.player.name, asker);
    auto ask = [asker](PlayerContext& c) { c.send(result(op::FOP_REQ_ADD, asker)); };
    // With no scheduler the message goes out at once.
    if (ctx.later)
        ctx.later(kCastAsksAfter, ask);
    else
        ask(ctx);
}

// Any operation other than the friend list gets the waiting askers, so callers pass one of the two
// list operations.
void Friends::sendList(PlayerContext& ctx, int opId)
{
    const auto names = opId == op::FOP_FRIEND_LIST ? friendsOf(ctx.store(), ctx.player.name)
                                                    : askersOf(ctx.store(), ctx.player.name);
    WireList roles;
    // A name that lookup() no longer finds is left out of the list, though its row stays.
    for (const std::string& name : names)
        if (auto record = lookup(ctx, name)) roles.push_back(wireRecord(*record));
    ctx.send(result(opId, ctx.player.name, std::move(roles)));
}

void Friends::tellFriends(PlayerContext& ctx, bool online)
{
    // The result field carries the state: 1 for online, 2 for offline.
    const WireMessage news = result(op::FOP_UP_ONLINE, ctx.player.name, {}, online ? 1 : 2);
    for (const std::string& name : friendsOf(ctx.store(), ctx.player.name))
        toPlayer(ctx, name, [news](PlayerContext& other) { other.send(news); });
}

// Returns true for every friend message, even one it cannot serve, and false for other ids.
bool Friends::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id != id::CM_FRIEND_OP) return false;
    if (!ctx.store().ensureTables(kSchema)) return true;
    const std::string name = textField(message, "OpName");
    // The limit counts bytes, not characters, and the answer is the same as for an unknown player.
    if (name.size() > kMaxNameBytes) {
        Chat::hint(ctx, "该玩家不存在");
        return true;
    }
    switch (intField(message, "OpID")) {
    case op::FOP_FRIEND_LIST: sendList(ctx, op::FOP_FRIEND_LIST); break;
    case op::FOP_REQADDFRIEND_LIST: sendList(ctx, op::FOP_REQADDFRIEND_LIST); break;
    case op::FOP_REQ_ADD: askToAdd(ctx, name); break;
    case op::FOP_ADD_FRIEND: agree(ctx, name); break;
    case op::FOP_IGNORE_ADD: refuse(ctx, name); break;
    case op::FOP_DEL_FRIEND: remove(ctx, name); break;
    default: break; // FOP_UP_ONLINE is the server's own
    }
    return true;
}

// Three outcomes are possible once the checks pass: a cast member accepts after a delay, a crossed
// request becomes a friendship at once, or the request is stored and pushed.
void Friends::askToAdd(PlayerContext& ctx, const std::string& name)
{
    const std::string& me = ctx.player.name;
    if (name == me) return Chat::hint(ctx, "不能添加自己为好友");
    auto target = lookup(ctx, name);
    if (!target) return Chat::hint(ctx, "该玩家不存在");
    if (areFriends(ctx.store(), me, name)) return Chat::hint(ctx, "对方已经是你的好友");
    // Only the asker's own limit is tested here; agree() tests both sides when the answer comes.
    if (friendsOf(ctx.store(), me).size() >= kFriendLimit) return Chat::hint(ctx, "好友数量已达上限，无法添加");
    if (isCast(ctx, name)) {
        Chat::hint(ctx, "好友申请已发送");
        if (!ctx.later) return;
        // Runs after this call has ended, hence the copied name and the use of its own context
        // instead of ctx.
        ctx.later(kCastAcceptsAfter, [name](PlayerContext& c) {
            // The limit may have been reached meanwhile.
            if (friendsOf(c.store(), c.player.name).size() >= kFriendLimit) return;
            befriend(c.store(), c.player.name, name, nowSeconds(c));
            if (auto record = lookup(c, name)) c.send(result(op::FOP_ADD_FRIEND, name, {wireRecord(*record)}));
        });
        return;
    }
    // A player who already asked us: the request answers his.
    if (hasRequest(ctx.store(), me, name)) return agree(ctx, name);
    storeRequest(ctx.store(), name, me);
    Chat::hint(ctx, "好友申请已发送");
    // Sent again on a repeated request too, although no second row is stored.
    toPlayer(ctx, name, [me](PlayerContext& other) { other.send(result(op::FOP_REQ_ADD, me)); });
}

// Turns a waiting request into a friendship and sends each side the other's record.
void Friends::agree(PlayerContext& ctx, const std::string& asker)
{
    const std::string& me = ctx.player.name;
    if (!hasRequest(ctx.store(), me, asker)) {
        ctx.send(result(op::FOP_IGNORE_ADD, asker)); // nothing waits: the row goes
        return;
    }
    // Either limit leaves the request waiting, so it can be accepted once there is room.
    if (friendsOf(ctx.store(), me).size() >= kFriendLimit) return Chat::hint(ctx, "好友数量已达上限，无法添加");
    if (friendsOf(ctx.store(), asker).size() >= kFriendLimit) return Chat::hint(ctx, "对方好友数量已达上限");
    auto other = lookup(ctx, asker);
    if (!other) {
        // An asker who cannot be found any more is cleared away like a refused one.
        refuse(ctx, asker);
        return;
    }
    befriend(ctx.store(), me, asker, nowSeconds(ctx));
    ctx.send(result(op::FOP_ADD_FRIEND, asker, {wireRecord(*other)}));
    // The player's own record comes from the running context, so no query is needed and online is
    // true.
    FriendRecord self{me, ctx.sex, ctx.player.level, ctx.career, true};
    const WireMessage news = result(op::FOP_ADD_FRIEND, me, {wireRecord(self)});
    toPlayer(ctx, asker, [news](PlayerContext& c) { c.send(news); });
}

// Works without a waiting request as well: the delete then removes nothing, and both messages
// still go out.
void Friends::refuse(PlayerContext& ctx, const std::string& asker)
{
    const std::string& me = ctx.player.name;
    ctx.store().withDb([&](sql::Database& db) {
        auto del = db.prepare("DELETE FROM friend_requests WHERE target = ?1 AND asker = ?2");
        del.bind(1, me).bind(2, asker);
        del.run();
    });
    ctx.send(result(op::FOP_IGNORE_ADD, asker));
    toPlayer(ctx, asker, [me](PlayerContext& c) { Chat::hint(c, me + "拒绝了你的好友申请"); });
}

void Friends::remove(PlayerContext& ctx, const std::string& name)
{
    const std::string& me = ctx.player.name;
    if (!areFriends(ctx.store(), me, name)) return Chat::hint(ctx, "对方不是你的好友");
    ctx.store().withDb([&](sql::Database& db) {
        // Both directions go in a single statement, so neither side keeps a lone row.
        auto del = db.prepare("DELETE FROM friendships WHERE (owner = ?1 AND friend = ?2) OR (owner = ?2 AND friend = ?1)");
        del.bind(1, me).bind(2, name);
        del.run();
    });
    ctx.send(result(op::FOP_DEL_FRIEND, name));
    toPlayer(ctx, name, [me](PlayerContext& c) { c.send(result(op::FOP_DEL_FRIEND, me)); });
}

json Friends::recommendations(PlayerContext& ctx)
{
    // The generator is made at the first request and kept, so later requests continue its sequence
    // and draw anew. A seed given by the world makes the draws repeatable, with the role id added
    // so that characters differ; otherwise the seed is random.
    if (!draw_) {
        const auto seed = ctx.world.drawSeed();
        draw_.emplace(seed ? *seed + static_cast<std::uint64_t>(ctx.player.roleId) : std::random_device{}());
    }
    // Neither friends nor players who wait for an answer.
    auto known = friendsOf(ctx.store(), ctx.player.name);
    // Cast members who asked wait for an answer and would be odd to recommend.
    for (std::string& asker : askersOf(ctx.store(), ctx.player.name)) known.push_back(std::move(asker));
    std::vector<CastMember> pool;
    for (CastMember& m : Cast::list(ctx.store()))
        if (m.name != ctx.player.name && std::find(known.begin(), known.end(), m.name) == known.end())
            pool.push_back(std::move(m));
    // Shuffled before the cut, so each remaining member has a chance. A pool of three gives three.
    std::shuffle(pool.begin(), pool.end(), *draw_);
    if (pool.size() > kRecommendations) pool.resize(kRecommendations);
    json list = json::array();
    for (const CastMember& m : pool)
        list.push_back({{"name", m.name},
                        {"level", m.level},
                        {"fightscore", m.combatScore},
                        {"guildname", m.guild},
                        {"job", m.career},
                        {"sex", m.sex}});
    return list;
}

// Claims the whole module: an unknown function id gets no reply but still returns true.
bool Friends::onJson(PlayerContext& ctx, int moduleId, int funcId, const json&)
{
    if (moduleId != codes::MODULE_ID_FRIEND_OPER_EXT) return false;
    if (!ctx.store().ensureTables(kSchema)) return true;
    if (funcId == codes::FRIEND_EXT_FUNCID::FUNC_TJHY)
        ctx.sendJson(moduleId, funcId, recommendations(ctx));
    else if (funcId == codes::FRIEND_EXT_FUNCID::FUNC_CRJL)
        ctx.sendJson(moduleId, funcId, {{"history", history(ctx)}});
    return true;
}

} // namespace devserver
