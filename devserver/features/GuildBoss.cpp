/*
 * Runs one shared boss fight per guild, kept in the store, and answers the module's JSON requests
 * about it. The character's guild comes from Guilds::membershipOf, and the handlers load that
 * guild's State through stateOf. An entry spends one of the character's daily tries, books damage
 * in the stage's ranking and saves the new state, moving from boss to boss until the last one
 * falls and layChests fills the grid. From then on openChest is the way to a reward, and hot
 * judges the red dot by whichever phase the guild is in.
 */
#include "devserver/features/GuildBoss.h"

#include "devserver/GameCodes.h"
#include "devserver/Sqlite.h"
#include "devserver/features/Chat.h"
#include "devserver/features/Guilds.h"
#include "devserver/features/Items.h"

#include <algorithm>

namespace devserver {

namespace {

namespace fn = codes::GUILDBOSS_FUNCID;
using nlohmann::json;

// Entries are keyed by character and day without a guild, so a change of guild brings no new
// tries. Damage has the stage in its key, which keeps the ranking of a fallen stage readable after
// the next boss appears. An empty rolename marks a chest that is still closed.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS guild_boss (
    guild TEXT PRIMARY KEY,
    stage INTEGER NOT NULL,
    hp INTEGER NOT NULL,
    status INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS guild_boss_damage (
    guild TEXT NOT NULL,
    stage INTEGER NOT NULL,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    PRIMARY KEY (guild, stage, name)
);
CREATE TABLE IF NOT EXISTS guild_boss_entries (
    character_id INTEGER NOT NULL,
    day INTEGER NOT NULL,
    used INTEGER NOT NULL,
    PRIMARY KEY (character_id, day)
);
CREATE TABLE IF NOT EXISTS guild_boss_chests (
    guild TEXT NOT NULL,
    idx INTEGER NOT NULL,
    itemidx INTEGER NOT NULL,
    rolename TEXT NOT NULL,
    PRIMARY KEY (guild, idx)
);
)sql";

struct Stage {
    const char* name;
    int feature;
};
// Row k belongs to stage k + 1, the same offset as in kStageHp, so both tables must grow together
// with kStages; a missing row here would give baseInfo a null name.
constexpr Stage kStageLooks[GuildBoss::kStages] = {{"赤焰魔君", 1}, {"玄冰妖后", 2}, {"混沌魔神", 3}};
// Chest items: idx, item id, count.
constexpr int kBoxItems[][3] = {{1, 7323, 1}, {2, 406, 3}, {3, 6002, 1}};

// The defaults are a guild's starting point: the first boss at full HP, and status 1 for the
// fighting phase, which lasts until status becomes kChestPhase.
struct State {
    int stage = 1;
    std::int64_t hp = GuildBoss::kStageHp[0]; // points left of the stage's boss
    int status = 1;
};

// The first request of a guild finds no row and stores the defaults, so even a plain query can
// write here.
State stateOf(Store& store, const std::string& guild)
{
    State s;
    bool found = false;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT stage, hp, status FROM guild_boss WHERE guild = ?1");
        st.bind(1, guild);
        if (st.step()) {
            s = {static_cast<int>(st.intAt(0)), st.intAt(1), static_cast<int>(st.intAt(2))};
            found = true;
        }
    });
    if (!found) {
        store.withDb([&](sql::Database& db) {
            auto st = db.prepare("INSERT INTO guild_boss (guild, stage, hp, status) VALUES (?1, ?2, ?3, ?4)");
            st.bind(1, guild).bind(2, std::int64_t{s.stage}).bind(3, s.hp).bind(4, std::int64_t{s.status});
            st.run();
        });
    }
    // The stage is used as index stage - 1 into kStageHp, so a stored value outside 1 to 3 is
    // pulled into range before a caller sees it.
    s.stage = std::clamp(s.stage, 1, GuildBoss::kStages);
    return s;
}

// Relies on the row that stateOf creates: for a guild without one the UPDATE matches nothing and
// the state is not kept.
void save(Store& store, const std::string& guild, const State& s)
{
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("UPDATE guild_boss SET stage = ?2, hp = ?3, status = ?4 WHERE guild = ?1");
        st.bind(1, guild).bind(2, std::int64_t{s.stage}).bind(3, s.hp).bind(4, std::int64_t{s.status});
        st.run();
    });
}

