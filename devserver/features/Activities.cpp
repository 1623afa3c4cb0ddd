/*
 * Answers the client's activity windows: daily copies, fireworks, boss timer, quiz, castle siege
 * and rule pages. onJson picks a handler by module, and the handler a reply by function code;
 * false means the request is not handled here. Tries and sign-ups are stored per character in the
 * database, while the quiz and the open result windows live in memory. Playing a copy records the
 * try, gives the prizes and opens a transaction; the client's commit comes back through onMessage,
 * which may play the same copy again.
 */
#include "devserver/features/Activities.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"
#include "devserver/features/World.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace devserver {

using nlohmann::json;
namespace id = tolv::wire::id;
using activity::DailyCopy;

namespace {

// One tries row per character and copy: a later day overwrites day and used, so the table does not
// grow with time and needs no reset at midnight. A sign-up has no day, and nothing here removes
// it.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS activity_signups (
    character_id INTEGER PRIMARY KEY
);
CREATE TABLE IF NOT EXISTS activity_tries (
    character_id INTEGER NOT NULL,
    copy_id INTEGER NOT NULL,
    day INTEGER NOT NULL,
    used INTEGER NOT NULL,
    PRIMARY KEY (character_id, copy_id)
);
)sql";

// Tries used today; a row of an earlier day counts none.
int usedToday(PlayerContext& ctx, int copyId)
{
    // With no tables the copy looks unplayed, but saveUsed makes the same check before it records
    // a try.
    if (!ctx.store().ensureTables(kSchema)) return 0;
    const std::int64_t today = ctx.world.today();
    return ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT used FROM activity_tries WHERE character_id = ?1 AND copy_id = ?2 AND day = ?3");
        st.bind(1, ctx.player.roleId).bind(2, std::int64_t{copyId}).bind(3, today);
        return st.step() ? static_cast<int>(st.intAt(0)) : 0;
    });
}

// Stores the day's total, not an increment, so the caller works it out from leftTimes. A row of an
// earlier day is replaced: 3 tries used yesterday become 1 today.
bool saveUsed(PlayerContext& ctx, int copyId, int used)
{
    if (!ctx.store().ensureTables(kSchema)) return false;
    const std::int64_t today = ctx.world.today();
    return ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO activity_tries (character_id, copy_id, day, used) VALUES (?1, ?2, ?3, ?4) "
                             "ON CONFLICT (character_id, copy_id) DO UPDATE SET day = ?3, used = ?4");
        st.bind(1, ctx.player.roleId).bind(2, std::int64_t{copyId}).bind(3, today).bind(4, std::int64_t{used});
        return st.run();
    });
}

// Currencies come as item ids in the prize tables; these go to the wallet, any other id to Items.
std::optional<Wallet::Kind> moneyKind(int itemId)
{
    switch (itemId) {
    case codes::CI_ID_Gold: return Wallet::Gold;
    case codes::CI_ID_BindGold: return Wallet::BindGold;
    case 142: return Wallet::Ingot;
    case 143: return Wallet::BindIngot;
    default: return std::nullopt;
    }
}

// Reports nothing back: the try is already recorded when this runs, so an item that Items does not
// take is only logged and the next prize follows.
void grant(PlayerContext& ctx, const activity::Prize& prize)
{
    if (auto kind = moneyKind(prize.itemId)) {
        if (auto* wallet = ctx.feature<Wallet>()) wallet->give(ctx, *kind, prize.count);
        return;
    }
    auto* items = ctx.feature<Items>();
    if (!items || !items->give(ctx, prize.itemId, prize.count))
        logInfo("activities: prize ", prize.itemId, " not given to character ", ctx.player.roleId);
}

// The request's "ID" as a copy; none for anything else.
const DailyCopy* requestedCopy(const json& request)
{
    // json::value throws on anything but an object, hence the check. A missing "ID" becomes null,
    // which the integer test turns away.
    const json id = request.is_object() ? request.value("ID", json()) : json();
    return id.is_number_integer() ? activity::findDailyCopy(id.get<long long>()) : nullptr;
}

