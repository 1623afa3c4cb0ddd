/*
 * Keeps a character's bag, worn equipment and storage as three arrays of cells, answers the
 * client's item requests and lets callers give, take and edit items. load fills the cells from the
 * database at entry, or gives a new character a starter kit; until that is done, loaded_ turns
 * requests away. A change usually goes in three steps: the cell, a message that brings the
 * client's copy into line, then save, which rewrites the character's rows. An instance is found by
 * its recogId, which stays with it from cell to cell, while removals are told to the client by
 * position.
 */
#include "devserver/features/Items.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/CastEquipment.h"
#include "devserver/features/Wallet.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <tuple>

namespace devserver {
namespace {

namespace id = tolv::wire::id;
using nlohmann::json;
using tolv::wire::WireList;
using tolv::wire::WireRecord;
using tolv::wire::WireValue;

// A piece is keyed by character and recog_id, so a recog_id has to be unique within one character
// but not across characters. item_forging holds a row only for a piece with stars or a waiting
// refine. IF NOT EXISTS leaves an existing table as it is, so a column added here does not reach a
// database that already has the table.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS item_owners (
    character_id INTEGER PRIMARY KEY,
    bag_capacity INTEGER NOT NULL,
    storage_capacity INTEGER NOT NULL,
    last_recog INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS item_extends (
    character_id INTEGER PRIMARY KEY,
    bag_bought INTEGER NOT NULL,
    storage_bought INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS items (
    character_id INTEGER NOT NULL,
    recog_id INTEGER NOT NULL,
    place INTEGER NOT NULL,
    pos INTEGER NOT NULL,
    item_id INTEGER NOT NULL,
    count INTEGER NOT NULL,
    quality INTEGER NOT NULL,
    flags INTEGER NOT NULL,
    strength_lv INTEGER NOT NULL,
    strength_real_lv INTEGER NOT NULL,
    soul_level INTEGER NOT NULL,
    suit_id INTEGER NOT NULL,
    dura INTEGER NOT NULL,
    abilities TEXT NOT NULL,
    PRIMARY KEY (character_id, recog_id)
);
CREATE TABLE IF NOT EXISTS item_forging (
    character_id INTEGER NOT NULL,
    recog_id INTEGER NOT NULL,
    stars INTEGER NOT NULL,
    pending_id INTEGER NOT NULL,
    pending_min INTEGER NOT NULL,
    pending_value INTEGER NOT NULL,
    pending_src INTEGER NOT NULL,
    PRIMARY KEY (character_id, recog_id)
);
)sql";

// Abilities as stored: "id,base,soul,random;..." (numbers only).
std::string abilitiesText(const std::vector<Items::Ability>& abilities)
{
    // An ability 7 with base 12, soul 0 and random 2 is stored as 7,12,0,2. abilitiesFrom reads
    // the same order, so the two must change together.
    std::string out;
    for (const auto& a : abilities) {
        if (!out.empty()) out += ';';
        out += std::to_string(a.id) + ',' + std::to_string(a.base) + ',' + std::to_string(a.soul) + ',' +
               std::to_string(a.random);
    }
    return out;
}

std::vector<Items::Ability> abilitiesFrom(const std::string& text)
{
    // An entry that does not give four numbers is dropped and the others are kept; an empty text
    // gives no abilities.
    std::vector<Items::Ability> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(';', start);
        // The last entry has no semicolon after it, so the end of the text closes it.
        if (end == std::string::npos) end = text.size();
        Items::Ability a;
        if (std::sscanf(text.substr(start, end - start).c_str(), "%d,%d,%d,%d", &a.id, &a.base, &a.soul,
                        &a.random) == 4)
            out.push_back(a);
        start = end + 1;
    }
    return out;
}

// The columns that storedInstance reads, in its order.
constexpr const char* kItemColumns = "SELECT recog_id, place, pos, item_id, count, quality, flags, strength_lv, "
                                     "strength_real_lv, soul_level, suit_id, dura, abilities FROM items ";
Items::Instance storedInstance(const sql::Statement& rows)
{
    // Columns are read by index, so a change in kItemColumns must be made here too. Indexes 1 and
    // 2, the place and the position, are left to the caller, which has to check them before it
    // uses them. Stars and a waiting refine come from item_forging, and load adds them.
    Items::Instance item;
    item.recogId = rows.intAt(0);
    item.itemId = static_cast<int>(rows.intAt(3));
    item.count = static_cast<int>(rows.intAt(4));
    item.quality = static_cast<int>(rows.intAt(5));
    item.flags = static_cast<int>(rows.intAt(6));
    item.strengthLv = static_cast<int>(rows.intAt(7));
    item.strengthRealLv = static_cast<int>(rows.intAt(8));
    item.soulLevel = static_cast<int>(rows.intAt(9));
    item.suitId = static_cast<int>(rows.intAt(10));
    item.dura = static_cast<int>(rows.intAt(11));
    item.abilities = abilitiesFrom(rows.textAt(12));
    return item;
}

// Cells that open by level: {level, cells}. The bag's 20 and the storage's 20, and the
// storage's 10 that open by VIP level.
struct LevelCells {
    int level, cells;
};
constexpr LevelCells kBagLevelCells[] = {{30, 5}, {40, 5}, {50, 5}, {60, 5}};
constexpr LevelCells kStorageLevelCells[] = {{35, 10}, {50, 10}};
constexpr LevelCells kStorageVipCells[] = {{3, 10}};

template <std::size_t N> int cellsUpTo(const LevelCells (&table)[N], int level)
{
    // Each row that the level has reached adds its cells: at level 45 the bag's rows for 30 and 40
    // count, which gives 5 + 5 = 10.
    int n = 0;
    for (const LevelCells& c : table)
        if (c.level <= level) n += c.cells;
    return n;
}

template <std::size_t N> int allCells(const LevelCells (&table)[N])
{
    int n = 0;
    for (const LevelCells& c : table) n += c.cells;
    return n;
}

template <std::size_t N> json levelList(const LevelCells (&table)[N])
{
    // The client gets the table as a list of objects; for the storage these are Lv 35 with Num 10
    // and Lv 50 with Num 10.
    json list = json::array();
    for (const LevelCells& c : table) list.push_back({{"Lv", c.level}, {"Num", c.cells}});
    return list;
}

// The slot a race is worn in: armrings and rings take the asked side when it is
// theirs, else the free side (left first), else the left.
int slotFor(int itemRace, std::int64_t asked, const std::vector<std::optional<Items::Instance>>& worn)
{
    // With a ring on the left only, a request that names neither side gets the right slot. With
    // both sides taken it gets the left one, and takeOn then swaps that ring into the bag.
    auto pair = [&](int left, int right) {
        if (asked == left || asked == right) return static_cast<int>(asked);
        if (!worn[std::size_t(left)]) return left;
        if (!worn[std::size_t(right)]) return right;
        return left;
    };
    switch (itemRace) {
    case race::HELMET:
        return slot::HELMET;
    case race::WEAPON:
        return slot::WEAPON;
    case race::DRESS:
        return slot::DRESS;
    case race::NECKLACE:
        return slot::NECKLACE;
    case race::ARMRING:
        return pair(slot::L_ARMRING, slot::R_ARMRING);
    case race::RING:
        return pair(slot::L_RING, slot::R_RING);
    case race::BELT:
        return slot::BELT;
    case race::MEDAL:
        return slot::MEDAL;
    case race::BOOT:
        return slot::BOOT;
    case race::WING:
        return slot::WING;
    // The -1 tells takeOn that the item has no slot, as for potions and hero cards.
    default:
        return -1;
    }
}

// The development world's body, as the game server gives it (full after a potion).
std::int64_t maxHpOf(int level)
{
    // Level 10 gives 100 + 200 = 300 life, and maxMpOf gives 50 + 100 = 150. use and equipCheck
    // both take their numbers from these two, so a potion and a shown figure agree.
    return 100 + 20 * std::int64_t{level};
}
std::int64_t maxMpOf(int level)
{
    return 50 + 10 * std::int64_t{level};
}

int cellsOf(Items::Place place)
{
    // load checks a stored position against this number before it indexes the cells, so it must
    // equal the sizes that load assigns.
    return place == Items::Bag     ? Items::kBagCells
           : place == Items::Equip ? slot::kCount
                                   : Items::kStorageCells;
}

// A base value after one more strengthening: a tenth more, at least 1. Luck is the
// blessing's and does not grow with the level.
int strengthenedBase(const Items::Ability& a)
{
    // Integer division drops the rest: 25 becomes 27, 5 becomes 6 by the minimum, and 0 becomes 1.
    // record shows the result as the next level and strengthenWorn applies it, so the client gets
    // the values it was shown.
    return a.id == ability::kLuck ? a.base : a.base + std::max(1, a.base / 10);
}

} // namespace

