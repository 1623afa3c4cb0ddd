/*
 * Keeps the skills the player's heroes have learned in `learned_`, a map keyed by hero and skill
 * id, and mirrors it row by row in a table. The fixed list `kSkills` says what a job can learn;
 * `learned_` says what a given hero did learn and how far it got. `load` must run first, since the
 * other calls work on the map and not on the database. New skills go through `put`, which stores,
 * saves and optionally announces them, while `toggle` and `addExp` change an entry in place, save
 * it and answer the client.
 */
#include "devserver/features/HeroSkills.h"

#include "core/wire/MessageIds.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"

#include <algorithm>
#include <array>

namespace devserver {
namespace {

namespace id = tolv::wire::id;
using tolv::wire::WireList;
using tolv::wire::WireRecord;

// A row exists just for a learned skill; a missing row means not learned, so there is no flag for
// it.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS hero_skills (
    character_id INTEGER NOT NULL,
    hero_id INTEGER NOT NULL,
    magic_id INTEGER NOT NULL,
    level INTEGER NOT NULL,
    exp INTEGER NOT NULL,
    switch_open INTEGER NOT NULL,
    PRIMARY KEY (character_id, hero_id, magic_id)
);
)sql";

// As data/skills.json lists them: 5j01 and 5j02 own, 5j9m the combo with job m.
constexpr std::array<HeroSkills::Skill, 15> kSkills = {{
    {5101, 1, false, 0, 1, 0, 0, 4},    {5102, 1, false, 1, 25, 0, 0, 3},   {5191, 1, true, 0, 0, 1, 8211, 3},
    {5192, 1, true, 0, 0, 2, 8212, 3},  {5193, 1, true, 0, 0, 3, 8213, 3},  {5201, 2, false, 0, 1, 0, 0, 4},
    {5202, 2, false, 1, 25, 0, 0, 3},   {5291, 2, true, 0, 0, 1, 8211, 3},  {5292, 2, true, 0, 0, 2, 8212, 3},
    {5293, 2, true, 0, 0, 3, 8213, 3},  {5301, 3, false, 0, 1, 0, 0, 4},    {5302, 3, false, 1, 25, 0, 0, 3},
    {5391, 3, true, 0, 0, 1, 8211, 3},  {5392, 3, true, 0, 0, 2, 8212, 3},  {5393, 3, true, 0, 0, 3, 8213, 3},
}};

} // namespace

// The pointers lead into the static list, so they stay valid however long a caller keeps them. An
// unknown job gives an empty list.
std::vector<const HeroSkills::Skill*> HeroSkills::ofJob(int job)
{
    std::vector<const Skill*> list;
    for (const Skill& s : kSkills)
        if (s.job == job) list.push_back(&s);
    return list;
}

// Takes the id in 64 bits as it arrives from the client, so a huge value is compared whole and
// simply finds nothing.
const HeroSkills::Skill* HeroSkills::find(std::int64_t magicId)
{
    for (const Skill& s : kSkills)
        if (s.id == magicId) return &s;
    return nullptr;
}

// In the field order of the MagicInfo record.
WireRecord HeroSkills::record(const Skill& s, const State& st) const
{
    // The values are positional, so their order must not change. Example: skill 5101 at level 2
    // with 7 points gives kind 2, level 2 of 4, 7 of 20 points, one pill per point and hero level
    // 1 + 10 * 2 = 21 for the next level.
    return WireRecord{std::int64_t{s.id},
                      std::int64_t{s.kind == 1 ? 1 : 2},
                      std::int64_t{st.level},
                      std::int64_t{s.maxLevel},
                      std::int64_t{st.exp},
                      std::int64_t{maxExp(s, st.level)},
                      std::int64_t{kExpItemId},
                      std::int64_t{pillsPerPoint(s)},
                      std::int64_t{nextNeedLevel(s, st.level)},
                      st.open,
                      std::int64_t{0}};
}

