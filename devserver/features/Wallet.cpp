/*
 * Holds the four amounts of money and the recharge record in memory for the stay, backed by one
 * row each. Ordinary changes go through spend and give, which alter the purse first and then have
 * save tell the client and write the row. Recharges work the other way round: new values are built
 * on copies, stored in one transaction and taken over only when that succeeds. The VIP level is
 * derived from the recharged total.
 */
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
CREATE TABLE IF NOT EXISTS recharge_totals (
    character_id INTEGER PRIMARY KEY,
    total_fen INTEGER NOT NULL,
    vip_level INTEGER NOT NULL,
    first_state INTEGER NOT NULL
);
)sql";

// Indexed by Kind, so the entries must stay in the order of that enum.
constexpr int kIntValueOf[Wallet::kKinds] = {codes::INTVALUE_GOLD, codes::INTVALUE_BINDGOLD,
                                             codes::INTVALUE_GAMEGOLD, codes::INTVALUE_BINDGAMEGOLD};

} // namespace

// The start amounts are returned but not written; a new character gets a row with its first
// change.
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

Wallet::Recharge Wallet::loadRecharge(Store& store, std::int64_t characterId)
{
    Recharge r;
    if (!store.ensureTables(kSchema)) return r;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare(
            "SELECT total_fen, vip_level, first_state FROM recharge_totals WHERE character_id = ?1");
        st.bind(1, characterId);
        if (st.step()) {
            r.totalFen = st.intAt(0);
            r.vipLevel = static_cast<int>(st.intAt(1));
            r.firstState = static_cast<int>(st.intAt(2));
        }
    });
    return r;
}

int Wallet::vipLevelFor(std::int64_t totalFen)
{
    int level = 0;
    // Counts the thresholds met, which equals the level because they rise steadily. 25000 fen are
    // 250 yuan and meet 6, 60 and 200, so level 3; 599 fen give 0.
    for (std::int64_t yuan : kVipRechargeYuan)
        if (totalFen >= yuan * 100) ++level;
    return level;
}

void Wallet::onEnter(PlayerContext& ctx)
{
    purse_ = load(ctx.store(), ctx.player.roleId);
    recharge_ = loadRecharge(ctx.store(), ctx.player.roleId);
    for (int k = 0; k < kKinds; ++k) ctx.send(intValue(ctx.player.roleId, kIntValueOf[k], purse_[k]));
}

// Works on the database handed in, so creditRecharge can run it inside its transaction.
bool Wallet::writeRecharge(sql::Database& db, std::int64_t characterId, const Recharge& r)
{
    auto st = db.prepare("INSERT INTO recharge_totals (character_id, total_fen, vip_level, first_state) "
                         "VALUES (?1, ?2, ?3, ?4) ON CONFLICT(character_id) DO UPDATE SET "
                         "total_fen = ?2, vip_level = ?3, first_state = ?4");
    st.bind(1, characterId).bind(2, r.totalFen).bind(3, std::int64_t{r.vipLevel}).bind(4, std::int64_t{r.firstState});
    return st.run();
}

