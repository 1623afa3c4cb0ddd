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
} // namespace

bool Forging::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id != id::CM_REQ_STRENGTHEQUIP) return false;
    strengthen(ctx, intField(message, "EquipRecogId"), intField(message, "StrengthTargLv"),
               intField(message, "OperCode"));
    return true;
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