void HeroSkills::load(PlayerContext& ctx)
{
    // Cleared before the table check, so when the table cannot be had the heroes start with no
    // skills instead of keeping earlier entries.
    learned_.clear();
    if (!ctx.store().ensureTables(kSchema)) return;
    ctx.store().withDb([&](sql::Database& db) {
        auto rows = db.prepare("SELECT hero_id, magic_id, level, exp, switch_open FROM hero_skills WHERE character_id = ?1");
        rows.bind(1, ctx.player.roleId);
        while (rows.step()) {
            // Rows whose skill is no longer in the list are passed over, not deleted.
            const Skill* s = find(rows.intAt(1));
            if (!s) continue;
            // The level is clamped first because the limit for experience depends on it: a combo
            // skill stored at level 9 with 40 points loads as level 3 with 15.
            const int level = std::clamp(static_cast<int>(rows.intAt(2)), 1, s->maxLevel);
            learned_[{static_cast<int>(rows.intAt(0)), s->id}] =
                State{level, std::clamp(static_cast<int>(rows.intAt(3)), 0, maxExp(*s, level)), rows.intAt(4) != 0};
        }
    });
}

void HeroSkills::save(PlayerContext& ctx, const Key& key)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    // The entry must already be in the map, as `at` throws otherwise; `put` therefore stores
    // before it saves.
    const State& st = learned_.at(key);
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        auto q = db.prepare("INSERT INTO hero_skills (character_id, hero_id, magic_id, level, exp, switch_open) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(character_id, hero_id, magic_id) DO UPDATE SET "
                            "level = ?4, exp = ?5, switch_open = ?6");
        q.bind(1, ctx.player.roleId);
        q.bind(2, std::int64_t{key.first});
        q.bind(3, std::int64_t{key.second});
        q.bind(4, std::int64_t{st.level});
        q.bind(5, std::int64_t{st.exp});
        q.bind(6, std::int64_t{st.open ? 1 : 0});
        return q.run();
    });
    if (!saved) logError("hero skills: cannot save skill ", key.second, " of hero ", key.first);
}

// Overwrites whatever the hero has under this skill, so callers check first that it is not learned
// yet.
void HeroSkills::put(PlayerContext& ctx, int heroId, const Skill& s, State st, bool tell)
{
    const Key key{heroId, s.id};
    learned_[key] = st;
    save(ctx, key);
    if (tell) ctx.send(serverMessage(id::SM_HERO_MAGICADD, {{"HeroID", heroId}, {"MagicInfo", record(s, st)}}));
}

// Can be repeated freely, since learned skills are skipped. A job 1 hero at level 24 gets 5101; at
// level 25 it gets 5102 as well.
void HeroSkills::grant(PlayerContext& ctx, int heroId, int job, int heroLevel, bool tell)
{
    for (const Skill* s : ofJob(job))
        if (!s->combo && s->needLevel <= heroLevel && !learned_.count({heroId, s->id}))
            put(ctx, heroId, *s, State{}, tell);
}

void HeroSkills::send(PlayerContext& ctx, int heroId, int job, int heroLevel)
{
    // Granted without messages, because the list sent below already contains the new skills.
    grant(ctx, heroId, job, heroLevel, false);
    WireList ids, magics;
    for (const Skill* s : ofJob(job)) {
        ids.push_back(WireRecord{std::int64_t{s->id}});
        if (auto it = learned_.find({heroId, s->id}); it != learned_.end()) magics.push_back(record(*s, it->second));
    }
    ctx.send(serverMessage(id::SM_HERO_MAGICLIST,
                           {{"HeroID", heroId}, {"LearnMagicVec", std::move(ids)}, {"MagicList", std::move(magics)}}));
}

