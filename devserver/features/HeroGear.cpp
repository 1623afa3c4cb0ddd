/*
 * Keeps each hero piece in two maps that share the recognition id as key: pieces_ says what the
 * piece is, places_ says where it lies. load fills both from the hero_gear table and has to run
 * first, since the other operations work on the maps. takeOn and takeOff check the request against
 * the maps, change a place, write its row through save and then tell the client what left and what
 * arrived. An id in places_ needs its entry in pieces_ as well, because the lookups use at(),
 * which throws on a missing key.
 */
#include "devserver/features/HeroGear.h"

#include "core/wire/MessageIds.h"
#include "devserver/Log.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver/features/Items.h"

#include <array>

namespace devserver {
namespace {

namespace id = tolv::wire::id;
using tolv::wire::WireList;
using tolv::wire::WireRecord;

// The key joins character and recognition id because load numbers the pieces of each character
// from the same base, so the same id occurs under several characters.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS hero_gear (
    character_id INTEGER NOT NULL,
    recog_id INTEGER NOT NULL,
    item_id INTEGER NOT NULL,
    hero_id INTEGER NOT NULL,
    pos INTEGER NOT NULL,
    PRIMARY KEY (character_id, recog_id)
);
)sql";

// Hero pieces' recognition ids stand apart from the bag's.
constexpr std::int64_t kRecogBase = 700000000;
// One piece of each hero race, the hero stone first.
constexpr std::array<int, 5> kStarterPieces = {8301, 8302, 8303, 8304, 8305};

} // namespace

// Race 11 gives slot 12 and race 15 gives slot 16, while race 10 or 16 gives 0, which a caller has
// to treat as no slot.
int HeroGear::slotOfRace(int race)
{
    return race >= 11 && race <= 15 ? race + 1 : 0;
}

// The stored recognition id replaces the one of the instance built here, so a piece keeps its id
// however often it is sent. An item the catalog does not know yields a default instance that
// carries just that id.
WireRecord HeroGear::record(const Piece& piece, int pos) const
{
    const ItemDef* def = findItemDef(piece.itemId);
    Items::Instance item = def ? Items::makeInstance(*def, 1) : Items::Instance{};
    item.recogId = piece.recogId;
    return Items::record(item, pos);
}

void HeroGear::load(PlayerContext& ctx, bool fresh)
{
    places_.clear();
    pieces_.clear();
    nextRecog_ = kRecogBase + 1;
    if (!ctx.store().ensureTables(kSchema)) return;
    ctx.store().withDb([&](sql::Database& db) {
        auto rows = db.prepare("SELECT recog_id, item_id, hero_id, pos FROM hero_gear WHERE character_id = ?1");
        rows.bind(1, ctx.player.roleId);
        while (rows.step()) {
            const std::int64_t recog = rows.intAt(0);
            pieces_[recog] = Piece{recog, static_cast<int>(rows.intAt(1))};
            places_[recog] = Place{static_cast<int>(rows.intAt(2)), static_cast<int>(rows.intAt(3))};
            // Keeps the counter above the stored ids: after 700000001 to 700000005 the next is
            // 700000006. A repeated id would replace another piece in both maps.
            nextRecog_ = std::max(nextRecog_, recog + 1);
        }
    });
    // Stored pieces rule out the starter set even on a fresh entry, so it is not handed out twice.
    // The five pieces take cells 0 to 4.
    if (!fresh || !pieces_.empty()) return;
    int cell = 0;
    for (int itemId : kStarterPieces) {
        const Piece piece{nextRecog_++, itemId};
        pieces_[piece.recogId] = piece;
        places_[piece.recogId] = Place{0, cell++};
        save(ctx, piece, places_[piece.recogId]);
    }
}

// On a known piece the row gets a new hero and position while item_id stays, as a piece never
// changes its item. A failed write is logged and the place in memory stands.
void HeroGear::save(PlayerContext& ctx, const Piece& piece, const Place& place) const
{
    if (!ctx.store().ensureTables(kSchema)) return;
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        auto q = db.prepare("INSERT INTO hero_gear (character_id, recog_id, item_id, hero_id, pos) VALUES (?1, ?2, ?3, ?4, ?5) "
                            "ON CONFLICT(character_id, recog_id) DO UPDATE SET hero_id = ?4, pos = ?5");
        q.bind(1, ctx.player.roleId);
        q.bind(2, piece.recogId);
        q.bind(3, std::int64_t{piece.itemId});
        q.bind(4, std::int64_t{place.heroId});
        q.bind(5, std::int64_t{place.pos});
        return q.run();
    });
    if (!saved) logError("hero gear: cannot save piece ", piece.recogId, " of character ", ctx.player.roleId);
}

