/*
 * Turns a character's group messages into changes of the world's shared team book and tells the
 * players concerned. Teams takes the messages and the departure, locks the book's mutex and finds
 * teams by member name; the functions in the teams namespace then change the book and send the
 * results. Those functions take no lock themselves, because std::mutex is not recursive and a
 * second lock on the same thread would hang. Position in the member list carries meaning, since
 * the first member is the captain. An invitation spans two messages, so its conditions are checked
 * again when the answer comes.
 */
#include "devserver/features/Teams.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/UrlText.h"
#include "devserver/features/Cast.h"
#include "devserver/features/Chat.h"
#include "devserver/features/TeamBook.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace devserver {

namespace id = tolv::wire::id;

namespace teams {

Book& bookOf(GameWorld& world)
{
    return world.shared<Book>();
}

// Looks a member up by name rather than role id, because cast members share role id 0. The pointer
// goes straight into the book: it stays good while other teams come and go, but not once this team
// is erased.
Team* teamWith(Book& book, const std::string& name)
{
    for (auto& [id, team] : book.teams)
        for (const Member& m : team.members)
            if (m.name == name) return &team;
    return nullptr;
}

Team* teamById(Book& book, std::int64_t id)
{
    // Uses find, not operator[], so that asking for an ended team does not create an empty one, on
    // which captain() would read a member that is not there.
    auto it = book.teams.find(id);
    return it == book.teams.end() ? nullptr : &it->second;
}

Team& newTeam(Book& book, const Member& captain, int copyId)
{
    // operator[] creates the entry under the next id, and the counter moves on only after the id
    // is stored in the team. Ids start at 1 and are not reused, so an old invitation cannot match
    // a later team. The captain goes in at once because captain() needs a first member.
    Team& team = book.teams[book.nextTeam];
    team.id = book.nextTeam++;
    team.copyId = copyId;
    team.members.push_back(captain);
    return team;
}

namespace {

// Sets the group name tied to one character, which is the captain's name. An empty string clears
// it when he leaves or the team ends.
WireMessage groupName(std::int64_t objId, const std::string& captain)
{
    return serverMessage(id::SM_STRVALUE_CHANGED,
                         {{"ObjID", objId}, {"Type", std::int64_t{codes::STRVALUE_GROUPNAME}}, {"String", captain}});
}

WireMessage memberList(const Team& team)
{
    // Keeps the book's order, so the captain comes first in the list. A nonzero copyId marks a
    // room and gives GroupType 1; a plain team gives 0.
    tolv::wire::WireList list;
    for (const Member& m : team.members)
        list.push_back(tolv::wire::WireRecord{m.name, std::int64_t{m.level}, std::int64_t{m.job}, m.guild,
                                              std::int64_t{m.status}});
    return serverMessage(id::SM_GROUPMEMBER, {{"CopyID", std::int64_t{team.copyId}},
                                              {"GroupID", team.id},
                                              {"GroupType", std::int64_t{team.copyId ? 1 : 0}},
                                              {"MemberInfoVec", list}});
}

// Takes the id by value, since dismiss passes it from the very team that is erased here.
// Invitations stay in the book, which is why CM_TRAN_COMMIT must cope with a team that is gone.
void forget(Book& book, std::int64_t teamId)
{
    std::erase_if(book.requests, [&](const auto& r) { return r.second.teamId == teamId; });
    book.teams.erase(teamId);
}

} // namespace

void toMembers(PlayerContext& ctx, const Team& team, const std::function<std::vector<WireMessage>(std::int64_t)>& make)
{
    for (const Member& m : team.members)
        if (m.roleId) sendTo(ctx, m.roleId, make(m.roleId));
}

void announce(PlayerContext& ctx, const Team& team)
{
    // The member list is the same for everyone and is built once; the group name is built per
    // member because it carries that member's own role id.
    const std::string captain = team.captain();
    const WireMessage list = memberList(team);
    toMembers(ctx, team, [&](std::int64_t role) { return std::vector<WireMessage>{groupName(role, captain), list}; });
}

void sendTo(PlayerContext& ctx, std::int64_t role, std::vector<WireMessage> out)
{
    // The acting character is answered directly, others through the world. Role 0, a cast member,
    // gets nothing. The lambda owns a copy of the messages and does not touch the book, whose lock
    // the caller still holds.
    if (role == ctx.player.roleId)
        for (const auto& msg : out) ctx.send(msg);
    else if (role)
        ctx.toCharacter(role, [out](PlayerContext& other) {
            for (const auto& msg : out) other.send(msg);
        });
}

void dismiss(PlayerContext& ctx, Book& book, Team& team)
{
    // The members must hear it before forget runs, because the list of whom to tell goes with the
    // team. After this call the caller's reference to the team is dead.
    toMembers(ctx, team, [](std::int64_t role) {
        return std::vector<WireMessage>{serverMessage(id::SM_DISMISSGROUP, {}), groupName(role, "")};
    });
    forget(book, team.id);
}

void leave(PlayerContext& ctx, Book& book, Team& team, const std::string& name)
{
    auto it = std::find_if(team.members.begin(), team.members.end(), [&](const Member& m) { return m.name == name; });
    if (it == team.members.end()) return;
    // Copied, and the captaincy noted, before the erase: erasing from the vector invalidates the
    // iterator, and the name and role id are still needed for the messages below.
    const Member gone = *it;
    const bool wasCaptain = it == team.members.begin();
    team.members.erase(it);
    sendTo(ctx, gone.roleId, {serverMessage(id::SM_LEAVEGROUP, {}), groupName(gone.roleId, "")});
    // Also false for an emptied list, so the last player's departure ends the team. The caller
    // must not use the team after leave returns, as it may have been dismissed.
    const bool players = std::any_of(team.members.begin(), team.members.end(), [](const Member& m) { return m.roleId; });
    if (!players) { // a team of the cast alone ends
        dismiss(ctx, book, team);
        return;
    }
    // A new captain changes the order, so the whole list is sent again. With captain A, cast
    // member X and player B, A's departure leaves X, B; the partition makes it B, X and B leads.
    // Being stable, it passes the captaincy to the player who stood earliest in the list.
    if (wasCaptain) {
        // A player takes over before a cast member does.
        std::stable_partition(team.members.begin(), team.members.end(), [](const Member& m) { return m.roleId; });
        announce(ctx, team);
        return;
    }
    const WireMessage del = serverMessage(id::SM_DELGROUPMEMBER, {{"MemberName", gone.name}});
    toMembers(ctx, team, [&](std::int64_t) { return std::vector<WireMessage>{del}; });
}

void join(PlayerContext& ctx, Team& team, const Member& member)
{
    // Sent before the member is added, so the newcomer does not hear about himself. Nothing is
    // checked here: callers make sure that he is in no team and that there is room.
    const WireMessage added = serverMessage(id::SM_ADDGROUPMEMBER, {{"RoleName", member.name},
                                                                    {"Level", std::int64_t{member.level}},
                                                                    {"Job", std::int64_t{member.job}},
                                                                    {"GuildName", member.guild},
                                                                    {"Status", std::int64_t{member.status}}});
    toMembers(ctx, team, [&](std::int64_t) { return std::vector<WireMessage>{added}; });
    team.members.push_back(member);
    // The newcomer hears the whole team.
    sendTo(ctx, member.roleId, {groupName(member.roleId, team.captain()), memberList(team)});
}

Member self(PlayerContext& ctx)
{
    // The status is left out and so takes its default of 0, not ready.
    return {ctx.player.roleId, ctx.player.name, ctx.player.level, ctx.career, ""};
}

} // namespace teams

