/*
 * Counts a character's progress on the daily tasks and pays prizes for finished tasks and for
 * reached point thresholds. The state is day_, whose vectors are indexed by position in tasks()
 * and chests(); load fills it at entry, and rollDay fits it to the game's day and to the table
 * sizes before a request or event uses it. Events raise the counters, while draw requests turn a
 * finished task or a reached chest into items. Changes are saved first and then sent. Points are
 * not stored but summed from the finished tasks.
 */
#include "devserver/features/Liveness.h"

#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"

#include <algorithm>

namespace devserver {

using nlohmann::json;

namespace {

// One row per character, overwritten as the days pass. The state column holds the three lists of
// Day as one JSON text.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS liveness (
    character_id INTEGER PRIMARY KEY,
    day INTEGER NOT NULL,
    state TEXT NOT NULL
);
)sql";

void reply(PlayerContext& ctx, int funcId, const json& data)
{
    ctx.sendJson(codes::MODULE_ID_LIVENESS, funcId, data);
}

// The request's "idx" when it is a whole number.
std::optional<long long> idxOf(const json& request)
{
    const json v = request.is_object() ? request.value("idx", json()) : json();
    return v.is_number_integer() ? std::optional<long long>(v.get<long long>()) : std::nullopt;
}

} // namespace

// The points add up to 100, so the last chest needs all the tasks. Saved progress refers to a task
// by its position here, not by idx, so reordering the rows moves progress saved today to other
// tasks.
const std::vector<Liveness::Task>& Liveness::tasks()
{
    static const std::vector<Task> kTasks = {
        {1, "击杀怪物", 20, 5, "kill", 1, 406, 2, "前往野外击杀怪物"},
        {2, "使用物品", 10, 1, "item_used", 1, 6002, 1, "打开背包使用任意物品"},
        {3, "学习技能", 10, 1, "skill_learned", 1, 406, 1, "打通经脉或学习新技能"},
        {4, "强化装备", 10, 3, "strengthen", 1, 406, 3, "打开锻造强化装备"},
        {5, "日常副本", 20, 2, "daily_copy", 20, 7323, 1, "参加活动中心的日常副本"},
        {6, "幸运抽奖", 10, 1, "draw", 1, 6002, 1, "前往招财或幸运转盘"},
        {7, "竞技场挑战", 10, 3, "arena", 40, 406, 2, "40级开启竞技场"},
        {8, "世界发言", 10, 1, "chat", 1, 406, 1, "在世界频道发言一次"},
    };
    return kTasks;
}

// Thresholds are compared with the point sum. Below level 40 the arena task does not count, which
// leaves at most 90 points and puts the 100 chest out of reach.
const std::vector<Liveness::Chest>& Liveness::chests()
{
    static const std::vector<Chest> kChests = {
        {20, 406, 2}, {40, 6002, 1}, {60, 406, 5}, {80, 7323, 1}, {100, 7323, 2}};
    return kChests;
}

// The fixed half of the panel, the same for each character; changeRecord carries the half that
// moves.
json Liveness::baseRecord() const
{
    json daygift = json::array(), baseinfo = json::array();
    for (const Chest& c : chests())
        daygift.push_back({{"maxnum", c.maxnum}, {"award", json::array({{{"id", c.prizeItem}, {"num", c.prizeCount}}})}});
    for (const Task& t : tasks())
        baseinfo.push_back({{"idx", t.idx},
                            {"name", t.name},
                            {"num", t.points},
                            {"maxtimes", t.maxtimes},
                            {"award", json::array({{{"id", t.prizeItem}, {"num", t.prizeCount}}})}});
    return {{"daygift", daygift}, {"baseinfo", baseinfo}};
}

// A task adds its points only when complete: four of five kills add nothing, the fifth adds 20.
// Drawing the task's prize makes no difference. The bound on day_.times lets this run before
// rollDay has sized the vector.
int Liveness::liveness() const
{
    int sum = 0;
    for (std::size_t i = 0; i < tasks().size() && i < day_.times.size(); ++i)
        if (day_.times[i] >= tasks()[i].maxtimes) sum += tasks()[i].points;
    return sum;
}

