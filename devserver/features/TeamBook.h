#pragma once
// The world's book of teams, shared by the teams and the group-copy rooms: the teams
// (a room is a team made for one copy), the invitations and the join requests waiting
// for their answer, and the moves every member hears. Callers hold the book's mutex.
#include "devserver/Feature.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace devserver::teams {

struct Member {
    std::int64_t roleId = 0; // 0 for a cast member
    std::string name;
    int level = 1;
    int job = 1;
    std::string guild;
    int status = 0; // ready in a room
};

struct Team {
    std::int64_t id = 0;
    int copyId = 0; // the group copy of a room; 0 for a plain team
    std::vector<Member> members; // the captain first
    const std::string& captain() const { return members.front().name; }
};

// One character's request to join a room, carried by a transaction the captain confirms.
struct JoinRequest {
    std::int64_t teamId = 0;
    Member who;
};

struct Book {
    std::mutex mutex;
    std::int64_t nextTeam = 1;
    std::map<std::int64_t, Team> teams;
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> invites; // tran id -> team id, invitee role
    std::map<std::int64_t, JoinRequest> requests;                          // tran id -> request
};

Book& bookOf(GameWorld& world);
Team* teamWith(Book& book, const std::string& name);
Team* teamById(Book& book, std::int64_t id);
Team& newTeam(Book& book, const Member& captain, int copyId);
Member self(PlayerContext& ctx);
// Sends the messages to the character: through its own context when it is the acting one.
void sendTo(PlayerContext& ctx, std::int64_t role, std::vector<WireMessage> out);
// Sends each player member what `make` gives it.
void toMembers(PlayerContext& ctx, const Team& team,
               const std::function<std::vector<WireMessage>(std::int64_t)>& make);
// Every player member hears the captain and the whole team.
void announce(PlayerContext& ctx, const Team& team);
// The member joins: the others hear him added, he hears the whole team.
void join(PlayerContext& ctx, Team& team, const Member& member);
// The member leaves (a captain hands over to the next player; a team of the cast
// alone ends, its requests with it).
void leave(PlayerContext& ctx, Book& book, Team& team, const std::string& name);
// The team ends: every member hears it, and its requests go.
void dismiss(PlayerContext& ctx, Book& book, Team& team);

} // namespace devserver::teams