// No row means 0 tries used. Since the day is part of the key, a new day starts from 0 without a
// reset step.
int entriesUsed(PlayerContext& ctx)
{
    int used = 0;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT used FROM guild_boss_entries WHERE character_id = ?1 AND day = ?2");
        st.bind(1, ctx.player.roleId).bind(2, ctx.world.today());
        if (st.step()) used = static_cast<int>(st.intAt(0));
    });
    return used;
}

// HP in percent as the client reads it: 0 killed, below 0 not yet appeared.
std::int64_t hpPercent(const State& s, int stage)
{
    // In the chest phase s.stage still names the last stage, so the status has to be asked as well
    // to report that boss as killed.
    if (stage < s.stage || s.status == GuildBoss::kChestPhase) return 0;
    if (stage > s.stage) return -1;
    const std::int64_t total = GuildBoss::kStageHp[stage - 1];
    // Rounds up and stays at 1 or more, because 0 would tell the client that the boss is dead:
    // 8900 of 12000 HP gives (890000 + 11999) / 12000 = 75, and a single HP left still gives 1.
    return std::max<std::int64_t>(1, (s.hp * 100 + total - 1) / total);
}

json ranking(Store& store, const std::string& guild, int stage)
{
    json list = json::array();
    // The percent below is in hundredths and cut off: a score of 3100 against 12000 gives 31000000
    // / 12000 = 2583, which is 25.83 percent.
    const std::int64_t total = GuildBoss::kStageHp[stage - 1];
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT name, score FROM guild_boss_damage WHERE guild = ?1 AND stage = ?2 "
                             "ORDER BY score DESC, name");
        st.bind(1, guild).bind(2, std::int64_t{stage});
        while (st.step())
            list.push_back({{"name", st.textAt(0)}, {"score", st.intAt(1)}, {"percent", st.intAt(1) * 10000 / total}});
    });
    return list;
}

json chests(Store& store, const std::string& guild)
{
    json list = json::array();
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT idx, itemidx, rolename FROM guild_boss_chests WHERE guild = ?1 ORDER BY idx");
        st.bind(1, guild);
        while (st.step()) list.push_back({{"idx", st.intAt(0)}, {"itemidx", st.intAt(1)}, {"rolename", st.textAt(2)}});
    });
    return list;
}

// The rolename that openChest writes into a chest doubles as the record that this member has had
// his one chest.
bool openedOne(Store& store, const std::string& guild, const std::string& name)
{
    bool yes = false;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT 1 FROM guild_boss_chests WHERE guild = ?1 AND rolename = ?2");
        st.bind(1, guild).bind(2, name);
        yes = st.step();
    });
    return yes;
}

// Tries left over from the fight do not light the dot once the chests are out, because the phase
// is asked first.
bool hot(PlayerContext& ctx, const std::string& guild)
{
    const State s = stateOf(ctx.store(), guild);
    if (s.status == GuildBoss::kChestPhase) return !openedOne(ctx.store(), guild, ctx.player.name);
    return entriesUsed(ctx) < GuildBoss::kEntriesPerDay;
}

json changeInfo(PlayerContext& ctx, const std::string& guild)
{
    const State s = stateOf(ctx.store(), guild);
    const int left = std::max(0, GuildBoss::kEntriesPerDay - entriesUsed(ctx));
    // Tries can be left in the chest phase, so canenter needs the status besides the count.
    return {{"canenter", s.status != GuildBoss::kChestPhase && left > 0},
            {"curmon", s.stage},
            {"lefttimes", left},
            {"status", s.status}};
}

// The last boss fell: the chests are laid out, the items in turn.
void layChests(Store& store, const std::string& guild)
{
    store.withDb([&](sql::Database& db) {
        for (int i = 1; i <= GuildBoss::kChests; ++i) {
            // Chest i takes row (i - 1) % 3, so chests 1, 4 and 7 hold idx 1 and chest 9 holds idx
            // 3. The stored value is the row's idx, not the item id; openChest looks the item up
            // by it.
            auto st = db.prepare("INSERT OR REPLACE INTO guild_boss_chests (guild, idx, itemidx, rolename) "
                                 "VALUES (?1, ?2, ?3, '')");
            st.bind(1, guild).bind(2, std::int64_t{i}).bind(3, std::int64_t{kBoxItems[(i - 1) % std::size(kBoxItems)][0]});
            st.run();
        }
    });
}

