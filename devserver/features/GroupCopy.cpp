/*
 * Runs the rooms in which players and cast members gather for a group copy. Rooms are teams with a
 * copy id, kept with the join requests in a book that belongs to the world, so code that touches
 * them holds the book's mutex. A player creates a room or asks to join one; the captain's answer
 * arrives through onMessage, and once the members are ready he starts the entry, which counts an
 * opening for each player. Delayed steps keep ids instead of pointers and look the room up again,
 * because it may be gone by then.
 */
#include "devserver/features/GroupCopy.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/Sqlite.h"
#include "devserver/features/Cast.h"
#include "devserver/features/Chat.h"
#include "devserver/features/TeamBook.h"
#include "devserver/features/Teams.h"

#include <algorithm>

namespace devserver {

namespace {

namespace id = tolv::wire::id;
using nlohmann::json;
using namespace teams;

// One row of the copy table; maxTimes is how many openings a character has per day.
struct CopyInfo {
    int copyId;
    const char* name;
    int ico;
    std::vector<int> suits;
    int maxTimes;
};

const CopyInfo kCopyTable[GroupCopy::kCopies] = {
    {1, "魔界裂缝·初", 1, {1, 2}, 3},
    {2, "魔界裂缝·中", 2, {2, 3}, 2},
    {3, "魔界裂缝·深", 3, {1, 2, 3}, 1},
};

// Null for an unknown copy. Id 0 is not in the table, so both a request without a copy id and a
// team that is no room end up here as null.
const CopyInfo* copyOf(std::int64_t copyId)
{
    for (const CopyInfo& c : kCopyTable)
        if (c.copyId == copyId) return &c;
    return nullptr;
}

// The day is part of the key, so a new day starts from no row at all and nothing has to be reset.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS group_copy_openings (
    role_id INTEGER NOT NULL,
    copy_id INTEGER NOT NULL,
    day INTEGER NOT NULL,
    used INTEGER NOT NULL,
    PRIMARY KEY (role_id, copy_id, day)
);
)";

int openingsUsed(Store& store, std::int64_t role, int copyId, std::int64_t day)
{
    if (!store.ensureTables(kSchema)) return 0;
    // Stays 0 when there is no row, which means no opening today.
    std::int64_t used = 0;
    store.withDb([&](sql::Database& db) {
        auto row = db.prepare("SELECT used FROM group_copy_openings WHERE role_id = ?1 AND copy_id = ?2 AND day = ?3");
        row.bind(1, role).bind(2, std::int64_t{copyId}).bind(3, day);
        if (row.step()) used = row.intAt(0);
    });
    return static_cast<int>(used);
}

void recordOpening(Store& store, std::int64_t role, int copyId, std::int64_t day)
{
    if (!store.ensureTables(kSchema)) return;
    store.withDb([&](sql::Database& db) {
        // The first opening of the day inserts the row with 1, later ones add to it within the
        // statement, so no earlier read is needed.
        auto up = db.prepare("INSERT INTO group_copy_openings (role_id, copy_id, day, used) VALUES (?1, ?2, ?3, 1) "
                             "ON CONFLICT (role_id, copy_id, day) DO UPDATE SET used = used + 1");
        up.bind(1, role).bind(2, std::int64_t{copyId}).bind(3, day);
        if (!up.run()) logError("group copy: an opening was not recorded");
    });
}

// The room the character captains; null when none.
Team* roomLedBy(Book& book, const std::string& name)
{
    Team* team = teamWith(book, name);
    // A team with copy id 0 is an ordinary team and doesn't count as a room. The pointer leads
    // into the book, so the caller keeps the lock for as long as it uses it.
    return team && team->copyId && team->captain() == name ? team : nullptr;
}

// Compares names rather than role ids, since cast members share role id 0.
bool requested(const Book& book, std::int64_t teamId, const std::string& name)
{
    return std::any_of(book.requests.begin(), book.requests.end(),
                       [&](const auto& r) { return r.second.teamId == teamId && r.second.who.name == name; });
}

int requestCount(const Book& book, std::int64_t teamId)
{
    return static_cast<int>(std::count_if(book.requests.begin(), book.requests.end(),
                                          [&](const auto& r) { return r.second.teamId == teamId; }));
}

// The captain's red dot follows the requests waiting for his room.
void tellCaptain(PlayerContext& ctx, const Book& book, const Team& room)
{
    // The first member is the captain. The tip carries the full number of waiting requests, not a
    // difference, so sending it again does no harm.
    const std::int64_t captain = room.members.front().roleId;
    sendTo(ctx, captain,
           {serverMessage(id::SM_MOBILE_CLIENT_TIP, {{"TipType", codes::kTipHasNewMessage},
                                                     {"Param1", codes::kPanelGroupCopyTeam},
                                                     {"Param2", requestCount(book, room.id)}})});
}