Items::Instance Items::makeInstance(const ItemDef& def, int count)
{
    Instance item;
    // The caller has to set recogId before the piece goes into a cell, because lookups, messages
    // and stored rows all go by it.
    item.itemId = def.id;
    // A count above the pile is cut, not spread over cells: 150 with a pile of 99 gives one stack
    // of 99. give therefore asks for one pile at a time and subtracts the count it finds here.
    item.count = std::clamp(count, 1, std::max(def.maxPile, 1));
    item.quality = def.quality;
    item.flags = def.flags;
    item.suitId = def.suitId;
    item.dura = def.maxDura;
    for (const auto& [abilityId, base] : def.abilities) item.abilities.push_back({abilityId, base, 0, 0});
    if (def.race == race::WING) {
        // A wing starts strengthened a little, so that its stage shows.
        item.strengthLv = item.strengthRealLv = 3;
    }
    return item;
}

Items::StrengthCost Items::strengthCost(const Instance& item)
{
    const ItemDef* def = findItemDef(item.itemId);
    if (!def || def->race < race::HELMET || def->race > race::WING) return {};
    // A wing of real level 3 costs 500 * 4 = 2000 gold and 1 + 3 / 2 = 2 feathers. The piece count
    // grows every second level, the gold at each.
    return {500 * (item.strengthRealLv + 1), def->race == race::WING ? itemid::kWingFeather : itemid::kStrengthStone,
            1 + item.strengthRealLv / 2};
}

int Items::maxSoulLevel(const Instance& item)
{
    const ItemDef* def = findItemDef(item.itemId);
    return def && def->race == race::WEAPON ? 10 : 0;
}

WireRecord Items::record(const Instance& item, int pos)
{
    const ItemDef* def = findItemDef(item.itemId);
    // An id that the catalogue does not know still gives a complete record, with race 0 and an
    // empty name, so the lists can be built even when a stored item is no longer in the catalogue.
    const ItemDef fallback{};
    const ItemDef& d = def ? *def : fallback;
    WireList abilities;
    for (const Ability& a : item.abilities)
        abilities.push_back(
            WireRecord{WireValue(a.id), WireValue(a.base), WireValue(a.soul), WireValue(a.random)});
    // The next strengthening adds a tenth (at least 1) to every base value of a
    // strengthenable piece; it costs gold and feathers (wings) or stones.
    const bool strengthens = d.race >= race::HELMET && d.race <= race::WING;
    WireList next;
    if (strengthens)
        for (const Ability& a : item.abilities)
            next.push_back(WireRecord{WireValue(a.id), WireValue(strengthenedBase(a))});
    const StrengthCost cost = strengthCost(item);
    const bool equipment = d.race >= race::HELMET && d.race <= race::HERO4;
    // The values carry no names and are told apart by position alone: a value added, removed or
    // moved here shifts all that follow it.
    return WireRecord{
        WireValue(pos),
        WireValue(item.itemId),
        WireValue(item.itemId), // IconID: the picture of the item id
        WireValue(item.quality),
        WireValue(d.race),
        WireValue(equipment && d.race != race::WING ? std::clamp(item.stars, 0, 10) : -1), // StarNum
        WireValue(item.strengthLv),
        WireValue(item.flags),
        WireValue(item.count),
        WireValue(item.recogId),
        WireValue(std::string(d.name)),
        WireValue(d.subRace),
        WireValue(std::max(d.maxPile, 1)),
        WireValue(d.race == race::HEALTH || d.race == race::HEALTHMP ? 1 : 0),    // CDType
        WireValue(d.race == race::HEALTH || d.race == race::HEALTHMP ? 1000 : 0), // CDTime (ms)
        WireValue(item.dura),
        WireValue(d.maxDura),
        WireValue(item.soulLevel),
        WireValue(maxSoulLevel(item)),
        WireValue(item.strengthRealLv),
        WireValue(item.suitId),
        WireValue(d.needLevel),
        WireValue(d.needJob),
        WireValue(d.needSex),
        WireValue(cost.gold),
        WireValue(cost.itemId),
        WireValue(cost.count),
        WireValue(std::move(abilities)),
        WireValue(std::move(next)),
    };
}

void Items::onEnter(PlayerContext& ctx)
{
    // load comes first: it brings the bought cells that applyCapacities adds, and it sets
    // firstEntry_, which is read at the end. The capacities are then settled before the messages
    // that state them.
    load(ctx);
    applyCapacities(ctx.player.level);
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_BAG_SPACE, bagCapacity_));
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_STORE_SPACE, storageCapacity_));
    sendLists(ctx);
    ctx.sendJson(codes::MODULE_ID_EXTEND_CAPACITY, codes::QUERY_BAG_EXTENDCONFIG,
                 {{"LevelExtend", levelList(kBagLevelCells)},
                  {"LevelExtendMaxNum", allCells(kBagLevelCells)},
                  {"YBExtendMaxNum", kBagYBExtendMax},
                  {"YBExtendNeedYB", kExtendPriceIngots}});
    // No AckCode goes with the state here, since it does not answer a purchase.
    sendExtendState(ctx, true, codes::AckNormal, false);
    ctx.sendJson(codes::MODULE_ID_EXTEND_CAPACITY, codes::QUERY_STORAGE_EXTENDCONFIG,
                 {{"LevelExtend", levelList(kStorageLevelCells)},
                  {"LevelExtendMaxNum", allCells(kStorageLevelCells)},
                  {"VipExtend", levelList(kStorageVipCells)},
                  {"VipExtendMaxNum", allCells(kStorageVipCells)},
                  {"YBExtendMaxNum", kStorageYBExtendMax},
                  {"YBExtendNeedYB", kExtendPriceIngots}});
    sendExtendState(ctx, false, codes::AckNormal, false);
    if (firstEntry_) {
        // A new character is shown one piece it can put on at once.
        ctx.send(serverMessage(id::SM_MOBILE_CLIENT_TIP,
                               {{"TipType", codes::kTipAddEquip}, {"Param1", kFirstTipItem}, {"Param2", 0}}));
        firstEntry_ = false;
    }
}

// Works out both capacities from the level and the bought cells, so the stored capacities that
// load reads are replaced at entry. At level 45 with 5 bought cells the bag has its start capacity
// plus 10 plus 5. The upper limit matters beyond the display: give and bagRoom index the cells up
// to the capacity.
void Items::applyCapacities(int level)
{
    // The development world has no VIP levels yet: VIP cells stay locked.
    bagCapacity_ = std::min(kBagCells, kStartBagCapacity + bagLevelCells(level) + bagBought_);
    storageCapacity_ =
        std::min(kStorageCells, kStartStorageCapacity + storageLevelCells(level) + storageBought_);
}

int Items::bagLevelCells(int level) const
{
    return cellsUpTo(kBagLevelCells, level);
}

int Items::storageLevelCells(int level) const
{
    return cellsUpTo(kStorageLevelCells, level);
}

void Items::sendExtendState(PlayerContext& ctx, bool bag, int ackCode, bool withAck)
{
    json state{{"CurYBExtendNum", bag ? bagBought_ : storageBought_}};
    if (withAck) state["AckCode"] = ackCode;
    ctx.sendJson(codes::MODULE_ID_EXTEND_CAPACITY,
                 bag ? codes::QUERY_BAG_EXTENDINFO : codes::QUERY_STORAGE_EXTENDINFO, state);
}

