/*
 * Serves the opening-week activity by holding two fixed tables against one character's counters
 * and claims. Entering loads counts_ and claimed_ from the store, and progress and status read
 * those copies afterwards, so load has to run before a status is asked for. A counted event raises
 * its counter, writes it through and pushes the records of days whose targets changed state; JSON
 * requests read the lists or claim a prize. Both routes judge a target by the same status check,
 * which also depends on the world's opening day.
 */
#include "devserver/features/OpenServer.h"

#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"
#include "core/wire/MessageIds.h"

#include <algorithm>
#include <optional>

namespace devserver {

using nlohmann::json;

namespace {

// The CHECK on id limits server_opening to a single row, so the whole world shares one opening
// day. The composite keys give a character one counter per event and one claim per task, which the
// upsert and the INSERT OR IGNORE below rely on.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS server_opening (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    day INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS open_server_counts (
    character_id INTEGER NOT NULL,
    event TEXT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (character_id, event)
);
CREATE TABLE IF NOT EXISTS open_server_claims (
    character_id INTEGER NOT NULL,
    task_id INTEGER NOT NULL,
    PRIMARY KEY (character_id, task_id)
);
)sql";

// The reports the targets count; others are not kept.
constexpr const char* kCounted[] = {"kill", "item_used", "skill_learned"};

// Answers go out under the funcId they belong to, which need not be the one requested: a claim
// also sends the change record and the day list.
void reply(PlayerContext& ctx, int funcId, const json& data)
{
    ctx.sendJson(codes::MODULE_ID_ACTIVITY_OPENSERVER, funcId, data);
}

// Gives nothing when the request is no object, lacks the key or holds something other than an
// integer, such as "3" or 3.5. The object check comes first because json::value throws on other
// types.
std::optional<long long> wholeField(const json& request, const char* key)
{
    const json v = request.is_object() ? request.value(key, json()) : json();
    return v.is_number_integer() ? std::optional<long long>(v.get<long long>()) : std::nullopt;
}

} // namespace

// Each row is id, day, text, event, target and {item, count} prizes. Ids are stored in the claims
// table, so reusing one for another target would make it look claimed to characters who drew the
// old one. The list is built once and lives on, so references and iterators into it stay valid.
const std::vector<OpenServer::Task>& OpenServer::tasks()
{
    static const std::vector<Task> kTasks = {
        {11, 1, "登录游戏", "", 0, {{406, 2}}},
        {12, 1, "击杀怪物", "kill", 5, {{406, 3}, {6002, 1}}},
        {13, 1, "使用物品", "item_used", 1, {{1001, 5}}},
        {21, 2, "角色等级达到5级", "level", 5, {{406, 5}, {452, 1}}},
        {22, 2, "击杀怪物", "kill", 15, {{6002, 2}}},
        {31, 3, "学习技能", "skill_learned", 1, {{452, 2}}},
        {32, 3, "角色等级达到10级", "level", 10, {{406, 5}, {7323, 1}}},
        {41, 4, "击杀怪物", "kill", 30, {{406, 8}}},
        {42, 4, "使用物品", "item_used", 5, {{1001, 10}, {1002, 10}}},
        {51, 5, "角色等级达到20级", "level", 20,
         {{406, 2}, {452, 2}, {6002, 2}, {7323, 1}, {1001, 5}, {1002, 5}, {4001, 1}, {4011, 1}}},
        {61, 6, "学习技能", "skill_learned", 3, {{7323, 2}}},
        {71, 7, "击杀怪物", "kill", 60, {{406, 10}, {452, 5}}},
    };
    return kTasks;
}

// Rows are day, type and id, one for each of the seven days.
const std::vector<OpenServer::Showcase>& OpenServer::showcases()
{
    static const std::vector<Showcase> kShowcases = {
        {1, codes::Reward_Weapon, 2015}, {2, codes::Reward_Cloth, 2104}, {3, codes::Reward_Hero, 1},
        {4, codes::Reward_Weapon, 2016}, {5, codes::Reward_Cloth, 2105}, {6, codes::Reward_Hero, 7},
        {7, codes::Reward_Weapon, 2014},
    };
    return kShowcases;
}

// Counts the opening day itself as day 1: opened on day 100, day 102 gives 3, and day 110 gives
// 11, clamped to 7. A world day before the stored one gives 1. Without tables, opened stays today
// and the answer is 1.
int OpenServer::openDay(PlayerContext& ctx) const
{
    const std::int64_t today = ctx.world.today();
    std::int64_t opened = today;
    if (ctx.store().ensureTables(kSchema))
        ctx.store().withDb([&](sql::Database& db) {
            // The insert takes effect only on the first call ever; later ones are ignored, and the
            // SELECT reads back the day that was kept.
            auto put = db.prepare("INSERT OR IGNORE INTO server_opening (id, day) VALUES (1, ?1)");
            put.bind(1, today);
            put.run();
            auto get = db.prepare("SELECT day FROM server_opening WHERE id = 1");
            if (get.step()) opened = get.intAt(0);
        });
    return static_cast<int>(std::clamp<std::int64_t>(today - opened + 1, 1, kDays));
}

