/*
 * Serves the reward tabs of the client: onJson picks a handler by module, and the handler sends a
 * fixed table, sends the player's present state, or tries to pay a reward. A payment checks the
 * claim, then the bag, stores the claim and only then hands out the awards; grant does this for
 * one row and signDays for a batch of days. The period stored with a claim decides when it opens
 * again: the day number, the month, or a constant for once. Online time lives in three members
 * that onEnter sets and saveOnline restarts, so onEnter has to run before states are asked for.
 */
#include "devserver/features/Welfare.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <algorithm>
#include <bit>

namespace devserver {

namespace id = tolv::wire::id;
namespace w = codes::WELFARE;
using nlohmann::json;

namespace {

// The primary key refuses a second insert of the same claim, so keep fails on a duplicate.
// welfare_online holds one row a character, overwritten in place, so it knows the latest saved day
// and no earlier ones.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS welfare_claims (
    character_id INTEGER NOT NULL,
    module INTEGER NOT NULL,
    row INTEGER NOT NULL,
    period INTEGER NOT NULL,
    PRIMARY KEY (character_id, module, row, period)
);
CREATE TABLE IF NOT EXISTS welfare_online (
    character_id INTEGER PRIMARY KEY,
    day INTEGER NOT NULL,
    seconds INTEGER NOT NULL
);
)sql";

// Claim rows of the sign-in besides the days 1 to 31: the day's own sign, and the
// cumulative rows from kTotalRow + 1.
constexpr int kTodaySignRow = 0;
// Above 31 so that cumulative rows never mix with day rows: the four rows of totalSigns are stored
// as 101 to 104, outside the BETWEEN 1 AND 31 of signFlag.
constexpr int kTotalRow = 100;

} // namespace

const char* Welfare::schema()
{
    return kSchema;
}

json Welfare::awardsJson(const Awards& awards)
{
    json list = json::array();
    for (const auto& [item, count] : awards) list.push_back({{"id", item}, {"num", count}});
    return list;
}

// The object check comes first because value() throws on other JSON types. A missing key gives
// null and so no value, and a fraction such as 3.0 or a quoted "3" is refused as well.
std::optional<long long> Welfare::intField(const json& request, const char* key)
{
    const json v = request.is_object() ? request.value(key, json()) : json();
    return v.is_number_integer() ? std::optional<long long>(v.get<long long>()) : std::nullopt;
}

// The ids are stored in claims and sent back by the client, so renumbering a row changes which old
// claims apply to it. The last row opens at kOnlineCap, the same limit onlineChange puts on the
// time it reports.
const std::vector<Welfare::OnlineRow>& Welfare::onlineRows()
{
    static const std::vector<OnlineRow> kRows = {
        {1, 90, {{406, 1}}},
        {2, 600, {{6002, 1}, {406, 2}}},
        {3, 1800, {{406, 3}}},
        {4, 3600, {{7323, 1}}},
        {5, kOnlineCap, {{7323, 1}, {406, 5}}},
    };
    return kRows;
}

const std::vector<Welfare::LevelRow>& Welfare::levelRows()
{
    static const std::vector<LevelRow> kRows = {
        {1, 10, {{406, 2}}}, {2, 20, {{6002, 2}}}, {3, 30, {{406, 5}, {6002, 1}}}, {4, 40, {{7323, 2}}},
        {5, 50, {{7323, 3}, {406, 10}}},
    };
    return kRows;
}

// A row's place in this list, counted from 1, is both its claim row (after kTotalRow) and the
// number the client gets as totalidx. Times must rise down the list, since signDays reports the
// last completed row.
const std::vector<Welfare::TotalSign>& Welfare::totalSigns()
{
    static const std::vector<TotalSign> kRows = {
        {2, {{406, 2}}}, {5, {{6002, 2}, {406, 2}}}, {7, {{7323, 1}}}, {15, {{7323, 2}, {6002, 2}, {406, 5}}}};
    return kRows;
}

