#include "devserver/features/Wallet.h"

#include "devserver/GameCodes.h"
#include "devserver/Log.h"

#include <algorithm>

namespace devserver {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS wallets (
    character_id INTEGER PRIMARY KEY,
    gold INTEGER NOT NULL,
    bind_gold INTEGER NOT NULL,
    ingot INTEGER NOT NULL,
    bind_ingot INTEGER NOT NULL
);
)sql";

constexpr int kIntValueOf[Wallet::kKinds] = {codes::INTVALUE_GOLD, codes::INTVALUE_BINDGOLD,
                                             codes::INTVALUE_GAMEGOLD, codes::INTVALUE_BINDGAMEGOLD};

} // namespace

std::array<std::int64_t, Wallet::kKinds> Wallet::load(Store& store, std::int64_t characterId)
{
    std::array<std::int64_t, kKinds> purse = kStart;
    if (!store.ensureTables(kSchema)) return purse;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT gold, bind_gold, ingot, bind_ingot FROM wallets WHERE character_id = ?1");
        st.bind(1, characterId);
        if (st.step())
            for (int k = 0; k < kKinds; ++k) purse[k] = st.intAt(k);
    });
    return purse;
}

void Wallet::onEnter(PlayerContext& ctx)
{
    purse_ = load(ctx.store(), ctx.player.roleId);
    for (int k = 0; k < kKinds; ++k) ctx.send(intValue(ctx.player.roleId, kIntValueOf[k], purse_[k]));
}

std::int64_t Wallet::goldOf(PlayerContext& ctx)
{
    const Wallet* wallet = ctx.feature<Wallet>();
    return wallet ? wallet->amount(Gold) + wallet->amount(BindGold) : 0;
}

bool Wallet::spend(PlayerContext& ctx, Kind kind, std::int64_t amount)
{
    if (amount < 0 || purse_[kind] < amount) return false;
    purse_[kind] -= amount;
    save(ctx, kind);
    return true;
}

bool Wallet::spendGoldPreferBound(PlayerContext& ctx, std::int64_t amount)
{
    if (amount < 0 || purse_[BindGold] + purse_[Gold] < amount) return false;
    const std::int64_t fromBound = std::min(amount, purse_[BindGold]);
    if (fromBound > 0) spend(ctx, BindGold, fromBound);
    if (amount > fromBound) spend(ctx, Gold, amount - fromBound);
    return true;
}

void Wallet::give(PlayerContext& ctx, Kind kind, std::int64_t amount)
{
    if (amount <= 0) return;
    purse_[kind] += amount;
    save(ctx, kind);
}

void Wallet::save(PlayerContext& ctx, Kind changed)
{
    ctx.send(intValue(ctx.player.roleId, kIntValueOf[changed], purse_[changed]));
    if (!ctx.store().ensureTables(kSchema)) return;
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare(
            "INSERT INTO wallets (character_id, gold, bind_gold, ingot, bind_ingot) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(character_id) DO UPDATE SET gold = ?2, bind_gold = ?3, ingot = ?4, bind_ingot = ?5");
        st.bind(1, ctx.player.roleId);
        for (int k = 0; k < kKinds; ++k) st.bind(2 + k, purse_[k]);
        return st.run();
    });
    if (!saved) logError("wallet: cannot save the money of character ", ctx.player.roleId);
}

} // namespace devserver