// The order of the tests matters: a claimed task stays claimed, and a finished one can be drawn
// whatever the level. The level only explains why an unfinished task stands still. The index must
// be in range and rollDay must have run.
int Liveness::status(const PlayerContext& ctx, std::size_t i) const
{
    const Task& t = tasks()[i];
    if (day_.claimed[i]) return HaveDraw;
    if (day_.times[i] >= t.maxtimes) return CanDraw;
    return ctx.player.level < t.minLevel ? LevelLow : NotDraw;
}

json Liveness::taskState(const PlayerContext& ctx, std::size_t i) const
{
    return {{"idx", tasks()[i].idx}, {"status", status(ctx, i)}, {"curtimes", day_.times[i]}};
}

json Liveness::changeRecord(const PlayerContext& ctx) const
{
    const int points = liveness();
    json flags = json::array(), infos = json::array();
    // Flags go by chest position. With 50 points and nothing opened, the chests at 20 and 40 can
    // be drawn and the other three cannot.
    for (std::size_t k = 0; k < chests().size(); ++k)
        flags.push_back({{"flag", day_.opened[k] ? HaveDraw : points >= chests()[k].maxnum ? CanDraw : NotDraw}});
    for (std::size_t i = 0; i < tasks().size(); ++i) infos.push_back(taskState(ctx, i));
    return {{"giftflags", flags}, {"liveness", points}, {"infos", infos}};
}

void Liveness::load(PlayerContext& ctx)
{
    // Starts from day -1, so a missing or unreadable row leaves a state that rollDay replaces with
    // a new day.
    day_ = Day{};
    if (!ctx.store().ensureTables(kSchema)) return;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT day, state FROM liveness WHERE character_id = ?1");
        st.bind(1, ctx.player.roleId);
        if (!st.step()) return;
        // The last argument turns off exceptions: broken text gives a discarded value, which fails
        // the object test below.
        const json state = json::parse(st.textAt(1), nullptr, false);
        if (!state.is_object()) return;
        day_.day = st.intAt(0);
        // An entry that is not a whole number counts as 0 instead of being skipped, so the entries
        // after it keep their positions.
        for (const json& v : state.value("times", json::array())) day_.times.push_back(v.is_number_integer() ? v.get<int>() : 0);
        for (const json& v : state.value("claimed", json::array())) day_.claimed.push_back(v == true);
        for (const json& v : state.value("opened", json::array())) day_.opened.push_back(v == true);
    });
}

void Liveness::save(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    const std::string state = json{{"times", day_.times}, {"claimed", day_.claimed}, {"opened", day_.opened}}.dump();
    ctx.store().withDb([&](sql::Database& db) {
        // Insert or overwrite in one statement, so the first save of a character needs no separate
        // path.
        auto st = db.prepare("INSERT INTO liveness (character_id, day, state) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT(character_id) DO UPDATE SET day = ?2, state = ?3");
        st.bind(1, ctx.player.roleId).bind(2, day_.day).bind(3, state);
        return st.run();
    });
}

void Liveness::rollDay(PlayerContext& ctx)
{
    const std::int64_t today = ctx.world.today();
    // Any difference starts a new day, not only a later one. The reset is not saved here: the old
    // row stays until the next counted event or claim, and loading it again just resets it again.
    if (day_.day != today) {
        day_ = Day{today, {}, {}, {}};
    }
    // Sized to today's tables, whatever was stored.
    day_.times.resize(tasks().size(), 0);
    day_.claimed.resize(tasks().size(), false);
    day_.opened.resize(chests().size(), false);
    // Keeps each counter within 0 and its maximum, so a stored 7 of 5 becomes 5. onEvent relies on
    // this when it tests for equality with the maximum.
    for (std::size_t i = 0; i < tasks().size(); ++i) day_.times[i] = std::clamp(day_.times[i], 0, tasks()[i].maxtimes);
}

void Liveness::onEnter(PlayerContext& ctx)
{
    load(ctx);
    rollDay(ctx);
}

void Liveness::sendChange(PlayerContext& ctx)
{
    reply(ctx, codes::LIVENESS_CHG_INFO, changeRecord(ctx));
}

