// The welfare centre's VIP packs, one a VIP level, and the four recharge and spending
// events, whose rows open at goals of the largest recharge, the recharge total, the
// ingots spent and the ingots and bound ingots spent, as the wallet keeps them.
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/features/Recharge.h"
#include "devserver/features/Wallet.h"
#include "devserver/features/Welfare.h"

namespace devserver {

namespace w = codes::WELFARE;
using nlohmann::json;

namespace {
// Packs are numbered from 1 and double as VIP levels. vipBase reads kVipRechargeYuan at level - 1,
// so raising this needs an entry there for each level.
constexpr int kVipPacks = 6;
constexpr std::int64_t kOnce = 0; // the period of claims that are made once


// The amounts grow with the level: level 3 gives 150 of CI_ID_BindYB, six of 406 and three of
// 7323. vipBase and onVip both call this, so what is shown is what is paid.
Welfare::Awards vipPack(int level)
{
    return {{codes::CI_ID_BindYB, 50 * level}, {406, 2 * level}, {7323, level}};
}
} // namespace

// The first two events count yuan and the last two ingots. Their order sets the tab numbers in
// redDots, and each idx is the row stored in claims, so changing an idx would detach the claims
// already made.
const std::vector<Welfare::Event>& Welfare::events()
{
    static const std::vector<Event> kEvents = {
        {w::MODULE_ID_ACTIVITY_SINGLE_RECHARGE, "单笔充值达到指定金额即可领取奖励", "单笔充值",
         {{1, 6, {{406, 5}}}, {2, 30, {{6002, 3}}}, {3, 98, {{7323, 2}}}, {4, 328, {{7323, 5}}}, {5, 648, {{7323, 10}}}}},
        {w::MODULE_ID_ACTIVITY_TOTAL_RECHARGE, "活动期间累计充值达到指定金额即可领取奖励", "累计充值",
         {{1, 60, {{406, 10}}}, {2, 200, {{6002, 5}}}, {3, 500, {{7323, 5}}}, {4, 1000, {{7323, 10}}}}},
        {w::MODULE_ID_ACTIVITY_CONSUME_YB, "活动期间累计消耗元宝达到指定数量即可领取奖励", "累计消耗",
         {{1, 100, {{406, 5}}}, {2, 500, {{6002, 3}}}, {3, 2000, {{7323, 3}}}}},
        {w::MODULE_ID_ACTIVITY_CONSUME_YB_BINDYB, "活动期间累计消耗元宝或绑定元宝达到指定数量即可领取奖励", "累计消耗",
         {{1, 100, {{406, 3}}}, {2, 1000, {{6002, 2}}}, {3, 5000, {{7323, 2}}}}},
    };
    return kEvents;
}

// Null for a module that is no event. The pointer leads into the static table, so it stays valid
// and is not to be freed.
const Welfare::Event* Welfare::eventOf(int moduleId)
{
    for (const Event& e : events())
        if (e.moduleId == moduleId) return &e;
    return nullptr;
}

// --- VIP packs

json Welfare::vipBase() const
{
    json packs = json::array();
    for (int level = 1; level <= kVipPacks; ++level)
        packs.push_back({{"idx", level},
                         {"total", Wallet::kVipRechargeYuan[level - 1]},
                         {"vip", level},
                         {"picidx", level},
                         {"awards", awardsJson(vipPack(level))}});
    return packs;
}

int Welfare::vipState(PlayerContext& ctx, int level)
{
    // A drawn pack stays drawn even if the VIP level changes later. Without a wallet no pack can
    // open.
    if (claimed(ctx, codes::MODULE_ID_VIP, level, kOnce)) return codes::STATUS_HAVE_DRAW;
    const Wallet* wallet = ctx.feature<Wallet>();
    return wallet && wallet->recharge().vipLevel >= level ? codes::STATUS_CAN_DRAW : codes::STATUS_NOT_DRAW;
}

json Welfare::vipChange(PlayerContext& ctx)
{
    const Wallet* wallet = ctx.feature<Wallet>();
    json flags = json::array();
    // Flags go out without a level, so the first stands for VIP 1 and the order must match
    // vipBase. The total is whole yuan, the rest cut off: 1999 fen are sent as 19.
    for (int level = 1; level <= kVipPacks; ++level) flags.push_back({{"flag", vipState(ctx, level)}});
    return {{"total", wallet ? wallet->recharge().totalFen / 100 : 0}, {"flags", flags}};
}

bool Welfare::onVip(PlayerContext& ctx, int funcId, const json& request)
{
    switch (funcId) {
    case w::VIP_REWARD_BASE_INFO: ctx.sendJson(codes::MODULE_ID_VIP, funcId, vipBase()); return true;
    case w::VIP_REWARD_CHANGE_INFO: ctx.sendJson(codes::MODULE_ID_VIP, funcId, vipChange(ctx)); return true;
    case w::VIP_REWARD_GET_REWARD: {
        const auto idx = intField(request, "idx");
        // The range is tested before the casts and before vipState, so a huge number cannot shrink
        // into a valid level, and a missing or unknown idx ends with retcode 1 without a look at
        // the store.
        const bool open = idx && *idx >= 1 && *idx <= kVipPacks && vipState(ctx, static_cast<int>(*idx)) == codes::STATUS_CAN_DRAW;
        const bool paid = open && grant(ctx, codes::MODULE_ID_VIP, static_cast<int>(*idx), kOnce, vipPack(static_cast<int>(*idx)));
        ctx.sendJson(codes::MODULE_ID_VIP, funcId, {{"retcode", paid ? 0 : 1}});
        if (!paid) return true;
        ctx.sendJson(codes::MODULE_ID_VIP, w::VIP_REWARD_CHANGE_INFO, vipChange(ctx));
        sendRedDots(ctx);
        return true;
    }
    default: return false;
    }
}

// --- the four events

std::int64_t Welfare::eventValue(PlayerContext& ctx, const Event& e) const
{
    const Wallet* wallet = ctx.feature<Wallet>();
    if (!wallet) return 0;
    switch (e.moduleId) {
    // The cut to whole yuan works against the player at the edge: 599 fen count as 5 and do not
    // reach the goal of 6.
    case w::MODULE_ID_ACTIVITY_SINGLE_RECHARGE: return Recharge::largestCreditedFen(ctx.store(), ctx.player.roleId) / 100;
    case w::MODULE_ID_ACTIVITY_TOTAL_RECHARGE: return wallet->recharge().totalFen / 100;
    case w::MODULE_ID_ACTIVITY_CONSUME_YB: return wallet->spent(Wallet::Ingot);
    // The default stands for the event that counts ingots and bound ingots together. An event
    // added to the table without a case of its own would be measured this way too.
    default: return wallet->spent(Wallet::Ingot) + wallet->spent(Wallet::BindIngot);
    }
}

// Gives 3 for drawn, 2 for open and 1 for not reached, unlike the 2, 1, 0 of levelState. redDots
// and onRechargeEvent both test for 2. Period kOnce makes each row payable once a character.
int Welfare::eventState(PlayerContext& ctx, const Event& e, const EventRow& row)
{
    if (claimed(ctx, e.moduleId, row.idx, kOnce)) return 3;
    return eventValue(ctx, e) >= row.goal ? 2 : 1;
}

json Welfare::eventBase(const Event& e) const
{
    json entries = json::array();
    // Picks the unit in the text: a goal of 100 reads as 累计消耗100元宝 in a spending event and a goal
    // of 6 as 单笔充值6元 in a recharge event.
    const bool spending = e.moduleId == w::MODULE_ID_ACTIVITY_CONSUME_YB || e.moduleId == w::MODULE_ID_ACTIVITY_CONSUME_YB_BINDYB;
    for (const EventRow& r : e.rows)
        entries.push_back({{"idx", r.idx},
                           {"tipInfo", std::string(e.goalCaption) + std::to_string(r.goal) + (spending ? "元宝" : "元")},
                           {"award", awardsJson(r.awards)}});
    return {{"ruleDesc", e.rule}, {"timeDesc", "活动时间：开服期间长期有效"}, {"entryList", entries}};
}

json Welfare::eventChange(PlayerContext& ctx, const Event& e)
{
    json flags = json::array();
    for (const EventRow& r : e.rows) flags.push_back({{"idx", r.idx}, {"btnflag", eventState(ctx, e, r)}});
    return {{"value", eventValue(ctx, e)}, {"btnflags", flags}};
}

// Serves all four events, with the entry in e supplying the module, the texts and the rows. Config
// and change requests come under the general codes but are answered under the RECHARGE ones, while
// a claim is answered under its own code.
bool Welfare::onRechargeEvent(PlayerContext& ctx, const Event& e, int funcId, const json& request)
{
    switch (funcId) {
    case w::Require_BaseConfig: ctx.sendJson(e.moduleId, w::RECHARGE_CONFIG, eventBase(e)); return true;
    case w::Return_ChangeData: ctx.sendJson(e.moduleId, w::RECHARGE_CHANGE, eventChange(ctx, e)); return true;
    case w::RECHARGE_GETREWARD: {
        const auto idx = intField(request, "entryidx");
        bool paid = false;
        // An absent entryidx is an empty optional, which equals no row, so it ends as retcode 1.
        // Reaching a high goal opens the lower rows too, but each has to be claimed by its own
        // request.
        for (const EventRow& r : e.rows)
            if (idx == r.idx && eventState(ctx, e, r) == 2) paid = grant(ctx, e.moduleId, r.idx, kOnce, r.awards);
        ctx.sendJson(e.moduleId, funcId, {{"retcode", paid ? 0 : 1}});
        if (!paid) return true;
        ctx.sendJson(e.moduleId, w::RECHARGE_CHANGE, eventChange(ctx, e));
        sendRedDots(ctx);
        return true;
    }
    default: return false;
    }
}

} // namespace devserver