// Finds the lowest free cell: with 0, 1 and 3 taken the answer is 2, and with all 48 taken there
// is none. Positions outside the bag are skipped, as they would index past the array.
std::optional<int> HeroGear::freeCell() const
{
    std::array<bool, kBagCells> taken{};
    for (const auto& [recog, place] : places_)
        if (place.heroId == 0 && place.pos >= 0 && place.pos < kBagCells) taken[std::size_t(place.pos)] = true;
    for (int cell = 0; cell < kBagCells; ++cell)
        if (!taken[std::size_t(cell)]) return cell;
    return std::nullopt;
}

void HeroGear::sendBag(PlayerContext& ctx) const
{
    WireList items;
    for (const auto& [recog, place] : places_)
        if (place.heroId == 0) items.push_back(record(pieces_.at(recog), place.pos));
    ctx.send(serverMessage(id::SM_HERO_BAG_LIST, {{"Items", std::move(items)}}));
}

void HeroGear::sendEquip(PlayerContext& ctx, int heroId) const
{
    WireList items;
    for (const auto& [recog, place] : places_)
        if (place.heroId == heroId) items.push_back(record(pieces_.at(recog), place.pos));
    ctx.send(serverMessage(id::SM_HERO_EQUIP_LIST, {{"HeroID", heroId}, {"Items", std::move(items)}}));
}

void HeroGear::takeOn(PlayerContext& ctx, int heroId, std::int64_t recogId, std::int64_t pos)
{
    auto it = places_.find(recogId);
    const ItemDef* def = it != places_.end() ? findItemDef(pieces_.at(recogId).itemId) : nullptr;
    // The test for slot 0 is needed beside the comparison: an item of another race maps to 0 and
    // would otherwise match a request for position 0.
    if (!def || it->second.heroId != 0 || slotOfRace(def->race) == 0 || slotOfRace(def->race) != pos) {
        logInfo("hero gear: piece ", recogId, " does not go on slot ", pos, " of hero ", heroId);
        return;
    }
    // Remembered before any place changes, because the piece being replaced moves into this cell.
    // The swap therefore works with a full bag too.
    const int cell = it->second.pos;
    const int slot = static_cast<int>(pos);
    ctx.send(serverMessage(id::SM_HERO_BAG_DEL, {{"Pos", cell}, {"RecogID", recogId}}));
    // The piece worn there takes the cell.
    for (auto& [recog, place] : places_)
        if (place.heroId == heroId && place.pos == slot) {
            place = Place{0, cell};
            save(ctx, pieces_.at(recog), place);
            ctx.send(serverMessage(id::SM_HERO_EQUIP_DEL, {{"HeroID", heroId}, {"Pos", slot}}));
            ctx.send(serverMessage(id::SM_HERO_BAG_ADD, {{"Item", record(pieces_.at(recog), cell)}}));
            break;
        }
    // Set only after the search above, which would otherwise find this piece on the slot and put
    // it back in the bag.
    it->second = Place{heroId, slot};
    save(ctx, pieces_.at(recogId), it->second);
    ctx.send(serverMessage(id::SM_HERO_EQUIP_ADD, {{"HeroID", heroId}, {"EquipInfo", record(pieces_.at(recogId), slot)}}));
}

void HeroGear::takeOff(PlayerContext& ctx, int heroId, std::int64_t recogId, std::int64_t pos)
{
    auto it = places_.find(recogId);
    if (it == places_.end() || it->second.heroId != heroId || it->second.pos != pos) {
        logInfo("hero gear: hero ", heroId, " wears no piece ", recogId, " on slot ", pos);
        return;
    }
    // Looked up before anything changes, so with a full bag the piece stays worn and the client is
    // sent nothing.
    const std::optional<int> cell = freeCell();
    if (!cell) {
        logInfo("hero gear: the hero bag is full");
        return;
    }
    it->second = Place{0, *cell};
    save(ctx, pieces_.at(recogId), it->second);
    ctx.send(serverMessage(id::SM_HERO_EQUIP_DEL, {{"HeroID", heroId}, {"Pos", pos}}));
    ctx.send(serverMessage(id::SM_HERO_BAG_ADD, {{"Item", record(pieces_.at(recogId), *cell)}}));
}

} // namespace devserver