std::pair<Welfare::Awards, int> Welfare::dayAward(int day)
{
    // Every fifth day a larger award, doubled from VIP 2.
    if (day % 5 == 0) return {{{7323, 1}}, 2};
    // Odd days give item 406 and even days 6002, one more for each full ten days: day 7 gives one
    // 406, day 12 two 6002, day 31 four 406. The 0 means no VIP level doubles them.
    return {{{day % 2 ? 406 : 6002, 1 + day / 10}}, 0};
}

// --- storage

bool Welfare::claimed(PlayerContext& ctx, int moduleId, int row, std::int64_t period) const
{
    // Answering "claimed" makes grant refuse, and it also keeps the online, level and sign-in dots
    // dark, because those states start from this test.
    if (!ctx.store().ensureTables(kSchema)) return true; // no store: nothing can be kept, nothing is paid
    return ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare(
            "SELECT 1 FROM welfare_claims WHERE character_id = ?1 AND module = ?2 AND row = ?3 AND period = ?4");
        st.bind(1, ctx.player.roleId).bind(2, std::int64_t{moduleId}).bind(3, std::int64_t{row}).bind(4, period);
        return st.step();
    });
}

// Money is taken out before the bag is asked, and the rest goes to canHold as one list, so items
// that fit singly but not together are refused. The size comparison tells whether money was taken
// out; if so, a wallet must exist to receive it.
bool Welfare::fits(PlayerContext& ctx, const Awards& awards)
{
    Items* items = ctx.feature<Items>();
    Awards pieces;
    for (const auto& piece : awards)
        if (!Wallet::moneyOf(piece.first)) pieces.push_back(piece);
    return items && items->canHold(pieces) && (pieces.size() == awards.size() || ctx.feature<Wallet>());
}

// Runs after the claim is stored and reports nothing back, so callers must have passed the same
// awards through fits first. An item that is refused here is logged and the remaining awards are
// still handed out.
void Welfare::pay(PlayerContext& ctx, const Awards& awards)
{
    Items* items = ctx.feature<Items>();
    Wallet* wallet = ctx.feature<Wallet>();
    for (const auto& [item, count] : awards) {
        if (auto money = Wallet::moneyOf(item)) {
            if (wallet) wallet->give(ctx, *money, count);
        } else if (!items || !items->give(ctx, item, count)) {
            logWarn("welfare: award ", item, " did not fit the bag");
        }
    }
}

bool Welfare::keep(PlayerContext& ctx, int moduleId, const std::vector<std::pair<int, std::int64_t>>& rows)
{
    // The first insert that fails ends the loop with false, and the callers then pay nothing. The
    // tables are not created here; claimed or signFlag has to run earlier in the same claim.
    return ctx.store().withDb([&](sql::Database& db) {
        return db.atomically([&] {
            for (const auto& [row, period] : rows) {
                auto st = db.prepare("INSERT INTO welfare_claims (character_id, module, row, period) VALUES (?1, ?2, ?3, ?4)");
                st.bind(1, ctx.player.roleId).bind(2, std::int64_t{moduleId}).bind(3, std::int64_t{row}).bind(4, period);
                if (!st.run()) return false;
            }
            return true;
        });
    });
}

bool Welfare::grant(PlayerContext& ctx, int moduleId, int row, std::int64_t period, const Awards& awards)
{
    // The order matters: claimed makes sure the tables exist, fits refuses before anything is
    // written, and keep writes the claim before pay runs. Paying first would hand out awards for a
    // claim that might then fail to store.
    if (claimed(ctx, moduleId, row, period) || !fits(ctx, awards) || !keep(ctx, moduleId, {{row, period}}))
        return false;
    pay(ctx, awards);
    return true;
}

// --- the stay

