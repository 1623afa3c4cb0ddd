/*
 * Runs the lucky wheel from four client requests: fixed prices, current state, start and claim.
 * The row loaded on entry becomes state_, which paying, spinning and claiming all change and save
 * writes back whole. A start takes the price, picks a slot and leaves it pending; a claim then
 * empties it through the bag. Until that happens, further starts only repeat the same prize. The
 * state record is computed afresh for each answer from the spin count, the next free time and the
 * day of the last discount.
 */
#include "devserver/features/TurnTable.h"

#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/DrawLuck.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <algorithm>
#include <chrono>

namespace devserver {

using nlohmann::json;
namespace turn = codes::TURNTABLE_FUNCID;

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS turn_table (
    character_id INTEGER PRIMARY KEY,
    next_free_at INTEGER NOT NULL,
    spins INTEGER NOT NULL,
    discount_day INTEGER NOT NULL,
    pending_slot INTEGER NOT NULL
);
)sql";

constexpr std::uint64_t kSalt = codes::MODULE_ID_TURNTABLE;
// The 40 in this text is written by hand and matches kDiscountPrice; the two have to change
// together.
constexpr const char* kDiscountInfo = "<font color='0xFFFFD014'>今日首次元宝转盘仅需40元宝</font>";

std::int64_t epochSeconds(GameWorld& world)
{
    return std::chrono::duration_cast<std::chrono::seconds>(world.now().time_since_epoch()).count();
}

} // namespace

// Without a row or a usable table the default state comes back: nextFreeAt 0 makes the first spin
// free, and discountDay -1 leaves the discount open.
TurnTable::State TurnTable::load(Store& store, std::int64_t characterId)
{
    State s;
    if (!store.ensureTables(kSchema)) return s;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare(
            "SELECT next_free_at, spins, discount_day, pending_slot FROM turn_table WHERE character_id = ?1");
        st.bind(1, characterId);
        if (!st.step()) return;
        s.nextFreeAt = st.intAt(0);
        // A negative count would give negative remainders in the every-tenth-spin arithmetic, so
        // it is raised to 0.
        s.spins = std::max<std::int64_t>(st.intAt(1), 0);
        s.discountDay = st.intAt(2);
        const std::int64_t slot = st.intAt(3);
        // The slot later indexes kSlots as slot - 1, so a stored value outside 1 to 6 is read as
        // no prize pending.
        s.pendingSlot = slot >= 1 && slot <= 6 ? static_cast<int>(slot) : 0;
    });
    return s;
}

bool TurnTable::save(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return false;
    return ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO turn_table (character_id, next_free_at, spins, discount_day, pending_slot) "
                             "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(character_id) DO UPDATE SET "
                             "next_free_at = ?2, spins = ?3, discount_day = ?4, pending_slot = ?5");
        st.bind(1, ctx.player.roleId).bind(2, state_.nextFreeAt).bind(3, state_.spins);
        st.bind(4, state_.discountDay).bind(5, std::int64_t{state_.pendingSlot});
        return st.run();
    });
}

void TurnTable::onEnter(PlayerContext& ctx)
{
    state_ = load(ctx.store(), ctx.player.roleId);
    gen_ = drawGenerator(ctx.world, ctx.player.roleId, kSalt);
}

json TurnTable::changeRecord(PlayerContext& ctx) const
{
    // leftsec stops at 0 once the free spin is due. mustleft counts the spins before the
    // guaranteed one: with 0 spins made it is 9, with 9 made it is 0 and the next spin is the
    // guaranteed one.
    json record = {{"leftsec", std::max<std::int64_t>(state_.nextFreeAt - epochSeconds(ctx.world), 0)},
                   {"mustleft", kMustEvery - 1 - state_.spins % kMustEvery},
                   {"idxlist", json::array({1})}};
    // This is the same test pay uses, so the offer shown agrees with the price taken.
    if (state_.discountDay != ctx.world.today()) {
        record["discountinfo"] = kDiscountInfo;
        record["onediscountyb"] = kDiscountPrice;
    }
    return record;
}

