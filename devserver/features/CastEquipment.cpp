/*
 * Builds what an equipment check shows for a cast member: the figure with its guild title, the
 * worn item records and the mounted gems. All of it is computed from constant tables and the
 * member's own values, with nothing kept between calls. checkMessage packs a figure, worn records
 * and ability values into one message; it takes them as arguments, so they may come from elsewhere
 * too.
 */
#include "devserver/features/CastEquipment.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/features/Items.h"

#include <algorithm>

namespace devserver {
namespace {

// The weapon of each job, the dress of each sex.
constexpr int kWeaponOfJob[] = {2011, 2012, 2013};
constexpr int kDressOfSex[] = {2102, 2103};
constexpr int kMedal = 3601;

// {gem slot, gem}: one gem on each of the four positions that hold gems; the helmet's is bound.
struct CastGem {
    int pos, itemId;
    bool bound;
};
constexpr CastGem kGems[] = {{1, 4003, false}, {3, 4013, false}, {5, 4002, true}, {7, 4022, false}};

// The chief of a guild is its highest member; the others are plain members.
int titleOf(const CastMember& member, const std::vector<CastMember>& cast)
{
    if (member.guild.empty()) return 0;
    // The comparison is strict, so two members sharing the top level would both be chief, and the
    // member's own row does not count against it. An empty cast makes a guild member chief as
    // well.
    for (const CastMember& m : cast)
        if (m.guild == member.guild && m.level > member.level) return codes::TITLENAME_NORMAL;
    return codes::TITLENAME_CHIEF;
}

} // namespace

ObservedFigure CastEquipment::figure(const CastMember& member, const std::vector<CastMember>& cast)
{
    // The fields go in by position. ObservedFigure wants career before sex, the reverse of
    // CastMember, and both are ints, so a swap would compile unnoticed.
    return {member.name,  member.career,           member.sex,        member.level,
            member.guild, titleOf(member, cast), member.combatScore};
}

tolv::wire::WireList CastEquipment::worn(const CastMember& member)
{
    const JobSuit& suit = jobSuit(member.career);
    // Clamped so that a career outside 1..3 still gives a valid index into kWeaponOfJob; career 3
    // gives index 2.
    const int job = std::clamp(member.career, 1, 3) - 1;
    const std::pair<int, int> pieces[] = {
        {slot::HELMET, suit.helmet},     {slot::WEAPON, kWeaponOfJob[job]},
        {slot::DRESS, kDressOfSex[member.sex == 2 ? 1 : 0]},
        {slot::NECKLACE, suit.necklace}, {slot::L_ARMRING, suit.armring}, {slot::R_ARMRING, suit.armring},
        {slot::L_RING, suit.ring},       {slot::R_RING, suit.ring},       {slot::BELT, suit.belt},
        {slot::BOOT, suit.boot},         {slot::MEDAL, kMedal},           {slot::WING, itemid::kWing}};
    tolv::wire::WireList records;
    for (const auto& [pos, itemId] : pieces) {
        const ItemDef* def = findItemDef(itemId);
        // A piece without an item definition is left out, so the list can be shorter than twelve.
        if (!def) continue;
        Items::Instance item = Items::makeInstance(*def, 1);
        // The id comes from the slot, so the two rings, which share one item id, still differ, and
        // repeated looks give equal ids. As for strength, level 42 gives 1 + 42 / 15 = 3.
        item.recogId = 1 + pos;
        // Every third slot unstrengthened, the others by level.
        item.strengthLv = pos % 3 == 0 ? 0 : 1 + member.level / 15;
        records.push_back(Items::record(item, pos));
    }
    return records;
}

// The member is ignored: the whole cast shows the same gems.
nlohmann::json CastEquipment::gems(const CastMember&)
{
    nlohmann::json list = nlohmann::json::array();
    for (const CastGem& g : kGems) list.push_back({{"gemid", g.itemId}, {"pos", g.pos}, {"flag", g.bound ? 1 : 0}});
    return list;
}

// Hair is filled from the sex, as a figure has no hair value of its own.
WireMessage CastEquipment::checkMessage(const ObservedFigure& who, tolv::wire::WireList worn,
                                        tolv::wire::WireRecord ability)
{
    namespace id = tolv::wire::id;
    return serverMessage(id::SM_PLAYER_EQUIP_CHECK, {{"Name", who.name},
                                                     {"Job", who.career},
                                                     {"Sex", who.sex},
                                                     {"Hair", who.sex},
                                                     {"EquipList", tolv::wire::WireValue(std::move(worn))},
                                                     {"GuildName", who.guild},
                                                     {"GuildTitle", who.guildTitle},
                                                     {"CombatScore", who.combatScore},
                                                     {"ShowAbility", tolv::wire::WireValue(std::move(ability))}});
}

} // namespace devserver
