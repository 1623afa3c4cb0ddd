/*
 * Keeps a character's mounted gems in memory and in one table, and answers the client's gem
 * requests. A request enters through onJson, which checks its fields and hands it to a take-on,
 * take-off or compose routine; those move pieces through Items and gold through Wallet. Slots are
 * loaded on entering and written back after each change, so the table can also answer for
 * characters who are away. Positions run from 1 to 8 while the array starts at 0, so a position
 * has to be checked against the slot list before it is used as an index.
 */
#include "devserver/features/Gems.h"

#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/CastEquipment.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <algorithm>
#include <climits>

namespace devserver {
namespace {

using nlohmann::json;

// One row per character and slot; the primary key is also the conflict target of the upsert in
// save. An emptied slot keeps its row with item_id 0.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS gem_slots (
    character_id INTEGER NOT NULL,
    pos INTEGER NOT NULL,
    item_id INTEGER NOT NULL,
    bound INTEGER NOT NULL,
    PRIMARY KEY (character_id, pos)
);
)sql";

// Null for a position outside the slot list, which makes this the range check before slots_ is
// indexed. The pointer leads into a constant array and stays valid.
const Gems::SlotDef* slotDef(std::int64_t pos)
{
    for (const Gems::SlotDef& s : Gems::kSlots)
        if (s.pos == pos) return &s;
    return nullptr;
}

// A whole number field of a request; none when it is missing or of another type.
std::optional<std::int64_t> number(const json& request, const char* key)
{
    // The type is tested before the lookup because a request may be any JSON value, an array for
    // instance. A number such as 2.0 is stored as floating point and counts as missing.
    if (!request.is_object()) return std::nullopt;
    auto it = request.find(key);
    if (it == request.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

// Accepts a null definition, so the result of a catalog lookup can go straight in. maxDura holds
// the gem's level, hence the test that it is above zero.
bool isGemOf(const ItemDef* def, int gemType)
{
    return def && def->race == Gems::kGemRace && def->subRace == gemType && def->maxDura > 0;
}

} // namespace

// Finds the product by its properties, not by id arithmetic: same race, same subRace, maxDura one
// higher, first match in catalog order. The composing flag is asked of the source gem, not of the
// product.
const ItemDef* Gems::nextLevel(int itemId)
{
    const ItemDef* gem = findItemDef(itemId);
    if (!gem || gem->race != kGemRace || gem->subRace == 0 || !(gem->flags & flag::CAN_COMPOSE)) return nullptr;
    for (const ItemDef& d : itemCatalog())
        if (d.race == gem->race && d.subRace == gem->subRace && d.maxDura == gem->maxDura + 1) return &d;
    return nullptr;
}

// The price follows the level of the pieces, not of the product: five gems of level 3 cost 3000
// and make one of level 4.
int Gems::composeGold(const ItemDef& gem)
{
    return 1000 * gem.maxDura;
}

void Gems::onEnter(PlayerContext& ctx)
{
    // Cleared before anything can fail, so a missing table leaves empty slots and not those of an
    // earlier stay.
    slots_ = {};
    if (!ctx.store().ensureTables(kSchema)) {
        logError("gems: no tables; the character plays with empty slots");
        return;
    }
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT pos, item_id, bound FROM gem_slots WHERE character_id = ?1");
        st.bind(1, ctx.player.roleId);
        while (st.step()) {
            const SlotDef* s = slotDef(st.intAt(0));
            const std::int64_t itemId = st.intAt(1);
            // A row with an unknown position is skipped because the next line would index outside
            // the array. Item id 0 passes, as it is how an emptied slot was saved.
            if (!s || itemId < 0 || itemId > INT_MAX) continue;
            slots_[std::size_t(s->pos - 1)] = {static_cast<int>(itemId), st.intAt(2) != 0};
        }
    });
}