bool TurnTable::onJson(PlayerContext& ctx, int moduleId, int funcId, const json&)
{
    if (moduleId != codes::MODULE_ID_TURNTABLE) return false;
    switch (funcId) {
    case turn::FUN_BASE_INFO:
        ctx.sendJson(moduleId, funcId,
                     {{"needitem", {{"id", kLuckyCoin}, {"num", kCoinsPerSpin}}},
                      {"needyb", kIngotPrice},
                      {"mustgoods", json::array({{{"idx", 1}, {"id", kSlots[kMustSlot - 1].itemId},
                                                  {"num", kSlots[kMustSlot - 1].count}}})}});
        return true;
    case turn::FUN_CHG_INFO:
        ctx.sendJson(moduleId, funcId, changeRecord(ctx));
        return true;
    case turn::FUN_START_TURN:
        start(ctx);
        return true;
    case turn::FUN_DRAW_ITEMS:
        claim(ctx);
        return true;
    default:
        return false;
    }
}

// Tries the free spin, then a coin, then ingots, and stops at the first that works. It changes
// state_ without saving; start saves once the slot is drawn too, so price and prize reach the
// store in one write.
bool TurnTable::pay(PlayerContext& ctx)
{
    const std::int64_t now = epochSeconds(ctx.world);
    if (state_.nextFreeAt <= now) {
        // The gap runs from this spin, not from when the free one fell due, so unused free spins
        // do not add up.
        state_.nextFreeAt = now + kFreeGapSeconds;
        return true;
    }
    if (Items::takeFrom(ctx, kLuckyCoin, kCoinsPerSpin)) return true;
    // Only unbound ingots pay for the wheel.
    Wallet* wallet = ctx.feature<Wallet>();
    const bool discounted = state_.discountDay != ctx.world.today();
    if (!wallet || !wallet->spend(ctx, Wallet::Ingot, discounted ? kDiscountPrice : kIngotPrice)) return false;
    // The day is marked only after the ingots are taken, so a refused payment keeps the discount.
    if (discounted) state_.discountDay = ctx.world.today();
    return true;
}

void TurnTable::start(PlayerContext& ctx)
{
    // A prize still pending is shown again rather than paid for twice.
    if (state_.pendingSlot == 0) {
        if (!pay(ctx)) {
            ctx.sendJson(codes::MODULE_ID_TURNTABLE, turn::FUN_START_TURN, {{"retcode", kCannotPay}});
            return;
        }
        // Tested before the count goes up: with 9 spins made, 9 % 10 is 9 and this tenth spin
        // takes slot 6. Other spins draw with the bounds 1 and 5, which leave the guaranteed slot
        // out.
        const bool must = state_.spins % kMustEvery == kMustEvery - 1;
        ++state_.spins;
        state_.pendingSlot = must ? kMustSlot : static_cast<int>(drawBetween(gen_, 1, kMustSlot - 1));
        if (!save(ctx)) logError("lucky wheel: spin of character ", ctx.player.roleId, " not saved");
    }
    const Prize& prize = kSlots[state_.pendingSlot - 1];
    ctx.sendJson(codes::MODULE_ID_TURNTABLE, turn::FUN_START_TURN,
                 {{"idx", state_.pendingSlot}, {"itemid", prize.itemId}, {"itemnum", prize.count}});
}

void TurnTable::claim(PlayerContext& ctx)
{
    int retcode = kNothingPending;
    if (state_.pendingSlot != 0) {
        Items* items = ctx.feature<Items>();
        const Prize& prize = kSlots[state_.pendingSlot - 1];
        // The prize stays pending unless give succeeds, so a player with a full bag can make room
        // and claim again.
        retcode = items && items->give(ctx, prize.itemId, prize.count) ? kGranted : kBagFull;
        if (retcode == kGranted) {
            state_.pendingSlot = 0;
            if (!save(ctx)) logError("lucky wheel: claim of character ", ctx.player.roleId, " not saved");
        }
    }
    ctx.sendJson(codes::MODULE_ID_TURNTABLE, turn::FUN_DRAW_ITEMS, {{"retcode", retcode}});
    // Only a grant is followed by a fresh state record.
    if (retcode == kGranted) ctx.sendJson(codes::MODULE_ID_TURNTABLE, turn::FUN_CHG_INFO, changeRecord(ctx));
}

} // namespace devserver