void Items::extend(PlayerContext& ctx, bool bag)
{
    int& bought = bag ? bagBought_ : storageBought_;
    const int max = bag ? kBagYBExtendMax : kStorageYBExtendMax;
    // The limit is checked before the wallet is asked, so that nobody pays for cells that cannot
    // be added. It looks at the number after the step, so the last step may reach the limit but
    // not pass it.
    if (bought + kExtendStep > max) {
        logInfo("items: no more cells to buy");
        return;
    }
    Wallet* wallet = ctx.feature<Wallet>();
    // A player without a wallet gets the same answer as one with too few ingots. The cells change
    // only after the payment has gone through.
    if (!wallet || !wallet->spend(ctx, Wallet::Ingot, kExtendPriceIngots)) {
        sendExtendState(ctx, bag, codes::AckYBLess, true);
        return;
    }
    // bought refers to the member itself, so applyCapacities and save below already work with the
    // new number.
    bought += kExtendStep;
    applyCapacities(ctx.player.level);
    save(ctx);
    sendExtendState(ctx, bag, codes::AckNormal, true);
    ctx.send(intValue(ctx.player.roleId, bag ? codes::INTVALUE_BAG_SPACE : codes::INTVALUE_STORE_SPACE,
                      bag ? bagCapacity_ : storageCapacity_));
}

void Items::onLeave(PlayerContext& ctx)
{
    // Without this check, an entry whose tables failed would write its empty cells over the stored
    // items, because save deletes the rows first.
    if (loaded_) save(ctx);
}

void Items::sendLists(PlayerContext& ctx)
{
    // Only filled cells are sent. Each record carries its own position, so gaps need no entry.
    auto list = [](const Cells& cells) {
        WireList out;
        for (std::size_t pos = 0; pos < cells.size(); ++pos)
            if (cells[pos]) out.push_back(record(*cells[pos], static_cast<int>(pos)));
        return WireValue(std::move(out));
    };
    ctx.send(serverMessage(id::SM_BAGITEM_LIST, {{"Items", list(bag_)}}));
    ctx.send(serverMessage(id::SM_EQUIP_LIST, {{"Items", list(equip_)}}));
    ctx.send(serverMessage(id::SM_STORAGEITEM_LIST, {{"Items", list(storage_)}}));
}

void Items::load(PlayerContext& ctx)
{
    // Everything is reset first, so that nothing of an earlier entry remains. If the tables fail,
    // loaded_ stays false, and requests, gifts and the save on leaving are refused.
    loaded_ = false;
    bag_.assign(kBagCells, std::nullopt);
    equip_.assign(slot::kCount, std::nullopt);
    storage_.assign(kStorageCells, std::nullopt);
    bagCapacity_ = kStartBagCapacity;
    storageCapacity_ = kStartStorageCapacity;
    lastRecog_ = 0;
    bagBought_ = storageBought_ = 0;
    firstEntry_ = false;
    if (!ctx.store().ensureTables(kSchema)) {
        logError("items: no tables; the character plays without items");
        return;
    }
    const std::int64_t character = ctx.player.roleId;
    bool known = false;
    ctx.store().withDb([&](sql::Database& db) {
        auto owner = db.prepare(
            "SELECT bag_capacity, storage_capacity, last_recog FROM item_owners WHERE character_id = ?1");
        owner.bind(1, character);
        if (owner.step()) {
            known = true;
            // The stored numbers are clamped while still wide, before the cast to int, because the
            // capacities later bound loops that index the cells.
            bagCapacity_ = static_cast<int>(std::clamp<std::int64_t>(owner.intAt(0), 0, kBagCells));
            storageCapacity_ = static_cast<int>(std::clamp<std::int64_t>(owner.intAt(1), 0, kStorageCells));
            lastRecog_ = owner.intAt(2);
        }
        auto bought =
            db.prepare("SELECT bag_bought, storage_bought FROM item_extends WHERE character_id = ?1");
        bought.bind(1, character);
        if (bought.step()) {
            bagBought_ = static_cast<int>(std::clamp<std::int64_t>(bought.intAt(0), 0, kBagYBExtendMax));
            storageBought_ =
                static_cast<int>(std::clamp<std::int64_t>(bought.intAt(1), 0, kStorageYBExtendMax));
        }
        auto rows = db.prepare(std::string(kItemColumns) + "WHERE character_id = ?1");
        rows.bind(1, character);
        while (rows.step()) {
            const std::int64_t place = rows.intAt(1);
            const std::int64_t pos = rows.intAt(2);
            // A position outside its place would index past the cells. A skipped row is gone after
            // the next save, which writes only what the cells hold.
            if (place < Bag || place > Storage || pos < 0 || pos >= cellsOf(Place(place))) {
                logError("items: a stored item of character ", character, " has no place; skipped");
                continue;
            }
            Instance item = storedInstance(rows);
            // Keeps the last id at least as high as each id in use, even when the owner row holds
            // a lower one.
            lastRecog_ = std::max(lastRecog_, item.recogId);
            Cells& cells = place == Bag ? bag_ : place == Equip ? equip_ : storage_;
            cells[std::size_t(pos)] = std::move(item);
        }
        auto forged = db.prepare("SELECT recog_id, stars, pending_id, pending_min, pending_value, pending_src "
                                 "FROM item_forging WHERE character_id = ?1");
        forged.bind(1, character);
        while (forged.step()) {
            // A forging row names only the recogId, so the piece is looked for in all three
            // places, which must be filled by now. A row whose piece is not found is ignored.
            Instance* item = nullptr;
            for (Cells* cells : {&bag_, &equip_, &storage_})
                for (auto& cell : *cells)
                    if (cell && cell->recogId == forged.intAt(0)) item = &*cell;
            if (!item) continue;
            item->stars = static_cast<int>(std::clamp<std::int64_t>(forged.intAt(1), 0, 10));
            // Only a pending_id above 0 counts as a waiting refine; otherwise the row is there for
            // the stars alone.
            if (forged.intAt(2) > 0)
                item->pending = Instance::Refine{static_cast<int>(forged.intAt(2)), static_cast<int>(forged.intAt(3)),
                                                 static_cast<int>(forged.intAt(4)), static_cast<int>(forged.intAt(5))};
        }
    });
    loaded_ = true;
    // The kit depends on the missing owner row, not on empty cells, so a character who has used up
    // everything gets no second kit. The save below writes that owner row.
    if (!known) {
        giveStarterKit(ctx);
        firstEntry_ = true;
        save(ctx);
    }
}