bool Gems::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId != codes::MODULE_ID_GEM) return false;
    switch (funcId) {
    case codes::FUNC_SEND_CONFIG: {
        json slots = json::array();
        for (const SlotDef& s : kSlots)
            slots.push_back({{"pos", s.pos}, {"equippos", s.equipPos}, {"gemtype", s.gemType}, {"gemname", s.gemName}});
        ctx.sendJson(codes::MODULE_ID_GEM, codes::FUNC_SEND_CONFIG, {{"race", kGemRace}, {"slotconfig", slots}});
        return true;
    }
    case codes::FUNC_SLOT_INFO:
        // One message per slot, empty ones included, so the client can draw them all from a single
        // request.
        for (const SlotDef& s : kSlots) sendSlot(ctx, s.pos);
        return true;
    case codes::FUNC_TAKE_ON: {
        const auto pos = number(request, "pos");
        const auto recog = number(request, "recogid");
        // A missing field gives the same code as a refusal by takeOn. The position needs no
        // slotDef test here since takeOn makes it itself.
        const int code = pos && recog ? takeOn(ctx, static_cast<int>(*pos), *recog) : Refused;
        ctx.sendJson(codes::MODULE_ID_GEM, codes::FUNC_TAKE_ON, {{"retcode", code}});
        if (code == Ok) sendSlot(ctx, static_cast<int>(*pos));
        return true;
    }
    case codes::FUNC_TAKE_OFF: {
        const auto pos = number(request, "pos");
        // takeOff indexes the slots without a check of its own, so the position must be validated
        // first. Nothing is sent when it fails.
        if (pos && slotDef(*pos) && takeOff(ctx, static_cast<int>(*pos))) sendSlot(ctx, static_cast<int>(*pos));
        return true;
    }
    case codes::FUNC_TAKE_ON_QUICK: {
        const auto pos = number(request, "pos");
        if (pos && slotDef(*pos)) quickTakeOn(ctx, static_cast<int>(*pos));
        return true;
    }
    case codes::FUNC_COMPOSE_QUERY: {
        // What five of the gem make and what that costs; zeros for a gem that makes nothing.
        const auto itemId = number(request, "itemid");
        // The range test comes before the cast to int, so a large id can't wrap round to that of
        // another item.
        const ItemDef* next = itemId && *itemId > 0 && *itemId <= INT_MAX ? nextLevel(static_cast<int>(*itemId)) : nullptr;
        const ItemDef* gem = next ? findItemDef(static_cast<int>(*itemId)) : nullptr;
        ctx.sendJson(codes::MODULE_ID_GEM, codes::FUNC_COMPOSE_QUERY,
                     {{"destid", next ? next->id : 0},
                      {"needgold", gem ? composeGold(*gem) : 0},
                      {"neednum", next ? kPiecesPerCompose : 0}});
        return true;
    }
    case codes::FUNC_COMPOSE: {
        const auto itemId = number(request, "itemid");
        const auto bind = number(request, "bind");
        // A missing bind field counts as 0, which uses unbound pieces first.
        const int code = itemId && *itemId > 0 && *itemId <= INT_MAX
                             ? compose(ctx, static_cast<int>(*itemId), bind.value_or(0) != 0)
                             : Refused;
        ctx.sendJson(codes::MODULE_ID_GEM, codes::FUNC_COMPOSE, {{"retcode", code}});
        return true;
    }
    case codes::FUNC_COMPOSE_ALL:
        ctx.sendJson(codes::MODULE_ID_GEM, codes::FUNC_COMPOSE_ALL, {{"retcode", composeAll(ctx)}});
        return true;
    case codes::FUNC_QUERY_OTHER_GEMS:
        ctx.sendJson(codes::MODULE_ID_GEM, codes::FUNC_QUERY_OTHER_GEMS, otherGems(ctx, request));
        return true;
    default:
        return false;
    }
}

