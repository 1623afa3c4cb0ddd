#include "devserver/features/Items.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace devserver {
namespace {

namespace id = tolv::wire::id;
using tolv::wire::WireList;
using tolv::wire::WireRecord;
using tolv::wire::WireValue;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS item_owners (
    character_id INTEGER PRIMARY KEY,
    bag_capacity INTEGER NOT NULL,
    storage_capacity INTEGER NOT NULL,
    last_recog INTEGER NOT NULL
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
)sql";

// Abilities as stored: "id,base,soul,random;..." (numbers only).
std::string abilitiesText(const std::vector<Items::Ability>& abilities)
{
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
    std::vector<Items::Ability> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        Items::Ability a;
        if (std::sscanf(text.substr(start, end - start).c_str(), "%d,%d,%d,%d", &a.id, &a.base, &a.soul, &a.random) ==
            4)
            out.push_back(a);
        start = end + 1;
    }
    return out;
}

int cellsOf(Items::Place place)
{
    return place == Items::Bag ? Items::kBagCells : place == Items::Equip ? slot::kCount : Items::kStorageCells;
}

} // namespace

Items::Instance Items::makeInstance(const ItemDef& def, int count)
{
    Instance item;
    item.itemId = def.id;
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

WireRecord Items::record(const Instance& item, int pos)
{
    const ItemDef* def = findItemDef(item.itemId);
    const ItemDef fallback{};
    const ItemDef& d = def ? *def : fallback;
    WireList abilities;
    for (const Ability& a : item.abilities)
        abilities.push_back(WireRecord{WireValue(a.id), WireValue(a.base), WireValue(a.soul), WireValue(a.random)});
    // The next strengthening adds a tenth (at least 1) to every base value of a
    // strengthenable piece; it costs gold and feathers (wings) or stones.
    const bool strengthens = d.race >= race::HELMET && d.race <= race::WING;
    WireList next;
    if (strengthens)
        for (const Ability& a : item.abilities)
            next.push_back(WireRecord{WireValue(a.id), WireValue(a.base + std::max(1, a.base / 10))});
    const int needGold = strengthens ? 500 * (item.strengthRealLv + 1) : 0;
    const int needItem = !strengthens ? 0 : d.race == race::WING ? itemid::kWingFeather : 406;
    const int needNum = strengthens ? 1 + item.strengthRealLv / 2 : 0;
    const bool equipment = d.race >= race::HELMET && d.race <= race::HERO4;
    return WireRecord{
        WireValue(pos),
        WireValue(item.itemId),
        WireValue(item.itemId), // IconID: the picture of the item id
        WireValue(item.quality),
        WireValue(d.race),
        WireValue(equipment && d.race != race::WING ? std::min(item.strengthLv, 10) : -1), // StarNum
        WireValue(item.strengthLv),
        WireValue(item.flags),
        WireValue(item.count),
        WireValue(item.recogId),
        WireValue(std::string(d.name)),
        WireValue(d.subRace),
        WireValue(std::max(d.maxPile, 1)),
        WireValue(d.race == race::HEALTH || d.race == race::HEALTHMP ? 1 : 0), // CDType
        WireValue(d.race == race::HEALTH || d.race == race::HEALTHMP ? 1000 : 0), // CDTime (ms)
        WireValue(item.dura),
        WireValue(d.maxDura),
        WireValue(item.soulLevel),
        WireValue(d.race == race::WEAPON ? 10 : 0), // MaxSoulLevel
        WireValue(item.strengthRealLv),
        WireValue(item.suitId),
        WireValue(d.needLevel),
        WireValue(d.needJob),
        WireValue(d.needSex),
        WireValue(needGold),
        WireValue(needItem),
        WireValue(needNum),
        WireValue(std::move(abilities)),
        WireValue(std::move(next)),
    };
}

void Items::onEnter(PlayerContext& ctx)
{
    load(ctx);
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_BAG_SPACE, bagCapacity_));
    ctx.send(intValue(ctx.player.roleId, codes::INTVALUE_STORE_SPACE, storageCapacity_));
    sendLists(ctx);
}

void Items::onLeave(PlayerContext& ctx)
{
    if (loaded_) save(ctx);
}