// Replies of the castle treasure, single boss and treasure raid come under each one's own table.
struct ReplyIds {
    int base, change, hot;
};
// Requests for the base and change data use the shared ACT_ codes on every rule page; only the
// reply codes differ.
ReplyIds replyIds(int moduleId)
{
    switch (moduleId) {
    case codes::MODULE_ID_ACTIVITY_CASTLE_DUOBAO:
        return {codes::CASTLE_DUOBAO_SEND_BASECONFIG, codes::CASTLE_DUOBAO_SEND_CHANGEINFO, codes::CASTLE_DUOBAO_GOTO};
    case codes::MODULE_ID_ACTIVITY_SINGLEBOSS:
        return {codes::SINGLE_BOSS_SEND_BASECONFIG, codes::SINGLE_BOSS_SEND_CHANGEINFO, codes::SINGLE_BOSS_HOT_INFO};
    case codes::MODULE_ID_ACTIVITY_DUOBAOQIBING:
        return {codes::DBQB_SEND_BASECONFIG, codes::DBQB_SEND_CHANGEINFO, codes::DBQB_HOT_INFO};
    default: return {codes::ACT_SEND_BASECONFIG, codes::ACT_SEND_CHANGEINFO, codes::ACT_HASNEW};
    }
}

json prizeRecord(const activity::Prize& prize)
{
    const ItemDef* def = findItemDef(prize.itemId);
    return {{"ItemID", prize.itemId}, {"QualityLv", def ? def->quality : 0}};
}

// The single boss's tries and the treasure house's entries share the daily copies'
// table under ids no copy has.
constexpr activity::DailyCopy kSingleBossTries{5600, 0, 0, 1, activity::kSingleBossTries, "封魔禁地", "", {}};
// leftTimes and saveUsed read only the id and maxTimes of these two. The ids are keys in
// activity_tries, so changing one forgets the tries counted today, and a real copy must not take
// either.
constexpr activity::DailyCopy kTreasureHouse{600, 0, 0, 1, activity::kCastleEntries, "藏宝阁", "", {}};

bool signedUp(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return false;
    return ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT 1 FROM activity_signups WHERE character_id = ?1");
        st.bind(1, ctx.player.roleId);
        return st.step();
    });
}

// OR IGNORE makes a repeated sign-up succeed too, so the caller asks signedUp first to tell the
// two apart.
bool signUp(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return false;
    return ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT OR IGNORE INTO activity_signups (character_id) VALUES (?1)");
        st.bind(1, ctx.player.roleId);
        return st.run();
    });
}

std::int64_t secondOfDay(PlayerContext& ctx)
{
    constexpr std::int64_t kDay = 24 * 3600;
    const auto since = std::chrono::duration_cast<std::chrono::seconds>(ctx.world.now().time_since_epoch()).count();
    // The second modulo keeps the result in 0 to 86399 for times before the epoch as well: -1
    // gives -1 + 86400 = 86399. 90000 gives 3600.
    return ((since % kDay) + kDay) % kDay;
}
} // namespace

int Activities::leftTimes(PlayerContext& ctx, const DailyCopy& copy)
{
    const int left = copy.maxTimes - usedToday(ctx, copy.id);
    // A stored count above maxTimes gives 0, so the play checks and the client get no negative
    // number.
    return left > 0 ? left : 0;
}

bool Activities::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId == codes::MODULE_ID_DAYACTIVITY) {
        if (funcId != codes::ACT_SEND_BASECONFIG) return false;
        json groups = json::array();
        for (const auto& group : activity::kGroups)
            groups.push_back({{"ModuleID", group.moduleId}, {"ListItemName", group.name}});
        ctx.sendJson(moduleId, funcId, groups);
        return true;
    }
    switch (moduleId) {
    case codes::MODULE_ID_ACTIVITY_SINGLECOPY: return dailyCopies(ctx, funcId, request);
    case codes::MODULE_ID_YANHUO: return fireworks(ctx, funcId, request);
    case codes::MODULE_ID_ACTIVITY_BOSSTIMER: return bossTimer(ctx, funcId);
    case codes::MODULE_ID_ANSWER_QUESTION: return quiz(ctx, funcId, request);
    case codes::MODULE_ID_ACTIVITY_CASTLE: return castle(ctx, funcId);
    default: break;
    }
    // Rule pages come from a table, so they are looked up only once the fixed modules have been
    // ruled out.
    if (const auto* page = activity::findRulePage(moduleId)) return rulePage(ctx, *page, funcId);
    return false;
}

