/*
 * Answers the requests to strengthen and bless worn equipment and to infuse or recycle the
 * weapon's soul, and hands the star and refine modules on to their own handlers. The operations
 * look up the worn piece, refuse what does not qualify, settle the price and then change the piece
 * through Items, which owns it. The only state kept here is the dice, seeded on entering and used
 * by both blessing and refining, so the order of those requests decides their rolls.
 */
#include "devserver/features/Forging.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"
#include "devserver/features/Strength.h"
#include "devserver/features/Wallet.h"

#include <algorithm>

namespace devserver {
namespace {
namespace id = tolv::wire::id;

using nlohmann::json;

// Ingots per spirit stone bought; gold and ingots per soul level recycled.
constexpr int kIngotsPerStone = 5;
constexpr int kRecycleGoldPerLevel = 1000;
constexpr int kRecycleIngotsPerLevel = 10;
// Levels at which the weapon shows a new effect.
constexpr int kShowLevels[] = {5, 10};

// 0 or 1 from a request's "opertype"; -1 for anything else.
int opertypeOf(const json& request)
{
    const json type = request.is_object() ? request.value("opertype", json()) : json();
    return type.is_number_integer() && (type == 0 || type == 1) ? type.get<int>() : -1;
}

int luckOf(const Items::Instance& weapon)
{
    // A weapon without a luck line counts as luck 0; a curse is a negative base.
    for (const Items::Ability& a : weapon.abilities)
        if (a.id == ability::kLuck) return a.base;
    return 0;
}
} // namespace

int Forging::blessRate(int luck, bool withLuckItem)
{
    // Each point of luck costs 10 per cent, down to a floor of 20: luck 1 gives 90, luck 5 gives
    // 50, luck 8 and 9 give 20. The luck item adds 20, capped at 100, so luck 5 becomes 70 and
    // luck 1 becomes 100.
    const int base = luck <= 0 ? 100 : std::max(20, 100 - 10 * luck);
    return std::min(100, base + (withLuckItem ? 20 : 0));
}

int Forging::soulStonesUpTo(int level)
{
    // Adds the cost of each step from 0 to level - 1. Level 4 took 1 + 1 + 1 + 2 = 5 stones; level
    // 0 gives 0.
    int stones = 0;
    for (int l = 0; l < level; ++l) stones += soulStones(l);
    return stones;
}

void Forging::onEnter(PlayerContext& ctx)
{
    dice_.seed(static_cast<std::uint32_t>(ctx.player.roleId) + 1);
}

bool Forging::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id == id::CM_REQ_STRENGTHEQUIP) {
        strengthen(ctx, intField(message, "EquipRecogId"), intField(message, "StrengthTargLv"),
                   intField(message, "OperCode"));
    } else if (message.id == id::CM_REQ_ADDLUCKPROP) {
        const Items* items = ctx.feature<Items>();
        const Items::Instance* weapon = items ? items->worn(slot::WEAPON) : nullptr;
        const BlessItems held = heldOf(ctx, message);
        // A preview only: nothing is taken. It uses the same formula as the roll in bless(), and
        // shows 0 without a weapon or oil.
        const int rate = weapon && held.oil ? blessRate(luckOf(*weapon), held.luck) : 0;
        ctx.send(serverMessage(id::SM_ACK_ADDLUCKPROP, {{"SuccessProp", std::int64_t{rate}}}));
    } else if (message.id == id::CM_REQ_ADDLUCK) {
        ctx.send(serverMessage(id::SM_ACK_ADDLUCK, {{"RetCode", std::int64_t{bless(ctx, heldOf(ctx, message))}}}));
    } else {
        return false;
    }
    return true;
}

Forging::BlessItems Forging::heldOf(PlayerContext& ctx, const WireMessage& message)
{
    auto held = [&](const char* field, int itemId) {
        // An item the client offers but the bag lacks counts as not offered, so the blessing goes
        // on without it.
        return intField(message, field) > 0 && Items::countIn(ctx, itemId) > 0;
    };
    return {held("OilItemNum", itemid::kBlessingOil), held("AddLuckItemNum", itemid::kLuckItem),
            held("ProtectUnluckItemNum", itemid::kProtectItem)};
}

