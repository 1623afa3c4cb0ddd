/*
 * Runs the gold and ingot draws, single or ten at a time, and keeps each character's free draws
 * and ingot draw count in hero_lottery. onEnter loads the state and the random generator that the
 * draws use. A draw goes through fixed steps: plan picks the prizes, roomFor checks the bag, pay
 * takes a free turn or the price, grant hands the prizes out and save stores the state. Whatever
 * the outcome, the client then gets a fresh record from changeRecord, which pay also reads to
 * decide whether a draw is free.
 */
#include "devserver/features/HeroLottery.h"

#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/DrawLuck.h"
#include "devserver/features/Heroes.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace devserver {

using nlohmann::json;
namespace F = codes::LOTTERY_HERO_FUNCID;

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS hero_lottery (
    character_id INTEGER PRIMARY KEY,
    day INTEGER NOT NULL,
    gold_free_used INTEGER NOT NULL,
    next_gold_free_at INTEGER NOT NULL,
    next_ingot_free_at INTEGER NOT NULL,
    ingot_draws INTEGER NOT NULL
);
)sql";

constexpr std::uint64_t kSalt = codes::MODULE_ID_LUCK_DRAW;
// The prices are written out in this text, not formatted from the discount constants, so a change
// to those has to be repeated here.
constexpr const char* kDiscountInfo =
    "<font size=\"16\" color=\"0xFFFFD014\">今日元宝招募优惠：单次80元宝，十次800元宝</font>";

struct Prize {
    int itemId;
    int count;
};
// The pools carry no weights: plan draws an index over the whole pool, so adding an entry changes
// the odds of the others.
constexpr std::array<Prize, 5> kGoldPool{{{1001, 5}, {1002, 5}, {406, 2}, {137, 1}, {4001, 1}}};
constexpr std::array<Prize, 6> kIngotPool{{{406, 5}, {452, 2}, {6000, 1}, {6002, 1}, {8101, 1}, {4001, 2}}};
// An index into kIngotPool, at present the entry {6002, 1}. Reordering the pool means adjusting
// it.
constexpr std::size_t kBestIngotPrize = 3;
// Negative so that it cannot collide with a pool index. It has to be tested before prizeOf, where
// the cast to size_t would turn it into a huge index.
constexpr int kHeroPick = -1;

// Takes the time from the world's clock; the stored free-draw times are in the same seconds, so
// the two can be compared directly.
std::int64_t epochSeconds(GameWorld& world)
{
    return std::chrono::duration_cast<std::chrono::seconds>(world.now().time_since_epoch()).count();
}

const Prize& prizeOf(bool gold, int pick)
{
    return gold ? kGoldPool[std::size_t(pick)] : kIngotPool[std::size_t(pick)];
}

json entry(const Prize& prize)
{
    return {{"id", prize.itemId}, {"num", prize.count}};
}

} // namespace

// Without a table or a row the default state is returned.
HeroLottery::State HeroLottery::load(Store& store, std::int64_t characterId)
{
    State s;
    if (!store.ensureTables(kSchema)) return s;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT day, gold_free_used, next_gold_free_at, next_ingot_free_at, ingot_draws "
                             "FROM hero_lottery WHERE character_id = ?1");
        st.bind(1, characterId);
        if (!st.step()) return;
        s.day = st.intAt(0);
        // Clamped so that the free draws left, computed by subtraction, stay between 0 and the
        // daily number whatever the row holds.
        s.goldFreeUsed = static_cast<int>(std::clamp<std::int64_t>(st.intAt(1), 0, kGoldFreePerDay));
        s.nextGoldFreeAt = st.intAt(2);
        s.nextIngotFreeAt = st.intAt(3);
        s.ingotDraws = std::max<std::int64_t>(st.intAt(4), 0);
    });
    return s;
}

bool HeroLottery::save(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return false;
    return ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO hero_lottery (character_id, day, gold_free_used, next_gold_free_at, "
                             "next_ingot_free_at, ingot_draws) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                             "ON CONFLICT(character_id) DO UPDATE SET day = ?2, gold_free_used = ?3, "
                             "next_gold_free_at = ?4, next_ingot_free_at = ?5, ingot_draws = ?6");
        st.bind(1, ctx.player.roleId).bind(2, state_.day).bind(3, std::int64_t{state_.goldFreeUsed});
        st.bind(4, state_.nextGoldFreeAt).bind(5, state_.nextIngotFreeAt).bind(6, state_.ingotDraws);
        return st.run();
    });
}

void HeroLottery::onEnter(PlayerContext& ctx)
{
    state_ = load(ctx.store(), ctx.player.roleId);
    gen_ = drawGenerator(ctx.world, ctx.player.roleId, kSalt);
}