// An event never reported has no entry and counts as 0. The login target has an empty event and
// target 0, so 0 >= 0 meets it without a report. Levels are read live and need no counter.
int OpenServer::progress(const PlayerContext& ctx, const Task& task) const
{
    // Wrapped in a string so that the text is compared, not the two pointers.
    if (std::string(task.event) == "level") return ctx.player.level;
    auto it = counts_.find(task.event);
    return it == counts_.end() ? 0 : it->second;
}

// The claim is checked first, so a drawn prize stays drawn whatever the day or the progress says.
// Otherwise both the day and the target must be reached: with 30 kills on opening day 3, target 41
// of day 4 still cannot be drawn.
int OpenServer::status(PlayerContext& ctx, const Task& task) const
{
    if (claimed_.count(task.id)) return codes::STATUS_HAVE_DRAW;
    // A day still to come is not claimable yet, whatever its progress.
    if (task.day > openDay(ctx) || progress(ctx, task) < task.target) return codes::STATUS_NOT_DRAW;
    return codes::STATUS_CAN_DRAW;
}

bool OpenServer::hasGift(PlayerContext& ctx, int day) const
{
    return std::any_of(tasks().begin(), tasks().end(), [&](const Task& t) {
        return t.day == day && status(ctx, t) == codes::STATUS_CAN_DRAW;
    });
}

json OpenServer::dayList(PlayerContext& ctx) const
{
    json list = json::array();
    for (int day = 1; day <= kDays; ++day) list.push_back({{"openday", day}, {"flag", hasGift(ctx, day) ? 1 : 0}});
    return list;
}

// Holds the part that is the same for every character. Its details carry no task id, but they
// follow the order of tasks(), as those of changeRecord do, so the entries of the two records
// match by position.
json OpenServer::baseRecord(int day) const
{
    json detail = json::array();
    for (const Task& t : tasks()) {
        if (t.day != day) continue;
        json award = json::array();
        for (const auto& [id, num] : t.award) award.push_back({{"id", id}, {"num", num}});
        detail.push_back({{"desp", t.desp}, {"maxvalue", t.target}, {"award", award}});
    }
    json record = {{"openday", day}, {"detail", detail}};
    for (const Showcase& s : showcases())
        if (s.day == day) {
            record["showid"] = s.id;
            record["showtype"] = s.type;
        }
    return record;
}

// The character's part of a day: button state and progress for each target. curvalue is not
// capped, so 9 kills against a target of 5 are sent as 9.
json OpenServer::changeRecord(PlayerContext& ctx, int day) const
{
    json detail = json::array();
    for (const Task& t : tasks())
        if (t.day == day)
            detail.push_back({{"id", t.id}, {"btnflag", status(ctx, t)}, {"curvalue", progress(ctx, t)}});
    return {{"openday", day}, {"curopenday", openDay(ctx)}, {"havegift", hasGift(ctx, day) ? 1 : 0}, {"detail", detail}};
}

// Clears first, so a second entry does not keep counts or claims from an earlier load. If the
// tables cannot be made, the character starts with none. A negative stored count is read as 0.
void OpenServer::load(PlayerContext& ctx)
{
    counts_.clear();
    claimed_.clear();
    if (!ctx.store().ensureTables(kSchema)) return;
    ctx.store().withDb([&](sql::Database& db) {
        auto counts = db.prepare("SELECT event, count FROM open_server_counts WHERE character_id = ?1");
        counts.bind(1, ctx.player.roleId);
        while (counts.step()) counts_[counts.textAt(0)] = static_cast<int>(std::max<std::int64_t>(0, counts.intAt(1)));
        auto claims = db.prepare("SELECT task_id FROM open_server_claims WHERE character_id = ?1");
        claims.bind(1, ctx.player.roleId);
        while (claims.step()) claimed_.insert(static_cast<int>(claims.intAt(0)));
    });
}

int OpenServer::claimable(PlayerContext& ctx) const
{
    return static_cast<int>(std::count_if(tasks().begin(), tasks().end(), [&](const Task& t) {
        return status(ctx, t) == codes::STATUS_CAN_DRAW;
    }));
}