int Forging::bless(PlayerContext& ctx, const BlessItems& held)
{
    Items* items = ctx.feature<Items>();
    const Items::Instance* weapon = items ? items->worn(slot::WEAPON) : nullptr;
    if (!weapon) return codes::kBlessNoWeapon;
    if (!held.oil) return codes::kBlessNoOil;
    const int luck = luckOf(*weapon);
    // Refusals come before any item is taken, so a weapon already at the highest luck costs no
    // oil.
    if (luck >= kMaxLuck) return codes::kBlessAtMax;
    // The chosen luck and protection items are used up whether the blessing succeeds or not.
    const bool paid = Items::takeFrom(ctx, itemid::kBlessingOil, 1) &&
                      (!held.luck || Items::takeFrom(ctx, itemid::kLuckItem, 1)) &&
                      (!held.protect || Items::takeFrom(ctx, itemid::kProtectItem, 1));
    if (!paid) return codes::kBlessNoOil;
    // The roll is 0 to 99, so a rate of 100 cannot fail and a rate of 20 succeeds on 0 to 19. As
    // luck 0 and below has rate 100, only luck 1 and up can fail.
    const bool success = static_cast<int>(dice_() % 100) < blessRate(luck, held.luck);
    const int result = success ? codes::kBlessDone : held.protect ? codes::kBlessFailedKept : codes::kBlessFailedLowered;
    const int next = success ? luck + 1 : held.protect ? luck : std::max(kMinLuck, luck - 1);
    if (next != luck)
        items->changeWorn(ctx, slot::WEAPON, [next](Items::Instance& item) {
            // Only the base of an existing luck line is replaced; a weapon without one gets a new
            // line.
            for (Items::Ability& a : item.abilities)
                if (a.id == ability::kLuck) {
                    a.base = next;
                    return;
                }
            item.abilities.push_back({ability::kLuck, next, 0, 0});
        });
    return result;
}

void Forging::strengthen(PlayerContext& ctx, std::int64_t recogId, std::int64_t targetLv, std::int64_t operCode)
{
    // Echoes the request's item and target level. The three costs stay 0 except when the client is
    // asked to buy what is missing.
    auto answer = [&](int code, std::int64_t gold = 0, std::int64_t stones = 0, std::int64_t ingots = 0) {
        ctx.send(serverMessage(id::SM_ACK_STRENGTHEQUIP, {{"EquipRecogId", recogId},
                                                          {"OperCode", code},
                                                          {"StrengthTargLv", targetLv},
                                                          {"NeedGoldNum", gold},
                                                          {"NeedStoneNum", stones},
                                                          {"NeedYBNum", ingots}}));
    };
    Items* items = ctx.feature<Items>();
    Wallet* wallet = ctx.feature<Wallet>();
    if (!items || !wallet || (operCode != 0 && operCode != 1)) return answer(codes::kStrengthenRefused);
    int slotPos = -1;
    for (int s = 0; s < slot::kCount; ++s) {
        const Items::Instance* worn = items->worn(s);
        if (s != slot::WING && worn && worn->recogId == recogId) slotPos = s;
    }
    const Items::Instance* worn = slotPos >= 0 ? items->worn(slotPos) : nullptr;
    if (!worn || worn->strengthLv >= ctx.player.level) return answer(codes::kStrengthenRefused);
    // The check above guarantees that the lower bound is not above the upper one, which std::clamp
    // requires. With strength 3 and role level 10, a target of 50 gives 7 levels, and a target of
    // 0 still gives 1.
    const int levels = static_cast<int>(std::clamp<std::int64_t>(targetLv, worn->strengthLv + 1, ctx.player.level)) -
                       worn->strengthLv;

    // The price of every level on the way, each from the record the level before gives.
    std::int64_t gold = 0, stones = 0;
    // Works on a copy, so the worn piece stays unchanged while the levels are priced.
    Items::Instance next = *worn;
    for (int i = 0; i < levels; ++i, ++next.strengthRealLv) {
        const Items::StrengthCost cost = Items::strengthCost(next);
        gold += cost.gold;
        stones += cost.count;
    }
    const std::int64_t missingGold = std::max<std::int64_t>(0, gold - Wallet::goldOf(ctx));
    const std::int64_t missingStones = std::max<std::int64_t>(0, stones - items->count(itemid::kStrengthStone));
    if (missingGold > 0 || missingStones > 0) {
        const std::int64_t price = Strength::ingotPrice(missingGold, missingStones);
        // Code 0 only quotes the shortfall and its ingot price, taking nothing; code 1 agrees to
        // pay it. With nothing missing both codes go straight to payment.
        if (operCode == 0) return answer(codes::kStrengthenBuyMissing, missingGold, missingStones, price);
        if (!wallet->spend(ctx, Wallet::Ingot, price)) return answer(codes::kStrengthenIngotsShort);
    }
    // Ingots have covered the missing part, so only the rest is taken here: for 5000 gold with
    // 3000 at hand, 2000 went into the ingot price and 3000 is spent.
    if (!wallet->spendGoldPreferBound(ctx, gold - missingGold) ||
        !Items::takeFrom(ctx, itemid::kStrengthStone, stones - missingStones)) {
        logError("game server: strengthening of item ", recogId, " could not be paid");
        return answer(codes::kStrengthenRefused);
    }
    for (int i = 0; i < levels; ++i) items->strengthenWorn(ctx, slotPos);
    answer(codes::kStrengthenDone);
}