void Items::save(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    const std::int64_t character = ctx.player.roleId;
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        // The rows are deleted and then written again, so all of it has to succeed or fail as one:
        // a stop halfway would leave the character with only a part of its items.
        return db.atomically([&] {
            bool ok = true;
            auto owner = db.prepare(
                "INSERT INTO item_owners (character_id, bag_capacity, storage_capacity, last_recog) "
                "VALUES (?1, ?2, ?3, ?4) ON CONFLICT(character_id) DO UPDATE SET "
                "bag_capacity = ?2, storage_capacity = ?3, last_recog = ?4");
            owner.bind(1, character).bind(2, bagCapacity_).bind(3, storageCapacity_).bind(4, lastRecog_);
            // run() stands on the left of the &&, so each statement is run even when an earlier
            // one failed, and ok still ends up false.
            ok = owner.run() && ok;
            auto bought = db.prepare("INSERT INTO item_extends (character_id, bag_bought, storage_bought) "
                                     "VALUES (?1, ?2, ?3) ON CONFLICT(character_id) DO UPDATE SET "
                                     "bag_bought = ?2, storage_bought = ?3");
            bought.bind(1, character).bind(2, bagBought_).bind(3, storageBought_);
            ok = bought.run() && ok;
            // Clearing first removes the rows of pieces that have left the character, and frees
            // the keys of those written again below.
            auto clear = db.prepare("DELETE FROM items WHERE character_id = ?1");
            clear.bind(1, character);
            ok = clear.run() && ok;
            auto clearForged = db.prepare("DELETE FROM item_forging WHERE character_id = ?1");
            clearForged.bind(1, character);
            ok = clearForged.run() && ok;
            for (Place place : {Bag, Equip, Storage}) {
                const Cells& cells = place == Bag ? bag_ : place == Equip ? equip_ : storage_;
                for (std::size_t pos = 0; pos < cells.size(); ++pos) {
                    if (!cells[pos]) continue;
                    const Instance& it = *cells[pos];
                    auto row = db.prepare(
                        "INSERT INTO items (character_id, recog_id, place, pos, item_id, count, "
                        "quality, flags, strength_lv, strength_real_lv, soul_level, suit_id, dura, "
                        "abilities) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
                    // The place is stored as its number, so the values of Place must keep their
                    // meaning once characters have been saved.
                    row.bind(1, character).bind(2, it.recogId).bind(3, place).bind(4, std::int64_t(pos));
                    row.bind(5, it.itemId).bind(6, it.count).bind(7, it.quality).bind(8, it.flags);
                    row.bind(9, it.strengthLv)
                        .bind(10, it.strengthRealLv)
                        .bind(11, it.soulLevel)
                        .bind(12, it.suitId);
                    row.bind(13, it.dura).bind(14, abilitiesText(it.abilities));
                    ok = row.run() && ok;
                    // A piece without stars and without a waiting refine gets no forging row, and
                    // load leaves both at their defaults.
                    if (it.stars == 0 && !it.pending) continue;
                    const Instance::Refine refine = it.pending.value_or(Instance::Refine{});
                    auto forged = db.prepare("INSERT INTO item_forging (character_id, recog_id, stars, pending_id, "
                                             "pending_min, pending_value, pending_src) "
                                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
                    forged.bind(1, character).bind(2, it.recogId).bind(3, it.stars).bind(4, refine.id);
                    forged.bind(5, refine.minValue).bind(6, refine.value).bind(7, refine.src);
                    ok = forged.run() && ok;
                }
            }
            return ok;
        });
    });
    if (!saved) logError("items: cannot save the items of character ", character);
}

void Items::setRandomAbility(Instance& item, int abilityId, int value)
{
    // An ability that the piece already has keeps its base and soul, and only random changes, so
    // value 0 clears the line. An ability it lacks is added with base 0, but not for value 0,
    // which would add an empty line.
    for (Ability& a : item.abilities)
        if (a.id == abilityId) {
            a.random = value;
            return;
        }
    if (value != 0) item.abilities.push_back({abilityId, 0, 0, value});
}

void Items::giveStarterKit(PlayerContext& ctx)
{
    // Writes straight into a cell, with no message and no look at the capacity, because onEnter
    // sends the whole lists afterwards. An id missing from the catalogue leaves its cell empty.
    auto put = [&](Cells& cells, int pos, int itemId, int count = 1, bool bound = false) {
        const ItemDef* def = findItemDef(itemId);
        if (!def) {
            logError("items: starter item ", itemId, " is not in the catalogue");
            return;
        }
        Instance item = makeInstance(*def, count);
        if (bound) item.flags |= flag::BIND;
        item.recogId = nextRecog();
        cells[std::size_t(pos)] = std::move(item);
    };
    const JobSuit& suit = jobSuit(ctx.career);
    const int weapon = ctx.career == 2 ? 2012 : ctx.career == 3 ? 2013 : 2011;
    // Every slot worn, three of them by pieces of the job's suit.
    put(equip_, slot::HELMET, 2202);
    put(equip_, slot::WEAPON, weapon);
    put(equip_, slot::DRESS, ctx.sex == 2 ? 2103 : 2102);
    put(equip_, slot::NECKLACE, suit.necklace);
    put(equip_, slot::L_ARMRING, 3201);
    put(equip_, slot::R_ARMRING, 3203); // gold without stars: a target of star inheritance
    put(equip_, slot::L_RING, 3301);
    put(equip_, slot::R_RING, 3301);
    put(equip_, slot::BELT, suit.belt);
    put(equip_, slot::BOOT, suit.boot);
    put(equip_, slot::MEDAL, 3601);
    put(equip_, slot::WING, itemid::kWing);
    // Refine lines: one on the purple dress, an attack pair as one of two on the gold armring.
    if (auto& dress = equip_[slot::DRESS]) setRandomAbility(*dress, 1, 60);
    // put may have left the slot empty, so the piece is checked before lines are written on it.
    if (auto& armring = equip_[slot::R_ARMRING]) {
        setRandomAbility(*armring, 7, 2);
        setRandomAbility(*armring, 8, 6);
    }
    // Equipment of every quality, most of it decomposable, two of each armring and ring.
    int pos = 0;
    // pos moves on even when put leaves a cell empty, so later items keep their places. The check
    // of cell 7 below depends on this order: 2014 is the eighth id in the list.
    for (int itemId : {2101, 2001, 2201, 3202, 3202, 3302, 3302, 2014, 2301, suit.ring, 2005})
        put(bag_, pos++, itemId);
    // The gold weapon carries stars to pass on.
    if (bag_[7] && bag_[7]->itemId == 2014) bag_[7]->stars = 3;
    put(bag_, pos++, itemid::kHpPotion, 150);
    put(bag_, pos++, itemid::kAttackGem1, 3);
    put(bag_, pos++, itemid::kAttackGem1, 2);
    put(bag_, pos++, itemid::kHeroStone, 1);
    put(bag_, pos++, itemid::kBloodStone, 30);
    put(bag_, pos++, itemid::kStrongBlood, 10);
    put(bag_, pos++, itemid::kInnerStrengthPill, 5);
    put(bag_, pos++, itemid::kSkillPill, 20);
    put(bag_, pos++, itemid::kWingFeather, 5);
    // Gems of every kind at several levels, bound and unbound, enough of some to compose.
    struct Gems {
        int itemId, count;
        bool bound;
    };
    for (const Gems& g : {Gems{4002, 2, true}, Gems{4003, 1, false}, Gems{4011, 6, false}, Gems{4011, 2, true},
                          Gems{4012, 1, true}, Gems{4021, 5, false}, Gems{4022, 1, false}, Gems{4031, 5, true},
                          Gems{4033, 1, false}})
        put(bag_, pos++, g.itemId, g.count, g.bound);
    put(bag_, pos++, itemid::kStrengthStone, 3);
    put(bag_, pos++, itemid::kBlessingOil, 10);
    put(bag_, pos++, itemid::kLuckItem, 3);
    put(bag_, pos++, itemid::kProtectItem, 3);
    put(bag_, pos++, itemid::kSpiritStone, 5);
    // Spare bound pieces of qualities 2 to 4 to feed the star-up.
    for (int itemId : {2005, 3302, 3203}) put(bag_, pos++, itemId, 1, true);
    // The clamp keeps the book id between 8211 and 8213 for each career value. This is cell 37, so
    // the bag's array has to hold at least 38 cells.
    put(bag_, pos++, itemid::kHeroComboBookOfJob + std::clamp(ctx.career, 1, 3));
    put(storage_, 0, itemid::kHpMpPotion, 20);
    put(storage_, 1, 3401);
    put(storage_, 2, itemid::kAttackGem2, 1);
    put(storage_, 3, 3501);
}

int Items::freeCell(const Cells& cells, int capacity) const
{
    // The capacity ends the search, so cells that are not open yet stay unused although the array
    // has them. The lowest free cell is taken, and -1 means that there is none.
    for (int pos = 0; pos < capacity && pos < static_cast<int>(cells.size()); ++pos)
        if (!cells[std::size_t(pos)]) return pos;
    return -1;
}