bool Activities::dailyCopies(PlayerContext& ctx, int funcId, const json& request)
{
    const int module = codes::MODULE_ID_ACTIVITY_SINGLECOPY;
    switch (funcId) {
    case codes::ACT_SEND_BASECONFIG: {
        json base = json::array();
        for (const DailyCopy& copy : activity::kDailyCopies)
            base.push_back({{"ID", copy.id},
                            {"BasePicID", copy.basePicId},
                            {"itemid", copy.itemId},
                            {"NeedLevel", copy.needLevel},
                            {"ShowName", copy.name},
                            {"Tips", json::array({copy.name, "", copy.rewardTip})},
                            {"NeedVip", 0}});
        ctx.sendJson(module, funcId, base);
        return true;
    }
    case codes::ACT_SEND_CHANGEINFO: sendCopiesChange(ctx); return true;
    case codes::ACT_HASNEW: sendHasNew(ctx, module); return true;
    case codes::ACT_ENTER_ACTIVITY:
    case codes::ACT_QUICK_FINISHED: {
        // An unknown copy gets only a log line, but the request still counts as handled.
        if (const DailyCopy* copy = requestedCopy(request))
            play(ctx, *copy, funcId == codes::ACT_QUICK_FINISHED);
        else
            logInfo("activities: character ", ctx.player.roleId, " asked for an unknown copy");
        return true;
    }
    default: return false;
    }
}

void Activities::sendCopiesChange(PlayerContext& ctx)
{
    // These records carry no ID, so position is what ties them to the base list: both must walk
    // the same table in the same order.
    json change = json::array();
    for (const DailyCopy& copy : activity::kDailyCopies)
        change.push_back(
            {{"NeedLevel", copy.needLevel}, {"MaxTimes", copy.maxTimes}, {"LeftTimes", leftTimes(ctx, copy)}});
    ctx.sendJson(codes::MODULE_ID_ACTIVITY_SINGLECOPY, codes::ACT_SEND_CHANGEINFO, change);
}

void Activities::sendHasNew(PlayerContext& ctx, int moduleId)
{
    int flag = 0;
    if (moduleId == codes::MODULE_ID_ACTIVITY_SINGLECOPY)
        for (const DailyCopy& copy : activity::kDailyCopies)
            if (ctx.player.level >= copy.needLevel && leftTimes(ctx, copy) > 0) flag = 1;
    if (moduleId == codes::MODULE_ID_YANHUO) flag = Items::countIn(ctx, activity::kFireworksItem) > 0 ? 1 : 0;
    // seq is 0 before the start and passes the last question's number when the quiz is over, so
    // the flag is also on for a player who has not begun.
    if (moduleId == codes::MODULE_ID_ANSWER_QUESTION)
        flag = ctx.player.level >= activity::kQuizLevel && quiz_.seq <= static_cast<int>(activity::kQuestions.size());
    ctx.sendJson(moduleId, codes::ACT_HASNEW, {{"btnflag", flag}});
}

// Plays a copy outright: the prizes are given at once and the result window opens. It runs for a
// request and again for a commit that asks for another round, so level and tries are checked here
// and not by the callers.
void Activities::play(PlayerContext& ctx, const DailyCopy& copy, bool quick)
{
    const int left = leftTimes(ctx, copy);
    if (ctx.player.level < copy.needLevel || left <= 0) {
        logInfo("activities: character ", ctx.player.roleId, " cannot play copy ", copy.id, " (level ",
                ctx.player.level, ", ", left, " tries left)");
        // The refusal has no message of its own; the client gets the current counts instead.
        sendCopiesChange(ctx);
        return;
    }
    // Saved before any prize is given, so a failed save gives nothing. With maxTimes 3 and 2 left,
    // one was used and 3 - 2 + 1 = 2 is stored.
    if (!saveUsed(ctx, copy.id, copy.maxTimes - left + 1)) {
        logError("activities: cannot record a try of character ", ctx.player.roleId);
        return;
    }
    json prizes = json::array();
    for (const activity::Prize& prize : copy.prizes) {
        grant(ctx, prize);
        const ItemDef* def = findItemDef(prize.itemId);
        prizes.push_back(json::array(
            {def ? def->name : "", prize.itemId, prize.count, def ? def->quality : 0}));
    }
    // Travels as JSON text in the Hint field below; each PrizeInfo entry is name, item id, count
    // and quality in that order. left was read before this try, hence left - 1.
    const json hint = {{"Status", 1}, {"QuickFinish", quick}, {"LeftTimes", left - 1}, {"PrizeInfo", prizes}};
    const std::int64_t tranId = ctx.world.newTransactionId();
    // Remembered before the message goes out, so that the commit with this TranID finds the copy
    // and the mode.
    results_[tranId] = {copy.id, quick};
    ctx.send(serverMessage(id::SM_ADD_TRAN, {{"TranType", std::int64_t{codes::tranSingleFubenEnding}},
                                             {"TranID", tranId},
                                             {"Hint", hint.dump()},
                                             {"ButtonContent", std::string()},
                                             {"Flag", std::int64_t{0}}}));
}

