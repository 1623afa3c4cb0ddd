/*
 * Lets a character draw gold for free or for ingots and keeps his counts in memory and in one
 * table row. onEnter loads the row and sets up the random generator; a draw request then checks
 * the limits, takes the payment, saves the new counts, gives the gold and reports the record
 * again. The daily counts are brought up to date by changeRecord, so it has to run before they are
 * relied on.
 */
#include "devserver/features/GoldFortune.h"

#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/DrawLuck.h"

#include <algorithm>
#include <chrono>

namespace devserver {

using nlohmann::json;

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS gold_fortune (
    character_id INTEGER PRIMARY KEY,
    day INTEGER NOT NULL,
    free_used INTEGER NOT NULL,
    ingot_used INTEGER NOT NULL,
    next_free_at INTEGER NOT NULL,
    draws INTEGER NOT NULL
);
)sql";

constexpr std::uint64_t kSalt = codes::MODULE_ID_DRAW_GOLD;
// The development world has no VIP levels yet.
constexpr int kVipLevel = 0;

// Uses the game world's clock, not the system's; stored free times are compared with this same
// clock.
std::int64_t epochSeconds(GameWorld& world)
{
    return std::chrono::duration_cast<std::chrono::seconds>(world.now().time_since_epoch()).count();
}

} // namespace

GoldFortune::State GoldFortune::load(Store& store, std::int64_t characterId)
{
    // The defaults serve a new character and a missing table alike: no draws made and no waiting
    // time.
    State s;
    if (!store.ensureTables(kSchema)) return s;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT day, free_used, ingot_used, next_free_at, draws FROM gold_fortune "
                             "WHERE character_id = ?1");
        st.bind(1, characterId);
        if (!st.step()) return;
        s.day = st.intAt(0);
        // Keeps the count within 0 to 3, so the free draws left can't come out negative.
        s.freeUsed = static_cast<int>(std::clamp<std::int64_t>(st.intAt(1), 0, kFreePerDay));
        s.ingotUsed = static_cast<int>(std::clamp<std::int64_t>(st.intAt(2), 0, 1000));
        s.nextFreeAt = st.intAt(3);
        // A negative total would give a negative remainder in the critical count, so it is raised
        // to 0.
        s.draws = std::max<std::int64_t>(st.intAt(4), 0);
    });
    return s;
}

bool GoldFortune::save(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return false;
    return ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare(
            "INSERT INTO gold_fortune (character_id, day, free_used, ingot_used, next_free_at, draws) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(character_id) DO UPDATE SET day = ?2, "
            "free_used = ?3, ingot_used = ?4, next_free_at = ?5, draws = ?6");
        st.bind(1, ctx.player.roleId).bind(2, state_.day).bind(3, std::int64_t{state_.freeUsed});
        st.bind(4, std::int64_t{state_.ingotUsed}).bind(5, state_.nextFreeAt).bind(6, state_.draws);
        return st.run();
    });
}

void GoldFortune::onEnter(PlayerContext& ctx)
{
    state_ = load(ctx.store(), ctx.player.roleId);
    gen_ = drawGenerator(ctx.world, ctx.player.roleId, kSalt);
}

// Resets only the two daily counts. The waiting time and the total of draws carry over midnight,
// so a critical draw that is two draws away stays two away. The reset reaches the table with the
// next draw's save.
void GoldFortune::rollDay(PlayerContext& ctx)
{
    const std::int64_t today = ctx.world.today();
    if (state_.day == today) return;
    state_.day = today;
    state_.freeUsed = 0;
    state_.ingotUsed = 0;
}

json GoldFortune::changeRecord(PlayerContext& ctx)
{
    rollDay(ctx);
    const int freeLeft = kFreePerDay - state_.freeUsed;
    // With 0 draws made, 4 ordinary ones come before the critical one; with 4 made this is 0 and
    // the next draw is critical.
    return {{"critleft", kCritEvery - 1 - state_.draws % kCritEvery},
            {"freetimes", freeLeft},
            {"freesec", std::max<std::int64_t>(state_.nextFreeAt - epochSeconds(ctx.world), 0)},
            {"ybtimes", std::max(kIngotBase + kVipLevel - state_.ingotUsed, 0)},
            {"needyb", ingotPrice(state_.ingotUsed)}};
}

bool GoldFortune::onJson(PlayerContext& ctx, int moduleId, int funcId, const json&)
{
    if (moduleId != codes::MODULE_ID_DRAW_GOLD) return false;
    switch (funcId) {
    case codes::LOTTERY_GOLD_FUNCID::Require_BaseConfig:
        ctx.sendJson(moduleId, funcId, {{"MinVip", kMinVip}});
        return true;
    case codes::LOTTERY_GOLD_FUNCID::Return_ChangeData:
        ctx.sendJson(moduleId, funcId, changeRecord(ctx));
        return true;
    case codes::LOTTERY_GOLD_FUNCID::Free_Lottery_Gold:
    // Both kinds share draw, which tells them apart by funcId and sends its result under the same
    // id.
    case codes::LOTTERY_GOLD_FUNCID::YB_Lottery_Gold:
        draw(ctx, funcId);
        return true;
    default:
        return false;
    }
}

void GoldFortune::draw(PlayerContext& ctx, int funcId)
{
    // Also rolls the day over, so the counts raised below belong to today.
    const json before = changeRecord(ctx);
    Wallet* wallet = ctx.feature<Wallet>();
    bool paid = false;
    if (!wallet) {
        logError("gold fortune: no wallet in the stay of character ", ctx.player.roleId);
    } else if (funcId == codes::LOTTERY_GOLD_FUNCID::Free_Lottery_Gold) {
        paid = before["freetimes"].get<int>() > 0 && before["freesec"].get<std::int64_t>() <= 0;
        if (paid) {
            ++state_.freeUsed;
            state_.nextFreeAt = epochSeconds(ctx.world) + kFreeGapSeconds;
        }
    } else if (before["ybtimes"].get<int>() > 0) {
        // Bound ingots go first, as the client counts both together.
        const std::int64_t price = before["needyb"].get<std::int64_t>();
        // At a price of 30 with 12 bound ingots, 12 bound and 18 plain ones are paid. The sum is
        // compared with the price first, so a purse that is too small is refused before anything
        // is spent.
        const std::int64_t bound = std::min(wallet->amount(Wallet::BindIngot), price);
        paid = wallet->amount(Wallet::Ingot) + bound >= price && wallet->spend(ctx, Wallet::BindIngot, bound) &&
               wallet->spend(ctx, Wallet::Ingot, price - bound);
        if (paid) ++state_.ingotUsed;
    }
    if (paid) {
        // Tested before the total goes up: the fifth draw finds 4 there, and 4 % 5 is 4. A
        // critical draw triples the amount, so 1000 becomes 3000.
        const bool crit = state_.draws % kCritEvery == kCritEvery - 1;
        ++state_.draws;
        const std::int64_t gold = drawBetween(gen_, kGoldLow, kGoldHigh) * (crit ? kCritFactor : 1);
        if (!save(ctx)) logError("gold fortune: draw of character ", ctx.player.roleId, " not saved");
        wallet->give(ctx, Wallet::Gold, gold);
        ctx.sendJson(codes::MODULE_ID_DRAW_GOLD, funcId, {{"iscrit", crit ? 1 : 0}, {"gold", gold}});
    }
    // A refused draw gets no result, only the record that tells the client why.
    ctx.sendJson(codes::MODULE_ID_DRAW_GOLD, codes::LOTTERY_GOLD_FUNCID::Return_ChangeData, changeRecord(ctx));
}

} // namespace devserver
