/*
 * Holds the character's learned skills and shortcut slots in memory for the stay and writes
 * changes through to the database. Entry loads both, adds the skills the role level has reached
 * and sends the two lists; after that, client messages train a skill, change the slots or flip a
 * switch. A fixed catalogue per career supplies kinds, limits and costs, while learned_ holds only
 * the character's own progress, so a skill must be found in both before a request can change it.
 * Training pays through the bag feature before any progress is added.
 */
#include "devserver/features/Skills.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"

#include <algorithm>

namespace devserver {
namespace {

namespace id = tolv::wire::id;
using tolv::wire::WireList;
using tolv::wire::WireRecord;
using tolv::wire::WireValue;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS skills (
    character_id INTEGER NOT NULL,
    magic_id INTEGER NOT NULL,
    level INTEGER NOT NULL,
    exp INTEGER NOT NULL,
    switch_open INTEGER NOT NULL,
    PRIMARY KEY (character_id, magic_id)
);
CREATE TABLE IF NOT EXISTS skill_shortcuts (
    character_id INTEGER NOT NULL,
    slot INTEGER NOT NULL,
    magic_id INTEGER NOT NULL,
    PRIMARY KEY (character_id, slot)
);
)sql";

// Ids are career * 100 plus an offset: career 2 has normal skills 201 to 206 and meridian skills
// 251 to 262. Of the normal ones the first is passive, the fourth is switched and the others are
// used at a target. The second and third go up to level 4, the rest to 3.
std::vector<Skills::Def> makeCatalogue(int career)
{
    std::vector<Skills::Def> defs;
    for (int i = 0; i < 6; ++i) {
        Skills::Def d;
        d.id = career * 100 + 1 + i;
        d.kind = i == 0 ? 1 : i == 3 ? 2 : 0;
        d.maxLevel = i == 1 || i == 2 ? 4 : 3;
        // The first two are learned at role level 1, the others at 10, 15, 20 and 25.
        d.learnLevel = i < 2 ? 1 : 5 * i;
        // Only target skills have a cooldown: 3000 ms for the second skill, 7000 ms for the sixth.
        d.cdMs = d.kind == 0 ? 2000 + 1000 * i : 0;
        defs.push_back(d);
    }
    // The meridian skills come with the meridians, not with the role level.
    for (int i = 0; i < 12; ++i) {
        Skills::Def d;
        d.id = career * 100 + 51 + i;
        d.kind = 1;
        d.maxLevel = 3;
        d.learnLevel = 0;
        defs.push_back(d);
    }
    return defs;
}

} // namespace

// Built once on first use and not changed afterwards, so the pointers find returns stay valid. A
// career outside 1..3 gets the nearest one's list instead of an index outside the array.
const std::vector<Skills::Def>& Skills::catalogue(int career)
{
    static const std::array<std::vector<Def>, 3> all{makeCatalogue(1), makeCatalogue(2), makeCatalogue(3)};
    return all[static_cast<std::size_t>(std::clamp(career, 1, 3) - 1)];
}

const Skills::Def* Skills::find(int career, int magicId)
{
    for (const Def& d : catalogue(career))
        if (d.id == magicId) return &d;
    return nullptr;
}

// The fields go by position, so their order is part of the message. Needed proficiency, items per
// unit and needed role level are worked out for the current level, that is, for the step to the
// next one.
WireRecord Skills::record(const Def& def, const Learned& l) const
{
    return {WireValue(def.id),
            WireValue(def.kind),
            WireValue(l.level),
            WireValue(def.maxLevel),
            WireValue(l.exp),
            WireValue(def.expOf(l.level)),
            WireValue(codes::kSkillTrainingItem),
            WireValue(def.itemsPerUnit(l.level)),
            WireValue(def.needLevel(l.level)),
            WireValue(l.switchOpen),
            WireValue(def.cdMs)};
}