void Welfare::onEnter(PlayerContext& ctx)
{
    // The count starts from now even when the store cannot be read. The three members must be set
    // before sendRedDots below, which asks onlineSeconds for the state of the online rows.
    countFrom_ = ctx.world.now();
    onlineDay_ = ctx.world.today();
    onlineBefore_ = 0;
    if (ctx.store().ensureTables(kSchema))
        ctx.store().withDb([&](sql::Database& db) {
            // A saved row of another day is ignored, which leaves the earlier seconds at 0; a row
            // of today is carried on, so leaving and coming back does not lose time. The clamp
            // keeps a stored value within one day.
            auto st = db.prepare("SELECT day, seconds FROM welfare_online WHERE character_id = ?1");
            st.bind(1, ctx.player.roleId);
            if (st.step() && st.intAt(0) == onlineDay_)
                onlineBefore_ = static_cast<int>(std::clamp<std::int64_t>(st.intAt(1), 0, 86400));
        });
    sendRedDots(ctx);
}

void Welfare::onLeave(PlayerContext& ctx)
{
    saveOnline(ctx);
}

// Adds the seconds saved before to those since countFrom_, without changing any member, so it can
// be asked as often as needed.
int Welfare::onlineSeconds(PlayerContext& ctx) const
{
    const std::int64_t today = ctx.world.today();
    auto from = countFrom_;
    int before = onlineBefore_;
    // Someone who came at 23:50 and asks at 00:05 gets 300 seconds: the start moves up to midnight
    // and the seconds of the old day are dropped. The max keeps a start that is already later than
    // midnight.
    if (today != onlineDay_) {
        // A new day during the stay: only today's part counts.
        from = std::max(from, std::chrono::system_clock::time_point(std::chrono::sys_days(std::chrono::days(today))));
        before = 0;
    }
    // A clock that was moved back would give a negative span; the clamp turns it into 0.
    const auto spent = std::chrono::duration_cast<std::chrono::seconds>(ctx.world.now() - from).count();
    return before + static_cast<int>(std::clamp<std::int64_t>(spent, 0, 86400));
}

void Welfare::saveOnline(PlayerContext& ctx)
{
    // Must be read before the three members are overwritten, as it is worked out from them. Moving
    // countFrom_ to now afterwards keeps a second save from adding the same seconds again.
    const int seconds = onlineSeconds(ctx);
    onlineDay_ = ctx.world.today();
    onlineBefore_ = seconds;
    countFrom_ = ctx.world.now();
    if (!ctx.store().ensureTables(kSchema)) return;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO welfare_online (character_id, day, seconds) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT(character_id) DO UPDATE SET day = ?2, seconds = ?3");
        st.bind(1, ctx.player.roleId).bind(2, onlineDay_).bind(3, std::int64_t{seconds});
        return st.run();
    });
}

// --- the frame

json Welfare::tabList() const
{
    // The ids are the ones redDots uses. Tabs 6 to 9 stand for the entries of events() by
    // position, so both lists have to keep the same order.
    return json::array({{{"id", 1}, {"desp", "在线奖励"}},
                        {{"id", 2}, {"desp", "等级奖励"}},
                        {{"id", 3}, {"desp", "每日签到"}},
                        {{"id", 4}, {"desp", "开服基金"}},
                        {{"id", 5}, {"desp", "VIP礼包"}},
                        {{"id", 6}, {"desp", "单笔充值"}},
                        {{"id", 7}, {"desp", "累计充值"}},
                        {{"id", 8}, {"desp", "元宝消费"}},
                        {{"id", 9}, {"desp", "消费返利"}}});
}