// A new day gives back the free gold draws but leaves nextGoldFreeAt alone, so a waiting time
// begun before the change of day runs on. The reset is not saved here; if the stay ends without a
// draw, the next one finds the old day and resets again.
void HeroLottery::rollDay(PlayerContext& ctx)
{
    const std::int64_t today = ctx.world.today();
    if (state_.day == today) return;
    state_.day = today;
    state_.goldFreeUsed = 0;
}

bool HeroLottery::discounted(PlayerContext& ctx) const
{
    return ctx.world.today() % kDiscountDayEvery == 0;
}

// Rolls the day first, so the counts are today's. ybmustleft is the number of ordinary ingot draws
// before the next hero card: if kHeroEvery were 10, 23 draws made would give 9 - 3 = 6, so 24 to
// 29 are ordinary and 30 is the card. A goldfreesec of -1 means no free gold draw is left today,
// while 0 means one can be used now.
json HeroLottery::changeRecord(PlayerContext& ctx)
{
    rollDay(ctx);
    const std::int64_t now = epochSeconds(ctx.world);
    const int goldFree = kGoldFreePerDay - state_.goldFreeUsed;
    const bool discount = discounted(ctx);
    return {{"ybmustleft", kHeroEvery - 1 - state_.ingotDraws % kHeroEvery},
            {"onediscountyb", discount ? kOneIngotDiscount : 0},
            {"tendiscountyb", discount ? kTenIngotDiscount : 0},
            {"discountinfo", discount ? kDiscountInfo : ""},
            {"goldfreetimes", goldFree},
            {"goldfreesec", goldFree > 0 ? std::max<std::int64_t>(state_.nextGoldFreeAt - now, 0) : -1},
            {"ybfreetimes", 1},
            {"ybfreesec", std::max<std::int64_t>(state_.nextIngotFreeAt - now, 0)}};
}

// The request's payload is ignored: the function id alone fixes currency and count, and the price
// comes from the constants.
bool HeroLottery::onJson(PlayerContext& ctx, int moduleId, int funcId, const json&)
{
    if (moduleId != codes::MODULE_ID_LUCK_DRAW) return false;
    switch (funcId) {
    case F::Require_BaseConfig:
        ctx.sendJson(moduleId, funcId,
                     {{"golddraw", {{"OneNeedGold", kOneGold}, {"TenNeedGold", kTenGold}}},
                      {"ybdraw", {{"OneNeedYB", kOneIngot}, {"TenNeedYB", kTenIngot}}}});
        return true;
    case F::Return_ChangeData: ctx.sendJson(moduleId, funcId, changeRecord(ctx)); return true;
    case F::Single_Gold_Lottery: draw(ctx, true, 1); return true;
    case F::Ten_Gold_Lottery: draw(ctx, true, 10); return true;
    case F::Single_YB_Lottery: draw(ctx, false, 1); return true;
    case F::Ten_YB_Lottery: draw(ctx, false, 10); return true;
    default: return false;
    }
}

// Only a single draw can be free. Using a free turn changes state_ in memory, and draw stores it
// after the prizes are granted. A false result means the draw must not be granted.
bool HeroLottery::pay(PlayerContext& ctx, bool gold, int count)
{
    Wallet* wallet = ctx.feature<Wallet>();
    if (!wallet) {
        logError("hero lottery: no wallet in the stay of character ", ctx.player.roleId);
        return false;
    }
    const json record = changeRecord(ctx);
    const std::int64_t now = epochSeconds(ctx.world);
    if (gold) {
        if (count == 1 && record["goldfreetimes"].get<int>() > 0 && record["goldfreesec"].get<std::int64_t>() == 0) {
            ++state_.goldFreeUsed;
            state_.nextGoldFreeAt = now + kGoldFreeGapSeconds;
            return true;
        }
        return wallet->spendGoldPreferBound(ctx, count == 1 ? kOneGold : kTenGold);
    }
    if (count == 1 && record["ybfreesec"].get<std::int64_t>() == 0) {
        state_.nextIngotFreeAt = now + kIngotFreeGapSeconds;
        return true;
    }
    const bool discount = discounted(ctx);
    const std::int64_t price =
        count == 1 ? (discount ? kOneIngotDiscount : kOneIngot) : (discount ? kTenIngotDiscount : kTenIngot);
    // Bound ingots go first, as the client counts both together.
    const std::int64_t bound = std::min(wallet->amount(Wallet::BindIngot), price);
    // The sum is tested before either spend, so a shortage costs nothing. At a price of 100 with
    // 30 bound ingots, 70 others are needed; with 60 the draw is refused and the 30 stay.
    return wallet->amount(Wallet::Ingot) + bound >= price && wallet->spend(ctx, Wallet::BindIngot, bound) &&
           wallet->spend(ctx, Wallet::Ingot, price - bound);
}

