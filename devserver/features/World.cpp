/*
 * Keeps one player's place in the world and the monsters around them, and answers the client's
 * moves, hits and fly shoe requests. onEnter restores the shoe count and stored place, then hands
 * over to travel, which sets the map, cell and monster states, saves them and sends the whole
 * scene. Walking onto a jump point, a paid map travel and a fly shoe all end in that same travel.
 * The map tables are static and shared, while position, shoes and monster health belong to this
 * object. Until a first travel succeeds there is no current map, and the message handlers must not
 * touch it.
 */
#include "devserver/features/World.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Wallet.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace devserver {

namespace id = tolv::wire::id;

namespace {

// The primary key on character_id is what the upsert in saveShoes conflicts on. A character
// without a row keeps the starting count.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS world_fly_shoes (
    character_id INTEGER PRIMARY KEY,
    count INTEGER NOT NULL
);
)sql";

// Steps between two saves of the position while walking.
constexpr int kStepsPerSave = 20;

// These link the figures on the maps to their health and experience in monsterKind. None may be 0,
// which marks a figure that is no monster.
constexpr int kStrawMan = 2001, kCaveBat = 2002, kZombie = 2003, kBoar = 2004;

// Figure is filled by position, so the two 1s are job and sex, and a new field in the struct must
// be matched here.
World::Figure monster(std::int64_t objId, int kind, const char* name, int level, int x, int y)
{
    return {objId, codes::kObjMonster, name, "", 1, 1, level, x, y, false, kind};
}

// Kind 0 keeps the figure out of monsters_, so it can't be hit.
World::Figure npc(std::int64_t objId, const char* name, int x, int y)
{
    return {objId, codes::kObjNpc, name, "", 1, 1, 40, x, y, false, 0};
}

// A monster's health comes from its kind, not its level: a level 12 zombie has 200, not 50 + 120 =
// 170. Other figures use the formula, so an NPC at level 40 has 450.
std::int64_t figureHp(const World::Figure& f)
{
    if (const World::MonsterKind* k = World::monsterKind(f.monsterKind)) return k->maxHp;
    return 50 + 10 * std::int64_t{f.level};
}

} // namespace

// Rectangles are x, y, width, height: the block {30, 30, 8, 2} covers x 30 to 37 and y 30 to 31.
// The table is built once and never changed, which lets map_ point into it. A jump's landing cell
// should be free, as travel otherwise puts the player on the target map's start.
const std::vector<World::MapDef>& World::maps()
{
    // The client's data/config/MapInfo.json holds the same blocks, jump points and starts.
    static const std::vector<MapDef> table = {
        {kTownMap,
         1,
         "比奇城",
         100,
         100,
         50,
         50,
         {{40, 40, 20, 20}},
         {{30, 30, 8, 2}, {62, 44, 2, 12}, {44, 62, 12, 2}},
         {{50, 92, "前往比奇郊外", kFieldMap, 10, 10}, {92, 50, "前往猪林", kWoodMap, 5, 20}},
         {monster(900001, kCaveBat, "洞穴\n蝙蝠", 8, 53, 50),
          monster(900002, kStrawMan, "稻草人", 3, 47, 52),
          npc(900003, "老兵", 50, 46),
          {900004, codes::kObjPet, "神兽", "道长", 3, 1, 20, 55, 55, false, 0},
          {900005, codes::kObjPlayer, "路人甲", "", 2, 2, 30, 46, 48, true, 0},
          npc(900006, "告示官", 56, 28),
          npc(900007, "仓库管理员", 54, 46)}},
        {kFieldMap,
         2,
         "比奇郊外",
         80,
         60,
         10,
         10,
         {},
         {{20, 15, 2, 12}, {35, 30, 15, 2}},
         {{5, 5, "返回比奇城", kTownMap, 50, 88}},
         {npc(900101, "守卫", 12, 8), monster(900201, kZombie, "僵尸", 12, 28, 19),
          monster(900202, kZombie, "僵尸", 12, 31, 21), monster(900203, kZombie, "僵尸", 12, 27, 23),
          monster(900204, kZombie, "僵尸", 12, 33, 18), monster(900205, kStrawMan, "稻草人", 3, 15, 14)}},
        {kWoodMap,
         3,
         "猪林",
         60,
         40,
         5,
         20,
         {},
         {{25, 10, 2, 20}},
         {{2, 20, "返回比奇城", kTownMap, 88, 50}},
         {npc(900301, "猎人", 8, 18), monster(900401, kBoar, "黑鬃猪", 25, 13, 14),
          monster(900402, kBoar, "黑鬃猪", 25, 16, 12), monster(900403, kBoar, "黑鬃猪", 25, 12, 17)}},
        {kHuntMap,
         4,
         "地下夺宝",
         60,
         40,
         10,
         20,
         {},
         {{28, 5, 2, 10}},
         {},
         {{910001, codes::kObjPlayer, "寻宝客", "", 1, 1, 40, 20, 20, false, 0},
          {910002, codes::kObjPlayer, "夺宝奇兵", "", 2, 2, 42, 40, 25, false, 0}}},
    };
    return table;
}