void enter(PlayerContext& ctx, const std::string& guild)
{
    State s = stateOf(ctx.store(), guild);
    const int used = entriesUsed(ctx);
    if (s.status == GuildBoss::kChestPhase || used >= GuildBoss::kEntriesPerDay)
        return Chat::hint(ctx, "今日挑战次数已用完");
    // Capped at the HP left, so the scores of a stage add up to the HP it lost and no surplus
    // reaches the next boss: level 50 deals 8000, but with 4000 HP left the entry books 4000.
    const std::int64_t damage = std::min(s.hp, GuildBoss::damageOf(ctx.player.level));
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO guild_boss_entries (character_id, day, used) VALUES (?1, ?2, 1) "
                             "ON CONFLICT (character_id, day) DO UPDATE SET used = used + 1");
        st.bind(1, ctx.player.roleId).bind(2, ctx.world.today());
        st.run();
        auto score = db.prepare("INSERT INTO guild_boss_damage (guild, stage, name, score) VALUES (?1, ?2, ?3, ?4) "
                                "ON CONFLICT (guild, stage, name) DO UPDATE SET score = score + ?4");
        score.bind(1, guild).bind(2, std::int64_t{s.stage}).bind(3, ctx.player.name).bind(4, damage);
        score.run();
    });
    s.hp -= damage;
    if (s.hp <= 0) {
        // The cap brings hp to exactly 0 here. When stage 1 falls, the guild goes to stage 2 with
        // kStageHp[1] = 20000; after stage 3 the stage number stays and only the status changes.
        if (s.stage < GuildBoss::kStages) {
            ++s.stage;
            s.hp = GuildBoss::kStageHp[s.stage - 1];
        } else {
            s.hp = 0;
            s.status = GuildBoss::kChestPhase;
            layChests(ctx.store(), guild);
        }
    }
    save(ctx.store(), guild, s);
    Chat::hint(ctx, "你对BOSS造成了" + std::to_string(damage) + "点伤害");
}

void openChest(PlayerContext& ctx, const std::string& guild, const json& request)
{
    // value() throws on JSON that is not an object, hence the test in front of it. A missing idx
    // becomes null and fails the integer test.
    const json idx = request.is_object() ? request.value("idx", json()) : json();
    if (!idx.is_number_integer()) return;
    if (stateOf(ctx.store(), guild).status != GuildBoss::kChestPhase) return;
    if (openedOne(ctx.store(), guild, ctx.player.name)) return Chat::hint(ctx, "你已经开启过宝箱了");
    int item = 0, count = 0;
    bool closed = false;
    // An unknown chest leaves the lambda early with closed still false, and a stored idx that
    // matches no row of kBoxItems leaves item at 0. Both end without a reply at the test after the
    // lambda.
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT itemidx, rolename FROM guild_boss_chests WHERE guild = ?1 AND idx = ?2");
        st.bind(1, guild).bind(2, idx.get<std::int64_t>());
        if (!st.step()) return;
        closed = st.textAt(1).empty();
        for (const auto& box : kBoxItems)
            if (box[0] == st.intAt(0)) {
                item = box[1];
                count = box[2];
            }
    });
    if (!closed || !item) return;
    auto* items = ctx.feature<Items>();
    // Asked before anything is given or marked, so a member with a full bag keeps his claim and
    // can come back.
    if (!items || !items->canHold({{item, count}})) return Chat::hint(ctx, "背包空间不足");
    items->give(ctx, item, count);
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("UPDATE guild_boss_chests SET rolename = ?3 WHERE guild = ?1 AND idx = ?2");
        st.bind(1, guild).bind(2, idx.get<std::int64_t>()).bind(3, ctx.player.name);
        st.run();
    });
    const json opened{{"idx", idx}, {"rolename", ctx.player.name}};
    // Members who are offline are skipped; they get the current grid when they ask for
    // FUN_GET_BOX_INFO. The callback holds its own copy of opened, so it does not depend on this
    // call's locals.
    for (const std::string& name : Guilds::membersOf(ctx.store(), guild)) {
        if (name == ctx.player.name) {
            ctx.sendJson(codes::MODULE_ID_GUILD_BOSS, fn::FUN_UPDATE_BOX, opened);
        } else if (auto role = ctx.world.onlineRoleId(name)) {
            ctx.toCharacter(*role, [opened](PlayerContext& c) {
                c.sendJson(codes::MODULE_ID_GUILD_BOSS, fn::FUN_UPDATE_BOX, opened);
            });
        }
    }
}

} // namespace