// Works out each tab's flag from the same state functions that guard the claims, so a dot and its
// button agree. It does not look at room in the bag, so a lit tab can still answer a claim with a
// refusal.
json Welfare::redDots(PlayerContext& ctx)
{
    bool online = false, level = false;
    for (const OnlineRow& r : onlineRows()) online = online || onlineState(ctx, r) == codes::STATUS_CAN_DRAW;
    for (const LevelRow& r : levelRows()) level = level || levelState(ctx, r) == 1;
    const Month m = monthOf(ctx);
    // One free sign is used a day, so the tab lights while it is unused and some day up to today
    // is open. Days that can only be bought do not light it.
    const bool sign = !signedToday(ctx, m) && !missedDays(ctx, m).empty();
    bool funds = false;
    for (int page : {1, 2}) funds = funds || fundsChange(ctx, page)["hotflag"] == 1;
    json dots = json::array({{{"id", 1}, {"flag", online ? 1 : 0}},
                             {{"id", 2}, {"flag", level ? 1 : 0}},
                             {{"id", 3}, {"flag", sign ? 1 : 0}},
                             {{"id", 4}, {"flag", funds ? 1 : 0}}});
    bool vip = false;
    const json vipRecord = vipChange(ctx); // the loop must not read into a temporary
    for (const json& f : vipRecord["flags"]) vip = vip || f["flag"] == codes::STATUS_CAN_DRAW;
    dots.push_back({{"id", 5}, {"flag", vip ? 1 : 0}});
    // Events carry no tab id of their own; they are numbered from 6 in list order.
    int tab = 6;
    for (const Event& e : events()) {
        bool open = false;
        for (const EventRow& r : e.rows) open = open || eventState(ctx, e, r) == 2;
        dots.push_back({{"id", tab++}, {"flag", open ? 1 : 0}});
    }
    return dots;
}

void Welfare::sendRedDots(PlayerContext& ctx)
{
    const json dots = redDots(ctx);
    // Counts lit tabs, not open rewards: two open level rows and an open VIP pack make 2.
    int lit = 0;
    for (const json& d : dots) lit += d["flag"] != 0 ? 1 : 0;
    ctx.sendJson(w::MODULE_ID_ONLINE_GIFT, w::kRedDots, dots);
    // The in-game screen's button follows the tip.
    ctx.send(serverMessage(id::SM_MOBILE_CLIENT_TIP,
                           {{"TipType", codes::kTipHasNewMessage}, {"Param1", w::kPanelAmazingReward}, {"Param2", lit}}));
}

bool Welfare::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    switch (moduleId) {
    case w::MODULE_ID_ONLINE_GIFT: return onOnline(ctx, funcId, request);
    case w::MODULE_ID_LEVEL_GIFT: return onLevel(ctx, funcId, request);
    case w::MODULE_ID_SIGN: return onSign(ctx, funcId, request);
    case w::MODULE_ID_FUNDS: return onFunds(ctx, funcId, request);
    case codes::MODULE_ID_VIP: return onVip(ctx, funcId, request);
    default:
        // The event modules are looked up in the events() table, so a new event there needs no
        // case here. False tells the caller that the module is not handled.
        if (const Event* e = eventOf(moduleId)) return onRechargeEvent(ctx, *e, funcId, request);
        return false;
    }
}

// --- online-time gifts

json Welfare::onlineBase() const
{
    json rows = json::array();
    for (const OnlineRow& r : onlineRows()) rows.push_back({{"id", r.id}, {"time", r.seconds}, {"awards", awardsJson(r.awards)}});
    return rows;
}

int Welfare::onlineState(PlayerContext& ctx, const OnlineRow& row)
{
    // The claim is tested before the time, so a drawn row stays drawn however long the player
    // remains. With the day number as period, all rows open anew the next day.
    if (claimed(ctx, w::MODULE_ID_ONLINE_GIFT, row.id, ctx.world.today())) return codes::STATUS_HAVE_DRAW;
    return onlineSeconds(ctx) >= row.seconds ? codes::STATUS_CAN_DRAW : codes::STATUS_NOT_DRAW;
}

json Welfare::onlineChange(PlayerContext& ctx)
{
    json flags = json::array();
    // The flags have no id, so the client can match them only by position; their order must stay
    // that of onlineBase. The time is capped as well: 5000 seconds are reported as 4500.
    for (const OnlineRow& r : onlineRows()) flags.push_back({{"btnflag", onlineState(ctx, r)}});
    return {{"onlinetime", std::min(onlineSeconds(ctx), kOnlineCap)}, {"btnflags", flags}};
}

