/*
 * Serves the panel of events that follow a server merge: fixed lists go out as base records, the
 * character's state as change records. claims_ and spent_ are loaded at entry and mirror the two
 * tables; a claim key such as "gift:1", "good:2", "recharge:3" or "consume:1" marks what has been
 * drawn or bought. Draws and purchases check state and bag room first, then give the items, record
 * the claim and send the new state, the result and the hot flags. Buying a good also raises the
 * ingot sum that the consume steps are measured against. In these replies retcode 1 is success and
 * 0 refusal.
 */
#include "devserver/features/MergeEvents.h"

#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <algorithm>
#include <optional>

namespace devserver {

using nlohmann::json;

namespace {

// A claim is a text key, so one table serves gifts, goods and steps alike. Rows are not tied to a
// day: a claim holds for good.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS merge_event_claims (
    character_id INTEGER NOT NULL,
    claim TEXT NOT NULL,
    PRIMARY KEY (character_id, claim)
);
CREATE TABLE IF NOT EXISTS merge_event_spent (
    character_id INTEGER PRIMARY KEY,
    ingots INTEGER NOT NULL
);
)sql";

// The values are sent as activity ids and count up from 1, so AllGifts is 2 and Castle is 6.
// Reordering the names changes what the client receives.
enum Kind { DoubleExp = 1, AllGifts, LimitBuy, RechargeKind, ConsumeKind, Castle };

void reply(PlayerContext& ctx, int funcId, const json& data)
{
    ctx.sendJson(codes::MODULE_ID_COMBINE_SERVER_ACTIVITY, funcId, data);
}

json prizeList(const MergeEvents::Prizes& prizes)
{
    json list = json::array();
    for (const auto& [id, num] : prizes) list.push_back({{"id", id}, {"num", num}});
    return list;
}

// None for a request that is no object, or whose id is missing, a text or a fraction. Callers test
// for that before comparing.
std::optional<long long> idOf(const json& request)
{
    const json v = request.is_object() ? request.value("id", json()) : json();
    return v.is_number_integer() ? std::optional<long long>(v.get<long long>()) : std::nullopt;
}

} // namespace

// One inner list is one gift: the second holds 3 of item 406 and 5 of item 1001. Claims are stored
// by position plus one, so inserting a gift in the middle would shift claims already kept to other
// gifts.
const std::vector<MergeEvents::Prizes>& MergeEvents::gifts()
{
    static const std::vector<Prizes> kGifts = {{{406, 2}}, {{406, 3}, {1001, 5}}, {{452, 1}, {6002, 1}},
                                               {{7323, 1}}, {{452, 2}, {6002, 2}}, {{2014, 1}}};
    return kGifts;
}

// The id is part of the stored claim key, so an id that has been sold should not be reused for
// another good. needyb is the price in ingots.
const std::vector<MergeEvents::Good>& MergeEvents::goods()
{
    static const std::vector<Good> kGoods = {
        {1, "hefu_gift_1", "强化礼包", "强化石×10", 10, {{406, 10}}},
        {2, "hefu_gift_2", "剑魂礼包", "剑魂×5、钻石×1", 30, {{452, 5}, {6002, 1}}},
        {3, "hefu_gift_3", "刷新礼包", "刷新令×3", 88, {{7323, 3}}},
    };
    return kGoods;
}

// checkValue is in whole yuan here, the unit recharged() returns.
const std::vector<MergeEvents::Step>& MergeEvents::rechargeSteps()
{
    static const std::vector<Step> kSteps = {
        {1, 6, {{406, 5}}}, {2, 100, {{452, 3}, {6002, 1}}}, {3, 648, {{7323, 2}, {2015, 1}}}};
    return kSteps;
}

// Same shape as the recharge steps, but checkValue counts ingots and is compared with spent_. The
// two lists may share idx values because their claim keys have different prefixes.
const std::vector<MergeEvents::Step>& MergeEvents::consumeSteps()
{
    static const std::vector<Step> kSteps = {{1, 10, {{406, 3}}}, {2, 100, {{452, 2}}}, {3, 500, {{7323, 2}}}};
    return kSteps;
}