// Sent with a count of 0 too, which is how the number goes down after the last claim.
void OpenServer::sendDot(PlayerContext& ctx)
{
    ctx.send(serverMessage(tolv::wire::id::SM_MOBILE_CLIENT_TIP, {{"TipType", codes::kTipHasNewMessage},
                                                               {"Param1", codes::kPanelOpenServer},
                                                               {"Param2", claimable(ctx)}}));
}

void OpenServer::onEnter(PlayerContext& ctx)
{
    load(ctx);
    sendDot(ctx);
}

// False means the request was not handled here. A known function with an unusable day or id still
// returns true, but sends no reply, except for a claim, which answers with a retcode.
bool OpenServer::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId != codes::MODULE_ID_ACTIVITY_OPENSERVER) return false;
    switch (funcId) {
    case codes::OPENSERVER_DAY_LIST: reply(ctx, funcId, dayList(ctx)); return true;
    case codes::OPENSERVER_BASE:
        // The request names no day: every day's record, the client keeps each by its day.
        for (int day = 1; day <= kDays; ++day) reply(ctx, funcId, baseRecord(day));
        return true;
    case codes::OPENSERVER_CHANGE: {
        const auto day = wholeField(request, "openday");
        if (day && *day >= 1 && *day <= kDays) reply(ctx, funcId, changeRecord(ctx, static_cast<int>(*day)));
        return true;
    }
    case codes::OPENSERVER_GET_REWARD: claim(ctx, request); return true;
    case codes::OPENSERVER_GO: {
        const auto id = wholeField(request, "id");
        for (const Task& t : tasks())
            if (id && t.id == *id) ctx.send(window(codes::cwMessageBox, std::string("前往完成：") + t.desp));
        return true;
    }
    default: return false;
    }
}

// The order of the tests matters: a missing or unknown id ends the search at end(), and only after
// that is ruled out may the iterator be read. canHold is asked for the whole award before the
// first item is given.
void OpenServer::claim(PlayerContext& ctx, const json& request)
{
    const auto id = wholeField(request, "id");
    const auto it = std::find_if(tasks().begin(), tasks().end(), [&](const Task& t) { return id && t.id == *id; });
    Items* items = ctx.feature<Items>();
    if (it == tasks().end() || status(ctx, *it) != codes::STATUS_CAN_DRAW || !items || !items->canHold(it->award)) {
        logInfo("open server: claim of ", id.value_or(0), " refused");
        reply(ctx, codes::OPENSERVER_GET_REWARD, {{"retcode", 1}});
        return;
    }
    for (const auto& [item, num] : it->award) items->give(ctx, item, num);
    // Has to come before the replies below, since status reads this set: the change record, the
    // day list and the dot would otherwise still show the prize as waiting.
    claimed_.insert(it->id);
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT OR IGNORE INTO open_server_claims (character_id, task_id) VALUES (?1, ?2)");
        st.bind(1, ctx.player.roleId).bind(2, it->id);
        return st.run();
    });
    reply(ctx, codes::OPENSERVER_GET_REWARD, {{"retcode", 0}});
    reply(ctx, codes::OPENSERVER_CHANGE, changeRecord(ctx, it->day));
    reply(ctx, codes::OPENSERVER_DAY_LIST, dayList(ctx));
    sendDot(ctx);
}

// Compares each affected target's status before and after the count goes up. The fifth kill moves
// target 12 from not drawable to drawable and pushes day 1; the sixth changes no status and sends
// nothing.
void OpenServer::onEvent(PlayerContext& ctx, const std::string& event, const json&)
{
    if (std::none_of(std::begin(kCounted), std::end(kCounted), [&](const char* e) { return event == e; })) return;
    std::map<int, int> before; // task id: status
    for (const Task& t : tasks())
        if (event == t.event) before[t.id] = status(ctx, t);
    const int count = ++counts_[event];
    if (!ctx.store().ensureTables(kSchema)) return;
    ctx.store().withDb([&](sql::Database& db) {
        // Writes the new total, not an increment, so the stored count matches the one in memory.
        auto st = db.prepare("INSERT INTO open_server_counts (character_id, event, count) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT(character_id, event) DO UPDATE SET count = ?3");
        st.bind(1, ctx.player.roleId).bind(2, event).bind(3, count);
        return st.run();
    });
    // A target reached: its day's change record and the red dot follow.
    std::set<int> days;
    // Only targets noted in before can have changed. The set names a day once, however many of its
    // targets moved.
    for (const Task& t : tasks())
        if (before.count(t.id) && before[t.id] != status(ctx, t)) days.insert(t.day);
    for (int day : days) reply(ctx, codes::OPENSERVER_CHANGE, changeRecord(ctx, day));
    if (!days.empty()) sendDot(ctx);
}

} // namespace devserver