namespace {

using namespace teams;

} // namespace

std::vector<std::string> Teams::teamOf(PlayerContext& ctx)
{
    Book& book = bookOf(ctx.world);
    std::lock_guard lock(book.mutex);
    // Names are copied out under the lock, so the caller can use them after it is released.
    std::vector<std::string> names;
    if (Team* team = teamWith(book, ctx.player.name))
        for (const Member& m : team->members) names.push_back(m.name);
    return names;
}

std::vector<std::int64_t> Teams::onlineMatesOf(PlayerContext& ctx)
{
    Book& book = bookOf(ctx.world);
    std::lock_guard lock(book.mutex);
    // Cast members have no role id and are skipped, as is the asker. Players count as being in the
    // game because onLeave takes them out of their team.
    std::vector<std::int64_t> roles;
    if (Team* team = teamWith(book, ctx.player.name))
        for (const Member& m : team->members)
            if (m.roleId && m.roleId != ctx.player.roleId) roles.push_back(m.roleId);
    return roles;
}

bool Teams::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    Book& book = bookOf(ctx.world);
    const std::string& me = ctx.player.name;
    switch (message.id) {
    case id::CM_CREATEGROUP: {
        std::lock_guard lock(book.mutex);
        // One team per character is the rule that lets teamWith return the first match; the other
        // ways into a team check it too.
        if (teamWith(book, me)) {
            Chat::hint(ctx, "你已经在队伍中了");
            return true;
        }
        announce(ctx, newTeam(book, self(ctx), 0));
        return true;
    }
    case id::CM_ADDGROUPMEMBER: {
        const std::string name = textField(message, "MemberName");
        std::lock_guard lock(book.mutex);
        Team* team = teamWith(book, me);
        if (!team || team->captain() != me) {
            Chat::hint(ctx, "只有队长才能邀请队员");
            return true;
        }
        if (name.empty() || name == me || teamWith(book, name)) {
            Chat::hint(ctx, "对方已经在队伍中了");
            return true;
        }
        if (team->members.size() >= kMaxMembers) {
            Chat::hint(ctx, "队伍已满");
            return true;
        }
        // Cast names are tried before players. The cast member has no one to answer for him, so he
        // joins by himself after a delay, with role id 0.
        if (auto member = Cast::find(ctx.store(), name)) {
            const std::int64_t teamId = team->id;
            const Member joining{0, member->name, member->level, member->career, member->guild};
            if (ctx.later)
                ctx.later(kCastJoinsAfter, [teamId, joining](PlayerContext& c) {
                    // The lock was released in between, so the team is looked up again by id and
                    // its conditions are tested afresh. If two cast members are invited to a team
                    // of four, the first makes it five and the second is dropped without a hint.
                    Book& b = bookOf(c.world);
                    std::lock_guard again(b.mutex);
                    auto it = b.teams.find(teamId);
                    if (it == b.teams.end() || teamWith(b, joining.name) || it->second.members.size() >= kMaxMembers)
                        return;
                    join(c, it->second, joining);
                });
            return true;
        }
        auto role = ctx.world.onlineRoleId(name);
        if (!role) {
            Chat::hint(ctx, "对方不在线");
            return true;
        }
        const std::int64_t tran = ctx.world.newTransactionId();
        // The invitee's role is stored with the team, so that only he can answer this transaction.
        // No seat is reserved; the limit is tested again on acceptance.
        book.invites[tran] = {team->id, *role};
        const WireMessage invite = serverMessage(id::SM_ADD_TRAN, {{"TranType", std::int64_t{kInviteTran}},
                                                                   {"TranID", tran},
                                                                   {"Hint", url::escapeMarkup(me) + "邀请你加入队伍"},
                                                                   {"ButtonContent", "加入|拒绝"},
                                                                   {"Flag", std::int64_t{kInviteBox}}});
        ctx.toCharacter(*role, [invite](PlayerContext& other) { other.send(invite); });
        return true;
    }
    case id::CM_TRAN_COMMIT: {
        std::lock_guard lock(book.mutex);
        auto it = book.invites.find(intField(message, "TranID"));
        // Returning false leaves a transaction that is not an invitation to this character
        // unclaimed, since other features use transactions too.
        if (it == book.invites.end() || it->second.second != ctx.player.roleId) return false;
        // The id is copied before the erase destroys the entry. Erasing comes before the result is
        // read, so a refusal uses the invitation up just as an acceptance does.
        const std::int64_t teamId = it->second.first;
        book.invites.erase(it);
        auto team = book.teams.find(teamId);
        if (intField(message, "Result") != 1) return true;
        // Since the invitation was sent, the team may have ended or filled up, or the invitee may
        // have joined another.
        if (team == book.teams.end() || teamWith(book, me) || team->second.members.size() >= kMaxMembers) {
            Chat::hint(ctx, "无法加入该队伍");
            return true;
        }
        join(ctx, team->second, self(ctx));
        return true;
    }
    case id::CM_REQENTERGROUP: {
        const std::string leader = textField(message, "GroupName");
        std::lock_guard lock(book.mutex);
        Team* team = teamWith(book, leader);
        if (teamWith(book, me)) {
            Chat::hint(ctx, "你已经在队伍中了");
        } else if (!team || team->captain() != leader || team->members.size() >= kMaxMembers) {
            Chat::hint(ctx, "无法加入该队伍");
        } else if (team->copyId) { // a room takes requests its captain confirms
            Chat::hint(ctx, "请在副本房间中申请加入");
        } else {
            join(ctx, *team, self(ctx));
        }
        return true;
    }
    case id::CM_DELGROUPMEMBER: {
        const std::string name = textField(message, "MemberName");
        std::lock_guard lock(book.mutex);
        Team* team = teamWith(book, me);
        // The captain cannot remove himself this way; he uses CM_LEAVEGROUP, which hands the team
        // over. A name that is not in the team passes this test, but leave then does nothing.
        if (!team || team->captain() != me || name == me) {
            Chat::hint(ctx, "只有队长才能请出队员");
            return true;
        }
        leave(ctx, book, *team, name);
        return true;
    }
    case id::CM_LEAVEGROUP: {
        std::lock_guard lock(book.mutex);
        if (Team* team = teamWith(book, me)) leave(ctx, book, *team, me);
        return true;
    }
    case id::CM_DISMISSGROUP: {
        std::lock_guard lock(book.mutex);
        Team* team = teamWith(book, me);
        if (!team || team->captain() != me) {
            Chat::hint(ctx, "只有队长才能解散队伍");
            return true;
        }
        dismiss(ctx, book, *team);
        return true;
    }
    case id::CM_REQ_AROUNDGROUPINFO: {
        tolv::wire::WireList list;
        std::lock_guard lock(book.mutex);
        for (const auto& [teamId, team] : book.teams)
            if (team.captain() != me)
                list.push_back(tolv::wire::WireRecord{team.captain(), std::int64_t(team.members.size()),
                                                      team.members.front().guild});
        ctx.send(serverMessage(id::SM_ACK_AROUNDGROUPINFO, {{"AroundGroupInfoVec", list}}));
        return true;
    }
    default:
        return false;
    }
}

void Teams::onLeave(PlayerContext& ctx)
{
    Book& book = bookOf(ctx.world);
    std::lock_guard lock(book.mutex);
    // Takes the same path as CM_LEAVEGROUP, so a departing captain hands over and a team without
    // players ends.
    if (Team* team = teamWith(book, ctx.player.name)) leave(ctx, book, *team, ctx.player.name);
}

} // namespace devserver