bool Activities::fireworks(PlayerContext& ctx, int funcId, const json& request)
{
    const int module = codes::MODULE_ID_YANHUO;
    if (funcId == codes::ACT_HASNEW) {
        sendHasNew(ctx, module);
        return true;
    }
    if (funcId == codes::ACT_SEND_BASECONFIG) {
        json maps = json::array();
        for (const auto& map : activity::kFireworksMaps)
            maps.push_back({{"idx", map.idx},
                            {"itemid", activity::kFireworksItem},
                            {"itemnum", map.itemNum},
                            {"minlv", map.minLevel},
                            {"maxlv", map.maxLevel},
                            {"desp", std::to_string(map.minLevel) + "-" + std::to_string(map.maxLevel) + "级可进入"}});
        ctx.sendJson(module, funcId,
                     {{"rule", "<font color='0xFFFFE8AB'>使用焰火进入焰火地图，地图中怪物经验翻倍。</font>"},
                      {"maplist", maps}});
        return true;
    }
    if (funcId != codes::ACT_YANHUO_ENTER_MAP) return false;
    const json idx = request.is_object() ? request.value("idx", json()) : json();
    const auto* map = idx.is_number_integer() ? activity::findFireworksMap(idx.get<long long>()) : nullptr;
    auto* world = ctx.feature<World>();
    // takeFrom must stay last in this chain: the items are taken only when the map, the world and
    // the level range have all passed.
    if (!map || !world || ctx.player.level < map->minLevel || ctx.player.level > map->maxLevel ||
        !Items::takeFrom(ctx, activity::kFireworksItem, map->itemNum)) {
        logInfo("activities: character ", ctx.player.roleId, " cannot enter fireworks map ", idx.dump());
        return true;
    }
    world->travel(ctx, map->mapUid, -1, -1);
    return true;
}

namespace {
// Seconds from the game's time of day to the boss's next refresh (tomorrow's first when
// today's are over).
std::int64_t secondsToRefresh(PlayerContext& ctx, const activity::Boss& boss)
{
    // Two fixed boss ids have a set state: 0 stands for up, -1 for killed. Their refresh times are
    // not looked at.
    if (boss.id == activity::kBossUp) return 0;
    if (boss.id == activity::kBossKilled) return -1;
    constexpr std::int64_t kDay = 24 * 3600;
    const std::int64_t now = secondOfDay(ctx);
    std::int64_t best = kDay;
    for (const auto& t : boss.refreshTimes) {
        const std::int64_t at = t.hour * 3600 + t.min * 60 + t.sec;
        // A time already reached counts for tomorrow. At 22:00 (79200) a refresh at 10:00 (36000)
        // gives 36000 + 86400 - 79200 = 43200, one at 23:00 gives 3600, and the smaller is kept.
        // Without refresh times the answer is a full day.
        best = std::min(best, at > now ? at - now : at + kDay - now);
    }
    return best;
}
} // namespace

bool Activities::bossTimer(PlayerContext& ctx, int funcId)
{
    const int module = codes::MODULE_ID_ACTIVITY_BOSSTIMER;
    if (funcId == codes::ACT_SEND_BASECONFIG) {
        json bosses = json::array();
        for (const auto& boss : activity::kBosses) {
            json prizes = json::array();
            for (const auto& prize : boss.prizes) prizes.push_back(prizeRecord(prize));
            bosses.push_back({{"ID", boss.id},
                              {"BossPicID", boss.picId},
                              {"BossLevel", boss.level},
                              {"ShowName", boss.name},
                              {"MapDesc", boss.mapDesc},
                              {"PrizeList", prizes}});
        }
        ctx.sendJson(module, funcId, bosses);
        return true;
    }
    if (funcId == codes::ACT_SEND_CHANGEINFO) {
        json change = json::array();
        for (const auto& boss : activity::kBosses) {
            json times = json::array();
            for (const auto& t : boss.refreshTimes) times.push_back({{"hour", t.hour}, {"min", t.min}, {"sec", t.sec}});
            // Again without an ID: tied to the base list by position.
            change.push_back({{"CreateTime", times}, {"LeftSeconds", secondsToRefresh(ctx, boss)}});
        }
        ctx.sendJson(module, funcId, change);
        return true;
    }
    if (funcId == codes::ACT_ENTER_ACTIVITY) {
        // The bosses' maps are not part of the development world: the player goes to the field.
        if (auto* world = ctx.feature<World>()) world->travel(ctx, World::kFieldMap, -1, -1);
        return true;
    }
    return false;
}