bool Liveness::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId != codes::MODULE_ID_LIVENESS) return false;
    // A character who stays online past the change of day gets the new day's state with the first
    // request.
    rollDay(ctx);
    switch (funcId) {
    case codes::LIVENESS_BASE_INFO: reply(ctx, funcId, baseRecord()); return true;
    case codes::LIVENESS_CHG_INFO: sendChange(ctx); return true;
    case codes::LIVENESS_DRAW_GIFT: drawTask(ctx, request); return true;
    case codes::LIVENESS_DRAW_PHASE_GIFT: drawChest(ctx, request); return true;
    case codes::LIVENESS_DRAW_GOTO: {
        // Sends the task's hint as a message box. An unknown idx gets no message but still counts
        // as handled.
        const auto idx = idxOf(request);
        for (const Task& t : tasks())
            if (idx && t.idx == *idx) ctx.send(window(codes::cwMessageBox, t.hint));
        return true;
    }
    default: return false;
    }
}

void Liveness::drawTask(PlayerContext& ctx, const json& request)
{
    const auto idx = idxOf(request);
    for (std::size_t i = 0; i < tasks().size(); ++i) {
        // The request names a task by its idx value, while i is the position used for day_.
        if (!idx || tasks()[i].idx != *idx) continue;
        Items* items = ctx.feature<Items>();
        // give stands last because it changes the bag: it runs only when the task can be drawn. If
        // the bag has no room it gives nothing, and the task stays open for another try.
        if (status(ctx, i) != CanDraw || !items || !items->give(ctx, tasks()[i].prizeItem, tasks()[i].prizeCount)) {
            reply(ctx, codes::LIVENESS_DRAW_GIFT, {{"retcode", 1}});
            return;
        }
        // Marked only after the items are in the bag. Here retcode 0 means success and 1 refusal.
        day_.claimed[i] = true;
        save(ctx);
        reply(ctx, codes::LIVENESS_DRAW_GIFT, {{"retcode", 0}});
        sendChange(ctx);
        return;
    }
    reply(ctx, codes::LIVENESS_DRAW_GIFT, {{"retcode", 1}});
}

void Liveness::drawChest(PlayerContext& ctx, const json& request)
{
    const auto k = idxOf(request);
    if (!k || *k < 1 || *k > static_cast<long long>(chests().size())) {
        reply(ctx, codes::LIVENESS_DRAW_PHASE_GIFT, {{"retcode", 1}});
        return;
    }
    // For chests idx is a position counted from 1: idx 3 is entry 2, the chest at 60 points. The
    // range test above keeps the subtraction from going below 0.
    const std::size_t i = static_cast<std::size_t>(*k - 1);
    Items* items = ctx.feature<Items>();
    // As in drawTask, the bag is touched only after the other tests pass, so a refused draw leaves
    // both the chest and the bag unchanged.
    if (day_.opened[i] || liveness() < chests()[i].maxnum || !items ||
        !items->give(ctx, chests()[i].prizeItem, chests()[i].prizeCount)) {
        reply(ctx, codes::LIVENESS_DRAW_PHASE_GIFT, {{"retcode", 1}});
        return;
    }
    day_.opened[i] = true;
    save(ctx);
    reply(ctx, codes::LIVENESS_DRAW_PHASE_GIFT, {{"retcode", 0}});
    sendChange(ctx);
}

// Each report counts once, for each task that listens to that event name. Reports that arrive
// below a task's level are lost to it and are not made up later.
void Liveness::onEvent(PlayerContext& ctx, const std::string& event, const json&)
{
    rollDay(ctx);
    for (std::size_t i = 0; i < tasks().size(); ++i) {
        const Task& t = tasks()[i];
        if (event != t.event || day_.times[i] >= t.maxtimes || ctx.player.level < t.minLevel) continue;
        ++day_.times[i];
        save(ctx);
        // A step short of the maximum changes only this task, so its own record is enough.
        reply(ctx, codes::LIVENESS_SINGLE_CHG_INFO, taskState(ctx, i));
        // Done: the points and the chests change with it.
        if (day_.times[i] == t.maxtimes) sendChange(ctx);
    }
}

} // namespace devserver