// Besides its own gifts this module answers for the whole panel, with the tab list and the red
// dots.
bool Welfare::onOnline(PlayerContext& ctx, int funcId, const json& request)
{
    switch (funcId) {
    case w::Get_Config_Or_ReTroactive: ctx.sendJson(w::MODULE_ID_ONLINE_GIFT, funcId, tabList()); return true;
    case w::kRedDots: sendRedDots(ctx); return true;
    case w::Require_BaseConfig: ctx.sendJson(w::MODULE_ID_ONLINE_GIFT, funcId, onlineBase()); return true;
    case w::Return_ChangeData: ctx.sendJson(w::MODULE_ID_ONLINE_GIFT, funcId, onlineChange(ctx)); return true;
    case w::Get_Reward: {
        const auto rowId = intField(request, "id");
        bool paid = false;
        // Ids are unique in the table, so at most one row is granted. A missing or unknown id
        // falls through and is answered with retcode 1, the same as a row not yet open or a full
        // bag.
        for (const OnlineRow& r : onlineRows())
            if (rowId && r.id == *rowId && onlineState(ctx, r) == codes::STATUS_CAN_DRAW)
                paid = grant(ctx, w::MODULE_ID_ONLINE_GIFT, r.id, ctx.world.today(), r.awards);
        ctx.sendJson(w::MODULE_ID_ONLINE_GIFT, funcId, {{"retcode", paid ? 0 : 1}});
        if (!paid) return true;
        ctx.sendJson(w::MODULE_ID_ONLINE_GIFT, w::Return_ChangeData, onlineChange(ctx));
        sendRedDots(ctx);
        return true;
    }
    default: return false;
    }
}

// --- level gifts

json Welfare::levelBase() const
{
    json rows = json::array();
    for (const LevelRow& r : levelRows()) rows.push_back({{"needlv", r.needlv}, {"awards", awardsJson(r.awards)}});
    return rows;
}

int Welfare::levelState(PlayerContext& ctx, const LevelRow& row)
{
    // Period 0 never changes, so a level gift is paid once a character. The results are 2 for
    // drawn, 1 for open and 0 for a level still too low.
    if (claimed(ctx, w::MODULE_ID_LEVEL_GIFT, row.id, 0)) return 2;
    return ctx.player.level >= row.needlv ? 1 : 0;
}

json Welfare::levelChange(PlayerContext& ctx)
{
    json flags = json::array();
    for (const LevelRow& r : levelRows()) flags.push_back({{"btnflag", levelState(ctx, r)}, {"id", r.id}});
    return {{"btnflags", flags}};
}

// Follows the claim path of onOnline: retcode first, then the new states and the dots, and those
// two only after a payment.
bool Welfare::onLevel(PlayerContext& ctx, int funcId, const json& request)
{
    switch (funcId) {
    case w::Require_BaseConfig: ctx.sendJson(w::MODULE_ID_LEVEL_GIFT, funcId, levelBase()); return true;
    case w::Return_ChangeData: ctx.sendJson(w::MODULE_ID_LEVEL_GIFT, funcId, levelChange(ctx)); return true;
    case w::Get_Reward: {
        const auto rowId = intField(request, "id");
        bool paid = false;
        for (const LevelRow& r : levelRows())
            if (rowId && r.id == *rowId && levelState(ctx, r) == 1)
                paid = grant(ctx, w::MODULE_ID_LEVEL_GIFT, r.id, 0, r.awards);
        ctx.sendJson(w::MODULE_ID_LEVEL_GIFT, funcId, {{"retcode", paid ? 0 : 1}});
        if (!paid) return true;
        ctx.sendJson(w::MODULE_ID_LEVEL_GIFT, w::Return_ChangeData, levelChange(ctx));
        sendRedDots(ctx);
        return true;
    }
    default: return false;
    }
}

// --- monthly sign-in

Welfare::Month Welfare::monthOf(PlayerContext& ctx)
{
    using namespace std::chrono;
    const sys_days today{days(ctx.world.today())};
    const year_month_day ymd{today};
    // The last day comes from the calendar, so February of a leap year gives 29.
    const year_month_day_last last{ymd.year(), month_day_last{ymd.month()}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(static_cast<unsigned>(last.day()))};
}