json MergeEvents::activityList()
{
    // Wraps the period and the description in the client's font markup. Both are display text, and
    // no code here computes with the period.
    const auto activity = [](int id, const char* name, const char* when, const char* desc) {
        return json{{"ActivityID", id},
                    {"ActivityName", name},
                    {"ActivityTime", std::string("<font color='0xFF7FFF00'>活动时间：") + when + "</font>"},
                    {"ActivityDesc", std::string("<font color='0xFFFFE8AB'>") + desc + "</font>"}};
    };
    return json::array({
        activity(DoubleExp, "双倍经验", "合服后3天", "合服期间击杀怪物获得双倍经验。"),
        activity(AllGifts, "全民礼包", "合服后7天", "全服登录人数达到要求即可领取礼包，人人有份。"),
        activity(LimitBuy, "限时抢购", "合服后3天", "超值礼包限时抢购，每人限购一次。"),
        activity(RechargeKind, "充值有礼", "合服后7天", "活动期间累计充值达到要求可领取奖励。"),
        activity(ConsumeKind, "消费有礼", "合服后7天", "活动期间累计消费元宝达到要求可领取奖励。"),
        activity(Castle, "攻城奖励", "合服后首次攻城", "合服后首次攻城战的胜利行会成员可获得以下奖励。"),
    });
}

void MergeEvents::load(PlayerContext& ctx)
{
    // Cleared before reading, so a store that fails leaves no claims or sum from an earlier load.
    claims_.clear();
    spent_ = 0;
    if (!ctx.store().ensureTables(kSchema)) return;
    ctx.store().withDb([&](sql::Database& db) {
        auto claims = db.prepare("SELECT claim FROM merge_event_claims WHERE character_id = ?1");
        claims.bind(1, ctx.player.roleId);
        while (claims.step()) claims_.insert(claims.textAt(0));
        auto spent = db.prepare("SELECT ingots FROM merge_event_spent WHERE character_id = ?1");
        spent.bind(1, ctx.player.roleId);
        // No row means nothing spent yet, and a negative stored sum is read as 0.
        if (spent.step()) spent_ = std::max<std::int64_t>(0, spent.intAt(0));
    });
}

void MergeEvents::onEnter(PlayerContext& ctx)
{
    load(ctx);
}

// k counts from 0 but the key from 1: k 0 looks for "gift:1". The claim is tested first, so a
// drawn gift stays drawn whatever the number of opened gifts is.
int MergeEvents::giftState(std::size_t k) const
{
    if (claims_.count("gift:" + std::to_string(k + 1))) return HaveDraw;
    return static_cast<int>(k) < kGiftsOpened ? CanDraw : NotDraw;
}

std::int64_t MergeEvents::recharged(PlayerContext& ctx) const
{
    const Wallet* wallet = ctx.feature<Wallet>();
    // Fen to yuan by whole division: 1999 fen count as 19 yuan. Without a wallet the amount is 0,
    // which reaches no step.
    return wallet ? wallet->recharge().totalFen / 100 : 0;
}

// The amount must be in the unit of the step's list. With 40 ingots spent, the consume step at 10
// can be drawn while the one at 100 cannot.
int MergeEvents::stepState(const Step& step, bool recharge, std::int64_t amount) const
{
    if (claims_.count((recharge ? "recharge:" : "consume:") + std::to_string(step.idx))) return HaveDraw;
    return amount >= step.checkValue ? CanDraw : NotDraw;
}

json MergeEvents::giftChange() const
{
    json states = json::array();
    for (std::size_t k = 0; k < gifts().size(); ++k) states.push_back({{"idx", k + 1}, {"flag", giftState(k)}});
    return {{"giftsInfo", states}, {"currIdx", kGiftsOpened}};
}