Member castMember(const CastMember& c)
{
    // Role id 0 marks a cast member wherever this code has to tell him from a player: he has no
    // connection to send to and no openings to count.
    return {0, c.name, c.level, c.career, c.guild, 0};
}

// Cast members in no team and asking nothing: the ones free to sit in a room.
std::vector<CastMember> freeCast(PlayerContext& ctx, Book& book)
{
    // Worked out anew on each call, because joining a team or asking for a room takes a cast
    // member off the list.
    std::vector<CastMember> out;
    for (const CastMember& c : Cast::list(ctx.store())) {
        const bool asking = std::any_of(book.requests.begin(), book.requests.end(),
                                        [&](const auto& r) { return r.second.who.name == c.name; });
        if (!asking && !teamWith(book, c.name)) out.push_back(c);
    }
    return out;
}

// The cast keeps its rooms for each copy: the i-th of them with i + 1 members.
void keepCastRooms(PlayerContext& ctx, Book& book, int copyId)
{
    // Counts the rooms of this copy that a cast member captains and adds only what is lacking, so
    // repeated queries don't pile up rooms.
    int rooms = 0;
    for (const auto& [teamId, team] : book.teams)
        if (team.copyId == copyId && team.members.front().roleId == 0) ++rooms;
    auto free = freeCast(ctx, book);
    // One position runs through the list for captains and members alike, so nobody is seated
    // twice. The first room gets a captain and one member, the next a captain and two, as long as
    // free cast members last.
    std::size_t next = 0;
    for (; rooms < GroupCopy::kCastRoomsPerCopy && next < free.size(); ++rooms) {
        Team& room = newTeam(book, castMember(free[next++]), copyId);
        for (int i = 0; i < rooms + 1 && next < free.size(); ++i) {
            Member m = castMember(free[next++]);
            m.status = 1;
            room.members.push_back(m);
        }
    }
}

// Builds the message once, as it reads the same for each receiver.
void pushStatus(PlayerContext& ctx, const Team& room, const Member& who)
{
    const WireMessage status = serverMessage(
        id::SM_GROUP_MEMBER_STATUS, {{"GroupID", room.id}, {"RoleName", who.name}, {"Status", std::int64_t{who.status}}});
    toMembers(ctx, room, [&](std::int64_t) { return std::vector<WireMessage>{status}; });
}

// A cast member who has joined a room is ready a little later.
void castGetsReady(PlayerContext& ctx, std::int64_t teamId, const std::string& name)
{
    // Without a scheduler the member's status is left as it is.
    if (!ctx.later) return;
    ctx.later(GroupCopy::kCastReadyAfter, [teamId, name](PlayerContext& c) {
        Book& book = bookOf(c.world);
        std::lock_guard lock(book.mutex);
        Team* room = teamById(book, teamId);
        if (!room) return;
        // The name is searched again after the delay because the member may have left. The status
        // test avoids a second message for one who is ready already.
        for (Member& m : room->members)
            if (m.name == name && m.roleId == 0 && m.status == 0) {
                m.status = 1;
                pushStatus(c, *room, m);
            }
    });
}

bool full(const Team& team)
{
    return team.members.size() >= Teams::kMaxMembers;
}

// The status field tells the asking player whether his own request for this room is waiting, so
// the same room can read differently for two players.
json roomRecord(const Book& book, const Team& room, const std::string& me)
{
    const Member& captain = room.members.front();
    return {{"groupid", room.id},
            {"name", captain.name},
            {"level", captain.level},
            {"job", captain.job},
            {"curnum", room.members.size()},
            {"maxnum", Teams::kMaxMembers},
            {"status", requested(book, room.id, me) ? 1 : 0}};
}

} // namespace

// An unknown copy has no openings left. The result never drops below 0, even when more openings
// are recorded than the table allows: 2 recorded of 1 gives 0.
int GroupCopy::openingsLeft(PlayerContext& ctx, int copyId)
{
    const CopyInfo* copy = copyOf(copyId);
    if (!copy) return 0;
    return std::max(0, copy->maxTimes - openingsUsed(ctx.store(), ctx.player.roleId, copyId, ctx.world.today()));
}