void Items::sendLists(PlayerContext& ctx)
{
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
    loaded_ = false;
    bag_.assign(kBagCells, std::nullopt);
    equip_.assign(slot::kCount, std::nullopt);
    storage_.assign(kStorageCells, std::nullopt);
    bagCapacity_ = kStartBagCapacity;
    storageCapacity_ = kStartStorageCapacity;
    lastRecog_ = 0;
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
            bagCapacity_ = static_cast<int>(std::clamp<std::int64_t>(owner.intAt(0), 0, kBagCells));
            storageCapacity_ = static_cast<int>(std::clamp<std::int64_t>(owner.intAt(1), 0, kStorageCells));
            lastRecog_ = owner.intAt(2);
        }
        auto rows = db.prepare("SELECT recog_id, place, pos, item_id, count, quality, flags, strength_lv, "
                               "strength_real_lv, soul_level, suit_id, dura, abilities FROM items "
                               "WHERE character_id = ?1");
        rows.bind(1, character);
        while (rows.step()) {
            const std::int64_t place = rows.intAt(1);
            const std::int64_t pos = rows.intAt(2);
            if (place < Bag || place > Storage || pos < 0 || pos >= cellsOf(Place(place))) {
                logError("items: a stored item of character ", character, " has no place; skipped");
                continue;
            }
            Instance item;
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
            lastRecog_ = std::max(lastRecog_, item.recogId);
            Cells& cells = place == Bag ? bag_ : place == Equip ? equip_ : storage_;
            cells[std::size_t(pos)] = std::move(item);
        }
    });
    loaded_ = true;
    if (!known) {
        giveStarterKit(ctx);
        save(ctx);
    }
}

void Items::save(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    const std::int64_t character = ctx.player.roleId;
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        if (!db.exec("BEGIN")) return false;
        bool ok = true;
        auto owner = db.prepare("INSERT INTO item_owners (character_id, bag_capacity, storage_capacity, last_recog) "
                                "VALUES (?1, ?2, ?3, ?4) ON CONFLICT(character_id) DO UPDATE SET "
                                "bag_capacity = ?2, storage_capacity = ?3, last_recog = ?4");
        owner.bind(1, character).bind(2, bagCapacity_).bind(3, storageCapacity_).bind(4, lastRecog_);
        ok = owner.run() && ok;
        auto clear = db.prepare("DELETE FROM items WHERE character_id = ?1");
        clear.bind(1, character);
        ok = clear.run() && ok;
        for (Place place : {Bag, Equip, Storage}) {
            const Cells& cells = place == Bag ? bag_ : place == Equip ? equip_ : storage_;
            for (std::size_t pos = 0; pos < cells.size(); ++pos) {
                if (!cells[pos]) continue;
                const Instance& it = *cells[pos];
                auto row = db.prepare("INSERT INTO items (character_id, recog_id, place, pos, item_id, count, "
                                      "quality, flags, strength_lv, strength_real_lv, soul_level, suit_id, dura, "
                                      "abilities) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
                row.bind(1, character).bind(2, it.recogId).bind(3, place).bind(4, std::int64_t(pos));
                row.bind(5, it.itemId).bind(6, it.count).bind(7, it.quality).bind(8, it.flags);
                row.bind(9, it.strengthLv).bind(10, it.strengthRealLv).bind(11, it.soulLevel).bind(12, it.suitId);
                row.bind(13, it.dura).bind(14, abilitiesText(it.abilities));
                ok = row.run() && ok;
            }
        }
        db.exec(ok ? "COMMIT" : "ROLLBACK");
        return ok;
    });
    if (!saved) logError("items: cannot save the items of character ", character);
}