// CanDraw means only that the good has not been bought. Whether the ingots and the bag suffice is
// decided in buy.
json MergeEvents::goodsChange() const
{
    json list = json::array();
    for (const Good& g : goods()) list.push_back({{"id", g.id}, {"flag", claims_.count("good:" + std::to_string(g.id)) ? HaveDraw : CanDraw}});
    return list;
}

// The tip text is built from checkValue, so it cannot drift from the tested threshold: the second
// recharge step reads "累计充值100元", the first consume step "累计消费10元宝".
json MergeEvents::stepsBase(bool recharge) const
{
    json list = json::array();
    for (const Step& s : recharge ? rechargeSteps() : consumeSteps())
        list.push_back({{"idx", s.idx},
                        {"tipInfo", std::string(recharge ? "累计充值" : "累计消费") + std::to_string(s.checkValue) +
                                        (recharge ? "元" : "元宝")},
                        {"award", prizeList(s.prizes)},
                        {"checkValue", s.checkValue}});
    return {{"entryList", list}};
}

json MergeEvents::stepsChange(PlayerContext& ctx, bool recharge) const
{
    // One amount serves both the flags and the value sent, so the two agree within a record.
    const std::int64_t amount = recharge ? recharged(ctx) : spent_;
    json flags = json::array();
    for (const Step& s : recharge ? rechargeSteps() : consumeSteps())
        flags.push_back({{"idx", s.idx}, {"btnflag", stepState(s, recharge, amount)}});
    return {{"btnflags", flags}, {"value", amount}};
}

// Asks the same records the panels show whether at least one entry can be drawn, so a hot flag
// cannot disagree with its panel.
json MergeEvents::hotInfo(PlayerContext& ctx) const
{
    const auto any = [](const json& list, const char* key) {
        return std::any_of(list.begin(), list.end(), [&](const json& e) { return e[key] == CanDraw; });
    };
    // The lists belong to temporary records, which live until the whole expression ends, so the
    // references passed to the helper stay valid.
    return json::array({{{"activityid", AllGifts}, {"flag", any(giftChange()["giftsInfo"], "flag") ? 1 : 0}},
                        {{"activityid", RechargeKind}, {"flag", any(stepsChange(ctx, true)["btnflags"], "btnflag") ? 1 : 0}},
                        {{"activityid", ConsumeKind}, {"flag", any(stepsChange(ctx, false)["btnflags"], "btnflag") ? 1 : 0}}});
}

// Memory follows the database: the key enters claims_ only once the write has succeeded.
bool MergeEvents::record(PlayerContext& ctx, const std::string& claim)
{
    if (!ctx.store().ensureTables(kSchema)) return false;
    const bool stored = ctx.store().withDb([&](sql::Database& db) {
        // A key that already exists is ignored rather than reported as an error, so recording the
        // same claim twice is harmless.
        auto st = db.prepare("INSERT OR IGNORE INTO merge_event_claims (character_id, claim) VALUES (?1, ?2)");
        st.bind(1, ctx.player.roleId).bind(2, claim);
        return st.run();
    });
    if (stored) claims_.insert(claim);
    return stored;
}

bool MergeEvents::grant(PlayerContext& ctx, const Prizes& prizes, const std::string& claim)
{
    Items* items = ctx.feature<Items>();
    // The prizes are tested together before the first is given. Testing them one by one could hand
    // out half a prize and then run out of cells.
    if (claims_.count(claim) || !items || !items->canHold(prizes)) return false;
    for (const auto& [id, num] : prizes) items->give(ctx, id, num);
    return record(ctx, claim);
}