json GuildBoss::baseInfo()
{
    json stages = json::array();
    for (int k = 0; k < kStages; ++k) {
        // Rank 1 gets 6 - 1 = 5 pieces and rank 5 gets 1. Each rank's award is itself an array,
        // here with a single object in it.
        json awards = json::array();
        // Ranks 1 to 5: fewer pieces further down.
        for (int rank = 1; rank <= 5; ++rank) awards.push_back(json::array({{{"id", 7323}, {"num", 6 - rank}}}));
        stages.push_back({{"name", kStageLooks[k].name}, {"feature", kStageLooks[k].feature}, {"awards", awards}});
    }
    json items = json::array();
    for (const auto& box : kBoxItems) items.push_back({{"idx", box[0]}, {"id", box[1]}, {"num", box[2]}});
    return {{"monlist", stages}, {"boxitems", items}};
}

std::int64_t GuildBoss::damageOf(int level)
{
    // Level 1 deals 3100, level 50 deals 8000, and level 200 or above 23000; levels below 1 count
    // as 1.
    return 3000 + 100 * std::int64_t{std::clamp(level, 1, 200)};
}

void GuildBoss::onEnter(PlayerContext& ctx)
{
    // The tables must exist before hot reads them. Without them the client is sent no dot state on
    // entering.
    if (!ctx.store().ensureTables(kSchema)) return;
    const auto mine = Guilds::membershipOf(ctx.store(), ctx.player.name);
    ctx.sendJson(codes::MODULE_ID_GUILD_BOSS, fn::FUN_HOT_INFO, {{"flag", mine && hot(ctx, mine->guild) ? 1 : 0}});
}

// Returns true for every request of this module, even one that is ignored, and false for other
// modules. Base and dot info come before the membership test because a character without a guild
// gets an answer to both.
bool GuildBoss::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId != codes::MODULE_ID_GUILD_BOSS) return false;
    if (!ctx.store().ensureTables(kSchema)) return true;
    if (funcId == fn::FUN_BASE_INFO) {
        ctx.sendJson(moduleId, funcId, baseInfo());
        return true;
    }
    const auto mine = Guilds::membershipOf(ctx.store(), ctx.player.name);
    if (funcId == fn::FUN_HOT_INFO) {
        ctx.sendJson(moduleId, funcId, {{"flag", mine && hot(ctx, mine->guild) ? 1 : 0}});
        return true;
    }
    if (!mine) return true; // the boss is a guild's
    const std::string& guild = mine->guild;
    switch (funcId) {
    case fn::FUN_CHG_INFO: ctx.sendJson(moduleId, funcId, changeInfo(ctx, guild)); break;
    case fn::FUN_MON_INFO: {
        const json idx = request.is_object() ? request.value("idx", json()) : json();
        // The range is tested on the 64-bit value before the cast, since 4294967297 would
        // otherwise shrink to stage 1. The valid range also protects the index into kStageHp.
        if (!idx.is_number_integer() || idx.get<std::int64_t>() < 1 || idx.get<std::int64_t>() > kStages) break;
        const int stage = static_cast<int>(idx.get<std::int64_t>());
        ctx.sendJson(moduleId, funcId,
                     {{"idx", stage}, {"hp", hpPercent(stateOf(ctx.store(), guild), stage)},
                      {"sortinfo", ranking(ctx.store(), guild, stage)}});
        break;
    }
    case fn::FUN_GET_BOX_INFO: ctx.sendJson(moduleId, funcId, chests(ctx.store(), guild)); break;
    case fn::FUN_OPEN_BOX: openChest(ctx, guild, request); break;
    // The dot is sent again after a refused entry too. If a third entry fells the last boss, it
    // stays lit although no tries are left, because hot then looks at the chests.
    case fn::FUN_ENTER_COPY:
        enter(ctx, guild);
        ctx.sendJson(moduleId, fn::FUN_HOT_INFO, {{"flag", hot(ctx, guild) ? 1 : 0}});
        break;
    default: break;
    }
    return true;
}

} // namespace devserver