void Activities::expireQuestion(PlayerContext& ctx)
{
    const int count = static_cast<int>(activity::kQuestions.size());
    // Steps by whole answer times instead of jumping to now, so that several questions can lapse
    // in one call and the rest counts against the next. If 20 seconds were allowed and 50 had
    // passed, two questions lapse and the third has 10 seconds used.
    while (quiz_.seq >= 1 && quiz_.seq <= count &&
           ctx.world.now() - quiz_.askedAt >= std::chrono::seconds(activity::kQuizAnswerSeconds)) {
        quiz_.askedAt += std::chrono::seconds(activity::kQuizAnswerSeconds);
        ++quiz_.seq;
    }
}

void Activities::sendQuestion(PlayerContext& ctx)
{
    const int module = codes::MODULE_ID_ANSWER_QUESTION;
    const int count = static_cast<int>(activity::kQuestions.size());
    // Must come first: it may move seq on, and the status and the question are chosen from seq.
    expireQuestion(ctx);
    // Status 101 is a level too low, 0 not started, 100 finished with the score, 1 a running
    // question.
    json record;
    if (ctx.player.level < activity::kQuizLevel)
        record = {{"status", 101}, {"needlv", activity::kQuizLevel}};
    else if (quiz_.seq == 0)
        record = {{"status", 0}};
    else if (quiz_.seq > count)
        record = {{"status", 100}, {"maxnum", count}, {"right", quiz_.right}};
    else {
        const auto& q = activity::kQuestions[quiz_.seq - 1];
        const auto spent = std::chrono::duration_cast<std::chrono::seconds>(ctx.world.now() - quiz_.askedAt).count();
        // The clock is read again after expireQuestion, so the time may run out in between; the
        // client then still gets 1 second.
        const std::int64_t left = std::max<std::int64_t>(activity::kQuizAnswerSeconds - spent, 1);
        record = {{"status", 1},      {"seq", quiz_.seq},
                  {"maxnum", count},  {"answertime", left},
                  {"question", q.text}, {"choice", json(std::vector<std::string>(q.choices.begin(), q.choices.end()))},
                  {"LeftSeconds", left}};
    }
    ctx.sendJson(module, codes::QUESTION_SEND_INFO, record);
}

bool Activities::quiz(PlayerContext& ctx, int funcId, const json& request)
{
    switch (funcId) {
    case codes::ACT_HASNEW: sendHasNew(ctx, codes::MODULE_ID_ANSWER_QUESTION); return true;
    case codes::QUESTION_SEND_INFO: sendQuestion(ctx); return true;
    case codes::QUESTION_START_ANSWER:
        // Only a quiz not yet started begins; a repeated start just gets the current question,
        // with its time running on.
        if (quiz_.seq == 0 && ctx.player.level >= activity::kQuizLevel) {
            quiz_.seq = 1;
            quiz_.askedAt = ctx.world.now();
        }
        sendQuestion(ctx);
        return true;
    case codes::QUESTION_ANSWER: {
        // Lapsed questions are passed first, so a late answer carries an old seq and does not
        // count.
        expireQuestion(ctx);
        const auto seq = request.is_object() ? request.value("seq", json()) : json();
        const auto answer = request.is_object() ? request.value("answer", json()) : json();
        const int count = static_cast<int>(activity::kQuestions.size());
        // Only an answer to the question being asked counts, once.
        if (seq.is_number_integer() && seq == quiz_.seq && quiz_.seq >= 1 && quiz_.seq <= count) {
            if (answer.is_number_integer() && answer == activity::kQuestions[quiz_.seq - 1].answer) ++quiz_.right;
            // Right or wrong, the quiz moves on, and the next question gets its full time from
            // now.
            ++quiz_.seq;
            quiz_.askedAt = ctx.world.now();
        }
        sendQuestion(ctx);
        return true;
    }
    default: return false;
    }
}