// The callback must hold a function, since calling an empty std::function throws. The tables are
// made before the transaction opens.
bool Wallet::creditRecharge(PlayerContext& ctx, std::int64_t ingots, std::int64_t bindIngots, std::int64_t fen,
                            const std::function<bool(sql::Database&)>& alongside)
{
    if (ingots < 0 || bindIngots < 0 || fen < 0 || !ctx.store().ensureTables(kSchema)) return false;
    auto purse = purse_;
    purse[Ingot] += ingots;
    purse[BindIngot] += bindIngots;
    Recharge r = recharge_;
    r.totalFen += fen;
    // The level never falls, even if the stored one is higher than the total would give. From 5000
    // fen at level 1, a recharge of 1000 makes 6000 and level 2.
    r.vipLevel = std::max(r.vipLevel, vipLevelFor(r.totalFen));
    // Only the first paid recharge opens the rewards; a credit of 0 fen does not, and a claimed
    // state is not opened again.
    if (r.firstState == codes::STATUS_NOT_DRAW && fen > 0) r.firstState = codes::STATUS_CAN_DRAW;
    const bool kept = ctx.store().withDb([&](sql::Database& db) {
        return db.atomically([&] {
            // Runs first, so when it returns false neither the wallet nor the recharge row is
            // written.
            if (!alongside(db)) return false;
            auto st = db.prepare("INSERT INTO wallets (character_id, gold, bind_gold, ingot, bind_ingot) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(character_id) DO UPDATE SET "
                                 "gold = ?2, bind_gold = ?3, ingot = ?4, bind_ingot = ?5");
            st.bind(1, ctx.player.roleId);
            for (int k = 0; k < kKinds; ++k) st.bind(2 + k, purse[k]);
            return st.run() && writeRecharge(db, ctx.player.roleId, r);
        });
    });
    if (!kept) return false;
    // Read before recharge_ is replaced; afterwards the old level is gone and a rise could not be
    // noticed.
    const int oldVip = recharge_.vipLevel;
    purse_ = purse;
    recharge_ = r;
    if (ingots > 0) ctx.send(intValue(ctx.player.roleId, kIntValueOf[Ingot], purse_[Ingot]));
    if (bindIngots > 0) ctx.send(intValue(ctx.player.roleId, kIntValueOf[BindIngot], purse_[BindIngot]));
    if (r.vipLevel != oldVip) ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_VIP_LEVEL, r.vipLevel));
    return true;
}

// True at most once per opened reward: the state must be claimable, and it moves on in memory only
// after the store has it. A failed write leaves it claimable.
bool Wallet::markFirstRechargeDrawn(PlayerContext& ctx)
{
    if (recharge_.firstState != codes::STATUS_CAN_DRAW || !ctx.store().ensureTables(kSchema)) return false;
    Recharge r = recharge_;
    r.firstState = codes::STATUS_HAVE_DRAW;
    if (!ctx.store().withDb([&](sql::Database& db) { return writeRecharge(db, ctx.player.roleId, r); }))
        return false;
    recharge_ = r;
    return true;
}

std::int64_t Wallet::goldOf(PlayerContext& ctx)
{
    const Wallet* wallet = ctx.feature<Wallet>();
    return wallet ? wallet->amount(Gold) + wallet->amount(BindGold) : 0;
}

bool Wallet::spend(PlayerContext& ctx, Kind kind, std::int64_t amount)
{
    // A negative amount would add money, so it is refused. Zero passes and takes nothing.
    if (amount < 0 || purse_[kind] < amount) return false;
    purse_[kind] -= amount;
    save(ctx, kind);
    // Sent after the purse has gone down and been through save, so listeners that read the wallet
    // see the new amount.
    if (kind == Ingot && amount > 0) ctx.broadcast("ingots spent", {{"amount", amount}});
    return true;
}

bool Wallet::spendGoldPreferBound(PlayerContext& ctx, std::int64_t amount)
{
    // Checking the sum first means neither spend below can fail halfway. With 5000 bound and 10000
    // gold, a price of 6000 takes 5000 bound and 1000 gold, each with its own save and message.
    if (amount < 0 || purse_[BindGold] + purse_[Gold] < amount) return false;
    const std::int64_t fromBound = std::min(amount, purse_[BindGold]);
    if (fromBound > 0) spend(ctx, BindGold, fromBound);
    if (amount > fromBound) spend(ctx, Gold, amount - fromBound);
    return true;
}

void Wallet::give(PlayerContext& ctx, Kind kind, std::int64_t amount)
{
    // Zero and negative amounts are ignored, so this cannot be used to take money.
    if (amount <= 0) return;
    purse_[kind] += amount;
    save(ctx, kind);
}

// The client is told the new amount before the write and whatever its outcome. All four amounts
// are written although one changed, because the insert for a new character needs the full row.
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
