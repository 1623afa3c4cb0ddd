/*
 * Runs a timed stay on a map of its own, where items lie on cells and become the player's once
 * held for a protection time. enter notes the way back, travels there and starts a chain of timed
 * ticks; each tick drops the chests that are due, claims what lies on the player's cell, hands
 * over finished claims and ends the stay when its time is up. A hit seen by onMessage frees the
 * items another holder has, for a later tick to claim. items_ lives for one stay only, and stay_
 * tells the current timer chain from an outdated one.
 */
#include "devserver/features/TreasureHunt.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver/features/Items.h"
#include "devserver/features/World.h"

#include <algorithm>
#include <cstdlib>

namespace devserver {

namespace id = tolv::wire::id;
using nlohmann::json;

namespace {

constexpr int kModule = codes::MODULE_ID_ACTIVITY_DXDB;

// What lies on the ground at the start of a stay: two items claimed by the
// development players of the hunt's map, one free near the entry.
std::vector<TreasureHunt::GroundItem> startingItems()
{
    // 40 and 70 are the protection shown for the two holders. Without a claimedAt these figures do
    // not fall with time, so such an item comes free only through a hit in onMessage.
    return {{2014, 21, 20, "寻宝客", 910001, 40, std::nullopt},
            {2301, 40, 26, "夺宝奇兵", 910002, 70, std::nullopt},
            {6031, 14, 20, "", 0, 0, std::nullopt}};
}

// Where each chest drops its item.
constexpr std::pair<int, int> kChestCells[TreasureHunt::kChests] = {{20, 10}, {22, 30}, {45, 15}};
constexpr int kChestItem = 6002;

// The cast drops fractions, so 9.9 seconds count as 9 and a chest cannot fall early.
std::int64_t secondsBetween(GameWorld::WallClock::time_point from, GameWorld::WallClock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

} // namespace

bool TreasureHunt::onJson(PlayerContext& ctx, int moduleId, int funcId, const json&)
{
    if (moduleId != kModule) return false;
    switch (funcId) {
    case codes::ACT_SEND_BASECONFIG: {
        json prizes = json::array();
        // An item missing from the catalog is skipped, as its quality could not be given.
        for (int itemId : {2301, 2014, 6031, 6002})
            if (const ItemDef* def = findItemDef(itemId))
                prizes.push_back({{"ItemID", itemId}, {"QualityLv", def->quality}});
        ctx.sendJson(kModule, funcId,
                     {{"ConditionInfo", "活动时间：|全天开放|，每次限时寻宝"},
                      {"RuleInfo", "宝箱定时刷新，掉落珍贵物品。站上物品所在位置即可拾取，保护时间结束后归你所有；"
                                   "击败正在拾取的玩家可夺下物品。"},
                      {"PrizeList", prizes}});
        return true;
    }
    case codes::ACT_SEND_CHANGEINFO: ctx.sendJson(kModule, funcId, {{"Status", 1}}); return true;
    case codes::ACT_HASNEW: ctx.sendJson(kModule, funcId, {{"btnflag", inHunt_ ? 0 : 1}}); return true;
    case codes::ACT_ENTER_ACTIVITY: enter(ctx); return true;
    default: return false;
    }
}

void TreasureHunt::enter(PlayerContext& ctx)
{
    World* world = ctx.feature<World>();
    if (!world) return;
    // A repeated request only resends the lists. Going on would store the hunt's map as the way
    // back and start items and chests over.
    if (inHunt_) {
        sendFocus(ctx);
        sendItems(ctx);
        return;
    }
    // Read before the travel below, after which the world's position is no longer the one to
    // return to.
    fromMap_ = world->mapId();
    fromX_ = world->posX();
    fromY_ = world->posY();
    inHunt_ = true;
    enteredAt_ = ctx.world.now();
    leaveAt_ = enteredAt_ + std::chrono::duration_cast<GameWorld::WallClock::duration>(ctx.world.huntStay());
    chestsDropped_ = 0;
    items_ = startingItems();
    world->travel(ctx, World::kHuntMap, -1, -1);
    sendFocus(ctx);
    sendItems(ctx);
    logInfo("treasure hunt: character ", ctx.player.roleId, " entered");
    // The new number makes a timer left over from an earlier stay stop at its check, so two chains
    // do not tick side by side.
    armTick(ctx, ++stay_);
}

// Each timer fires once and arms the next. inHunt_ is tested again after tick because tick itself
// may have ended the stay.
void TreasureHunt::armTick(PlayerContext& ctx, unsigned stay)
{
    if (!ctx.later) return;
    ctx.later(kTick, [this, stay](PlayerContext& c) {
        if (stay != stay_ || !inHunt_) return;
        tick(c);
        if (inHunt_) armTick(c, stay);
    });
}

void TreasureHunt::sendFocus(PlayerContext& ctx)
{
    json chests = json::array();
    // Chest i is due i * kChestEvery seconds after the entry; one that has already dropped shows 0
    // and not a negative number.
    const std::int64_t since = secondsBetween(enteredAt_, ctx.world.now());
    for (int i = 1; i <= kChests; ++i) chests.push_back(std::max<std::int64_t>(0, i * kChestEvery - since));
    ctx.sendJson(kModule, codes::ACT_FOCUS_LIST, {{"CreateMonLeftSeconds", chests}, {"MapName", "地下夺宝"}});
}

// With three quarters of kProtection gone, 100 - 75 = 25 is left. The division rounds the elapsed
// share down, so 0 is reached only when the full time has passed. The clamp covers claims held
// longer than that, and a clock set back.
int TreasureHunt::percentLeft(PlayerContext& ctx, const GroundItem& item) const
{
    if (!item.claimedAt) return item.heldPer;
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(ctx.world.now() - *item.claimedAt);
    const auto whole = std::chrono::duration_cast<std::chrono::milliseconds>(kProtection);
    const long long left = 100 - held.count() * 100 / whole.count();
    return static_cast<int>(std::clamp<long long>(left, 0, 100));
}

void TreasureHunt::sendItems(PlayerContext& ctx)
{
    const World* world = ctx.feature<World>();
    tolv::wire::WireList list;
    // Stays 0 unless the player stands on the cell of an item they are claiming, while each item's
    // own percentage goes out wherever they stand.
    int protect = 0;
    for (const GroundItem& item : items_) {
        const ItemDef* def = findItemDef(item.itemId);
        const int per = item.holder.empty() ? 0 : percentLeft(ctx, item);
        list.push_back(tolv::wire::WireRecord{std::string(def ? def->name : ""), std::int64_t{item.itemId},
                                              std::int64_t{item.itemId}, std::int64_t{def ? def->quality : 0},
                                              std::int64_t{item.x}, std::int64_t{item.y}, std::int64_t{per},
                                              item.holder, item.holderId});
        if (item.claimedAt && world && world->posX() == item.x && world->posY() == item.y) protect = per;
    }
    ctx.send(serverMessage(id::SM_GROUND_ITEMS, {{"Items", list}, {"ProtectPercent", std::int64_t{protect}}}));
}

void TreasureHunt::tick(PlayerContext& ctx)
{
    const auto now = ctx.world.now();
    const World* world = ctx.feature<World>();
    if (!world || world->mapId() != World::kHuntMap) {
        // Sent elsewhere (a travel, a fly shoe): the stay is over.
        leave(ctx);
        return;
    }
    // Capped at the end of the stay, so a late tick does not drop a chest that would have been due
    // after it. The loop catches up when several fell due since the last tick: the first at
    // kChestEvery, the second at twice that.
    const std::int64_t since = secondsBetween(enteredAt_, std::min(now, leaveAt_));
    while (chestsDropped_ < kChests && since >= (chestsDropped_ + 1) * kChestEvery) {
        const auto [x, y] = kChestCells[chestsDropped_++];
        items_.push_back({kChestItem, x, y, "", 0, 0, std::nullopt});
    }
    // Comes after the drops, so a chest item landing under the player is claimed in the same tick.
    // The protection time runs from this tick, not from the step onto the cell.
    for (GroundItem& item : items_)
        if (item.holder.empty() && world->posX() == item.x && world->posY() == item.y) {
            item.holder = ctx.player.name;
            item.holderId = ctx.player.roleId;
            item.claimedAt = now;
        }
    Items* bag = ctx.feature<Items>();
    // The test also hands the item over, and removal depends on its success. An item the bag
    // cannot take stays in the list with its claim and is tried again at the next tick, until
    // leave clears the list.
    std::erase_if(items_, [&](const GroundItem& item) {
        if (!item.claimedAt || percentLeft(ctx, item) > 0) return false;
        if (!bag || !bag->give(ctx, item.itemId, 1)) {
            logInfo("treasure hunt: the bag of character ", ctx.player.roleId, " cannot take item ", item.itemId);
            return false;
        }
        logInfo("treasure hunt: character ", ctx.player.roleId, " picked up item ", item.itemId);
        return true;
    });
    // What fell due before the end is settled first.
    if (now >= leaveAt_)
        leave(ctx);
    else
        sendItems(ctx);
}

// Returns true once the hit is aimed at a holder, even when out of reach, and false for everything
// else.
bool TreasureHunt::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (!inHunt_ || (message.id != id::CM_HIT && message.id != id::CM_SPELL)) return false;
    const std::int64_t target = intField(message, "TargetID");
    auto held = std::find_if(items_.begin(), items_.end(), [&](const GroundItem& item) {
        // A free item has holderId 0, so the test for a holder keeps a target of 0 from matching
        // it. Items with a claimedAt are the player's own and are left out.
        return !item.claimedAt && !item.holder.empty() && item.holderId == target;
    });
    if (held == items_.end()) return false; // not a claimer: the world's own hit
    const World* world = ctx.feature<World>();
    const World::MapDef* map = World::findMap(World::kHuntMap);
    // The empty iterator only fills the type when there is no map; the condition below tests map
    // before it looks at figure. Reach is the larger of the two axis distances, so 3 across and 2
    // down count as 3.
    const auto figure = map ? std::find_if(map->figures.begin(), map->figures.end(),
                                           [&](const World::Figure& f) { return f.objId == target; })
                            : decltype(map->figures.end()){};
    if (!world || !map || figure == map->figures.end() ||
        std::max(std::abs(figure->x - world->posX()), std::abs(figure->y - world->posY())) > World::kReach) {
        logInfo("treasure hunt: player ", target, " is out of reach");
        return true;
    }
    // The claimer drops every item it holds.
    for (GroundItem& item : items_)
        if (!item.claimedAt && item.holderId == target) {
            item.holder.clear();
            item.holderId = 0;
            item.heldPer = 0;
        }
    // The items now lie free; a player already standing on the cell claims one at the next tick.
    sendItems(ctx);
    return true;
}

// Clearing inHunt_ first makes a second call do nothing and stops the timer chain. The way back is
// travelled only from the hunt's map, so a player who already went elsewhere stays there. Items
// not yet handed over go with the list.
void TreasureHunt::leave(PlayerContext& ctx)
{
    if (!inHunt_) return;
    inHunt_ = false;
    items_.clear();
    ctx.sendJson(kModule, codes::ACT_LEAVE_DUOBAO, json::object());
    if (World* world = ctx.feature<World>(); world && world->mapId() == World::kHuntMap)
        world->travel(ctx, fromMap_, fromX_, fromY_);
    logInfo("treasure hunt: character ", ctx.player.roleId, " left");
}

void TreasureHunt::onLeave(PlayerContext&)
{
    // The world does not keep the hunt's map as a stay's place; the stay just ends.
    inHunt_ = false;
    // A timer still pending carries the old number and returns without acting on a later stay.
    ++stay_;
}

} // namespace devserver