bool Activities::rulePage(PlayerContext& ctx, const activity::RulePage& page, int funcId)
{
    const int module = page.moduleId;
    const ReplyIds ids = replyIds(module);
    // An entry page answers a change request with a Status; the other pages send CanGoTo and, when
    // they have floors, the boss times.
    const bool entry =
        module == codes::MODULE_ID_ACTIVITY_SINGLEBOSS || module == codes::MODULE_ID_ACTIVITY_DUOBAOQIBING;
    const bool single = module == codes::MODULE_ID_ACTIVITY_SINGLEBOSS;
    if (funcId == codes::ACT_SEND_BASECONFIG) {
        json prizes = json::array();
        for (const auto& prize : page.prizes) {
            // A floor page lists each floor boss's drops; an entry page one strip.
            if (page.floors > 0)
                prizes.push_back(json::array({prizeRecord(prize)}));
            else
                prizes.push_back(prizeRecord(prize));
        }
        json base = {{"RuleInfo", page.rule}, {"PrizeList", prizes}};
        if (single) {
            base["NeedYB"] = activity::kSingleBossIngots;
            base["MaxTimes"] = activity::kSingleBossTries;
        }
        ctx.sendJson(module, ids.base, base);
        return true;
    }
    if (funcId == codes::ACT_SEND_CHANGEINFO) {
        json change;
        if (entry) {
            change = {{"Status", 1}};
            if (single) {
                const int left = leftTimes(ctx, kSingleBossTries);
                change = {{"Status", left > 0 ? 1 : 0}, {"LeftTimes", left}};
            }
        } else {
            change = {{"CanGoTo", 1}};
            if (page.floors > 0) {
                const auto since =
                    std::chrono::duration_cast<std::chrono::seconds>(ctx.world.now().time_since_epoch()).count();
                json bosses = json::array();
                for (int floor = 1; floor <= page.floors; ++floor) {
                    // Each floor runs a minute ahead of the one before, repeating every
                    // floorPeriod seconds, which must not be 0 on a page with floors. If it were
                    // 600 at since = 1000, floor 2 has phase 1120 % 600 = 520 and 80 seconds left.
                    // Floor 1 is sent as 0.
                    const std::int64_t phase = (since + floor * 60) % page.floorPeriod;
                    bosses.push_back({{"idx", floor}, {"lefttime", floor == 1 ? 0 : page.floorPeriod - phase}});
                }
                change["bossinfos"] = bosses;
            }
        }
        ctx.sendJson(module, ids.change, change);
        return true;
    }
    if (funcId == codes::ACT_HASNEW || (entry && funcId == ids.hot)) {
        // Only the single boss can light its button; the other pages send 0.
        const int flag = single ? (leftTimes(ctx, kSingleBossTries) > 0 ? 1 : 0) : 0;
        ctx.sendJson(module, ids.hot, {{"btnflag", flag}});
        return true;
    }
    if (single && funcId == codes::SINGLE_BOSS_OPENWIN) return true;
    const bool enters = funcId == codes::ACT_GOTO || (single && funcId == codes::SINGLE_BOSS_ENTER_ACTIVITY) ||
                        (module == codes::MODULE_ID_ACTIVITY_DUOBAOQIBING && funcId == codes::DBQB_ENTER_ACTIVITY);
    if (!enters) return false;
    // The single boss goes by its own entry for ACT_GOTO too, so that the tries and the ingots are
    // counted on either code.
    if (single) {
        enterSingleBoss(ctx);
        return true;
    }
    if (module == codes::MODULE_ID_ACTIVITY_CASTLE_DUOBAO) ctx.sendJson(module, codes::CASTLE_DUOBAO_GOTO, {{"btnflag", 0}});
    if (auto* world = ctx.feature<World>()) world->travel(ctx, World::kFieldMap, -1, -1);
    return true;
}