// Reads the saved rows, not another player's live slots, so it works whether or not that character
// is online. The reply is a bare array, empty when the name is missing or unknown.
json Gems::otherGems(PlayerContext& ctx, const json& request)
{
    json list = json::array();
    auto name = request.is_object() ? request.find("name") : request.end();
    if (!request.is_object() || name == request.end() || !name->is_string()) return list;
    bool known = false;
    if (ctx.store().ensureTables(kSchema))
        ctx.store().withDb([&](sql::Database& db) {
            auto who = db.prepare("SELECT id FROM characters WHERE name = ?1 ORDER BY id LIMIT 1");
            who.bind(1, name->get<std::string>());
            if (!who.step()) return;
            // Set as soon as the name belongs to a character, even one without gems; his empty
            // list is then the answer and no cast member of that name is looked up.
            known = true;
            auto st = db.prepare("SELECT pos, item_id, bound FROM gem_slots WHERE character_id = ?1 ORDER BY pos");
            st.bind(1, who.intAt(0));
            while (st.step())
                if (st.intAt(1) > 0) list.push_back({{"gemid", st.intAt(1)}, {"pos", st.intAt(0)}, {"flag", st.intAt(2) != 0 ? 1 : 0}});
        });
    if (!known)
        if (auto member = Cast::find(ctx.store(), name->get<std::string>())) list = CastEquipment::gems(*member);
    return list;
}

void Gems::sendSlot(PlayerContext& ctx, int pos) const
{
    const Held& h = held(pos);
    // A held item that the catalog doesn't know is reported as an empty slot with level 0, while
    // the slot itself keeps it.
    const ItemDef* def = h.itemId ? findItemDef(h.itemId) : nullptr;
    ctx.sendJson(codes::MODULE_ID_GEM, codes::FUNC_SLOT_INFO,
                 {{"pos", pos}, {"itemid", def ? def->id : 0}, {"level", def ? def->maxDura : 0}, {"bind", def && h.bound}});
}

// Swaps in a fixed order: take the new gem out of the bag, return the old one, then fill the slot
// and save. Nothing is changed before the slot, the piece and its kind have been checked.
int Gems::takeOn(PlayerContext& ctx, int pos, std::int64_t recogId)
{
    const SlotDef* slot = slotDef(pos);
    Items* items = ctx.feature<Items>();
    const Items::Instance* piece = items ? items->bagItem(recogId) : nullptr;
    if (!slot || !piece || !isGemOf(findItemDef(piece->itemId), slot->gemType)) return Refused;
    // Taken out before the old gem goes back, so a cell it frees can serve that gem. From here on
    // the code works with the returned instance and no longer reads the pointer into the bag.
    std::optional<Items::Instance> taken = items->takeOne(ctx, recogId);
    if (!taken) return Refused;
    Held& h = slots_[std::size_t(pos - 1)];
    // The gem it replaces goes back to the bag; with no room there nothing changes.
    if (h.itemId && !items->give(ctx, h.itemId, 1, h.bound)) {
        items->give(ctx, taken->itemId, 1, (taken->flags & flag::BIND) != 0);
        return BagFull;
    }
    h = {taken->itemId, (taken->flags & flag::BIND) != 0};
    save(ctx, pos);
    return Ok;
}

// Expects a valid position. The gem is given to the bag first and the slot cleared only when that
// worked, so a full bag loses nothing.
bool Gems::takeOff(PlayerContext& ctx, int pos)
{
    Held& h = slots_[std::size_t(pos - 1)];
    Items* items = ctx.feature<Items>();
    if (!h.itemId || !items) return false;
    if (!items->give(ctx, h.itemId, 1, h.bound)) {
        logInfo("gems: no room in the bag for the gem of slot ", pos);
        return false;
    }
    h = {};
    save(ctx, pos);
    return true;
}

