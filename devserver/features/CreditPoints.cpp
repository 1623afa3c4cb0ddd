/*
 * Holds a character's credit points as a stored row and a copy in points_. onEnter loads the copy
 * and sends it to the client; give and spend compute the new amount from that copy, so onEnter
 * must have run before them, and both write through save.
 */
#include "devserver/features/CreditPoints.h"

#include "devserver/GameCodes.h"
#include "devserver/Log.h"

#include <algorithm>

namespace devserver {

namespace {
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS credit_points (
    character_id INTEGER PRIMARY KEY,
    points INTEGER NOT NULL
);
)sql";

// Far below what the client's int holds.
constexpr std::int64_t kMaxPoints = 1'000'000'000;
} // namespace

std::int64_t CreditPoints::load(Store& store, std::int64_t characterId)
{
    // Stays 0 when the table cannot be made or the character has no row.
    std::int64_t points = 0;
    if (!store.ensureTables(kSchema)) return points;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT points FROM credit_points WHERE character_id = ?1");
        st.bind(1, characterId);
        if (st.step()) points = std::clamp<std::int64_t>(st.intAt(0), 0, kMaxPoints);
    });
    return points;
}

void CreditPoints::onEnter(PlayerContext& ctx)
{
    points_ = load(ctx.store(), ctx.player.roleId);
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_CREDITPOINT, points_));
}

bool CreditPoints::save(PlayerContext& ctx, std::int64_t points)
{
    if (!ctx.store().ensureTables(kSchema)) return false;
    const bool kept = ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO credit_points (character_id, points) VALUES (?1, ?2) "
                             "ON CONFLICT(character_id) DO UPDATE SET points = ?2");
        st.bind(1, ctx.player.roleId).bind(2, points);
        return st.run();
    });
    // points_ and the client's value change after the store has taken the row, so a failed write
    // leaves both at the old amount.
    if (!kept) {
        logError("credit points: the amount of character ", ctx.player.roleId, " not kept");
        return false;
    }
    points_ = points;
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_CREDITPOINT, points_));
    return true;
}

bool CreditPoints::give(PlayerContext& ctx, std::int64_t amount)
{
    if (amount <= 0) return amount == 0;
    // Points above the cap are dropped and the call still succeeds: 999,999,990 plus 50 gives
    // 1,000,000,000.
    return save(ctx, std::min(points_ + amount, kMaxPoints));
}

bool CreditPoints::spend(PlayerContext& ctx, std::int64_t amount)
{
    // Compared before the subtraction, so the balance cannot go below zero.
    if (amount < 0 || amount > points_) return false;
    return amount == 0 || save(ctx, points_ - amount);
}

} // namespace devserver