// Sends all 31 days whatever the month's length; signChange gives the real number. Only every
// fifth day carries viplv, as dayAward names no VIP level for the others.
json Welfare::signBase() const
{
    json days = json::array(), totals = json::array();
    for (int day = 1; day <= 31; ++day) {
        auto [awards, vip] = dayAward(day);
        json list = awardsJson(awards);
        if (vip > 0)
            for (json& a : list) a["viplv"] = vip;
        days.push_back({{"day", day}, {"awards", list}});
    }
    for (const TotalSign& t : totalSigns()) totals.push_back({{"times", t.times}, {"awards", awardsJson(t.awards)}});
    return {{"needyb", kMakeUpIngots}, {"daysign", days}, {"totalsign", totals}};
}

// Gathers the month's signed days as bits, bit d for day d and bit 0 unused: days 1 and 3 give 2 +
// 8 = 10. The query's range leaves out the other claim rows and keeps the shift within 32 bits.
// Without a store the result is 0.
std::uint32_t Welfare::signFlag(PlayerContext& ctx, const Month& m) const
{
    std::uint32_t flag = 0;
    if (!ctx.store().ensureTables(kSchema)) return flag;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT row FROM welfare_claims WHERE character_id = ?1 AND module = ?2 AND period = ?3 "
                             "AND row BETWEEN 1 AND 31");
        st.bind(1, ctx.player.roleId).bind(2, std::int64_t{w::MODULE_ID_SIGN}).bind(3, std::int64_t{m.period()});
        while (st.step()) flag |= 1u << st.intAt(0);
    });
    return flag;
}

bool Welfare::signedToday(PlayerContext& ctx, const Month& m) const
{
    // Tells whether the free sign of today was used, not whether today's date is signed, since
    // that sign may have filled an earlier day. The period is year, month and day in one number,
    // so the mark lapses at the next day.
    return claimed(ctx, w::MODULE_ID_SIGN, kTodaySignRow, m.period() * 100 + m.day);
}

// Today counts as missed until signed. The list rises, and onSign relies on its front being the
// earliest open day. With days 1 and 3 signed on day 4 it is {2, 4}.
std::vector<int> Welfare::missedDays(PlayerContext& ctx, const Month& m) const
{
    const std::uint32_t flag = signFlag(ctx, m);
    std::vector<int> days;
    for (int d = 1; d <= m.day; ++d)
        if (!(flag & (1u << d))) days.push_back(d);
    return days;
}

json Welfare::signChange(PlayerContext& ctx)
{
    const Month m = monthOf(ctx);
    return {{"curmonth", m.month},
            {"curday", m.day},
            {"daycount", m.daysInMonth},
            {"havesign", signedToday(ctx, m) ? 1 : 0},
            {"signflag", signFlag(ctx, m)}};
}

// The days must be open ones without repeats, as missedDays gives them: they are added to the
// signed count unchecked, and one already signed would make keep fail.
std::optional<int> Welfare::signDays(PlayerContext& ctx, const Month& m, const std::vector<int>& days, bool today)
{
    Wallet* wallet = ctx.feature<Wallet>();
    if (days.empty()) return std::nullopt;
    const int vipLevel = wallet ? wallet->recharge().vipLevel : 0;
    Awards all;
    for (int d : days) {
        auto [awards, vip] = dayAward(d);
        // Doubling needs both a day that allows it and the VIP level: at VIP 2 day 10 gives two of
        // 7323, while day 7 still gives one 406.
        for (auto [item, count] : awards) all.emplace_back(item, vip > 0 && vipLevel >= vip ? count * 2 : count);
    }
    // Counts the month as it will be after this call, so it has to be read before keep. Four
    // signed days and one new make 5, which completes the second cumulative row; the first is left
    // out if it was claimed at 2.
    int signedCount = static_cast<int>(std::popcount(signFlag(ctx, m))) + static_cast<int>(days.size());
    std::vector<int> totals;
    for (std::size_t k = 0; k < totalSigns().size(); ++k)
        if (signedCount >= totalSigns()[k].times &&
            !claimed(ctx, w::MODULE_ID_SIGN, kTotalRow + static_cast<int>(k) + 1, m.period())) {
            totals.push_back(static_cast<int>(k) + 1);
            all.insert(all.end(), totalSigns()[k].awards.begin(), totalSigns()[k].awards.end());
        }
    // Day awards and cumulative awards are tested together, so a bag too full for a cumulative
    // award refuses the days too and nothing is half signed.
    if (!fits(ctx, all)) return std::nullopt;
    std::vector<std::pair<int, std::int64_t>> rows;
    for (int d : days) rows.emplace_back(d, m.period());
    // Here k already counts from 1, unlike the index in the loop above, so the claim row is
    // kTotalRow + k, the same number claimed was asked for.
    for (int k : totals) rows.emplace_back(kTotalRow + k, m.period());
    if (today) rows.emplace_back(kTodaySignRow, m.period() * 100 + m.day);
    if (!keep(ctx, w::MODULE_ID_SIGN, rows)) return std::nullopt;
    pay(ctx, all);
    return totals.empty() ? 0 : totals.back();
}

