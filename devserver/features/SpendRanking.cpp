/*
 * Builds the two boards afresh for each data request and keeps no state of its own. onJson picks
 * the board from the function id; configuration answers from constants, while rankingRecord calls
 * ranking, which puts the fixed cast and the characters' totals from the database in one list,
 * drops those below the least amount and sorts the rest. Amounts must be in the board's own unit
 * before the two sources are mixed: tenths of a yuan for recharges, ingots for spending.
 */
#include "devserver/features/SpendRanking.h"

#include "devserver/GameCodes.h"
#include "devserver/Sqlite.h"

#include <algorithm>

namespace devserver {

namespace {

namespace fn = codes::IMPERIAL_RANK_FUNCID;
using nlohmann::json;

// The cast's standing on the boards: recharged (tenths of a yuan) and ingots spent.
struct CastSpender {
    const char* name;
    std::int64_t recharged;
    std::int64_t spent;
};
// Each amount lies above its board's least, so both boards have four places even with an empty
// database. 9800 recharged stands for 980 yuan.
constexpr CastSpender kCastSpenders[] = {
    {"风清扬", 19800, 12000},
    {"铁血战神", 9800, 4500},
    {"倾城", 3280, 2600},
    {"破军", 980, 800},
};

// The rewards of the five tiers, {item id, count} each.
const std::vector<std::vector<std::pair<int, int>>> kTiers[2] = {
    {{{6002, 5}, {7323, 10}, {143, 1000}}, {{6002, 3}, {7323, 6}}, {{6002, 2}, {7323, 3}}, {{406, 20}}, {{406, 10}}},
    {{{6031, 3}, {8013, 10}, {143, 800}}, {{6031, 2}, {8013, 6}}, {{6031, 1}, {8013, 3}}, {{452, 20}}, {{452, 10}}},
};

// SQLite cannot prepare a query that names a missing table, so ranking asks here first and shows
// the cast alone until the table exists.
bool hasTable(Store& store, const char* table)
{
    bool found = false;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
        st.bind(1, std::string_view(table));
        found = st.step();
    });
    return found;
}

} // namespace

json SpendRanking::configuration(Board board)
{
    json tiers = json::array();
    // The board is the index into the tiers, so the order of the Board enum and that of kTiers
    // must agree: recharge first, consumption second.
    for (const auto& tier : kTiers[board]) {
        json award = json::array();
        for (const auto& [id, num] : tier) award.push_back({{"id", id}, {"num", num}});
        tiers.push_back({{"award", award}});
    }
    const bool recharge = board == RechargeBoard;
    return {{"timeDesc", "活动时间：开服第1天0点至第7天24点"},
            {"ruleDesc", recharge ? "活动期间累计充值达到最低要求即可上榜，活动结束时按排名发放奖励。"
                                  : "活动期间累计消耗元宝达到最低要求即可上榜，活动结束时按排名发放奖励。"},
            {"entryList", tiers},
            {"minValue", recharge ? kRechargeMin : kConsumeMin}};
}

std::vector<SpendRanking::Place> SpendRanking::ranking(Store& store, Board board)
{
    std::vector<Place> all;
    for (const CastSpender& c : kCastSpenders) all.push_back({c.name, board == RechargeBoard ? c.recharged : c.spent});
    // Both tables are the wallet's: recharge totals made at a first recharge, the
    // ingots spent at a first spend.
    const bool tableReady = hasTable(store, board == RechargeBoard ? "recharge_totals" : "wallet_spent");
    if (tableReady)
        store.withDb([&](sql::Database& db) {
            // Recharge totals are kept in fen; the board counts tenths of a yuan.
            auto rows = db.prepare(board == RechargeBoard
                                       ? "SELECT c.name, r.total_fen / 10 FROM recharge_totals r "
                                         "JOIN characters c ON c.id = r.character_id"
                                       : "SELECT c.name, s.ingot FROM wallet_spent s "
                                         "JOIN characters c ON c.id = s.character_id");
            while (rows.step()) all.push_back({rows.textAt(0), rows.intAt(1)});
        });
    // The least amount is included: 6000 fen become 600 and get a place, 5999 fen become 599 by
    // whole division and do not.
    const std::int64_t least = board == RechargeBoard ? kRechargeMin : kConsumeMin;
    std::erase_if(all, [least](const Place& p) { return p.amount < least; });
    // Equal amounts keep the order in which they were added, so a cast member stands before a
    // character with the same amount.
    std::stable_sort(all.begin(), all.end(), [](const Place& a, const Place& b) { return a.amount > b.amount; });
    return all;
}

json SpendRanking::rankingRecord(Store& store, Board board, const std::string& name)
{
    const std::vector<Place> places = ranking(store, board);
    json list = json::array();
    for (std::size_t i = 0; i < places.size() && i < kShown; ++i) list.push_back({{"name", places[i].name}});
    json record{{"rankList", list}};
    // The search runs over the whole ranking and not just the names shown, so a character in
    // twelfth place gets myRank 12 beside a list of five. Without a place the key is left out.
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].name == name) {
            record["myRank"] = i + 1;
            break;
        }
    return record;
}

bool SpendRanking::onJson(PlayerContext& ctx, int moduleId, int funcId, const json&)
{
    if (moduleId != codes::MODULE_ID_ORDER_RECHARGE_CONSUME) return false;
    switch (funcId) {
    case fn::FUN_RECHARGE_CONF: ctx.sendJson(moduleId, funcId, configuration(RechargeBoard)); return true;
    case fn::FUN_CONSUME_CONF: ctx.sendJson(moduleId, funcId, configuration(ConsumeBoard)); return true;
    case fn::FUN_RECHARGE_DATA:
        ctx.sendJson(moduleId, funcId, rankingRecord(ctx.store(), RechargeBoard, ctx.player.name));
        return true;
    case fn::FUN_CONSUME_DATA:
        ctx.sendJson(moduleId, funcId, rankingRecord(ctx.store(), ConsumeBoard, ctx.player.name));
        return true;
    default: return false;
    }
}

} // namespace devserver