bool Forging::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId == codes::MODULE_ID_EQUIP_SHENGXING) return onStars(ctx, funcId, request);
    if (moduleId == codes::MODULE_ID_EQUIP_RANDOM_ABILITY) return onRefine(ctx, funcId, request);
    if (moduleId != codes::MODULE_ID_EQUIP_ZHULING) return false;
    if (funcId == codes::FUNC_ZHULING_QUERY)
        ctx.sendJson(moduleId, funcId, soulInfo(ctx));
    else if (funcId == codes::FUNC_ZHULING_UPGRADE)
        ctx.sendJson(moduleId, funcId, infuse(ctx, opertypeOf(request)));
    else if (funcId == codes::FUNC_ZHULING_RECYCLE)
        ctx.sendJson(moduleId, funcId, {{"retCode", recycle(ctx, opertypeOf(request))}});
    else
        return false;
    return true;
}

json Forging::soulInfo(PlayerContext& ctx) const
{
    const Items* items = ctx.feature<Items>();
    const Items::Instance* weapon = items ? items->worn(slot::WEAPON) : nullptr;
    const int cur = weapon ? weapon->soulLevel : 0;
    const int max = weapon ? Items::maxSoulLevel(*weapon) : 0;
    // At the highest level next equals cur. Without a weapon both are 0.
    const int next = std::min(cur + 1, max);
    int showLv = 0;
    // Takes the first threshold above the current level that the weapon can reach, so kShowLevels
    // must stay ascending. At level 5 it is 10 if the maximum allows it, otherwise 0 for none.
    for (int level : kShowLevels)
        if (!showLv && level > cur && level <= max) showLv = level;
    return {{"curLv", cur},
            {"maxLv", max},
            {"nextLv", next},
            {"nextChangeShowLv", showLv},
            {"curAbility", json::array({{{"value", kSoulBonusPerLevel * cur}}})},
            {"nextAbility", json::array({{{"value", kSoulBonusPerLevel * next}}})},
            {"nextNeedItemID", itemid::kSpiritStone},
            {"nextNeedItemNum", soulStones(cur)},
            {"recycleNeedGold", kRecycleGoldPerLevel * cur},
            {"recycleNeedYB", kRecycleIngotsPerLevel * cur},
            {"recycleStoneNum", soulStonesUpTo(cur)}};
}

json Forging::infuse(PlayerContext& ctx, int opertype)
{
    Items* items = ctx.feature<Items>();
    Wallet* wallet = ctx.feature<Wallet>();
    const Items::Instance* weapon = items ? items->worn(slot::WEAPON) : nullptr;
    if (!weapon || !wallet || opertype < 0) return {{"retCode", 0}};
    if (weapon->soulLevel >= Items::maxSoulLevel(*weapon)) return {{"retCode", -2}};
    const int need = soulStones(weapon->soulLevel);
    // At soul level 6 the next step needs 3 stones; with 1 in the bag 2 are missing, costing 10
    // ingots, and the 1 held is taken below.
    const int missing = std::max(0, need - items->count(itemid::kSpiritStone));
    if (missing > 0) {
        const int price = kIngotsPerStone * missing;
        // Operation 0 returns the price without charging; the client repeats the request with 1 to
        // buy the missing stones.
        if (opertype == 0)
            return {{"retCode", -3},
                    {"nextNeedItemID", itemid::kSpiritStone},
                    {"nextNeedBuyItemNum", missing},
                    {"needYB", price}};
        if (!wallet->spend(ctx, Wallet::Ingot, price)) return {{"retCode", -4}};
    }
    if (!Items::takeFrom(ctx, itemid::kSpiritStone, need - missing)) return {{"retCode", 0}};
    items->changeWorn(ctx, slot::WEAPON, [](Items::Instance& item) { ++item.soulLevel; });
    return {{"retCode", 1}};
}

int Forging::recycle(PlayerContext& ctx, int opertype)
{
    Items* items = ctx.feature<Items>();
    Wallet* wallet = ctx.feature<Wallet>();
    if (!items || !wallet || opertype < 0) return 0;
    const Items::Instance* weapon = items->worn(slot::WEAPON);
    if (!weapon) return -1;
    const int level = weapon->soulLevel;
    if (level <= 0) return -2;
    const int all = soulStonesUpTo(level);
    // Integer division rounds down: level 4 cost 5 stones and returns 3 for gold, while level 1
    // returns none, which is why giving is skipped when back is 0.
    const int back = opertype == 0 ? all * 7 / 10 : all;
    // Affordability is tested before the stones are handed out, because payment follows only after
    // the give. If the give fails, neither the purse nor the soul level has changed.
    if (opertype == 0 && Wallet::goldOf(ctx) < std::int64_t{kRecycleGoldPerLevel} * level) return -4;
    if (opertype == 1 && wallet->amount(Wallet::Ingot) < std::int64_t{kRecycleIngotsPerLevel} * level) return -5;
    if (back > 0 && !items->give(ctx, itemid::kSpiritStone, back)) return -3;
    if (opertype == 0)
        wallet->spendGoldPreferBound(ctx, std::int64_t{kRecycleGoldPerLevel} * level);
    else
        wallet->spend(ctx, Wallet::Ingot, std::int64_t{kRecycleIngotsPerLevel} * level);
    items->changeWorn(ctx, slot::WEAPON, [](Items::Instance& item) { item.soulLevel = 0; });
    return 1;
}

} // namespace devserver
