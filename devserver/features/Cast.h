#pragma once
// The development world's cast: about thirty characters who are always about (they
// chat, answer whispers, join teams and sit in group-copy rooms) so that the social
// screens have someone to show. Kept in the store, made on first use.
#include "devserver/Store.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct CastMember {
    std::string name;
    int sex = 1;    // 1..2
    int career = 1; // 1..3
    int level = 1;
    std::string guild; // "" when none
    std::int64_t combatScore = 0;
};

namespace Cast {

// Every member, in name order; empty when the store refuses the table.
std::vector<CastMember> list(Store& store);
std::optional<CastMember> find(Store& store, const std::string& name);
// The role brief the client reads: {name, lv, job, sex}.
nlohmann::json brief(const CastMember& member);

} // namespace Cast

} // namespace devserver