bool GroupCopy::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    Book& book = bookOf(ctx.world);
    const std::string& me = ctx.player.name;
    if (moduleId == codes::MODULE_ID_MODULE_MANAGER && funcId == codes::FUNC_ID_QUERY_MODULE_HOT) {
        // Other panels ask through the same function, so their queries are passed up with false.
        // The object test comes first because value() throws on other JSON types.
        if (!request.is_object() || request.value("panelid", json()) != codes::kPanelGroupCopyTeam) return false;
        std::lock_guard lock(book.mutex);
        Team* room = roomLedBy(book, me);
        ctx.sendJson(moduleId, funcId, {{"panelid", codes::kPanelGroupCopyTeam}, {"flag", room ? requestCount(book, room->id) : 0}});
        return true;
    }
    if (moduleId != codes::MODULE_ID_GROUPCOPY) return false;
    // Read ahead of the switch for the functions that need it. Join requests arrive as an array,
    // for which this gives 0, as does a missing or non-integer field.
    const std::int64_t copyId = request.is_object() && request.value("copyid", json()).is_number_integer()
                                    ? request["copyid"].get<std::int64_t>()
                                    : 0;
    switch (funcId) {
    case codes::FUNC_CONFIGINFO: {
        json list = json::array();
        for (const CopyInfo& c : kCopyTable)
            list.push_back({{"copyid", c.copyId}, {"ico", c.ico}, {"suits", c.suits}, {"maxtimes", c.maxTimes}});
        ctx.sendJson(moduleId, funcId, list);
        return true;
    }
    case codes::FUNC_CHG_INFO: {
        json list = json::array();
        for (const CopyInfo& c : kCopyTable)
            list.push_back({{"id", c.copyId}, {"lefttimes", openingsLeft(ctx, c.copyId)}, {"status", 1}});
        ctx.sendJson(moduleId, funcId, list);
        return true;
    }
    // Only checks and then tells the client to open the room panel; no room is created or joined
    // yet.
    case codes::FUNC_ENTER_ROOM: {
        const CopyInfo* copy = copyOf(copyId);
        if (!copy) {
            Chat::hint(ctx, "没有这个副本");
            return true;
        }
        {
            // The inner block frees the book before the store is read for the openings.
            std::lock_guard lock(book.mutex);
            Team* team = teamWith(book, me);
            // Being in a room of the same copy is no obstacle, so a player can reopen the panel of
            // his own room.
            if (team && team->copyId != copy->copyId) {
                Chat::hint(ctx, "你已经在别的队伍中了");
                return true;
            }
        }
        if (openingsLeft(ctx, copy->copyId) == 0) {
            Chat::hint(ctx, "今日开启次数已用完");
            return true;
        }
        ctx.send(serverMessage(id::SM_MOBILE_CLIENT_TIP, {{"TipType", codes::kTipOpenPanel},
                                                           {"Param1", codes::kPanelGroupCopyTeam},
                                                           {"Param2", std::int64_t{copy->copyId}},
                                                           {"Param3", std::int64_t{0}}}));
        return true;
    }
    case codes::FUNC_CREATE_ROOM: {
        if (!copyOf(copyId)) {
            Chat::hint(ctx, "没有这个副本");
            return true;
        }
        // Held over both the test and the creation, so no other request can put the player in a
        // team in between.
        std::lock_guard lock(book.mutex);
        if (teamWith(book, me)) {
            Chat::hint(ctx, "你已经在队伍中了");
            return true;
        }
        Member captain = self(ctx);
        captain.status = 1; // the captain's entry is his readiness
        Team& room = newTeam(book, captain, static_cast<int>(copyId));
        announce(ctx, room);
        // The callback below carries this id, not the reference, and finds no room if it has been
        // dissolved meanwhile.
        const std::int64_t teamId = room.id;
        if (ctx.later)
            ctx.later(kCastAppliesAfter, [teamId](PlayerContext& c) {
                Book& b = bookOf(c.world);
                std::lock_guard again(b.mutex);
                Team* r = teamById(b, teamId);
                if (!r) return;
                // Chosen when the delay is over, not when the room was made, so cast members who
                // found a team in between don't apply. Each request gets a fresh transaction id,
                // which the captain's answer sends back.
                auto free = freeCast(c, b);
                for (std::size_t i = 0; i < free.size() && i < static_cast<std::size_t>(kCastApplicants); ++i)
                    b.requests[c.world.newTransactionId()] = {teamId, castMember(free[i])};
                tellCaptain(c, b, *r);
            });
        return true;
    }
    case codes::FUNC_QUERY_ROOM: {
        json list = json::array();
        std::lock_guard lock(book.mutex);
        if (copyOf(copyId)) {
            // The cast's rooms are topped up before listing, so a player alone on the server still
            // finds some to join.
            keepCastRooms(ctx, book, static_cast<int>(copyId));
            const Team* mine = teamWith(book, me);
            // The player's own room is left out of the list.
            for (const auto& [teamId, team] : book.teams)
                if (team.copyId == copyId && &team != mine) list.push_back(roomRecord(book, team, me));
        }
        ctx.sendJson(moduleId, funcId, list);
        return true;
    }
    case codes::FUNC_JOIN_ROOM: {
        if (!request.is_array()) return true;
        std::lock_guard lock(book.mutex);
        std::size_t asked = 0;
        for (const json& groupId : request) {
            // Only integer ids raise the count, and those past the limit are skipped without a
            // reply.
            if (!groupId.is_number_integer() || ++asked > kMaxApplyIds) continue;
            Team* room = teamById(book, groupId.get<std::int64_t>());
            // Stays the answer when the player has already asked for this room, so a repeated
            // request is confirmed but not stored twice.
            int ret = kRetApplied;
            if (teamWith(book, me))
                ret = kRetInTeam;
            else if (!room || !room->copyId || full(*room))
                ret = kRetNoRoom;
            else if (!requested(book, room->id, me)) {
                book.requests[ctx.world.newTransactionId()] = {room->id, self(ctx)};
                if (room->members.front().roleId)
                    tellCaptain(ctx, book, *room);
                else if (ctx.later) // a cast captain takes whoever asks
                    ctx.later(kCastAcceptsAfter, [teamId = room->id](PlayerContext& c) {
                        Book& b = bookOf(c.world);
                        std::lock_guard again(b.mutex);
                        Team* r = teamById(b, teamId);
                        // Removes the request and learns from the count whether it was still
                        // there. Leaving the game drops a player's requests, and in that case he
                        // must not be put in the room.
                        const bool asked = std::erase_if(b.requests, [&](const auto& q) {
                                               return q.second.teamId == teamId && q.second.who.roleId == c.player.roleId;
                                           }) > 0;
                        // Checked again because the room may have filled up, or the player joined
                        // another, during the delay.
                        if (!r || !asked || teamWith(b, c.player.name) || full(*r)) return;
                        // Once he joins, his requests to other rooms are void; left in place,
                        // their captains could still answer them.
                        std::erase_if(b.requests, [&](const auto& q) { return q.second.who.roleId == c.player.roleId; });
                        join(c, *r, self(c));
                    });
            }
            ctx.sendJson(moduleId, funcId, {{"retcode", ret}, {"groupid", groupId}});
        }
        return true;
    }
    case codes::FUNC_QUERY_JOINREQ: {
        json list = json::array();
        std::lock_guard lock(book.mutex);
        // Anyone who doesn't captain a room gets an empty list rather than no answer.
        if (Team* room = roomLedBy(book, me))
            for (const auto& [tran, req] : book.requests)
                if (req.teamId == room->id)
                    list.push_back({{"name", req.who.name}, {"level", req.who.level}, {"job", req.who.job}, {"tranid", tran}});
        ctx.sendJson(moduleId, funcId, list);
        return true;
    }
    case codes::FUNC_ALREADY: {
        // Only the number 1 means ready; any other value or a missing flag takes the readiness
        // back.
        const bool ready = request.is_object() && request.value("flag", json()) == 1;
        std::lock_guard lock(book.mutex);
        Team* room = teamWith(book, me);
        if (!room || !room->copyId) return true;
        for (Member& m : room->members)
            if (m.name == me) {
                m.status = ready ? 1 : 0;
                pushStatus(ctx, *room, m);
            }
        return true;
    }
    // Gathers what it needs from the room under the lock, then checks the openings, counts them
    // and starts the countdown with the lock released.
    case codes::FUNC_ENTRY_COPY: {
        std::vector<std::int64_t> players;
        int copy = 0;
        {
            std::lock_guard lock(book.mutex);
            Team* room = roomLedBy(book, me);
            if (!room) {
                Chat::hint(ctx, "只有队长才能进入副本");
                return true;
            }
            // Starts at the second member, since the captain shows his readiness by this very
            // request.
            if (std::any_of(room->members.begin() + 1, room->members.end(), [](const Member& m) { return !m.status; })) {
                Chat::hint(ctx, "还有队员没有准备");
                return true;
            }
            copy = room->copyId;
            // Cast members are left out: they have no openings to count and no client to notify.
            for (const Member& m : room->members)
                if (m.roleId) players.push_back(m.roleId);
        }
        if (openingsLeft(ctx, copy) == 0) {
            Chat::hint(ctx, "今日开启次数已用完");
            return true;
        }
        for (std::int64_t role : players) {
            // Each player in the room uses up one opening of his own, not just the captain.
            recordOpening(ctx.store(), role, copy, ctx.world.today());
            auto countdown = [](PlayerContext& c) {
                c.sendJson(codes::MODULE_ID_GROUPCOPY, codes::FUNC_START_COLD_TIME, {{"lefttime", kEntrySeconds}});
            };
            // The captain's context is already at hand, the others are reached by role id.
            if (role == ctx.player.roleId)
                countdown(ctx);
            else
                ctx.toCharacter(role, countdown);
        }
        // Works with the players noted at the start, so their panels close even if the room has
        // changed during the countdown.
        if (ctx.later)
            ctx.later(std::chrono::seconds(kEntrySeconds), [players](PlayerContext& c) {
                for (std::int64_t role : players)
                    sendTo(c, role, {serverMessage(id::SM_MOBILE_CLIENT_TIP, {{"TipType", codes::kTipClosePanel},
                                                                              {"Param1", codes::kPanelGroupCopyTeam}})});
            });
        return true;
    }
    case codes::FUNC_SEND_MSG: {
        std::string call;
        {
            std::lock_guard lock(book.mutex);
            Team* room = teamWith(book, me);
            // An ordinary team has copy id 0, finds no copy here and gets the same hint as having
            // no team.
            const CopyInfo* copy = room ? copyOf(room->copyId) : nullptr;
            if (!copy) {
                Chat::hint(ctx, "请先创建队伍");
                return true;
            }
            call = std::string("【") + copy->name + "】招募队友（" + std::to_string(room->members.size()) + "/" +
                   std::to_string(Teams::kMaxMembers) + "），速来！";
        }
        const auto now = std::chrono::steady_clock::now();
        // A time point still at zero means no call has gone out yet, so the first one passes. The
        // steady clock keeps the wait independent of changes to the system time.
        if (lastRecruit_.time_since_epoch().count() && now - lastRecruit_ < kRecruitEvery) {
            Chat::hint(ctx, "招募太频繁，请稍后再试");
            return true;
        }
        // Set only when a call goes out, so a refused attempt doesn't lengthen the wait.
        lastRecruit_ = now;
        Chat::toEveryone(ctx, Chat::line(codes::MSGTYPE_HORN, me, call));
        return true;
    }
    default:
        return false;
    }
}