void MergeEvents::drawGifts(PlayerContext& ctx)
{
    // Every gift open and not yet claimed, all together or none.
    Prizes all;
    // Remembers which gifts were merged into the common list, because each needs a claim of its
    // own afterwards.
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < gifts().size(); ++k)
        if (giftState(k) == CanDraw) {
            open.push_back(k);
            all.insert(all.end(), gifts()[k].begin(), gifts()[k].end());
        }
    Items* items = ctx.feature<Items>();
    // Refused as a whole when nothing is open or the bag cannot take all the prizes at once; no
    // gift is claimed then.
    if (open.empty() || !items || !items->canHold(all)) {
        reply(ctx, codes::FUNC_ID_SEND_ALL_GIFTS_DRAW, {{"retcode", 0}});
        return;
    }
    for (const auto& [id, num] : all) items->give(ctx, id, num);
    // One key per gift, not one for the draw, so gifts opened later can still be drawn.
    for (std::size_t k : open) record(ctx, "gift:" + std::to_string(k + 1));
    reply(ctx, codes::FUNC_ID_SEND_ALL_GIFTS_CHGINFO, giftChange());
    reply(ctx, codes::FUNC_ID_SEND_ALL_GIFTS_DRAW, {{"retcode", 1}});
    reply(ctx, codes::FUNC_ID_SEND_HOT_INFO, hotInfo(ctx));
}

void MergeEvents::buy(PlayerContext& ctx, const json& request)
{
    const auto id = idOf(request);
    // A request without a usable id matches no good and ends in the refusal below.
    const auto it = std::find_if(goods().begin(), goods().end(), [&](const Good& g) { return id && g.id == *id; });
    Wallet* wallet = ctx.feature<Wallet>();
    Items* items = ctx.feature<Items>();
    const std::string claim = it == goods().end() ? "" : "good:" + std::to_string(it->id);
    // The order protects the later tests: the iterator is read only once it is known to point at a
    // good, and wallet and bag only once both exist. The balance is tested here too, so a refusal
    // comes before ingots or items move.
    if (it == goods().end() || claims_.count(claim) || !wallet || !items || !items->canHold(it->prizes) ||
        wallet->amount(Wallet::Ingot) < it->needyb) {
        logInfo("merge events: purchase of ", id.value_or(0), " refused");
        reply(ctx, codes::FUNC_ID_SEND_LIMITBUY_DRAW, {{"retcode", 0}});
        return;
    }
    wallet->spend(ctx, Wallet::Ingot, it->needyb);
    for (const auto& [item, num] : it->prizes) items->give(ctx, item, num);
    record(ctx, claim);
    spent_ += it->needyb;
    ctx.store().withDb([&](sql::Database& db) {
        // Writes the new total, not the increase: after goods of 10 and then 30 ingots the row
        // holds 40. spent_ must therefore be raised before this runs.
        auto st = db.prepare("INSERT INTO merge_event_spent (character_id, ingots) VALUES (?1, ?2) "
                             "ON CONFLICT(character_id) DO UPDATE SET ingots = ?2");
        st.bind(1, ctx.player.roleId).bind(2, spent_);
        return st.run();
    });
    reply(ctx, codes::FUNC_ID_SEND_LIMITBUY_CHGINFO, goodsChange());
    reply(ctx, codes::FUNC_ID_SEND_LIMITBUY_DRAW, {{"retcode", 1}});
    // A purchase can complete a consume step, so that panel is refreshed too: 88 ingots spent plus
    // a good for 30 makes 118 and passes the step at 100.
    reply(ctx, codes::FUNC_ID_SEND_CONSUME_CHGINFO, stepsChange(ctx, false));
    reply(ctx, codes::FUNC_ID_SEND_HOT_INFO, hotInfo(ctx));
}

// Draws one step of either list. The flag selects the steps, the amount, the claim prefix and the
// function ids together; mixing them would test yuan against ingots.
void MergeEvents::drawStep(PlayerContext& ctx, const json& request, bool recharge)
{
    const auto idx = idOf(request);
    const auto& steps = recharge ? rechargeSteps() : consumeSteps();
    const auto it = std::find_if(steps.begin(), steps.end(), [&](const Step& s) { return idx && s.idx == *idx; });
    const int drawFunc = recharge ? codes::FUNC_ID_SEND_RECHARGE_DRAW : codes::FUNC_ID_SEND_CONSUME_DRAW;
    const std::int64_t amount = recharge ? recharged(ctx) : spent_;
    // grant comes last because it hands out items; it runs only for a known step whose threshold
    // is reached and which is not yet claimed.
    if (it == steps.end() || stepState(*it, recharge, amount) != CanDraw ||
        !grant(ctx, it->prizes, (recharge ? "recharge:" : "consume:") + std::to_string(it->idx))) {
        reply(ctx, drawFunc, {{"retcode", 0}});
        return;
    }
    reply(ctx, recharge ? codes::FUNC_ID_SEND_RECHARGE_CHGINFO : codes::FUNC_ID_SEND_CONSUME_CHGINFO,
          stepsChange(ctx, recharge));
    reply(ctx, drawFunc, {{"retcode", 1}});
    reply(ctx, codes::FUNC_ID_SEND_HOT_INFO, hotInfo(ctx));
}