void Items::giveStarterKit(PlayerContext& ctx)
{
    auto put = [&](Cells& cells, int pos, int itemId, int count = 1) {
        const ItemDef* def = findItemDef(itemId);
        if (!def) {
            logError("items: starter item ", itemId, " is not in the catalogue");
            return;
        }
        Instance item = makeInstance(*def, count);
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
    put(equip_, slot::R_ARMRING, 3201);
    put(equip_, slot::L_RING, 3301);
    put(equip_, slot::R_RING, 3301);
    put(equip_, slot::BELT, suit.belt);
    put(equip_, slot::BOOT, suit.boot);
    put(equip_, slot::MEDAL, 3601);
    put(equip_, slot::WING, itemid::kWing);
    // Equipment of every quality, most of it decomposable, two of each armring and ring.
    int pos = 0;
    for (int itemId : {2101, 2001, 2201, 3202, 3202, 3302, 3302, 2014, 2301, suit.ring, 2005})
        put(bag_, pos++, itemId);
    put(bag_, pos++, itemid::kHpPotion, 150);
    put(bag_, pos++, itemid::kAttackGem1, 3);
    put(bag_, pos++, itemid::kAttackGem1, 2);
    put(bag_, pos++, itemid::kHeroStone, 1);
    put(bag_, pos++, itemid::kBloodStone, 30);
    put(bag_, pos++, itemid::kStrongBlood, 10);
    put(bag_, pos++, itemid::kInnerStrengthPill, 5);
    put(bag_, pos++, itemid::kSkillPill, 20);
    put(bag_, pos++, itemid::kWingFeather, 5);
    put(storage_, 0, itemid::kHpMpPotion, 20);
    put(storage_, 1, 3401);
    put(storage_, 2, itemid::kAttackGem2, 1);
    put(storage_, 3, 3501);
}

int Items::freeCell(const Cells& cells, int capacity) const
{
    for (int pos = 0; pos < capacity && pos < static_cast<int>(cells.size()); ++pos)
        if (!cells[std::size_t(pos)]) return pos;
    return -1;
}

bool Items::give(PlayerContext& ctx, int itemId, int count)
{
    const ItemDef* def = findItemDef(itemId);
    if (!def || count <= 0 || !loaded_) return false;
    const int pile = std::max(def->maxPile, 1);
    // Plan first, so that a bag that cannot take everything is left as it was.
    long long room = 0;
    for (int pos = 0; pos < bagCapacity_; ++pos) {
        const auto& cell = bag_[std::size_t(pos)];
        if (!cell)
            room += pile;
        else if (cell->itemId == itemId && cell->flags == def->flags)
            room += std::max(0, pile - cell->count);
    }
    if (room < count) return false;
    int left = count;
    for (int pos = 0; pos < bagCapacity_ && left > 0; ++pos) {
        auto& cell = bag_[std::size_t(pos)];
        if (!cell || cell->itemId != itemId || cell->flags != def->flags || cell->count >= pile) continue;
        const int add = std::min(left, pile - cell->count);
        cell->count += add;
        left -= add;
        ctx.send(serverMessage(id::SM_ITEM_CHANGE, {{"RecogID", cell->recogId}, {"Count", cell->count}}));
    }
    for (int pos = 0; pos < bagCapacity_ && left > 0; ++pos) {
        auto& cell = bag_[std::size_t(pos)];
        if (cell) continue;
        Instance item = makeInstance(*def, std::min(left, pile));
        item.recogId = nextRecog();
        left -= item.count;
        cell = std::move(item);
        ctx.send(serverMessage(id::SM_BAGITEM_ADD, {{"Item", record(*cell, pos)}}));
    }
    save(ctx);
    return true;
}

bool Items::take(PlayerContext& ctx, int itemId, int wanted)
{
    if (wanted <= 0 || !loaded_ || count(itemId) < wanted) return false;
    int left = wanted;
    // The last stacks go first, so that the first stays in its cell.
    for (int pos = kBagCells - 1; pos >= 0 && left > 0; --pos) {
        auto& cell = bag_[std::size_t(pos)];
        if (!cell || cell->itemId != itemId) continue;
        const int took = std::min(left, cell->count);
        left -= took;
        cell->count -= took;
        if (cell->count > 0) {
            ctx.send(serverMessage(id::SM_ITEM_CHANGE, {{"RecogID", cell->recogId}, {"Count", cell->count}}));
        } else {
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

const Items::Instance* Items::worn(int slotPos) const
{
    if (slotPos < 0 || slotPos >= slot::kCount) return nullptr;
    const auto& cell = equip_[std::size_t(slotPos)];
    return cell ? &*cell : nullptr;
}

const Items::Instance* Items::bagItem(std::int64_t recogId) const
{
    for (const auto& cell : bag_)
        if (cell && cell->recogId == recogId) return &*cell;
    return nullptr;
}

} // namespace devserver