bool Items::give(PlayerContext& ctx, int itemId, int count, bool bound)
{
    const ItemDef* def = findItemDef(itemId);
    if (!def || count <= 0 || !loaded_) return false;
    const int pile = std::max(def->maxPile, 1);
    // The flags are compared as a whole when stacks are looked for, so a bound gift does not end
    // up on an unbound stack or the other way round.
    const int flags = bound ? def->flags | flag::BIND : def->flags;
    // Plan first, so that a bag that cannot take everything is left as it was.
    long long room = 0;
    // With a pile of 99, a stack of 90 and one empty cell give 9 + 99 = 108 places: a gift of 108
    // fits, and one of 109 is refused whole.
    for (int pos = 0; pos < bagCapacity_; ++pos) {
        const auto& cell = bag_[std::size_t(pos)];
        if (!cell)
            room += pile;
        else if (cell->itemId == itemId && cell->flags == flags)
            room += std::max(0, pile - cell->count);
    }
    if (room < count) return false;
    int left = count;
    for (int pos = 0; pos < bagCapacity_ && left > 0; ++pos) {
        auto& cell = bag_[std::size_t(pos)];
        if (!cell || cell->itemId != itemId || cell->flags != flags || cell->count >= pile) continue;
        // Of 20 pieces, 9 fill up a stack of 90 with a pile of 99, and the other 11 go on to the
        // empty cells below.
        const int add = std::min(left, pile - cell->count);
        cell->count += add;
        left -= add;
        ctx.send(serverMessage(id::SM_ITEM_CHANGE, {{"RecogID", cell->recogId}, {"Count", cell->count}}));
    }
    for (int pos = 0; pos < bagCapacity_ && left > 0; ++pos) {
        auto& cell = bag_[std::size_t(pos)];
        if (cell) continue;
        // At most one pile goes into a cell, so a large gift opens several. The flags from
        // makeInstance are the catalogue's and are replaced next, which is how a bound gift gets
        // its mark.
        Instance item = makeInstance(*def, std::min(left, pile));
        item.flags = flags;
        item.recogId = nextRecog();
        left -= item.count;
        cell = std::move(item);
        ctx.send(serverMessage(id::SM_BAGITEM_ADD, {{"Item", record(*cell, pos)}}));
    }
    save(ctx);
    return true;
}

bool Items::canHold(const std::vector<std::pair<int, int>>& pieces) const
{
    // Filled as give fills them: the stacks of the same item first, then empty cells.
    std::vector<std::tuple<int, int, int>> cells; // item, flags, count; item 0 for an empty cell
    // The check runs on a copy, so nothing is changed or sent. The pieces fill this one copy in
    // turn, so a yes holds for the whole list: two items cannot both count on the same last empty
    // cell.
    for (int pos = 0; pos < bagCapacity_; ++pos)
        if (const auto& c = bag_[std::size_t(pos)]) cells.emplace_back(c->itemId, c->flags, c->count);
        else cells.emplace_back(0, 0, 0);
    for (auto [itemId, left] : pieces) {
        const ItemDef* def = findItemDef(itemId);
        if (!def || left <= 0) return false;
        const int pile = std::max(def->maxPile, 1);
        for (int pass = 0; pass < 2 && left > 0; ++pass)
            for (auto& [id, flags, count] : cells) {
                // Pass 0 takes stacks of the same item and flags, pass 1 empty cells. A cell taken
                // in pass 1 gets the item's id, so a later entry of the same item can stack on it.
                // The flags are the catalogue's, so the answer is for pieces given without an
                // added bind mark.
                const bool fits = pass == 0 ? id == itemId && flags == def->flags : id == 0;
                if (!fits || count >= pile || left <= 0) continue;
                const int add = std::min(left, pile - count);
                std::tie(id, flags, count) = std::tuple{itemId, def->flags, count + add};
                left -= add;
            }
        if (left > 0) return false;
    }
    return true;
}

bool Items::take(PlayerContext& ctx, int itemId, int wanted)
{
    // The number held is checked first, so the pieces are taken in full or not at all. Bound and
    // unbound ones both count here; takeKind takes only the one sort it is asked for.
    if (wanted <= 0 || !loaded_ || count(itemId) < wanted) return false;
    return takeWhere(ctx, wanted, [itemId](const Instance& i) { return i.itemId == itemId; });
}

bool Items::takeKind(PlayerContext& ctx, int itemId, int wanted, bool bound)
{
    if (wanted <= 0 || !loaded_ || countKind(itemId, bound) < wanted) return false;
    return takeWhere(ctx, wanted, [itemId, bound](const Instance& i) {
        return i.itemId == itemId && ((i.flags & flag::BIND) != 0) == bound;
    });
}

std::optional<Items::Instance> Items::takeOne(PlayerContext& ctx, std::int64_t recogId)
{
    const int pos = loaded_ ? bagPos(recogId) : -1;
    if (pos < 0) return std::nullopt;
    // Copied before takeWhere runs, which may clear the cell. From a stack of 5 the bag keeps 4,
    // and the copy carries the same recogId as the stack.
    Instance piece = *bag_[std::size_t(pos)];
    piece.count = 1;
    takeWhere(ctx, 1, [recogId](const Instance& i) { return i.recogId == recogId; });
    return piece;
}

