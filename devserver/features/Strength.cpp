/*
 * Keeps one character's strength levels in levels_, loaded on entry and written back after each
 * change. Used pills arrive as events and add experience, which an inner upgrade then spends; an
 * HP/MP upgrade is paid through the wallet and the bag instead. The queries compute their figures
 * from levels_ alone, so onEnter has to run before a query or an upgrade can show the saved
 * levels.
 */
#include "devserver/features/Strength.h"

#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <algorithm>
#include <climits>

namespace devserver {
namespace {

using nlohmann::json;

// One row holds both strengths of a character, so a save for either writes all three values.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS strengths (
    character_id INTEGER PRIMARY KEY,
    inner_level INTEGER NOT NULL,
    inner_exp INTEGER NOT NULL,
    hpmp_level INTEGER NOT NULL
);
)sql";

// Inner-strength pills and the experience of one.
constexpr std::pair<std::int64_t, std::int64_t> kPills[] = {{itemid::kInnerStrengthPill, 100}};
// Pills of one use that count; more is refused as a fault of the sender.
constexpr std::int64_t kMaxPillsAtOnce = 9999;

// The bag is the item record's; without it the character holds none.

json abilities(int level)
{
    // Both values grow in a straight line from zero: level 10 gives 500 for id 1 and 300 for id 2.
    return json::array({json{{"id", 1}, {"value", 50 * level}}, json{{"id", 2}, {"value", 30 * level}}});
}

} // namespace

// A character without a row, or a store whose table cannot be made, gets the defaults: both levels
// and the experience at 0.
Strength::Levels Strength::load(Store& store, std::int64_t characterId)
{
    Levels levels;
    if (!store.ensureTables(kSchema)) return levels;
    store.withDb([&](sql::Database& db) {
        auto st =
            db.prepare("SELECT inner_level, inner_exp, hpmp_level FROM strengths WHERE character_id = ?1");
        st.bind(1, characterId);
        if (!st.step()) return;
        // The clamp works on 64 bits before the cast, so an outsized stored number ends at the
        // maximum level instead of wrapping in the int.
        levels.inner = static_cast<int>(std::clamp<std::int64_t>(st.intAt(0), 0, kMaxInnerLevel));
        levels.innerExp = std::max<std::int64_t>(st.intAt(1), 0);
        levels.hpmp = static_cast<int>(std::clamp<std::int64_t>(st.intAt(2), 0, kMaxHpmpLevel));
    });
    return levels;
}

std::int64_t Strength::ingotPrice(std::int64_t gold, std::int64_t items)
{
    // Gold is charged at one ingot for each hundred begun, and an item at five. 250 gold and 2
    // items cost (250 + 99) / 100 + 10 = 13 ingots; nothing missing costs 0.
    return (std::max<std::int64_t>(gold, 0) + 99) / 100 + 5 * std::max<std::int64_t>(items, 0);
}

std::int64_t Strength::pillExp(std::int64_t itemId)
{
    for (const auto& [pill, exp] : kPills)
        if (pill == itemId) return exp;
    return 0;
}

void Strength::onEnter(PlayerContext& ctx)
{
    levels_ = load(ctx.store(), ctx.player.roleId);
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_STORE_INNERSTRENGTH_EXP, levels_.innerExp));
}

json Strength::innerInfo() const
{
    // At the top level next equals cur, so both columns show the same figures. At level 4 the
    // reduction reads 100 and then 125, and the next level needs 500 experience.
    const int cur = levels_.inner, next = std::min(cur + 1, kMaxInnerLevel);
    return {{"curLv", cur},
            {"maxLv", kMaxInnerLevel},
            {"nextLv", next},
            {"curReduceDamage", 25 * cur},
            {"nextReduceDamage", 25 * next},
            {"curMaxShield", 50 * cur},
            {"nextMaxShield", 50 * next},
            {"curTotalExp", levels_.innerExp},
            {"nextNeedExp", innerNeed(cur)}};
}

json Strength::hpmpInfo() const
{
    const int cur = levels_.hpmp, next = std::min(cur + 1, kMaxHpmpLevel);
    return {{"curLv", cur},
            {"maxLv", kMaxHpmpLevel},
            {"nextLv", next},
            {"curAbility", abilities(cur)},
            {"nextAbility", abilities(next)},
            {"nextNeedGoldNum", hpmpGold(cur)},
            {"nextNeedItemID", itemid::kStrongBlood},
            {"nextNeedItemNum", hpmpItems(cur)}};
}

bool Strength::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId == codes::MODULE_ID_INNER_STRENGTH) {
        if (funcId == codes::FUNC_STRENGTH_QUERY)
            ctx.sendJson(moduleId, funcId, innerInfo());
        else if (funcId == codes::FUNC_STRENGTH_UPGRADE)
            ctx.sendJson(moduleId, funcId, {{"retCode", innerUpgrade(ctx)}});
        else
            return false;
        return true;
    }
    if (moduleId == codes::MODULE_ID_HPMP_STRENGTH) {
        if (funcId == codes::FUNC_STRENGTH_QUERY) {
            ctx.sendJson(moduleId, funcId, hpmpInfo());
        } else if (funcId == codes::FUNC_STRENGTH_UPGRADE) {
            // Only the integer 1 agrees to pay ingots for what is missing. Any other type or value
            // counts as 0, which at most brings back the offer when something is missing.
            const json type = request.is_object() ? request.value("opertype", json(0)) : json(0);
            ctx.sendJson(moduleId, funcId, hpmpUpgrade(ctx, type.is_number_integer() && type == 1 ? 1 : 0));
        } else {
            return false;
        }
        return true;
    }
    return false;
}