void HeroSkills::learn(PlayerContext& ctx, int heroId, int job, std::int64_t itemRecogId)
{
    // The book must fit both the hero's job and the main player's: for a job 2 hero and a job 2
    // player, book 8212 gives 5292.
    Items* items = ctx.feature<Items>();
    const Items::Instance* book = items ? items->bagItem(itemRecogId) : nullptr;
    const Skill* skill = nullptr;
    for (const Skill* s : ofJob(job))
        if (book && s->combo && s->bookItemId == book->itemId && s->masterJob == ctx.career) skill = s;
    if (!skill || learned_.count({heroId, skill->id})) {
        logInfo("hero skills: item ", itemRecogId, " teaches hero ", heroId, " nothing");
        return;
    }
    // The book is taken once nothing else can refuse, so a wrong or repeated book stays in the
    // bag.
    if (!items->takeOne(ctx, itemRecogId)) return;
    put(ctx, heroId, *skill, State{}, true);
}

void HeroSkills::toggle(PlayerContext& ctx, int heroId, std::int64_t magicId)
{
    const Skill* s = find(magicId);
    // An unknown skill is looked up as id 0, which no skill has, so the search ends without a
    // match.
    auto it = learned_.find({heroId, s ? s->id : 0});
    if (!s || it == learned_.end() || s->combo || s->kind == 1) {
        logInfo("hero skills: skill ", magicId, " of hero ", heroId, " does not switch");
        return;
    }
    it->second.open = !it->second.open;
    save(ctx, it->first);
    ctx.send(serverMessage(id::SM_HERO_MAGICSTATUS, {{"HeroID", heroId}, {"MagicID", s->id}, {"IsOpen", it->second.open}}));
}

void HeroSkills::addExp(PlayerContext& ctx, int heroId, int heroLevel, std::int64_t magicId, std::int64_t points)
{
    const Skill* s = find(magicId);
    auto it = learned_.find({heroId, s ? s->id : 0});
    // A refusal is answered too, with 0 points granted and the experience unchanged. The entry may
    // be missing here, hence the check before reading it.
    auto refuse = [&](const char* why) {
        logInfo("hero skills: no experience for skill ", magicId, " of hero ", heroId, ": ", why);
        ctx.send(serverMessage(id::SM_HERO_ACK_ADDSKILLEXP,
                               {{"HeroID", heroId}, {"SkillID", magicId}, {"Param", 0},
                                {"Exp", it != learned_.end() ? it->second.exp : 0}}));
    };
    if (!s || it == learned_.end()) return refuse("not learned");
    State& st = it->second;
    if (st.level >= s->maxLevel) return refuse("at the top level");
    if (nextNeedLevel(*s, st.level) > heroLevel) return refuse("hero level too low");
    // As many points as asked, the pills pay and the level takes.
    const std::int64_t affordable = Items::countIn(ctx, kExpItemId) / pillsPerPoint(*s);
    // Example: a combo skill at level 2 with 6 of 10 points, 20 asked and 5 pills held: the pills
    // pay 2, the level takes 4, so 2 are granted for 4 pills. Negative requests count as 0.
    const std::int64_t granted = std::min({std::max<std::int64_t>(points, 0), affordable,
                                           std::int64_t{maxExp(*s, st.level) - st.exp}});
    if (granted <= 0 || !Items::takeFrom(ctx, kExpItemId, granted * pillsPerPoint(*s))) return refuse("too few pills");
    st.exp += static_cast<int>(granted);
    const bool levelUp = st.exp >= maxExp(*s, st.level);
    // The grant never exceeds what the level has left, so a full level is hit exactly and no
    // points are lost by setting them to 0.
    if (levelUp) {
        ++st.level;
        st.exp = 0;
    }
    save(ctx, it->first);
    ctx.send(serverMessage(id::SM_HERO_ACK_ADDSKILLEXP,
                           {{"HeroID", heroId}, {"SkillID", s->id}, {"Param", granted}, {"Exp", st.exp}}));
    if (levelUp)
        ctx.send(serverMessage(id::SM_HERO_MAGICADD, {{"HeroID", heroId}, {"MagicInfo", record(*s, st)}}));
}

} // namespace devserver
