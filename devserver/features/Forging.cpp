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

int luckOf(const Items::Instance& weapon)
{
    for (const Items::Ability& a : weapon.abilities)
        if (a.id == ability::kLuck) return a.base;
    return 0;
}
} // namespace

int Forging::blessRate(int luck, bool withLuckItem)
{
    const int base = luck <= 0 ? 100 : std::max(20, 100 - 10 * luck);
    return std::min(100, base + (withLuckItem ? 20 : 0));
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
    if (luck >= kMaxLuck) return codes::kBlessAtMax;
    const bool paid = Items::takeFrom(ctx, itemid::kBlessingOil, 1) &&
                      (!held.luck || Items::takeFrom(ctx, itemid::kLuckItem, 1)) &&
                      (!held.protect || Items::takeFrom(ctx, itemid::kProtectItem, 1));
    if (!paid) return codes::kBlessNoOil;
    const bool success = static_cast<int>(dice_() % 100) < blessRate(luck, held.luck);
    const int result = success ? codes::kBlessDone : held.protect ? codes::kBlessFailedKept : codes::kBlessFailedLowered;
    const int next = success ? luck + 1 : held.protect ? luck : std::max(kMinLuck, luck - 1);
    if (next != luck)
        items->changeWorn(ctx, slot::WEAPON, [next](Items::Instance& item) {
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
    const int levels = static_cast<int>(std::clamp<std::int64_t>(targetLv, worn->strengthLv + 1, ctx.player.level)) -
                       worn->strengthLv;

    // The price of every level on the way, each from the record the level before gives.
    std::int64_t gold = 0, stones = 0;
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
        if (operCode == 0) return answer(codes::kStrengthenBuyMissing, missingGold, missingStones, price);
        if (!wallet->spend(ctx, Wallet::Ingot, price)) return answer(codes::kStrengthenIngotsShort);
    }
    if (!wallet->spendGoldPreferBound(ctx, gold - missingGold) ||
        !Items::takeFrom(ctx, itemid::kStrengthStone, stones - missingStones)) {
        logError("game server: strengthening of item ", recogId, " could not be paid");
        return answer(codes::kStrengthenRefused);
    }
    for (int i = 0; i < levels; ++i) items->strengthenWorn(ctx, slotPos);
    answer(codes::kStrengthenDone);
}

} // namespace devserver