// Handles the captain's answer to a join request. A transaction id not found in the book, or one
// for a room he doesn't captain, is reported as not handled and changes nothing.
bool GroupCopy::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id != id::CM_TRAN_COMMIT) return false;
    Book& book = bookOf(ctx.world);
    std::lock_guard lock(book.mutex);
    auto it = book.requests.find(intField(message, "TranID"));
    if (it == book.requests.end()) return false;
    Team* room = teamById(book, it->second.teamId);
    if (!room || room->captain() != ctx.player.name) return false;
    // Copied before the erase, which destroys the entry the iterator points to.
    const Member who = it->second.who;
    book.requests.erase(it);
    // Any other result is a refusal: the request is already gone and nothing more happens to the
    // applicant.
    if (intField(message, "Result") == 1) {
        // A player must still be online to be taken in; a cast member has role id 0 and never
        // counts as away.
        const bool away = who.roleId && !ctx.world.onlineRoleId(who.name);
        if (away || teamWith(book, who.name) || full(*room)) {
            Chat::hint(ctx, "无法加入该队伍");
        } else {
            // Drops his requests to other rooms too, by name so that it also works for cast
            // members.
            std::erase_if(book.requests, [&](const auto& q) { return q.second.who.name == who.name; });
            join(ctx, *room, who);
            // Players report their own readiness; for a cast member it has to be scheduled here.
            if (!who.roleId) castGetsReady(ctx, room->id, who.name);
        }
    }
    // Sent after acceptance and refusal alike, because the number of waiting requests has fallen
    // either way.
    tellCaptain(ctx, book, *room);
    return true;
}

// Withdraws the requests of the leaving player, so no captain is left with an applicant who is
// gone. This also stops a pending acceptance by a cast captain, which looks for the request first.
void GroupCopy::onLeave(PlayerContext& ctx)
{
    Book& book = bookOf(ctx.world);
    std::lock_guard lock(book.mutex);
    std::erase_if(book.requests, [&](const auto& q) { return q.second.who.roleId == ctx.player.roleId; });
}

} // namespace devserver