bool Welfare::onSign(PlayerContext& ctx, int funcId, const json& request)
{
    const Month m = monthOf(ctx);
    // A refusal and a sign that completes no cumulative row both send totalidx 0; what sets them
    // apart is the change record that follows only a success.
    auto answer = [&](std::optional<int> total) {
        ctx.sendJson(w::MODULE_ID_SIGN, funcId, {{"totalidx", total.value_or(0)}});
        if (!total) return;
        ctx.sendJson(w::MODULE_ID_SIGN, w::Return_ChangeData, signChange(ctx));
        sendRedDots(ctx);
    };
    // Paid make-up: the ingots go only when the days can be kept, and come back when they were not.
    auto makeUp = [&](const std::vector<int>& days) -> std::optional<int> {
        Wallet* wallet = ctx.feature<Wallet>();
        const std::int64_t price = std::int64_t{kMakeUpIngots} * static_cast<std::int64_t>(days.size());
        // The empty list is refused before spending, so no purchase of nothing takes place. Three
        // days cost 30 ingots, taken in one sum.
        if (!wallet || days.empty() || !wallet->spend(ctx, Wallet::Ingot, price)) return std::nullopt;
        auto total = signDays(ctx, m, days, false);
        if (!total) wallet->give(ctx, Wallet::Ingot, price);
        return total;
    };
    switch (funcId) {
    case w::Require_BaseConfig: ctx.sendJson(w::MODULE_ID_SIGN, funcId, signBase()); return true;
    case w::Return_ChangeData: ctx.sendJson(w::MODULE_ID_SIGN, funcId, signChange(ctx)); return true;
    case w::Get_Reward: {
        // The day's sign goes to the first day not signed yet, as the client highlights it.
        const auto missed = missedDays(ctx, m);
        // On day 4 with 1 and 3 signed, this signs day 2 and marks today's sign as used; day 4 can
        // then only be bought.
        answer(signedToday(ctx, m) || missed.empty() ? std::nullopt : signDays(ctx, m, {missed.front()}, true));
        return true;
    }
    case w::Get_Config_Or_ReTroactive: {
        const auto day = intField(request, "day");
        auto missed = missedDays(ctx, m);
        // While today's sign is open its day is not for sale.
        if (!signedToday(ctx, m) && !missed.empty()) missed.erase(missed.begin());
        // The number is compared in its full width and cast only after it matched a missed day, so
        // an out-of-range request cannot turn into a valid day.
        const bool open = day && std::find(missed.begin(), missed.end(), *day) != missed.end();
        answer(open ? makeUp({static_cast<int>(*day)}) : std::nullopt);
        return true;
    }
    case w::One_Key_ReTroactive: {
        auto missed = missedDays(ctx, m);
        // Leaves out the day the free sign would fill, as for a single day. If it was the only one
        // missed, the list is empty and makeUp refuses without a charge.
        if (!signedToday(ctx, m) && !missed.empty()) missed.erase(missed.begin());
        answer(makeUp(missed));
        return true;
    }
    default: return false;
    }
}

} // namespace devserver
