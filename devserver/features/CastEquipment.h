#pragma once
// What the development cast wears, so that observing one of them shows a whole
// figure: a weapon of the job and a dress of the sex, the suit of the job on six
// slots, a medal and a wing, strengthened by level, and gems on four positions.
// Made from the member alone, so every look shows the same.
#include "devserver/Feature.h"
#include "devserver/features/Cast.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devserver {

// Who an equipment check shows, a character of the store or a cast member.
struct ObservedFigure {
    std::string name;
    int career = 1, sex = 1, level = 1;
    std::string guild; // "" when none
    int guildTitle = 0;
    std::int64_t combatScore = 0;
};

namespace CastEquipment {

// The figure of a member; the guild title needs the whole cast (a guild's highest member leads it).
ObservedFigure figure(const CastMember& member, const std::vector<CastMember>& cast);
// The worn records by slot, as the equipment check carries them.
tolv::wire::WireList worn(const CastMember& member);
// The mounted gems as the other-gems reply lists them: [{gemid, pos, flag}].
nlohmann::json gems(const CastMember& member);

// SM_PLAYER_EQUIP_CHECK of a figure with its worn records and shown values.
WireMessage checkMessage(const ObservedFigure& who, tolv::wire::WireList worn, tolv::wire::WireRecord ability);

} // namespace CastEquipment

} // namespace devserver