void Gems::quickTakeOn(PlayerContext& ctx, int pos)
{
    const SlotDef* slot = slotDef(pos);
    Items* items = ctx.feature<Items>();
    if (!slot || !items) return;
    // The best fitting gem: the highest level, a bound one before an unbound one.
    const Items::Instance* best = nullptr;
    // Pairs compare by level first and binding second: an unbound gem of level 3 (3, false) beats
    // a bound one of level 2 (2, true), but loses to a bound one of level 3. The definition is
    // dereferenced unchecked, which holds because isGemOf runs before rank.
    auto rank = [](const Items::Instance& i) {
        return std::pair(findItemDef(i.itemId)->maxDura, (i.flags & flag::BIND) != 0);
    };
    for (const Items::Instance* i : items->bagList())
        if (isGemOf(findItemDef(i->itemId), slot->gemType) && (!best || rank(*i) > rank(*best))) best = i;
    const int mounted = held(pos).itemId;
    // With a gem already mounted, only a candidate with a higher item id replaces it; the same gem
    // with another binding does not.
    if (!best || (mounted && best->itemId <= mounted)) return;
    if (takeOn(ctx, pos, best->recogId) == Ok) sendSlot(ctx, pos);
}

// Checks pieces and gold before touching either, then swaps the pieces for the product and charges
// the gold last, so a full bag costs nothing.
int Gems::compose(PlayerContext& ctx, int itemId, bool boundFirst)
{
    const ItemDef* next = nextLevel(itemId);
    const ItemDef* gem = findItemDef(itemId);
    Items* items = ctx.feature<Items>();
    Wallet* wallet = ctx.feature<Wallet>();
    if (!next || !gem || !items || !wallet) return Refused;
    const int first = items->countKind(itemId, boundFirst);
    const int second = items->countKind(itemId, !boundFirst);
    if (first + second < kPiecesPerCompose) return NoPieces;
    if (Wallet::goldOf(ctx) < composeGold(*gem)) return NoGold;
    // The preferred binding is used up first and the other fills the rest. With 3 unbound and 4
    // bound pieces and boundFirst false, 3 unbound and 2 bound go in; boundUsed is 2 and the
    // product is bound.
    const int fromFirst = std::min(first, kPiecesPerCompose);
    const int fromSecond = kPiecesPerCompose - fromFirst;
    const int boundUsed = boundFirst ? fromFirst : fromSecond;
    items->takeKind(ctx, itemId, fromFirst, boundFirst);
    items->takeKind(ctx, itemId, fromSecond, !boundFirst);
    if (!items->give(ctx, next->id, 1, boundUsed > 0)) {
        // The freed cells take the pieces back.
        items->give(ctx, itemId, fromFirst, boundFirst);
        items->give(ctx, itemId, fromSecond, !boundFirst);
        return BagFull;
    }
    wallet->spendGoldPreferBound(ctx, composeGold(*gem));
    return Ok;
}

int Gems::composeAll(PlayerContext& ctx)
{
    // Lower levels first, so that what they make can compose on; unbound pieces first.
    int made = 0;
    // Stops at level 6, whose product is level 7. With 25 gems of level 1 and enough gold, the
    // first pass makes 5 of level 2 for 5000, and the next turns those into one of level 3 for
    // 2000.
    for (int level = 1; level < 7; ++level)
        for (const ItemDef& d : itemCatalog())
            if (d.race == kGemRace && d.subRace > 0 && d.maxDura == level)
                while (compose(ctx, d.id, false) == Ok) ++made;
    return made > 0 ? Ok : NoPieces;
}

// Writes the slot as it stands in memory, so it has to be called after the change. A failed write
// is logged and the gem stays mounted for this stay.
void Gems::save(PlayerContext& ctx, int pos)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    const Held& h = held(pos);
    const bool saved = ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO gem_slots (character_id, pos, item_id, bound) VALUES (?1, ?2, ?3, ?4) "
                             "ON CONFLICT(character_id, pos) DO UPDATE SET item_id = ?3, bound = ?4");
        st.bind(1, ctx.player.roleId).bind(2, std::int64_t{pos}).bind(3, std::int64_t{h.itemId});
        st.bind(4, std::int64_t{h.bound ? 1 : 0});
        return st.run();
    });
    if (!saved) logError("gems: slot ", pos, " of character ", ctx.player.roleId, " not saved");
}

} // namespace devserver
