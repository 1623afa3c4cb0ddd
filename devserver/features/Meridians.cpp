#include "devserver/features/Meridians.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <algorithm>
#include <climits>

namespace devserver {
namespace {

namespace id = tolv::wire::id;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meridians (
    character_id INTEGER PRIMARY KEY,
    opened INTEGER NOT NULL
);
)sql";

// The bag is the item record's; without it the character holds none.

} // namespace

Meridians::Point Meridians::point(int id, int career)
{
    Point p;
    const int road = (std::clamp(id, 1, kPoints) - 1) / kPerRoad + 1;
    p.gold = 50 * static_cast<std::int64_t>(id);
    p.stones = road;
    p.needLevel = 1 + (id - 1) / 30;
    // Roads 1 to 9 teach the calm skills of every career; roads 10 to 12 the career's own.
    p.skill = road <= 9 ? 599 + road : 609 + (road - 10) * 3 + (std::clamp(career, 1, 3) - 1);
    return p;
}

std::int64_t Meridians::ingotPrice(std::int64_t gold, std::int64_t stones)
{
    return (std::max<std::int64_t>(gold, 0) + 99) / 100 + 2 * std::max<std::int64_t>(stones, 0);
}

int Meridians::load(Store& store, std::int64_t characterId)
{
    int opened = 0;
    if (!store.ensureTables(kSchema)) return opened;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT opened FROM meridians WHERE character_id = ?1");
        st.bind(1, characterId);
        if (st.step()) opened = static_cast<int>(std::clamp<std::int64_t>(st.intAt(0), 0, kPoints));
    });
    return opened;
}

void Meridians::onEnter(PlayerContext& ctx)
{
    opened_ = load(ctx.store(), ctx.player.roleId);
}

bool Meridians::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id == id::CM_REQ_JINGMAIINFO) {
        answerInfo(ctx, intField(message, "XueWeiID"));
        return true;
    }
    if (message.id == id::CM_REQ_UPGRADE_JINGMAI) {
        upgrade(ctx, intField(message, "OperCode"));
        return true;
    }
    return false;
}

WireMessage Meridians::record(int number, PlayerContext& ctx, int retCode, int queryId) const
{
    const Point p = point(queryId, ctx.career);
    tolv::wire::WireList abilities;
    // Life on every point, and one defence or attack bound that turns with the point.
    abilities.push_back(
        {tolv::wire::WireValue(std::int64_t{1}), tolv::wire::WireValue(std::int64_t{10} * queryId)});
    abilities.push_back({tolv::wire::WireValue(std::int64_t{3 + queryId % 10}),
                         tolv::wire::WireValue(std::int64_t{1 + queryId / 10})});
    return serverMessage(number, {{"RetCode", retCode},
                                  {"OpenXueWeiID", opened_},
                                  {"QueryXueWeiID", queryId},
                                  {"NeedGoldNum", p.gold},
                                  {"NeedBloodStoneNum", p.stones},
                                  {"PrizeSkillID", p.skill},
                                  {"JingMaiAbility", abilities},
                                  {"NextNeedLv", p.needLevel}});
}

void Meridians::answerInfo(PlayerContext& ctx, std::int64_t pointId)
{
    if (pointId < 0 || pointId > kPoints) {
        logInfo("game server: meridian point ", pointId, " refused");
        return;
    }
    // Point 0 is the next to open (the last once all are open).
    const int query = pointId == 0 ? std::min(opened_ + 1, kPoints) : static_cast<int>(pointId);
    ctx.send(record(id::SM_ACK_JINGMAIINFO, ctx, 1, query));
}

void Meridians::upgrade(PlayerContext& ctx, std::int64_t operCode)
{
    const int next = std::min(opened_ + 1, kPoints);
    auto reply = [&](int code, std::int64_t gold = 0, std::int64_t stones = 0, std::int64_t ingots = 0) {
        WireMessage m = record(id::SM_ACK_UPGRADE_JINGMAI, ctx, code, next);
        if (code == -2) {
            // The missing amounts, and what they cost.
            if (auto* v = m.field("NeedGoldNum")) *v = gold;
            if (auto* v = m.field("NeedBloodStoneNum")) *v = stones;
        }
        if (auto* v = m.field("NeedYBNum")) *v = ingots;
        ctx.send(m);
    };
    if (opened_ >= kPoints) return reply(0);
    const Point p = point(next, ctx.career);
    if (ctx.player.level < p.needLevel) return reply(-1);

    const std::int64_t missingGold = std::max<std::int64_t>(0, p.gold - Wallet::goldOf(ctx));
    const std::int64_t missingStones =
        std::max<std::int64_t>(0, p.stones - Items::countIn(ctx, itemid::kBloodStone));
    const std::int64_t price = ingotPrice(missingGold, missingStones);
    Wallet* wallet = ctx.feature<Wallet>();
    if (!wallet) return reply(-3);
    if (missingGold > 0 || missingStones > 0) {
        if (operCode != 1) return reply(-2, missingGold, missingStones, price);
        if (wallet->amount(Wallet::Ingot) < price) return reply(-3, 0, 0, price);
        wallet->spend(ctx, Wallet::Ingot, price);
    }
    // What the ingots bought is not taken from the player.
    if (!wallet->spendGoldPreferBound(ctx, p.gold - missingGold) ||
        !Items::takeFrom(ctx, itemid::kBloodStone, p.stones - missingStones)) {
        logError("game server: meridian point ", next, " could not be paid");
        return reply(-2, missingGold, missingStones, price);
    }
    ++opened_;
    save(ctx);
    if (opened_ % kPerRoad == 0) ctx.broadcast("skill_learned", {{"skill", p.skill}, {"from", "meridian"}});
    WireMessage done = record(id::SM_ACK_UPGRADE_JINGMAI, ctx, 1, std::min(opened_ + 1, kPoints));
    ctx.send(done);
}

void Meridians::save(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO meridians (character_id, opened) VALUES (?1, ?2) "
                             "ON CONFLICT(character_id) DO UPDATE SET opened = ?2");
        st.bind(1, ctx.player.roleId);
        st.bind(2, static_cast<std::int64_t>(opened_));
        return st.run();
    });
    if (!saved) logError("game server: meridians of character ", ctx.player.roleId, " not saved");
}

} // namespace devserver