// Tries the heroes in random order until grantCard accepts one, so a hero that is refused does not
// cost the player the card. The entry names the hero in heroid, which ordinary prizes lack.
json HeroLottery::heroCard(PlayerContext& ctx)
{
    if (Heroes* heroes = ctx.feature<Heroes>()) {
        std::array<int, Heroes::kHeroes.size()> order{};
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = Heroes::kHeroes[i].id;
        std::shuffle(order.begin(), order.end(), gen_);
        for (int heroId : order)
            if (heroes->grantCard(ctx, heroId)) return {{"id", kHeroCardItem}, {"num", 1}, {"heroid", heroId}};
    }
    // Every hero recruited already: the best prize of the ingot pool instead.
    const Prize& best = kIngotPool[kBestIngotPrize];
    if (Items* items = ctx.feature<Items>(); !items || !items->give(ctx, best.itemId, best.count))
        logError("hero lottery: prize ", best.itemId, " of character ", ctx.player.roleId, " not given");
    return entry(best);
}

// Only chooses, without touching the draw count, so a draw refused later leaves the hero card
// where it was. With kHeroEvery at 10 and 23 draws made, the seventh pick of ten is the card, as
// 23 + 7 = 30.
std::vector<int> HeroLottery::plan(bool gold, int count)
{
    // An entry is an index into the draw's pool; a hero card has none.
    std::vector<int> picks;
    for (int i = 1; i <= count; ++i) {
        if (!gold && (state_.ingotDraws + i) % kHeroEvery == 0) {
            picks.push_back(kHeroPick);
            continue;
        }
        const std::size_t size = gold ? kGoldPool.size() : kIngotPool.size();
        picks.push_back(static_cast<int>(drawBetween(gen_, 0, static_cast<std::int64_t>(size) - 1)));
    }
    return picks;
}

// The prizes are checked as one list, because each could fit alone while all of them together do
// not. Without the Items feature the draw is refused before payment.
bool HeroLottery::roomFor(PlayerContext& ctx, bool gold, const std::vector<int>& picks)
{
    Items* items = ctx.feature<Items>();
    if (!items) return false;
    // Every prize together, the one a hero card may turn into included.
    std::vector<std::pair<int, int>> pieces;
    for (int pick : picks) {
        const Prize& prize = pick == kHeroPick ? kIngotPool[kBestIngotPrize] : prizeOf(gold, pick);
        pieces.emplace_back(prize.itemId, prize.count);
    }
    return items->canHold(pieces);
}

json HeroLottery::grant(PlayerContext& ctx, bool gold, const std::vector<int>& picks)
{
    Items* items = ctx.feature<Items>();
    json entries = json::array();
    for (int pick : picks) {
        // Counts one per ingot pick, paid or free and hero cards included, which matches the
        // ingotDraws + i that plan used. Gold draws do not move the hero card nearer.
        if (!gold) ++state_.ingotDraws;
        if (pick == kHeroPick) {
            entries.push_back(heroCard(ctx));
            continue;
        }
        const Prize& prize = prizeOf(gold, pick);
        // The room was checked before the draw was paid.
        if (!items || !items->give(ctx, prize.itemId, prize.count))
            logError("hero lottery: prize ", prize.itemId, " of character ", ctx.player.roleId, " not given");
        entries.push_back(entry(prize));
    }
    return entries;
}

// The order matters: the picks must be known before the room can be checked, and the room checked
// before payment, so a full bag costs neither currency nor a free turn. Saving comes last because
// both pay and grant change state_.
void HeroLottery::draw(PlayerContext& ctx, bool gold, int count)
{
    const std::vector<int> picks = plan(gold, count);
    if (!roomFor(ctx, gold, picks)) {
        logInfo("hero lottery: the bag of character ", ctx.player.roleId, " has no room for the prizes");
    } else if (pay(ctx, gold, count)) {
        const json entries = grant(ctx, gold, picks);
        if (!save(ctx)) logError("hero lottery: draw of character ", ctx.player.roleId, " not saved");
        // A draw of ten is answered under the single draw's function id too; the length of
        // drawitems is what tells them apart.
        ctx.sendJson(codes::MODULE_ID_LUCK_DRAW, gold ? F::Single_Gold_Lottery : F::Single_YB_Lottery,
                     {{"drawitems", entries}});
    }
    // A refused draw gets no result, only the record that tells the client why.
    ctx.sendJson(codes::MODULE_ID_LUCK_DRAW, F::Return_ChangeData, changeRecord(ctx));
}

} // namespace devserver