// Resets to an empty state first, so nothing of an earlier load remains when the tables cannot be
// opened. Stored skills are read before the level-based ones are added, so that a known skill
// keeps its progress. Only entry calls this: a skill whose role level is reached during the stay
// is learned at the next entry.
void Skills::load(PlayerContext& ctx)
{
    learned_.clear();
    slots_.fill(0);
    if (!ctx.store().ensureTables(kSchema)) return;
    bool stored = false;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT magic_id, level, exp, switch_open FROM skills WHERE character_id = ?1");
        st.bind(1, ctx.player.roleId);
        while (st.step()) {
            const int magicId = static_cast<int>(st.intAt(0));
            const Def* def = find(ctx.career, magicId);
            if (!def) continue; // a skill of another career or of an older catalogue
            Learned l;
            // The level is clamped first because the limit of the proficiency depends on it: at
            // level 2 it is 30.
            l.level = static_cast<int>(std::clamp<std::int64_t>(st.intAt(1), 0, def->maxLevel));
            l.exp = static_cast<int>(std::clamp<std::int64_t>(st.intAt(2), 0, def->expOf(l.level)));
            l.switchOpen = st.intAt(3) != 0;
            learned_[magicId] = l;
        }
        auto slots = db.prepare("SELECT slot, magic_id FROM skill_shortcuts WHERE character_id = ?1");
        slots.bind(1, ctx.player.roleId);
        while (slots.step()) {
            // Any stored row counts, even one with an empty slot. That tells a player who cleared
            // all slots from a new character, so the defaults are not put back.
            stored = true;
            const auto slot = slots.intAt(0);
            if (slot >= 1 && slot <= kSlots) slots_[static_cast<std::size_t>(slot - 1)] = static_cast<int>(slots.intAt(1));
        }
    });
    // The skills of the role level; a new character's usable ones go on the first slots.
    std::size_t next = 0;
    // Skips meridian skills (learn level 0), skills above the role level and those already loaded.
    // A new character of career 1 at level 1 learns 101 and 102; 101 is passive, so 102 takes slot
    // 1.
    for (const Def& def : catalogue(ctx.career)) {
        if (def.learnLevel <= 0 || def.learnLevel > ctx.player.level || learned_.count(def.id)) continue;
        learned_[def.id] = Learned{};
        saveSkill(ctx, def.id);
        if (!stored && def.kind != 1 && next < slots_.size()) slots_[next++] = def.id;
    }
    // Writes all nine slots, which makes the next load find rows and leave the choice to the
    // player.
    if (!stored) saveSlots(ctx);
}

void Skills::onEnter(PlayerContext& ctx)
{
    load(ctx);
    WireList list;
    for (const auto& [magicId, l] : learned_)
        if (const Def* def = find(ctx.career, magicId)) list.push_back(record(*def, l));
    ctx.send(serverMessage(id::SM_MAGICLIST, {{"MagicList", list}}));
    WireList slots;
    for (int i = 1; i <= kSlots; ++i) slots.push_back({WireValue(i), WireValue(slots_[static_cast<std::size_t>(i - 1)])});
    ctx.send(serverMessage(id::SM_SHORTCUT, {{"ShortCuts", slots}}));
}

bool Skills::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    switch (message.id) {
    case id::CM_REQ_ADDSKILLEXP: train(ctx, message); return true;
    case id::CM_SHORTCUT_UPDATE: shortcuts(ctx, message); return true;
    case id::CM_SWITCHCHANGED: switchChanged(ctx, message); return true;
    default: return false;
    }
}

// Turns training items into proficiency, and at a full bar into a level. Param 0 answers a refusal
// and 1 a success; the changed skill record goes out before the success answer. Nothing has
// changed when a request is refused, because the checks and the payment come before the progress.
void Skills::train(PlayerContext& ctx, const WireMessage& m)
{
    const std::int64_t magicId = intField(m, "SkillID");
    const std::int64_t amount = intField(m, "Param");
    auto refuse = [&] { ctx.send(serverMessage(id::SM_ACK_ADDSKILLEXP, {{"SkillID", magicId}, {"Param", 0}})); };
    const Def* def = magicId > 0 && magicId <= INT32_MAX ? find(ctx.career, static_cast<int>(magicId)) : nullptr;
    auto it = def ? learned_.find(def->id) : learned_.end();
    if (!def || it == learned_.end() || amount <= 0 || amount > kMaxAmount) return refuse();
    Learned& l = it->second;
    // Each level raises the needed role level by 3: a skill learned at 10 needs 16 to train from
    // level 2 to 3.
    if (l.level >= def->maxLevel || ctx.player.level < def->needLevel(l.level)) return refuse();
    const int perUnit = def->itemsPerUnit(l.level);
    const int have = itemCount(ctx, codes::kSkillTrainingItem);
    const int missing = def->expOf(l.level) - l.exp;
    int units = 0;
    if (def->maxLevel == 4 && l.level == 3) {
        // The advance to the last level takes the rest of the level at once.
        if (static_cast<std::int64_t>(missing) * perUnit > have) return refuse();
        units = missing;
    } else {
        // Takes the least of what was asked, what the level still lacks and what the bag can pay
        // for. At level 0 with no proficiency, a request for 50 with 7 items in the bag gives
        // min(50, 10, 3) = 3 units for 6 items.
        units = static_cast<int>(std::min<std::int64_t>({amount, missing, have / perUnit}));
        if (units <= 0) return refuse();
    }
    if (!takeItems(ctx, codes::kSkillTrainingItem, units * perUnit)) return refuse();
    l.exp += units;
    if (l.exp >= def->expOf(l.level)) {
        ++l.level;
        // A new level starts from zero, but the last one shows a full bar: at maximum level 3 the
        // value is 40 of 40.
        l.exp = l.level >= def->maxLevel ? def->expOf(l.level) : 0;
    }
    saveSkill(ctx, def->id);
    ctx.send(serverMessage(id::SM_MAGICADD, {{"Magic", record(*def, l)}}));
    ctx.send(serverMessage(id::SM_ACK_ADDSKILLEXP, {{"SkillID", magicId}, {"Param", 1}}));
}