// Returns the address of the one table entry, so travel can compare maps by pointer. Null means
// the uid is unknown.
const World::MapDef* World::findMap(std::int64_t uid)
{
    for (const MapDef& m : maps())
        if (m.uid == uid) return &m;
    return nullptr;
}

// Null for kind 0 and unknown kinds; figureHp then falls back to the level formula.
const World::MonsterKind* World::monsterKind(int kind)
{
    static const MonsterKind kinds[] = {
        {kStrawMan, 80, 30}, {kCaveBat, 130, 60}, {kZombie, 200, 120}, {kBoar, 400, 300}};
    for (const MonsterKind& k : kinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// Cells run from 0 to width - 1 and height - 1, so on the 100 by 100 town 99 is the last. Negative
// cells are never free, which is how a caller passes -1, -1 to ask for a map's start.
bool World::isFree(const MapDef& map, int x, int y)
{
    if (x < 0 || y < 0 || x >= map.width || y >= map.height) return false;
    return std::none_of(map.blocks.begin(), map.blocks.end(),
                        [x, y](const Rect& r) { return r.contains(x, y); });
}

void World::onEnter(PlayerContext& ctx)
{
    if (ctx.store().ensureTables(kSchema))
        ctx.store().withDb([&](sql::Database& db) {
            auto st = db.prepare("SELECT count FROM world_fly_shoes WHERE character_id = ?1");
            st.bind(1, ctx.player.roleId);
            // With no row, shoes_ is left as it was, which for a new object is kStartShoes.
            if (st.step()) shoes_ = st.intAt(0);
        });
    // A stored place on a map that no longer exists (or none yet) is the town's start.
    const MapDef* stored = ctx.state.mapId == kHuntMap ? nullptr : findMap(ctx.state.mapId);
    // Only negative coordinates are ruled out here; a cell that is blocked or off the map is
    // caught in travel.
    if (stored && ctx.state.posX >= 0 && ctx.state.posY >= 0)
        travel(ctx, stored->uid, ctx.state.posX, ctx.state.posY);
    else
        travel(ctx, kTownMap, -1, -1);
}

void World::onLeave(PlayerContext& ctx)
{
    // Walking saves only at every twentieth step, so up to 19 steps would be lost without this.
    savePosition(ctx);
}

void World::travel(PlayerContext& ctx, std::int64_t mapUid, int x, int y)
{
    const MapDef* map = findMap(mapUid);
    if (!map) {
        logInfo("world: no map ", mapUid);
        return;
    }
    if (!isFree(*map, x, y)) {
        x = map->startX;
        y = map->startY;
    }
    // Travel within the same map keeps wounds and running respawns. Entering a different map
    // starts its monsters at full health.
    if (map != map_) {
        monsters_.clear();
        // Only monsters get an entry, and hit, sendMap and sendFigure rely on that to tell them
        // from other figures.
        for (const Figure& f : map->figures)
            if (f.monsterKind) monsters_[f.objId].hp = figureHp(f);
    }
    // Must be set before the two calls below, since both read the map and cell from the members.
    map_ = map;
    x_ = x;
    y_ = y;
    savePosition(ctx);
    sendMap(ctx);
}

// Needs a current map. It also serves as the correction after a refused move: it repeats the
// position held here, so the client can fall back to it.
void World::sendMap(PlayerContext& ctx)
{
    tolv::wire::WireList safe;
    for (const Rect& r : map_->safeAreas) safe.push_back(tolv::wire::WireRecord{r.x, r.y, r.width, r.height});
    ctx.send(serverMessage(id::SM_MAPINFO, {{"MapUID", map_->uid},
                                            {"FileID", std::int64_t{map_->fileId}},
                                            {"MapDesc", std::string(map_->desc)},
                                            {"Width", std::int64_t{map_->width}},
                                            {"Height", std::int64_t{map_->height}},
                                            {"PosX", std::int64_t{x_}},
                                            {"PosY", std::int64_t{y_}},
                                            {"SafeAreas", safe}}));
    tolv::wire::WireList npcs;
    for (const Figure& f : map_->figures)
        if (f.type == codes::kObjNpc)
            npcs.push_back(tolv::wire::WireRecord{f.objId, std::string(f.name), f.x, f.y});
    ctx.send(serverMessage(id::SM_NPCLIST, {{"NpcList", npcs}}));
    for (const Figure& f : map_->figures) {
        auto m = monsters_.find(f.objId);
        // Figures without an entry are always shown; a fallen monster is left out until respawnDue
        // brings it back.
        if (m == monsters_.end() || !m->second.backAt) sendFigure(ctx, f);
    }
}

void World::sendFigure(PlayerContext& ctx, const Figure& f)
{
    const std::int64_t maxHp = figureHp(f);
    auto m = monsters_.find(f.objId);
    // A wounded monster appears with its remaining health, so sending the map again doesn't heal
    // it.
    const std::int64_t hp = m != monsters_.end() ? m->second.hp : maxHp;
    ctx.send(serverMessage(id::SM_APPEAR, {{"ObjID", f.objId},
                                           {"Type", f.type},
                                           {"Name", std::string(f.name)},
                                           {"MasterName", std::string(f.master)},
                                           {"Sex", f.sex},
                                           {"Job", f.job},
                                           {"Level", f.level},
                                           {"HP", hp},
                                           {"MaxHP", maxHp},
                                           {"PosX", f.x},
                                           {"PosY", f.y},
                                           {"IsFriend", f.isFriend}}));
}

bool World::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (!map_) return false;
    switch (message.id) {
    case id::CM_WALK:
        walk(ctx, intField(message, "PosX"), intField(message, "PosY"));
        return true;
    case id::CM_MAPPATH:
        mapPath(ctx, intField(message, "MapID"), intField(message, "PosX"), intField(message, "PosY"));
        return true;
    case id::CM_HIT:
        // At level 10 a hit does 20 + 20 = 40 and a spell 35 + 30 = 65, so a cave bat with 130
        // falls to two spells or four hits.
        hit(ctx, intField(message, "TargetID"), 20 + 2 * std::int64_t{ctx.player.level});
        return true;
    case id::CM_SPELL:
        hit(ctx, intField(message, "TargetID"), 35 + 3 * std::int64_t{ctx.player.level});
        return true;
    default:
        return false;
    }
}

// For the town this accepts its start 50,50 and the landing cells 50,88 and 88,50. The coordinates
// stay 64 bits wide so that an oversized value can't match by being cut down.
bool World::isTravelDestination(std::int64_t mapUid, std::int64_t x, std::int64_t y)
{
    const MapDef* map = findMap(mapUid);
    if (!map) return false;
    if (x == map->startX && y == map->startY) return true;
    for (const MapDef& from : maps())
        for (const JumpPoint& j : from.jumps)
            if (j.destMap == mapUid && j.destX == x && j.destY == y) return true;
    return false;
}

void World::mapPath(PlayerContext& ctx, std::int64_t mapUid, std::int64_t x, std::int64_t y)
{
    if (!findMap(mapUid)) {
        logInfo("world: travel to unknown map ", mapUid, " refused");
        return;
    }
    // Only to a map's start or where a jump point lands, for the fare.
    if (!isTravelDestination(mapUid, x, y)) {
        logInfo("world: travel to ", mapUid, " ", x, ",", y, " refused: no road leads there");
        sendMap(ctx);
        return;
    }
    Wallet* wallet = ctx.feature<Wallet>();
    // The fare is taken only after the destination has passed, so a refused place costs nothing.
    if (!wallet || !wallet->spendGoldPreferBound(ctx, kTravelFare)) {
        ctx.send(window(codes::cwMessageBox, "金币不足，无法传送"));
        sendMap(ctx);
        return;
    }
    // The casts lose nothing: x and y have just matched int values from the map table.
    travel(ctx, mapUid, static_cast<int>(x), static_cast<int>(y));
}

void World::walk(PlayerContext& ctx, std::int64_t x, std::int64_t y)
{
    // One cell at a time onto a free cell, judged on the values as sent (a far cell
    // must not wrap onto a near one); anything else puts the player back.
    const auto onGrid = [](std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    // The range test comes first so that the subtractions can't overflow and the casts keep their
    // value. Diagonal steps pass, as each axis is judged by itself.
    if (!onGrid(x) || !onGrid(y) || std::abs(x - x_) > 1 || std::abs(y - y_) > 1 ||
        !isFree(*map_, static_cast<int>(x), static_cast<int>(y))) {
        logInfo("world: a step to ", x, ",", y, " from ", x_, ",", y_, " refused");
        sendMap(ctx);
        return;
    }
    x_ = static_cast<int>(x);
    y_ = static_cast<int>(y);
    for (const JumpPoint& j : map_->jumps)
        if (j.x == x && j.y == y) {
            // travel saves the position itself and resets the step counter, so this step needs no
            // counting.
            travel(ctx, j.destMap, j.destX, j.destY);
            return;
        }
    if (++unsavedSteps_ >= kStepsPerSave) savePosition(ctx);
}

void World::hit(PlayerContext& ctx, std::int64_t target, std::int64_t damage)
{
    auto m = monsters_.find(target);
    const auto f = std::find_if(map_->figures.begin(), map_->figures.end(),
                                [target](const Figure& fig) { return fig.objId == target; });
    // A fallen monster keeps its entry with backAt set, so further hits are refused and a kill is
    // rewarded once.
    if (m == monsters_.end() || m->second.backAt || f == map_->figures.end()) {
        logInfo("world: no monster ", target, " in sight to hit");
        return;
    }
    // The larger of the two axis distances counts, so the reach is a square: a target 12 cells off
    // on both axes can still be hit.
    if (std::max(std::abs(f->x - x_), std::abs(f->y - y_)) > kReach) {
        logInfo("world: monster ", target, " is out of reach");
        return;
    }
    const std::int64_t maxHp = figureHp(*f);
    // Held at 0 so an overkill never sends negative health.
    m->second.hp = std::max<std::int64_t>(0, m->second.hp - damage);
    ctx.send(serverMessage(id::SM_HPCHANGED, {{"ObjID", target}, {"HP", m->second.hp}, {"MaxHP", maxHp}}));
    if (m->second.hp > 0) return;
    m->second.backAt = std::chrono::steady_clock::now() + kRespawn;
    // The callback names no monster; respawnDue finds those whose time has come.
    if (ctx.later) ctx.later(kRespawn, [this](PlayerContext& c) { respawnDue(c); });
    ctx.send(serverMessage(id::SM_DISAPPEAR, {{"ObjID", target}}));
    const MonsterKind* kind = monsterKind(f->monsterKind);
    if (kind && ctx.gainExp) ctx.gainExp(kind->exp);
    ctx.broadcast("kill", {{"monster", f->monsterKind}, {"map", map_->uid}});
}

// Takes whatever is due on the current map. After a change of map the entries are new and have no
// backAt, so a callback left from the old map changes nothing there.
void World::respawnDue(PlayerContext& ctx)
{
    const auto now = std::chrono::steady_clock::now();
    for (const Figure& f : map_->figures) {
        auto m = monsters_.find(f.objId);
        if (m == monsters_.end() || !m->second.backAt || *m->second.backAt > now) continue;
        m->second.backAt.reset();
        // The health must be refilled before sendFigure, which reads it from this entry.
        m->second.hp = figureHp(f);
        sendFigure(ctx, f);
    }
}

bool World::onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& request)
{
    if (moduleId != codes::MODULE_ID_FLYINGSHOES) return false;
    if (funcId == codes::SEND_USING_SHOES && map_) {
        // Yields nothing for a request that is no object, a missing key or a value that is not an
        // integer, so 5.0 or "5" is refused.
        const auto number = [&](const char* key) {
            const auto it = request.is_object() ? request.find(key) : request.end();
            return it != request.end() && it->is_number_integer() ? std::optional(it->get<std::int64_t>())
                                                                  : std::nullopt;
        };
        const auto mapUid = number("mapID"), x = number("posX"), y = number("posY");
        // The emptiness tests come before findMap, so mapUid is never dereferenced while empty.
        if (!mapUid || !x || !y || !findMap(*mapUid)) {
            logInfo("world: a fly shoe without a known place is refused");
        } else if (shoes_ == 0) {
            logInfo("world: no fly shoe left");
        } else {
            // A negative count passes the test for 0 and is not reduced, so it never runs out.
            if (shoes_ > 0) --shoes_;
            saveShoes(ctx);
            // Clamping keeps a huge value from wrapping onto a real cell in the cast. Both limits
            // lie outside every map, so travel then uses the start cell; the shoe is spent all the
            // same. Unlike mapPath, any free cell is accepted.
            travel(ctx, *mapUid, static_cast<int>(std::clamp<std::int64_t>(*x, -1, 1 << 20)),
                   static_cast<int>(std::clamp<std::int64_t>(*y, -1, 1 << 20)));
        }
    }
    // The count: as RECV_INFO for the client's query and use, under its own id for any other function.
    const bool known = funcId == codes::SEND_USING_SHOES || funcId == codes::SEND_QUERYINFO;
    // Sent after a refusal too, with the count unchanged.
    ctx.sendJson(codes::MODULE_ID_FLYINGSHOES, known ? codes::RECV_INFO : funcId, {{"ShoesNum", shoes_}});
    return true;
}

void World::savePosition(PlayerContext& ctx)
{
    // Leaving before any map was set must not overwrite the stored place.
    if (!map_) return;
    unsavedSteps_ = 0;
    ctx.state.mapId = static_cast<int>(map_->uid);
    ctx.state.posX = x_;
    ctx.state.posY = y_;
    ctx.store().saveCharacterState(ctx.player.roleId, ctx.state);
}

void World::saveShoes(PlayerContext& ctx)
{
    // If the table can't be set up, the new count lives only in this object.
    if (!ctx.store().ensureTables(kSchema)) return;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO world_fly_shoes (character_id, count) VALUES (?1, ?2) "
                             "ON CONFLICT(character_id) DO UPDATE SET count = ?2");
        st.bind(1, ctx.player.roleId);
        st.bind(2, shoes_);
        return st.run();
    });
}

} // namespace devserver
