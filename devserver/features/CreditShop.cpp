/*
 * Sells a fixed list of goods for credit points and limits how often each character may buy them
 * in a day. A query is answered with the goods and then the purchases still left today; a buy
 * request is checked, recorded, delivered and paid in that order. The class holds no state of its
 * own: the day's counts live in the database table, while points and bag belong to the other
 * features of the same player.
 */
#include "devserver/features/CreditShop.h"

#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Arena.h"
#include "devserver/features/CreditPoints.h"
#include "devserver/features/Items.h"

namespace devserver {

using nlohmann::json;
namespace shop = codes::CREDIT_SHOP_FUNCID;

namespace {
// One row per character and goods, not one per day: day tells which day the count belongs to, so a
// row from an earlier day simply stops matching.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS credit_shop_bought (
    character_id INTEGER NOT NULL,
    idx INTEGER NOT NULL,
    day INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (character_id, idx)
);
)sql";
} // namespace

const std::array<CreditShop::Goods, 8>& CreditShop::goods()
{
    // Columns are idx, itemId, num, price and maxDaySell. Row 4 hands out 5 pieces for 20 points,
    // up to 20 times a day, so at most 100 pieces for 400 points. Being static, the table outlives
    // the pointers that find() returns into it.
    static const std::array<Goods, 8> all{{
        {1, 406, 1, 50, 10},
        {2, 452, 1, 80, 5},
        {3, 137, 1, 100, 5},
        {4, 1001, 5, 20, 20},
        {5, 1002, 5, 20, 20},
        {6, 4001, 1, 120, 3},
        {7, 4011, 1, 120, 3},
        {8, 3001, 2, 30, 10},
    }};
    return all;
}

const CreditShop::Goods* CreditShop::find(int idx)
{
    for (const Goods& g : goods())
        if (g.idx == idx) return &g;
    return nullptr;
}

int CreditShop::bought(Store& store, std::int64_t characterId, int idx, std::int64_t day)
{
    int count = 0;
    if (!store.ensureTables(kSchema)) return count;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT count FROM credit_shop_bought WHERE character_id = ?1 AND idx = ?2 AND day = ?3");
        st.bind(1, characterId).bind(2, std::int64_t{idx}).bind(3, day);
        // Without a row for that day the count stays 0. A negative stored count is raised to 0, so
        // it cannot enlarge the allowance.
        if (st.step()) count = static_cast<int>(std::max<std::int64_t>(st.intAt(0), 0));
    });
    return count;
}

bool CreditShop::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId != codes::MODULE_ID_CREDIT_SHOP) return false;
    switch (funcId) {
    case shop::FUNC_QUERY_SHOP_INFO: {
        json list = json::array();
        for (const Goods& g : goods())
            list.push_back({{"idx", g.idx}, {"id", g.itemId}, {"num", g.num}, {"needitemnum", g.price},
                            {"needitemid", Arena::kCreditPointItem}, {"maxdaysell", g.maxDaySell}});
        ctx.sendJson(moduleId, shop::FUNC_ACK_SHOP_BASEINFO, list);
        sendBuyInfo(ctx);
        return true;
    }
    case shop::FUNC_BUY_ITEM:
        buy(ctx, request);
        return true;
    default:
        return false;
    }
}

void CreditShop::sendBuyInfo(PlayerContext& ctx)
{
    json list = json::array();
    const std::int64_t today = ctx.world.today();
    // The client gets what is left, not what was bought: 3 purchases of goods 2, which allows 5,
    // are sent as 2.
    for (const Goods& g : goods())
        list.push_back({{"idx", g.idx},
                        {"buycount", std::max(g.maxDaySell - bought(ctx.store(), ctx.player.roleId, g.idx, today), 0)}});
    ctx.sendJson(codes::MODULE_ID_CREDIT_SHOP, shop::FUNC_ACK_SHOP_BUYINFO, list);
}

void CreditShop::buy(PlayerContext& ctx, const json& request)
{
    // A missing key becomes a null json, which fails the integer tests below, so a malformed
    // request ends as an ordinary refusal.
    const json idx = request.is_object() ? request.value("idx", json()) : json();
    const json count = request.is_object() ? request.value("count", json()) : json();
    const Goods* g = idx.is_number_integer() ? find(idx.get<int>()) : nullptr;
    const std::int64_t today = ctx.world.today();
    auto* points = ctx.feature<CreditPoints>();
    auto* items = ctx.feature<Items>();
    const int done = g ? bought(ctx.store(), ctx.player.roleId, g->idx, today) : 0;
    const long long n = count.is_number_integer() ? count.get<long long>() : 0;
    // The order matters: each test relies on the ones before it. The goods are known before their
    // fields are read, and n is within the allowance before it is multiplied. With 18 of goods 4
    // bought, n = 3 exceeds the 2 left; n = 2 needs 40 points and room for 10 pieces.
    const char* refusal = !g                                         ? "no such goods"
                          : n <= 0 || n > g->maxDaySell - done       ? "beyond today's allowance"
                          : !points || !items                        ? "no purse or bag in the stay"
                          : points->amount() < n * g->price          ? "too few credit points"
                          : !items->canHold({{g->itemId, static_cast<int>(n) * g->num}}) ? "no room in the bag"
                                                                                        : nullptr;
    if (refusal) {
        logWarn("credit shop: refused a purchase of character ", ctx.player.roleId, ": ", refusal);
        sendBuyInfo(ctx);
        return;
    }
    const bool recorded = ctx.store().withDb([&](sql::Database& db) {
        // The first purchase of a new day overwrites the old row. done was read for today only, so
        // it is 0 then and the count restarts at n.
        auto st = db.prepare("INSERT INTO credit_shop_bought (character_id, idx, day, count) VALUES (?1, ?2, ?3, ?4) "
                             "ON CONFLICT(character_id, idx) DO UPDATE SET day = ?3, count = ?4");
        st.bind(1, ctx.player.roleId).bind(2, std::int64_t{g->idx}).bind(3, today).bind(4, done + n);
        return st.run();
    });
    // Each step runs only if the one before it succeeded, so points are taken only after the items
    // were given.
    if (!recorded || !items->give(ctx, g->itemId, static_cast<int>(n) * g->num) || !points->spend(ctx, n * g->price))
        logError("credit shop: a purchase of character ", ctx.player.roleId, " not kept whole");
    sendBuyInfo(ctx);
}

} // namespace devserver