void Activities::enterSingleBoss(PlayerContext& ctx)
{
    const int left = leftTimes(ctx, kSingleBossTries);
    auto* wallet = ctx.feature<Wallet>();
    // spend must stay last in this chain, so that ingots are taken only from a player with a try
    // left.
    if (left <= 0 || !wallet || !wallet->spend(ctx, Wallet::Ingot, activity::kSingleBossIngots)) {
        logInfo("activities: character ", ctx.player.roleId, " cannot enter the single boss");
        return;
    }
    if (!saveUsed(ctx, kSingleBossTries.id, kSingleBossTries.maxTimes - left + 1)) {
        logError("activities: cannot record a single-boss try of character ", ctx.player.roleId);
        // The ingots are already spent here, so they go back when the try cannot be recorded.
        wallet->give(ctx, Wallet::Ingot, activity::kSingleBossIngots);
        return;
    }
    if (auto* world = ctx.feature<World>()) world->travel(ctx, World::kFieldMap, -1, -1);
}

bool Activities::castle(PlayerContext& ctx, int funcId)
{
    const int module = codes::MODULE_ID_ACTIVITY_CASTLE;
    switch (funcId) {
    case codes::ACT_SEND_BASECONFIG:
        ctx.sendJson(module, funcId,
                     {{"SignUpRuleInfo", "<font color='0xFFFFE8AB'>攻城战规则：</font><br/>每晚" +
                                             std::to_string(activity::kSiegeHour) +
                                             "点开始攻城，报名的行会可参与争夺皇城。<br/>占领皇城的行会可进入藏宝阁。"}});
        return true;
    case codes::ACT_SEND_CHANGEINFO: {
        // Counts down to the end of the game's day: at 22:00 that is 86400 - 79200 = 7200 seconds.
        const std::int64_t left = 24 * 3600 - secondOfDay(ctx);
        ctx.sendJson(module, funcId,
                     {{"CastleGuildName", activity::kCastleGuild},
                      {"CastleGuildChief", activity::kCastleFigures[0]},
                      {"CastleGuildManager1", activity::kCastleFigures[1]},
                      {"CastleGuildManager2", activity::kCastleFigures[2]},
                      {"PowerStyle", 1},
                      {"TreasureMapBossStatus", 1},
                      {"TreasureMapLeftTime", left}});
        return true;
    }
    case 3: {
        std::string list;
        for (const char* guild : activity::kSiegeGuilds) list += (list.empty() ? "" : "|") + std::string(guild);
        // The player's own entry is made up from the character's name, since the sign-up row holds
        // only the id.
        if (signedUp(ctx)) list += "|" + ctx.player.name + "的行会:" + ctx.player.name + ":1";
        ctx.sendJson(module, funcId, {{"listStr", list}});
        return true;
    }
    case 4: {
        // Once: a second sign-up is refused.
        const bool first = !signedUp(ctx) && signUp(ctx);
        ctx.sendJson(module, funcId, {{"retCode", first ? 1 : 0}});
        return true;
    }
    case 5: {
        // 1 lets the player in, -2 is the siege hour, -1 no entry left, 0 a save that failed.
        // saveUsed comes last, so a refusal uses up no entry.
        int code = 1;
        // Whole hours: if kSiegeHour were 20, seconds 72000 to 75599 are refused.
        if (secondOfDay(ctx) / 3600 == activity::kSiegeHour)
            code = -2;
        else if (const int left = leftTimes(ctx, kTreasureHouse); left <= 0)
            code = -1;
        else if (!saveUsed(ctx, kTreasureHouse.id, kTreasureHouse.maxTimes - left + 1))
            code = 0;
        ctx.sendJson(module, funcId, {{"retCode", code}});
        if (code == 1)
            if (auto* world = ctx.feature<World>()) world->travel(ctx, World::kWoodMap, -1, -1);
        return true;
    }
    default: return false;
    }
}

bool Activities::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id != id::CM_TRAN_COMMIT) return false;
    auto open = results_.find(intField(message, "TranID"));
    if (open == results_.end()) {
        return false; // another feature's transaction
    }
    // Copied and erased before play() runs, as play() adds the next result to the same map. A
    // commit sent twice finds nothing the second time.
    const OpenResult result = open->second;
    results_.erase(open);
    // Result 1 plays another round in the same mode; any other value just drops the result. play()
    // checks level and tries again.
    if (intField(message, "Result") == 1)
        if (const DailyCopy* copy = activity::findDailyCopy(result.copyId)) play(ctx, *copy, result.quick);
    return true;
}

} // namespace devserver