// Returns 1 when raised, 0 at the top level, -1 when the role level is too low and -2 when
// experience is short. Experience beyond the need is kept: 350 at level 0 pays 100 and leaves 250
// for level 1, which needs 200.
int Strength::innerUpgrade(PlayerContext& ctx)
{
    if (levels_.inner >= kMaxInnerLevel) return 0;
    if (levels_.inner + 1 > ctx.player.level) return -1;
    const std::int64_t need = innerNeed(levels_.inner);
    if (levels_.innerExp < need) return -2;
    levels_.innerExp -= need;
    ++levels_.inner;
    save(ctx);
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_STORE_INNERSTRENGTH_EXP, levels_.innerExp));
    return 1;
}

// The return codes 1, 0 and -1 mean the same as in innerUpgrade; -2 comes with the price of the
// missing part, and -3 means that ingots are short or there is no wallet. At level 12 the cost is
// 2600 gold and 2 items; with 2000 gold and 1 item in hand, 600 gold and 1 item are missing, for 6
// + 5 = 11 ingots.
json Strength::hpmpUpgrade(PlayerContext& ctx, int opertype)
{
    if (levels_.hpmp >= kMaxHpmpLevel) return {{"retCode", 0}};
    if (levels_.hpmp + 1 > ctx.player.level) return {{"retCode", -1}};
    const std::int64_t gold = hpmpGold(levels_.hpmp), items = hpmpItems(levels_.hpmp);
    const std::int64_t missingGold = std::max<std::int64_t>(0, gold - Wallet::goldOf(ctx));
    const std::int64_t missingItems = std::max<std::int64_t>(0, items - Items::countIn(ctx, itemid::kStrongBlood));
    const std::int64_t price = ingotPrice(missingGold, missingItems);
    json offer = {{"retCode", -2},
                  {"nextNeedItemID", itemid::kStrongBlood},
                  {"nextNeedBuyGoldNum", missingGold},
                  {"nextNeedBuyItemNum", missingItems},
                  {"needYB", price}};
    Wallet* wallet = ctx.feature<Wallet>();
    if (!wallet) return {{"retCode", -3}};
    if (missingGold > 0 || missingItems > 0) {
        if (opertype != 1) return offer;
        if (wallet->amount(Wallet::Ingot) < price) return {{"retCode", -3}};
        wallet->spend(ctx, Wallet::Ingot, price);
    }
    // The ingots stand for the missing part, so just the rest is taken here: in full when nothing
    // was missing, otherwise all that was counted in hand.
    if (!wallet->spendGoldPreferBound(ctx, gold - missingGold) ||
        !Items::takeFrom(ctx, itemid::kStrongBlood, items - missingItems)) {
        logError("game server: HP/MP strength level ", levels_.hpmp + 1, " could not be paid");
        return offer;
    }
    ++levels_.hpmp;
    save(ctx);
    return {{"retCode", 1}};
}

void Strength::onEvent(PlayerContext& ctx, const std::string& event, const json& data)
{
    if (event != "item_used" || !data.is_object()) return;
    // The count may be left out and is then 1; the item may not, as null fails the integer test
    // below.
    const json item = data.value("item", json()), count = data.value("count", json(1));
    if (!item.is_number_integer() || !count.is_number_integer()) return;
    const std::int64_t per = pillExp(item.get<std::int64_t>());
    const std::int64_t n = count.get<std::int64_t>();
    // Items that are no pills report 0 experience and end here, so this event may come for any
    // item.
    if (per <= 0 || n <= 0) return;
    if (n > kMaxPillsAtOnce) {
        logInfo("game server: ", n, " pills at once refused");
        return;
    }
    // The limit above keeps one use to at most 9999 × 100 = 999900 experience.
    levels_.innerExp += per * n;
    save(ctx);
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_STORE_INNERSTRENGTH_EXP, levels_.innerExp));
}

void Strength::save(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    // The insert turns into an update when the character has a row, with the same numbered
    // parameters serving both halves.
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO strengths (character_id, inner_level, inner_exp, hpmp_level) "
                             "VALUES (?1, ?2, ?3, ?4) ON CONFLICT(character_id) DO UPDATE SET "
                             "inner_level = ?2, inner_exp = ?3, hpmp_level = ?4");
        st.bind(1, ctx.player.roleId);
        st.bind(2, static_cast<std::int64_t>(levels_.inner));
        st.bind(3, levels_.innerExp);
        st.bind(4, static_cast<std::int64_t>(levels_.hpmp));
        return st.run();
    });
    if (!saved) logError("game server: strengths of character ", ctx.player.roleId, " not saved");
}

} // namespace devserver