// Applies the valid entries to a copy of the slots and then stores the whole set. Slots not named
// keep their skill, id 0 clears one, and the later entry wins when a slot is named twice. Entries
// with a bad slot or a skill not learned are skipped without an answer.
void Skills::shortcuts(PlayerContext& ctx, const WireMessage& m)
{
    const WireValue* field = m.field("ShortCuts");
    if (!field) return;
    std::array<int, kSlots> next = slots_;
    std::size_t seen = 0;
    for (const WireRecord& r : field->asList()) {
        if (++seen > static_cast<std::size_t>(kSlots) * 4) break; // no client sends more
        if (r.size() < 2) continue;
        const std::int64_t slot = r[0].asInt(), magicId = r[1].asInt();
        if (slot < 1 || slot > kSlots) continue;
        if (magicId != 0 && (magicId > INT32_MAX || !learned_.count(static_cast<int>(magicId)))) continue;
        next[static_cast<std::size_t>(slot - 1)] = static_cast<int>(magicId);
    }
    slots_ = next;
    saveSlots(ctx);
}

// Only a learned skill of kind 2 has a switch to change; other requests are ignored without an
// answer.
void Skills::switchChanged(PlayerContext& ctx, const WireMessage& m)
{
    const std::int64_t magicId = intField(m, "MagicID");
    const Def* def = magicId > 0 && magicId <= INT32_MAX ? find(ctx.career, static_cast<int>(magicId)) : nullptr;
    auto it = def ? learned_.find(def->id) : learned_.end();
    if (!def || def->kind != 2 || it == learned_.end()) return;
    it->second.switchOpen = intField(m, "IsOpen") != 0;
    saveSkill(ctx, def->id);
}

// Inserts or updates the one row of this skill. A failed save is logged and not undone in memory,
// so the stay goes on with the new values.
void Skills::saveSkill(PlayerContext& ctx, int magicId)
{
    auto it = learned_.find(magicId);
    if (it == learned_.end() || !ctx.store().ensureTables(kSchema)) return;
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare(
            "INSERT INTO skills (character_id, magic_id, level, exp, switch_open) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(character_id, magic_id) DO UPDATE SET level = ?3, exp = ?4, switch_open = ?5");
        st.bind(1, ctx.player.roleId);
        st.bind(2, std::int64_t{magicId});
        st.bind(3, std::int64_t{it->second.level});
        st.bind(4, std::int64_t{it->second.exp});
        st.bind(5, std::int64_t{it->second.switchOpen ? 1 : 0});
        return st.run();
    });
    if (!saved) logError("skills: cannot save skill ", magicId, " of character ", ctx.player.roleId);
}

void Skills::saveSlots(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        bool ok = true;
        // Empty slots are written as 0 too, so a cleared slot replaces its old row.
        for (int i = 1; i <= kSlots; ++i) {
            auto st = db.prepare("INSERT INTO skill_shortcuts (character_id, slot, magic_id) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT(character_id, slot) DO UPDATE SET magic_id = ?3");
            st.bind(1, ctx.player.roleId);
            st.bind(2, std::int64_t{i});
            st.bind(3, std::int64_t{slots_[static_cast<std::size_t>(i - 1)]});
            // run() stands first so that the remaining slots are still written after one has
            // failed.
            ok = st.run() && ok;
        }
        return ok;
    });
    if (!saved) logError("skills: cannot save the shortcuts of character ", ctx.player.roleId);
}

// Without the bag feature the count is 0, which makes train refuse.
int Skills::itemCount(PlayerContext& ctx, int itemId) const
{
    const Items* items = ctx.feature<Items>();
    return items ? items->count(itemId) : 0;
}

bool Skills::takeItems(PlayerContext& ctx, int itemId, int count)
{
    Items* items = ctx.feature<Items>();
    return items && items->take(ctx, itemId, count);
}

} // namespace devserver