// Requests and their answers share a function id, except that a successful draw or purchase also
// pushes the change records it affects.
bool MergeEvents::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId != codes::MODULE_ID_COMBINE_SERVER_ACTIVITY) return false;
    switch (funcId) {
    case codes::FUNC_ID_SEND_BASE_PANEL: reply(ctx, funcId, activityList()); return true;
    case codes::FUNC_ID_SEND_ALL_GIFTS_BASECONFIG: {
        // These entries carry no index: their order has to match the idx values counted from 1 in
        // giftChange.
        json list = json::array();
        for (const Prizes& g : gifts()) list.push_back(prizeList(g));
        reply(ctx, funcId, list);
        return true;
    }
    case codes::FUNC_ID_SEND_ALL_GIFTS_CHGINFO: reply(ctx, funcId, giftChange()); return true;
    case codes::FUNC_ID_SEND_ALL_GIFTS_DRAW: drawGifts(ctx); return true;
    case codes::FUNC_ID_SEND_LIMITBUY_BASECONFIG: {
        json list = json::array();
        // The question shows the price that buy charges; good 1 asks "确定花费10元宝购买强化礼包吗？".
        for (const Good& g : goods())
            list.push_back({{"id", g.id},
                            {"pic", g.pic},
                            {"name", g.name},
                            {"tipinfo", g.tipinfo},
                            {"needyb", g.needyb},
                            {"tishi", "确定花费" + std::to_string(g.needyb) + "元宝购买" + g.name + "吗？"}});
        reply(ctx, funcId, list);
        return true;
    }
    case codes::FUNC_ID_SEND_LIMITBUY_CHGINFO: reply(ctx, funcId, goodsChange()); return true;
    case codes::FUNC_ID_SEND_LIMITBUY_DRAW: buy(ctx, request); return true;
    case codes::FUNC_ID_SEND_RECHARGE_BASECONFIG: reply(ctx, funcId, stepsBase(true)); return true;
    case codes::FUNC_ID_SEND_CONSUME_BASECONFIG: reply(ctx, funcId, stepsBase(false)); return true;
    case codes::FUNC_ID_SEND_RECHARGE_CHGINFO: reply(ctx, funcId, stepsChange(ctx, true)); return true;
    case codes::FUNC_ID_SEND_CONSUME_CHGINFO: reply(ctx, funcId, stepsChange(ctx, false)); return true;
    case codes::FUNC_ID_SEND_RECHARGE_DRAW: drawStep(ctx, request, true); return true;
    case codes::FUNC_ID_SEND_CONSUME_DRAW: drawStep(ctx, request, false); return true;
    case codes::FUNC_ID_SEND_CASTLE_BASECONFIG:
        reply(ctx, funcId,
              {{"prizeList", json::array({{{"id", 2015}, {"num", 1}, {"bind", 1}},
                                          {{"id", 6002}, {"num", 5}, {"bind", 0}},
                                          {{"id", 7323}, {"num", 3}, {"bind", 1}}})}});
        return true;
    case codes::FUNC_ID_SEND_HOT_INFO: reply(ctx, funcId, hotInfo(ctx)); return true;
    // An unknown function id is reported as not handled, even though the module is this one.
    default: return false;
    }
}

} // namespace devserver