int Items::countKind(int itemId, bool bound) const
{
    // Summed in a wider type and cut to INT_MAX at the end, so that many large stacks cannot
    // overflow the int result.
    long long total = 0;
    for (const auto& cell : bag_)
        if (cell && cell->itemId == itemId && ((cell->flags & flag::BIND) != 0) == bound) total += cell->count;
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

template <class Match> bool Items::takeWhere(PlayerContext& ctx, int wanted, Match match)
{
    // Relies on the callers' check that enough pieces match, and does not report a shortage. With
    // 5 pieces in cell 2 and 3 in cell 9, taking 4 empties cell 9 and leaves 4 in cell 2.
    int left = wanted;
    // The last stacks go first, so that the first stays in its cell.
    for (int pos = kBagCells - 1; pos >= 0 && left > 0; --pos) {
        auto& cell = bag_[std::size_t(pos)];
        if (!cell || !match(*cell)) continue;
        const int took = std::min(left, cell->count);
        left -= took;
        cell->count -= took;
        if (cell->count > 0) {
            ctx.send(serverMessage(id::SM_ITEM_CHANGE, {{"RecogID", cell->recogId}, {"Count", cell->count}}));
        } else {
            // A stack of 0 does not stay in the bag; freeCell and give know an empty cell only by
            // its missing piece.
            cell.reset();
            ctx.send(serverMessage(id::SM_BAGITEM_DEL, {{"Pos", pos}}));
        }
    }
    save(ctx);
    return true;
}

int Items::count(int itemId) const
{
    long long total = 0;
    for (const auto& cell : bag_)
        if (cell && cell->itemId == itemId) total += cell->count;
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

bool Items::strengthenWorn(PlayerContext& ctx, int slotPos)
{
    // Takes no payment itself. strengthCost depends on strengthRealLv, so the price has to be read
    // before this call: going from real level 3 to 4 raises the gold from 2000 to 2500.
    return changeWorn(ctx, slotPos, [](Instance& item) {
        // What the record's next-level values promised.
        for (Ability& a : item.abilities) a.base = strengthenedBase(a);
        ++item.strengthLv;
        ++item.strengthRealLv;
    });
}

bool Items::changeWorn(PlayerContext& ctx, int slotPos, const std::function<void(Instance&)>& edit)
{
    // The range is tested before the cell is looked at, and an empty slot is refused before edit
    // runs.
    if (slotPos < 0 || slotPos >= slot::kCount || !equip_[std::size_t(slotPos)]) return false;
    Instance& item = *equip_[std::size_t(slotPos)];
    editKeepingIdentity(ctx, item, edit);
    // The slot is already filled on the client; the full record is sent for the same position so
    // that the changed values show. changeBag does the same for a bag cell.
    ctx.send(serverMessage(id::SM_EQUIP_ADD, {{"Item", record(item, slotPos)}}));
    return true;
}

const Items::Instance* Items::worn(int slotPos) const
{
    if (slotPos < 0 || slotPos >= slot::kCount) return nullptr;
    const auto& cell = equip_[std::size_t(slotPos)];
    // The pointer leads into the cell itself, so it must not be kept past a call that changes the
    // equipment.
    return cell ? &*cell : nullptr;
}

std::vector<const Items::Instance*> Items::bagList() const
{
    // The pointers lead into bag_, in cell order. They must not be kept past a change of the bag:
    // a take can clear a cell, and a tidy can put another piece into it.
    std::vector<const Instance*> out;
    for (const auto& cell : bag_)
        if (cell) out.push_back(&*cell);
    return out;
}

void Items::editKeepingIdentity(PlayerContext& ctx, Instance& item, const std::function<void(Instance&)>& edit)
{
    // edit gets the whole instance, so both ids are put back after it. Lookups, messages and the
    // stored key depend on recogId, and the catalogue's values on itemId.
    const std::int64_t recogId = item.recogId;
    const int itemId = item.itemId;
    edit(item);
    item.recogId = recogId;
    item.itemId = itemId;
    save(ctx);
}

bool Items::changeBag(PlayerContext& ctx, std::int64_t recogId, const std::function<void(Instance&)>& edit)
{
    const int pos = loaded_ ? bagPos(recogId) : -1;
    if (pos < 0) return false;
    Instance& item = *bag_[std::size_t(pos)];
    editKeepingIdentity(ctx, item, edit);
    ctx.send(serverMessage(id::SM_BAGITEM_ADD, {{"Item", record(item, pos)}}));
    return true;
}

const Items::Instance* Items::bagItem(std::int64_t recogId) const
{
    for (const auto& cell : bag_)
        if (cell && cell->recogId == recogId) return &*cell;
    return nullptr;
}

} // namespace devserver

namespace devserver {

bool Items::tidyLess(const Instance& a, const Instance& b)
{
    const ItemDef* da = findItemDef(a.itemId);
    const ItemDef* db = findItemDef(b.itemId);
    const int ra = da ? da->race : 0, rb = db ? db->race : 0;
    // Equipment comes first, ordered by race, then the rest. Within a race the higher quality goes
    // first, then the lower item id, then the larger stack; the negative signs turn those two
    // orders round. recogId settles what is left, so two pieces never tie. The client sorts its
    // own bag after a tidy, so a change of this key here alone would leave the two with different
    // positions.
    auto key = [](const Instance& i, int r) {
        const bool worn = r >= race::HELMET && r <= race::HERO4;
        return std::tuple(worn ? 0 : 1, r, -i.quality, i.itemId, -i.count, i.recogId);
    };
    return key(a, ra) < key(b, rb);
}

bool Items::onMessage(PlayerContext& ctx, const WireMessage& m)
{
    // Before load has filled the cells nothing may be looked up in them; false says that the
    // message was not handled.
    if (!loaded_) return false;
    switch (m.id) {
    case id::CM_USEITEM:
        use(ctx, intField(m, "RecogID"), intField(m, "UseCount"));
        return true;
    case id::CM_SPLIT_ITEM:
        split(ctx, intField(m, "ItemRecogID"), intField(m, "SplitNum"));
        return true;
    case id::CM_DROPITEM:
        drop(ctx, intField(m, "RecogID"));
        return true;
    case id::CM_REQ_DECOMPOSEITEM:
        // A request without the list still counts as handled, but changes nothing.
        if (const WireValue* list = m.field("RecogIDVec")) decompose(ctx, list->asList());
        return true;
    case id::CM_TAKEON:
        takeOn(ctx, intField(m, "RecogID"), intField(m, "Pos"));
        return true;
    case id::CM_TAKEOFF:
        takeOff(ctx, intField(m, "RecogID"));
        return true;
    case id::CM_REQ_ITEMINFO:
        itemInfo(ctx, intField(m, "ItemID"));
        return true;
    case id::CM_PLAYER_EQUIP_BYNAME:
        equipCheck(ctx, textField(m, "Name"));
        return true;
    case id::CM_STORAGEITEM_ADD:
        deposit(ctx, intField(m, "ItemRecogID"));
        return true;
    case id::CM_STORAGEITEM_DEL:
        withdraw(ctx, intField(m, "ItemRecogID"));
        return true;
    case id::CM_OVERLAP_ITEM:
        // The whole bag is asked for with 0 for both ids; another pair is logged and still counts
        // as handled.
        if (intField(m, "SrcItemID") != 0 || intField(m, "DestItemID") != 0)
            logInfo("items: only the whole-bag tidy (0, 0) is known");
        else
            tidyBag(ctx);
        return true;
    case id::CM_CORE_TIDY_STORAGE:
        // Filled cells go before empty ones, and two empty cells count as equal, which a sort's
        // comparison must grant. Unlike the bag's tidy, this merges no stacks and sends nothing.
        std::stable_sort(storage_.begin(), storage_.end(), [](const auto& a, const auto& b) {
            if (!a || !b) return a.has_value() && !b.has_value();
            return tidyLess(*a, *b);
        });
        save(ctx);
        return true;
    default:
        return false;
    }
}

bool Items::onJson(PlayerContext& ctx, int moduleId, int funcId, const nlohmann::json& /*request*/)
{
    if (!loaded_) return false;
    if (moduleId == codes::MODULE_ID_EXTEND_CAPACITY &&
        (funcId == codes::REQ_BAG_EXTEND || funcId == codes::REQ_STORAGE_EXTEND)) {
        // Only the two extend requests get this far, so one that is not the bag's is the
        // storage's.
        extend(ctx, funcId == codes::REQ_BAG_EXTEND);
        return true;
    }
    return false;
}

int Items::bagPos(std::int64_t recogId) const
{
    // Id 0 stands for no item; decompose passes it for an empty entry. The search covers all
    // cells, also those beyond the open capacity.
    if (recogId == 0) return -1;
    for (int pos = 0; pos < kBagCells; ++pos)
        if (bag_[std::size_t(pos)] && bag_[std::size_t(pos)]->recogId == recogId) return pos;
    return -1;
}

long long Items::bagRoom(const ItemDef& def, int freed) const
{
    const int pile = std::max(def.maxPile, 1);
    // Cells about to be freed are counted as empty beforehand, so decompose can ask before it
    // removes a piece. With a pile of 99, three such cells and one stack of 90 in a bag without
    // empty cells give 297 + 9 = 306 places.
    long long room = static_cast<long long>(freed) * pile;
    for (int pos = 0; pos < bagCapacity_; ++pos) {
        const auto& cell = bag_[std::size_t(pos)];
        if (!cell)
            room += pile;
        else if (cell->itemId == def.id && cell->flags == def.flags)
            room += std::max(0, pile - cell->count);
    }
    return room;
}

void Items::removeFromBag(PlayerContext& ctx, int pos)
{
    // Saving is left to the caller, so that several cells can be cleared, or another one filled,
    // before the rows are written.
    bag_[std::size_t(pos)].reset();
    ctx.send(serverMessage(id::SM_BAGITEM_DEL, {{"Pos", pos}}));
}

void Items::use(PlayerContext& ctx, std::int64_t recogId, std::int64_t wanted)
{
    const int pos = bagPos(recogId);
    if (pos < 0) {
        logInfo("items: use of an item the bag does not hold");
        return;
    }
    Instance& item = *bag_[std::size_t(pos)];
    const ItemDef* def = findItemDef(item.itemId);
    const bool potion = def && (def->race == race::HEALTH || def->race == race::HEALTHMP);
    // A potion can be used without the flag. Other items need CAN_USE on the instance itself, so a
    // flag in the catalogue alone is not enough.
    if (!def || !(potion || (item.flags & flag::CAN_USE))) {
        logInfo("items: item ", item.itemId, " cannot be used");
        return;
    }
    // One use unless the item is used in batches.
    const int count = (item.flags & flag::BATCH_USE)
                          ? static_cast<int>(std::clamp<std::int64_t>(wanted, 1, item.count))
                          : 1;
    // Kept apart, because removeFromBag destroys the piece that item refers to, and the broadcast
    // below still needs the id.
    const int itemId = item.itemId;
    // For a batch item the request is fitted to the stack: 50 asked from a stack of 20 uses 20,
    // and 0 asked uses 1.
    item.count -= count;
    if (item.count > 0)
        ctx.send(serverMessage(id::SM_ITEM_CHANGE, {{"RecogID", item.recogId}, {"Count", item.count}}));
    else
        removeFromBag(ctx, pos);
    save(ctx);
    // Either race of potion reports full life and full mana, whatever the number used.
    if (potion) {
        const int level = ctx.player.level;
        ctx.send(serverMessage(id::SM_HPMPCHANGED, {{"ObjID", ctx.player.roleId},
                                                    {"HP", maxHpOf(level)},
                                                    {"MaxHP", maxHpOf(level)},
                                                    {"MP", maxMpOf(level)},
                                                    {"MaxMP", maxMpOf(level)}}));
    }
    // Other features (inner strength, skills) act on what was used.
    ctx.broadcast("item_used", {{"item", itemId}, {"count", count}});
}

void Items::split(PlayerContext& ctx, std::int64_t recogId, std::int64_t count)
{
    const int pos = bagPos(recogId);
    if (pos < 0) return;
    Instance& item = *bag_[std::size_t(pos)];
    // Both parts must keep at least one piece, so a stack of 10 can give away 1 to 9.
    if (count < 1 || count >= item.count) {
        logInfo("items: a split of ", count, " from a stack of ", item.count, " refused");
        return;
    }
    const int free = freeCell(bag_, bagCapacity_);
    if (free < 0) {
        ctx.send(window(codes::cwMessageBox, "背包已满，无法拆分"));
        return;
    }
    // The copy takes over the flags, quality and abilities, but needs an id of its own: lookups
    // could not tell the two stacks apart, and their rows would share one key.
    Instance part = item;
    part.recogId = nextRecog();
    part.count = static_cast<int>(count);
    item.count -= part.count;
    ctx.send(serverMessage(id::SM_ITEM_CHANGE, {{"RecogID", item.recogId}, {"Count", item.count}}));
    bag_[std::size_t(free)] = std::move(part);
    ctx.send(serverMessage(id::SM_BAGITEM_ADD, {{"Item", record(*bag_[std::size_t(free)], free)}}));
    save(ctx);
}

std::optional<Items::Instance> Items::takeInstance(PlayerContext& ctx, std::int64_t recogId, int count)
{
    const int pos = bagPos(recogId);
    if (pos < 0 || count < 1 || count > bag_[std::size_t(pos)]->count) return std::nullopt;
    Instance& item = *bag_[std::size_t(pos)];
    // The part leaves as a copy that still carries the stack's recogId, also when the rest of the
    // stack stays in the bag under that id. putInstance gives such a copy a new one.
    Instance part = item;
    part.count = count;
    if (count == item.count) {
        removeFromBag(ctx, pos);
    } else {
        item.count -= count;
        ctx.send(serverMessage(id::SM_ITEM_CHANGE, {{"RecogID", item.recogId}, {"Count", item.count}}));
    }
    save(ctx);
    return part;
}

bool Items::putInstance(PlayerContext& ctx, Instance item)
{
    const int free = freeCell(bag_, bagCapacity_);
    if (free < 0) return false;
    // The old id is replaced, since ids are unique only within one character and this one may
    // already be in use here. The piece is not added to a stack; it takes the free cell whole.
    item.recogId = nextRecog();
    bag_[std::size_t(free)] = std::move(item);
    ctx.send(serverMessage(id::SM_BAGITEM_ADD, {{"Item", record(*bag_[std::size_t(free)], free)}}));
    save(ctx);
    return true;
}

void Items::drop(PlayerContext& ctx, std::int64_t recogId)
{
    const int pos = bagPos(recogId);
    if (pos < 0) return;
    // The whole stack goes, whatever its count.
    removeFromBag(ctx, pos);
    save(ctx);
}

void Items::decompose(PlayerContext& ctx, const tolv::wire::WireList& recogIds)
{
    // Each listed instance once, only decomposable bag items; the rest is skipped.
    std::vector<int> cells;
    int materials = 0;
    for (const WireRecord& entry : recogIds) {
        if (cells.size() >= std::size_t(kBagCells)) break;
        // An empty entry becomes 0, which bagPos does not find. Without the search through cells
        // just below, an id listed twice would yield its materials twice.
        const std::int64_t recog = entry.empty() ? 0 : entry[0].asInt();
        const int pos = bagPos(recog);
        if (pos < 0 || std::find(cells.begin(), cells.end(), pos) != cells.end()) continue;
        const Instance& item = *bag_[std::size_t(pos)];
        if (!(item.flags & flag::CAN_DECOMPOSE)) continue;
        cells.push_back(pos);
        // A piece of quality 3 gives 4 stones, and one of quality 0 still gives 1.
        materials += item.quality + 1;
    }
    if (cells.empty()) return;
    const ItemDef* stone = findItemDef(itemid::kRefineStone);
    // The chosen cells count as free here, so even a full bag can decompose. The check has to
    // stand before the removal, because the pieces are not kept for putting back.
    if (!stone || bagRoom(*stone, static_cast<int>(cells.size())) < materials) {
        ctx.send(window(codes::cwMessageBox, "背包已满，无法分解"));
        return;
    }
    for (int pos : cells) removeFromBag(ctx, pos);
    // give counts its room by the same rule as bagRoom, with the same unbound flags, on cells that
    // are now really empty.
    if (!give(ctx, itemid::kRefineStone, materials)) logError("items: decomposition materials lost");
    save(ctx);
}

void Items::takeOn(PlayerContext& ctx, std::int64_t recogId, std::int64_t askedSlot)
{
    const int pos = bagPos(recogId);
    if (pos < 0) return;
    const ItemDef* def = findItemDef(bag_[std::size_t(pos)]->itemId);
    // An unknown item leaves def null and target at -1, so it is turned away just below and the
    // later tests can use def directly.
    const int target = def ? slotFor(def->race, askedSlot, equip_) : -1;
    if (target < 0) {
        logInfo("items: item ", bag_[std::size_t(pos)]->itemId, " is not worn");
        return;
    }
    // A 0 in needJob or needSex means that the item suits everyone, while needLevel is the lowest
    // level that may wear it.
    if ((def->needJob != 0 && def->needJob != ctx.career) || (def->needSex != 0 && def->needSex != ctx.sex) ||
        def->needLevel > ctx.player.level) {
        ctx.send(window(codes::cwMessageBox, "不满足穿戴条件"));
        return;
    }
    // A swap: what the slot held takes the item's cell.
    std::optional<Instance> old = std::move(equip_[std::size_t(target)]);
    equip_[std::size_t(target)] = std::move(bag_[std::size_t(pos)]);
    // Assigned even when the slot was empty: an optional that was moved from still holds a value,
    // so without this the bag cell would not count as free. Because the item's own cell is reused,
    // putting on works with a full bag too.
    bag_[std::size_t(pos)] = std::move(old);
    if (bag_[std::size_t(pos)])
        ctx.send(serverMessage(id::SM_BAGITEM_ADD, {{"Item", record(*bag_[std::size_t(pos)], pos)}}));
    else
        ctx.send(serverMessage(id::SM_BAGITEM_DEL, {{"Pos", pos}}));
    ctx.send(serverMessage(id::SM_EQUIP_ADD, {{"Item", record(*equip_[std::size_t(target)], target)}}));
    save(ctx);
}

void Items::takeOff(PlayerContext& ctx, std::int64_t recogId)
{
    int worn = -1;
    for (int s = 0; s < slot::kCount; ++s)
        if (equip_[std::size_t(s)] && equip_[std::size_t(s)]->recogId == recogId) worn = s;
    if (worn < 0) return;
    // The free cell is looked for before anything moves, so with a full bag the piece stays worn.
    const int free = freeCell(bag_, bagCapacity_);
    if (free < 0) {
        ctx.send(window(codes::cwMessageBox, "背包空间已满"));
        return;
    }
    bag_[std::size_t(free)] = std::move(equip_[std::size_t(worn)]);
    // Moving out of an optional does not empty it, so the slot is cleared by hand; otherwise it
    // would still count as worn and be saved.
    equip_[std::size_t(worn)].reset();
    ctx.send(serverMessage(id::SM_EQUIP_DEL, {{"Pos", worn}}));
    ctx.send(serverMessage(id::SM_BAGITEM_ADD, {{"Item", record(*bag_[std::size_t(free)], free)}}));
    save(ctx);
}

void Items::itemInfo(PlayerContext& ctx, std::int64_t itemId)
{
    // The range is tested on the wide value, before the cast could turn a large number into the id
    // of some other item.
    const ItemDef* def = itemId > 0 && itemId <= INT_MAX ? findItemDef(static_cast<int>(itemId)) : nullptr;
    if (!def) {
        logInfo("items: no record of item ", itemId);
        return;
    }
    // The record describes a fresh piece at position 0 that lies in no cell, so nothing has to be
    // saved.
    ctx.send(serverMessage(id::SM_RESP_ITEMINFO, {{"Item", record(makeInstance(*def, 1), 0)}}));
}

void Items::equipCheck(PlayerContext& ctx, const std::string& name)
{
    std::optional<ObservedFigure> other;
    WireList worn;
    if (!ctx.store().ensureTables(kSchema)) return;
    // The stored rows are read and not a session's cells, so the named character need not be
    // playing. A return inside the lambda leaves other empty, and the search goes on in Cast.
    ctx.store().withDb([&](sql::Database& db) {
        auto who =
            db.prepare("SELECT id, level, career, sex FROM characters WHERE name = ?1 ORDER BY id LIMIT 1");
        who.bind(1, name);
        if (!who.step()) return;
        const int lv = static_cast<int>(who.intAt(1));
        other = ObservedFigure{name, static_cast<int>(who.intAt(2)), static_cast<int>(who.intAt(3)), lv};
        other->combatScore = devCombatScore(lv);
        auto rows = db.prepare(std::string(kItemColumns) + "WHERE character_id = ?1 AND place = ?2 ORDER BY pos");
        rows.bind(1, who.intAt(0)).bind(2, std::int64_t{Equip});
        while (rows.step() && worn.size() < std::size_t(slot::kCount)) {
            const std::int64_t pos = rows.intAt(2);
            // A row whose position is not a slot is left out, as load does with it.
            if (pos >= 0 && pos < slot::kCount) worn.push_back(record(storedInstance(rows), static_cast<int>(pos)));
        }
    });
    // A stored character goes before a member of Cast with the same name, who is looked up only
    // when no character was found.
    if (auto member = other ? std::nullopt : Cast::find(ctx.store(), name)) {
        other = CastEquipment::figure(*member, Cast::list(ctx.store()));
        worn = CastEquipment::worn(*member);
    }
    if (!other) {
        ctx.send(window(codes::cwMessageBox, "该玩家不存在"));
        return;
    }
    const int lv = other->level;
    // Worked out from the level alone, not from the worn pieces, and read by position. At level 10
    // it begins with 10, then 300 twice and 150 twice, then 12 and 25.
    const WireRecord ability{lv,         maxHpOf(lv), maxHpOf(lv), maxMpOf(lv), maxMpOf(lv), 2 + lv,
                             5 + 2 * lv, 1 + lv / 2,  3 + lv,      1 + lv / 2,  3 + lv,      lv,
                             2 * lv,     lv / 2,      lv,          10,          8,           1,
                             5,          3,           50,          0,           120,         0};
    ctx.send(CastEquipment::checkMessage(*other, std::move(worn), ability));
}

void Items::deposit(PlayerContext& ctx, std::int64_t recogId)
{
    const int pos = bagPos(recogId);
    if (pos < 0) return;
    // A full storage is found before the piece moves, so a refused deposit leaves it in the bag.
    const int free = freeCell(storage_, storageCapacity_);
    if (free < 0) {
        ctx.send(window(codes::cwMessageBox, "仓库已满，请清理后再操作。"));
        return;
    }
    storage_[std::size_t(free)] = std::move(bag_[std::size_t(pos)]);
    // The cell still holds the moved-from piece; this clears it and tells the client its position.
    removeFromBag(ctx, pos);
    ctx.send(serverMessage(id::SM_STORAGEITEM_ADD, {{"Item", record(*storage_[std::size_t(free)], free)}}));
    save(ctx);
}

void Items::withdraw(PlayerContext& ctx, std::int64_t recogId)
{
    int pos = -1;
    // All storage cells are searched, also those beyond the open capacity, so a piece that lies
    // there can still be taken out.
    for (int p = 0; p < kStorageCells && recogId != 0; ++p)
        if (storage_[std::size_t(p)] && storage_[std::size_t(p)]->recogId == recogId) pos = p;
    if (pos < 0) return;
    const int free = freeCell(bag_, bagCapacity_);
    if (free < 0) {
        ctx.send(window(codes::cwMessageBox, "背包已满，请清理后再操作。"));
        return;
    }
    bag_[std::size_t(free)] = std::move(storage_[std::size_t(pos)]);
    storage_[std::size_t(pos)].reset();
    ctx.send(serverMessage(id::SM_STORAGEITEM_DEL, {{"Pos", pos}}));
    ctx.send(serverMessage(id::SM_BAGITEM_ADD, {{"Item", record(*bag_[std::size_t(free)], free)}}));
    save(ctx);
}

void Items::tidyBag(PlayerContext& ctx)
{
    // Step 1: stacks of one item and one binding fill the earliest stack, in position order.
    for (int pos = 0; pos < kBagCells; ++pos) {
        auto& into = bag_[std::size_t(pos)];
        if (!into) continue;
        const ItemDef* def = findItemDef(into->itemId);
        // An item that the catalogue does not know gets a pile of 1, so its stacks are not merged.
        const int pile = def ? std::max(def->maxPile, 1) : 1;
        bool changed = false;
        // With a pile of 99, stacks of 60, 50 and 30 become 99, 11 and 30 in the first round, and
        // 99 and 41 in the second. A full stack ends its round early.
        for (int from = pos + 1; from < kBagCells && into->count < pile; ++from) {
            auto& src = bag_[std::size_t(from)];
            if (!src || src->itemId != into->itemId ||
                (src->flags & flag::BIND) != (into->flags & flag::BIND))
                continue;
            const int moved = std::min(src->count, pile - into->count);
            into->count += moved;
            src->count -= moved;
            changed = true;
            if (src->count > 0)
                ctx.send(
                    serverMessage(id::SM_ITEM_CHANGE, {{"RecogID", src->recogId}, {"Count", src->count}}));
            else
                removeFromBag(ctx, from);
        }
        // The filled stack is reported once, after all its sources, with its final count.
        if (changed)
            ctx.send(serverMessage(id::SM_ITEM_CHANGE, {{"RecogID", into->recogId}, {"Count", into->count}}));
    }
    // The merge messages name cells as they lie before the sort, so they all have to go out before
    // this one, and the sort here has to wait until after them.
    ctx.send(serverMessage(id::SM_OVERLAP_ITEM_END, {}));
    // Step 2, which the client applies on its side when the end arrives.
    std::stable_sort(bag_.begin(), bag_.end(), [](const auto& a, const auto& b) {
        if (!a || !b) return a.has_value() && !b.has_value();
        return tidyLess(*a, *b);
    });
    save(ctx);
}

std::int64_t Items::countIn(PlayerContext& ctx, int itemId)
{
    const Items* items = ctx.feature<Items>();
    // Without an Items feature the player counts as holding nothing.
    return items ? items->count(itemId) : 0;
}

bool Items::takeFrom(PlayerContext& ctx, int itemId, std::int64_t amount)
{
    // An amount of 0 or less is met at once, so a step that costs nothing goes through even
    // without an Items feature.
    if (amount <= 0) return true;
    Items* items = ctx.feature<Items>();
    // An amount too large for an int is refused before the cast, which could otherwise turn it
    // into a small one. As take is all or nothing, false means that nothing was paid.
    return items && amount <= INT_MAX && items->take(ctx, itemId, static_cast<int>(amount));
}

} // namespace devserver
