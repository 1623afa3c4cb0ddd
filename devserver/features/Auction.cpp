/*
 * Runs a player market on the store's SQLite tables: a seller's item leaves the bag into a listing
 * row, a buyer pays ingots for it, and the seller collects the proceeds in a separate step. Each
 * request is answered from the rows as they stand at that moment, with the listing's state column
 * deciding which steps are still allowed. Nothing here sweeps expired rows; expiry is a comparison
 * with the world clock at reading time. Characters who are online are told when a deal that
 * concerns them changes, and sales are copied into a history table. Entering the game also stocks
 * the market with built-in sellers and makes a one-time personal offer.
 */
#include "devserver/features/Auction.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/ItemCatalog.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <chrono>
#include <optional>

namespace devserver {

namespace id = tolv::wire::id;
using nlohmann::json;
using tolv::wire::WireList;
using tolv::wire::WireRecord;
using tolv::wire::WireValue;

namespace {

// The item column holds the JSON text from itemJson. History rows repeat the deal's data per
// character, so they stay readable whatever becomes of the listing. AUTOINCREMENT keeps a deal
// number from being reused, and its numbers start at 1, which leaves 0 free to mean no deal.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS auction_listings (
    deal_idx INTEGER PRIMARY KEY AUTOINCREMENT,
    seller_id INTEGER NOT NULL,
    seller_name TEXT NOT NULL,
    buyer_name TEXT NOT NULL,
    item TEXT NOT NULL,
    price INTEGER NOT NULL,
    state INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    deal_time INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS auction_history (
    character_id INTEGER NOT NULL,
    deal_idx INTEGER NOT NULL,
    seller_name TEXT NOT NULL,
    buyer_name TEXT NOT NULL,
    item TEXT NOT NULL,
    price INTEGER NOT NULL,
    deal_time INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS auction_greeted (character_id INTEGER PRIMARY KEY);
)sql";

// States of a listing; a taken-down or collected one is kept, out of every list.
enum State { kOpen = 0, kSold = 1, kRefused = 2, kGone = 3 };
// Negative on purpose of the field they travel in: the same status field carries the seconds left
// of an open listing, which are never below zero.
constexpr int kStatusSold = -2, kStatusRefused = -5;
// Update codes of SM_ACK_UPDATE_TRADING.
constexpr int kOfferToMe = 1, kMineChanged = 2, kOfferGone = 3;

// A listing row in memory. A sellerId of 0 marks a development seller, an empty buyerName an offer
// open to everybody, and dealTime stays 0 until a sale.
struct Listing {
    std::int64_t dealIdx = 0, sellerId = 0;
    std::string sellerName, buyerName;
    Items::Instance item;
    std::int64_t price = 0, state = kOpen, expiresAt = 0, dealTime = 0;
};

// The world's clock rather than the system's, in whole seconds. Expiry and deal times are both
// taken from here, so they can be compared with each other.
std::int64_t serverSeconds(PlayerContext& ctx)
{
    return std::chrono::duration_cast<std::chrono::seconds>(ctx.world.now().time_since_epoch()).count();
}

// Writes an item instance for the item column. Each ability becomes an array of four numbers in
// the order id, base, soul, random, and itemOf reads them back by position, so both functions must
// change together.
json itemJson(const Items::Instance& i)
{
    json abilities = json::array();
    for (const auto& a : i.abilities) abilities.push_back({a.id, a.base, a.soul, a.random});
    return {{"itemId", i.itemId},       {"count", i.count},           {"quality", i.quality},
            {"flags", i.flags},         {"strengthLv", i.strengthLv}, {"strengthRealLv", i.strengthRealLv},
            {"soulLevel", i.soulLevel}, {"suitId", i.suitId},         {"dura", i.dura},
            {"abilities", abilities}};
}

// The reverse of itemJson, tolerant of bad text: parsing is told not to throw, and anything but an
// object gives a default instance.
Items::Instance itemOf(const std::string& text)
{
    Items::Instance i;
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return i;
    // A missing key or a value that is not an integer reads as 0, so a row written before a field
    // existed still loads.
    const auto num = [&](const char* key) {
        return j.value(key, json()).is_number_integer() ? j[key].get<int>() : 0;
    };
    i.itemId = num("itemId");
    // A stored count of 0, or none at all, becomes 1; 20 stays 20.
    i.count = std::max(1, num("count"));
    i.quality = num("quality");
    i.flags = num("flags");
    i.strengthLv = num("strengthLv");
    i.strengthRealLv = num("strengthRealLv");
    i.soulLevel = num("soulLevel");
    i.suitId = num("suitId");
    i.dura = num("dura");
    // Abilities that are not exactly four integers are skipped one by one, the rest are kept.
    if (j.value("abilities", json()).is_array())
        for (const json& a : j["abilities"])
            if (a.is_array() && a.size() == 4 && a[0].is_number_integer() && a[1].is_number_integer() &&
                a[2].is_number_integer() && a[3].is_number_integer())
                i.abilities.push_back({a[0].get<int>(), a[1].get<int>(), a[2].get<int>(), a[3].get<int>()});
    return i;
}

// readListing takes columns by position, so this order, its indexes and the history query in
// Auction::own have to agree.
const char* kColumns =
    "deal_idx, seller_id, seller_name, buyer_name, item, price, state, expires_at, deal_time";

Listing readListing(sql::Statement& st)
{
    Listing l;
    l.dealIdx = st.intAt(0);
    l.sellerId = st.intAt(1);
    l.sellerName = st.textAt(2);
    l.buyerName = st.textAt(3);
    l.item = itemOf(st.textAt(4));
    l.price = st.intAt(5);
    l.state = st.intAt(6);
    l.expiresAt = st.intAt(7);
    l.dealTime = st.intAt(8);
    return l;
}

// The listings a query selects; values enter only through the parameters.
std::vector<Listing> listings(PlayerContext& ctx, const std::string& where,
                              const std::vector<std::variant<std::int64_t, std::string>>& params)
{
    // Without the tables the result is empty, which callers cannot tell from a query that matched
    // nothing.
    std::vector<Listing> out;
    if (!ctx.store().ensureTables(kSchema)) return out;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare(std::string("SELECT ") + kColumns + " FROM auction_listings WHERE " + where +
                             " ORDER BY deal_idx");
        // SQLite numbers parameters from 1, so params[0] fills ?1. The order by deal number above
        // keeps pages of a search in a steady sequence.
        for (size_t i = 0; i < params.size(); ++i)
            std::visit([&](const auto& v) { st.bind(static_cast<int>(i) + 1, v); }, params[i]);
        while (st.step()) out.push_back(readListing(st));
        return true;
    });
    return out;
}

// Finds a deal in whatever state it is, closed and expired ones included; the callers check state,
// expiry and ownership themselves.
std::optional<Listing> listing(PlayerContext& ctx, std::int64_t dealIdx)
{
    auto found = listings(ctx, "deal_idx = ?1", {dealIdx});
    if (found.empty()) return std::nullopt;
    return found.front();
}

// Overwrites the deal time as well, with 0 unless one is passed, so a caller that wants to keep
// the time of a sale must hand it in again. The old state is not checked here.
bool setState(PlayerContext& ctx, std::int64_t dealIdx, int state, std::int64_t dealTime = 0)
{
    return ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("UPDATE auction_listings SET state = ?2, deal_time = ?3 WHERE deal_idx = ?1");
        st.bind(1, dealIdx).bind(2, std::int64_t{state}).bind(3, dealTime);
        return st.run();
    });
}

// Stores a new listing as open with no deal time, whatever the argument's state says, and returns
// its deal number, or 0 when it was not stored.
std::int64_t insertListing(PlayerContext& ctx, const Listing& l)
{
    std::int64_t dealIdx = 0;
    if (!ctx.store().ensureTables(kSchema)) return 0;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare(
            "INSERT INTO auction_listings (seller_id, seller_name, buyer_name, item, price, state, "
            "expires_at, deal_time) VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6, 0)");
        st.bind(1, l.sellerId).bind(2, l.sellerName).bind(3, l.buyerName).bind(4, itemJson(l.item).dump());
        st.bind(5, l.price).bind(6, l.expiresAt);
        if (!st.run()) return false;
        // The row id belongs to the connection's latest insert, so it is read in the same
        // callback, before another insert can replace it.
        auto last = db.prepare("SELECT last_insert_rowid()");
        if (last.step()) dealIdx = last.intAt(0);
        return true;
    });
    return dealIdx;
}

// One number for the client: a code for sold or refused, otherwise the seconds left. With
// expiresAt 1000 the answer is 60 at 940 and 0 at 1100.
std::int64_t statusOf(const Listing& l, std::int64_t now)
{
    if (l.state == kSold) return kStatusSold;
    if (l.state == kRefused) return kStatusRefused;
    return std::max<std::int64_t>(0, l.expiresAt - now);
}

// The record has no field names, so the order is part of the message. The status is a parameter
// because history rows are always shown as sold, without a look at expiry.
WireRecord entry(const Listing& l, std::int64_t status)
{
    return WireRecord{WireValue(l.dealIdx),
                      WireValue(l.sellerName),
                      WireValue(l.buyerName),
                      WireValue(l.price),
                      WireValue(Items::record(l.item, 0)),
                      WireValue(status),
                      WireValue(l.dealTime)};
}

// The search category of an item (docs/protocol.md): {category, sub-category}.
std::pair<int, int> categoryOf(int itemId)
{
    const ItemDef* def = findItemDef(itemId);
    // An item unknown to the catalog falls into the same category as unstackable odds and ends.
    if (!def) return {5, 0};
    switch (def->race) {
    case race::HEALTH:
        return {1, 1};
    case race::HEALTHMP:
        return {1, 2};
    case race::WEAPON:
        return {3, 1};
    case race::DRESS:
        return {3, 2};
    case race::NECKLACE:
        return {3, 3};
    case race::RING:
        return {3, 4};
    case race::ARMRING:
        return {3, 5};
    case race::BELT:
        return {3, 6};
    case race::BOOT:
        return {3, 7};
    case race::HELMET:
        return {3, 8};
    case race::HERO4:
        return {3, 9};
    default:
        // Items of the remaining races are split by stacking: a maxPile of 20 gives {4, 0}, a
        // maxPile of 1 gives {5, 0}.
        return def->maxPile > 1 ? std::pair{4, 0} : std::pair{5, 0};
    }
}

// Tells the other party of a deal, when it is in the game.
void tell(PlayerContext& ctx, const std::string& name, int code, std::int64_t dealIdx)
{
    // An empty name is an offer open to everybody, so there is no one to tell.
    if (name.empty()) return;
    const auto roleId = ctx.world.onlineRoleId(name);
    // A party who is offline gets no message and sees the change at the next query. The acting
    // character is skipped, having its own reply.
    if (!roleId || *roleId == ctx.player.roleId) return;
    // The code and deal number are captured by value, so the callback does not depend on this
    // call's variables.
    ctx.toCharacter(*roleId, [code, dealIdx](PlayerContext& other) {
        other.send(serverMessage(id::SM_ACK_UPDATE_TRADING,
                                 {{"ResultCode", 0}, {"OperCode", code}, {"DealIdx", dealIdx}}));
    });
}

// Adds one row for one character; a sale between two characters needs two calls. The buyer is
// passed apart from the listing because an open listing carries an empty buyerName.
void addHistory(PlayerContext& ctx, std::int64_t characterId, const Listing& l, const std::string& buyer,
                std::int64_t when)
{
    ctx.store().withDb([&](sql::Database& db) {
        auto st =
            db.prepare("INSERT INTO auction_history (character_id, deal_idx, seller_name, buyer_name, item, "
                       "price, deal_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        st.bind(1, characterId).bind(2, l.dealIdx).bind(3, l.sellerName).bind(4, buyer);
        st.bind(5, itemJson(l.item).dump()).bind(6, l.price).bind(7, when);
        return st.run();
    });
}

// Development sellers' listings across the categories, made once per store.
struct Seed {
    const char* seller;
    int itemId, count;
    std::int64_t price;
};
constexpr Seed kSeeds[] = {
    {"商人·阿福", 1001, 20, 10}, {"商人·阿福", 1002, 20, 12}, {"商人·阿福", 2201, 1, 88},
    {"商人·小翠", 2001, 1, 66},  {"商人·小翠", 406, 10, 30},  {"商人·小翠", 3001, 5, 8},
    {"商人·老王", 3301, 1, 120}, {"商人·老王", 6002, 2, 45},  {"商人·老王", 3501, 1, 20},
};
// Addressed to the entering character by name, so it appears among that character's offers and not
// in the search.
constexpr Seed kWelcomeOffer = {"商人·阿福", 2202, 1, 50};

// Leaves sellerId at 0, the mark by which accept and refuse close the deal without waiting for a
// seller.
Listing seedListing(const Seed& seed, const std::string& buyer, std::int64_t now)
{
    Listing l;
    l.sellerName = seed.seller;
    l.buyerName = buyer;
    if (const ItemDef* def = findItemDef(seed.itemId)) l.item = Items::makeInstance(*def, seed.count);
    l.price = seed.price;
    l.expiresAt = now + Auction::kListingSeconds;
    return l;
}

} // namespace

// Runs at each entry, yet adds rows only when needed: the general stock when none of it is left
// open, the welcome offer once per character.
void Auction::onEnter(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    const std::int64_t now = serverSeconds(ctx);
    const bool seeded = ctx.store().withDb([&](sql::Database& db) {
        // The development sellers list anew once nothing of theirs is open to all.
        auto st =
            db.prepare("SELECT 1 FROM auction_listings WHERE seller_id = 0 AND buyer_name = '' AND state = 0 "
                       "AND expires_at > ?1 LIMIT 1");
        st.bind(1, now);
        return st.step();
    });
    if (!seeded)
        for (const Seed& seed : kSeeds) insertListing(ctx, seedListing(seed, "", now));
    // The insert is ignored when the character already has a row, and changes() then reports 0,
    // which means greeted. It must directly follow the insert. A failed insert also counts as
    // greeted, so no offer is made then.
    const bool greeted = ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT OR IGNORE INTO auction_greeted (character_id) VALUES (?1)");
        st.bind(1, ctx.player.roleId);
        if (!st.run()) return true;
        auto changed = db.prepare("SELECT changes()");
        return changed.step() && changed.intAt(0) == 0;
    });
    if (!greeted) insertListing(ctx, seedListing(kWelcomeOffer, ctx.player.name, now));
}

// Returns false for message numbers it does not handle. Acceptance takes a single deal, while
// refusing, cancelling and fetching take a list and go through answer.
bool Auction::onMessage(PlayerContext& ctx, const WireMessage& m)
{
    switch (m.id) {
    case id::CM_SEARCH_TRADING:
        search(ctx, m);
        return true;
    case id::CM_QUERY_OWN_TRADING:
        own(ctx, intField(m, "QueryType"));
        return true;
    case id::CM_SUBMIT_TRADING:
        submit(ctx, m);
        return true;
    case id::CM_ACCEPT_TRADING:
        ctx.send(
            serverMessage(id::SM_ACK_ACCEPT_TRADING, {{"ResultCode", accept(ctx, intField(m, "DealIdx"))},
                                                      {"DealIdx", intField(m, "DealIdx")}}));
        return true;
    case id::CM_REFUSE_TRADING:
        answer(ctx, id::SM_ACK_REFUSE_TRADING, m, &Auction::refuse);
        return true;
    case id::CM_CANCEL_TRADING:
        answer(ctx, id::SM_ACK_CANCEL_TRADING, m, &Auction::cancel);
        return true;
    case id::CM_FETCH_TRADING:
        answer(ctx, id::SM_ACK_FETCH_TRADING, m, &Auction::fetch);
        return true;
    default:
        return false;
    }
}

// Applies one action to the deals of a list in order and replies to each separately, so one
// failure does not stop the rest.
void Auction::answer(PlayerContext& ctx, int number, const WireMessage& m,
                     int (Auction::*act)(PlayerContext&, std::int64_t))
{
    const WireValue* deals = m.field("DealIdxVec");
    int done = 0;
    for (const WireRecord& deal : deals ? deals->asList() : WireList{}) {
        // Deals beyond kMaxLines are dropped without a reply.
        if (++done > kMaxLines) break;
        // An empty record becomes deal 0, which matches no row, so the action answers kNoDeal.
        const std::int64_t dealIdx = deal.empty() ? 0 : deal[0].asInt();
        ctx.send(serverMessage(number, {{"ResultCode", (this->*act)(ctx, dealIdx)}, {"DealIdx", dealIdx}}));
    }
}

// Filters by name and category in memory, since both come from the item catalog and not from the
// table, then cuts out the requested page.
void Auction::search(PlayerContext& ctx, const WireMessage& m)
{
    const std::int64_t now = serverSeconds(ctx);
    const std::string key = textField(m, "SearchKey");
    const std::int64_t race = intField(m, "ItemRace"), subRace = intField(m, "ItemSubRace");
    // Lines count from 1. A start of 11 with a count of 10 skips ten matches and returns the
    // eleventh to the twentieth, if kMaxLines allows that many.
    const std::int64_t start = std::max<std::int64_t>(1, intField(m, "StartLine"));
    const std::int64_t lines = std::clamp<std::int64_t>(intField(m, "LineCount"), 0, kMaxLines);
    WireList found;
    std::int64_t line = 0;
    for (const Listing& l : listings(ctx, "state = 0 AND buyer_name = '' AND expires_at > ?1", {now})) {
        const ItemDef* def = findItemDef(l.item.itemId);
        if (!key.empty() && (!def || std::string(def->name).find(key) == std::string::npos)) continue;
        const auto [cat, sub] = categoryOf(l.item.itemId);
        // Race 0 lets everything through and ignores the sub-race. Race 3 with sub-race 0 takes
        // all equipment, race 3 with sub-race 2 only {3, 2}.
        if (race != 0 && (race != cat || (subRace != 0 && subRace != sub))) continue;
        // Counted after the filters, so the start line refers to matches and not to rows of the
        // table.
        if (++line < start) continue;
        if (static_cast<std::int64_t>(found.size()) >= lines) break;
        found.push_back(entry(l, statusOf(l, now)));
    }
    ctx.send(serverMessage(id::SM_ACK_SEARCH_TRADING, {{"ConsignTradingList", std::move(found)}}));
}

// Kind 1 is what the character sells, kind 2 the offers made to it, kind 3 its past deals; another
// kind gets an empty list. Kind 1 keeps expired, refused and sold listings, because the seller
// still has to take back the item or collect the money.
void Auction::own(PlayerContext& ctx, std::int64_t kind)
{
    const std::int64_t now = serverSeconds(ctx);
    WireList found;
    if (kind == 1) {
        for (const Listing& l : listings(ctx, "seller_id = ?1 AND state <> 3", {ctx.player.roleId}))
            found.push_back(entry(l, statusOf(l, now)));
    } else if (kind == 2) {
        for (const Listing& l :
             listings(ctx, "buyer_name = ?1 AND state = 0 AND expires_at > ?2", {ctx.player.name, now}))
            found.push_back(entry(l, statusOf(l, now)));
    } else if (kind == 3 && ctx.store().ensureTables(kSchema)) {
        // The constants 0, 1 and 0 in the query fill the places of seller id, state and expiry.
        // Newest deals come first, so the cut to kMaxLines below drops the oldest.
        ctx.store().withDb([&](sql::Database& db) {
            // In the columns of a listing, so that one reader serves both.
            auto st =
                db.prepare("SELECT deal_idx, 0, seller_name, buyer_name, item, price, 1, 0, deal_time "
                           "FROM auction_history WHERE character_id = ?1 ORDER BY deal_time DESC LIMIT 100");
            st.bind(1, ctx.player.roleId);
            while (st.step()) found.push_back(entry(readListing(st), kStatusSold));
            return true;
        });
    }
    if (found.size() > std::size_t(kMaxLines)) found.resize(kMaxLines);
    ctx.send(serverMessage(id::SM_ACK_QUERY_OWN_TRADING,
                           {{"PackParam", kind}, {"ConsignTradingList", std::move(found)}}));
}

// OperCode 1 only quotes the fee and tax, OperCode 0 lists the item. Both pass the same checks
// first, so a quote is refused for an item that could not be listed.
void Auction::submit(PlayerContext& ctx, const WireMessage& m)
{
    const std::int64_t price = intField(m, "SellPrice"), count = intField(m, "SellCount");
    const std::int64_t recogId = intField(m, "ItemRecogID"), operCode = intField(m, "OperCode");
    const auto reply = [&](int result, std::int64_t dealIdx = 0, std::int64_t p1 = 0, std::int64_t p2 = 0) {
        ctx.send(serverMessage(id::SM_ACK_SUBMIT_TRADING, {{"OperCode", operCode},
                                                           {"ResultCode", result},
                                                           {"DealIdx", dealIdx},
                                                           {"Param1", p1},
                                                           {"Param2", p2}}));
    };
    Items* items = ctx.feature<Items>();
    Wallet* wallet = ctx.feature<Wallet>();
    const Items::Instance* item = items ? items->bagItem(recogId) : nullptr;
    // Bound items cannot be sold. The count is held between 1 and the size of the stack, which
    // also makes the later cast to int lossless.
    if (price < 1 || price > kMaxPrice || !item || (item->flags & flag::BIND) || count < 1 ||
        count > item->count)
        return reply(kBadRequest);
    if (operCode == 1) return reply(kOk, 0, feeOf(price), taxOf(price));
    if (operCode != 0) return reply(kBadRequest);
    std::string buyer = textField(m, "BuyerName");
    // Naming oneself as the buyer turns the listing into an open one; accept refuses the seller,
    // so otherwise nobody could buy it.
    if (buyer == ctx.player.name) buyer.clear();
    // The fee is gold, while the price is in ingots. The gold is checked before the item leaves
    // the bag, and spent only after it has, so a failed removal costs nothing.
    if (!wallet || Wallet::goldOf(ctx) < feeOf(price)) return reply(kTooLittleMoney);
    auto taken = items->takeInstance(ctx, recogId, static_cast<int>(count));
    if (!taken) return reply(kBadRequest);
    wallet->spendGoldPreferBound(ctx, feeOf(price));
    Listing l;
    l.sellerId = ctx.player.roleId;
    l.sellerName = ctx.player.name;
    l.buyerName = buyer;
    // From here on the instance that was taken is used, not the earlier pointer into the bag. It
    // may be part of a stack: 5 of 20 lists 5.
    l.item = *taken;
    l.price = price;
    l.expiresAt = serverSeconds(ctx) + kListingSeconds;
    const std::int64_t dealIdx = insertListing(ctx, l);
    logInfo("auction: character ", ctx.player.roleId, " listed deal ", dealIdx, " for ", price);
    reply(kOk, dealIdx);
    tell(ctx, buyer, kOfferToMe, dealIdx);
}

// Moves the item to the buyer and marks the deal sold; the seller's ingots wait until fetch.
int Auction::accept(PlayerContext& ctx, std::int64_t dealIdx)
{
    auto l = listing(ctx, dealIdx);
    const std::int64_t now = serverSeconds(ctx);
    // One's own listing and an offer addressed to someone else answer like a deal that does not
    // exist.
    if (!l || l->sellerId == ctx.player.roleId || (!l->buyerName.empty() && l->buyerName != ctx.player.name))
        return kNoDeal;
    // A listing is closed in the very second it expires, matching the strict comparison in the
    // search query.
    if (l->state != kOpen || l->expiresAt <= now) return kWrongState;
    Wallet* wallet = ctx.feature<Wallet>();
    Items* items = ctx.feature<Items>();
    if (!wallet || !items) return kNoDeal;
    // Payment goes first, so an item is never handed over unpaid. If the bag has no room, the full
    // price is given back and the listing stays open.
    if (!wallet->spend(ctx, Wallet::Ingot, l->price)) return kTooLittleMoney;
    if (!items->putInstance(ctx, l->item)) {
        wallet->give(ctx, Wallet::Ingot, l->price);
        return kNoRoom;
    }
    // A development seller's listing is sold and collected at once: nobody will collect it.
    setState(ctx, dealIdx, l->sellerId == 0 ? kGone : kSold, now);
    addHistory(ctx, ctx.player.roleId, *l, ctx.player.name, now);
    // A development seller is no character, so only the buyer's history gets a row.
    if (l->sellerId != 0) addHistory(ctx, l->sellerId, *l, ctx.player.name, now);
    tell(ctx, l->sellerName, kMineChanged, dealIdx);
    return kOk;
}

// Only the named buyer may refuse, and an open listing has no name to match. Expiry is not looked
// at: an offer past its time is still in the open state. The item stays in the row until the
// seller cancels.
int Auction::refuse(PlayerContext& ctx, std::int64_t dealIdx)
{
    auto l = listing(ctx, dealIdx);
    if (!l || l->buyerName != ctx.player.name) return kNoDeal;
    if (l->state != kOpen) return kWrongState;
    // A development seller takes a refused offer back at once.
    setState(ctx, dealIdx, l->sellerId == 0 ? kGone : kRefused);
    tell(ctx, l->sellerName, kMineChanged, dealIdx);
    return kOk;
}

// Gives the item back to the seller, from an open listing, expired or not, or from a refused one.
// The listing fee is not returned.
int Auction::cancel(PlayerContext& ctx, std::int64_t dealIdx)
{
    auto l = listing(ctx, dealIdx);
    if (!l || l->sellerId != ctx.player.roleId) return kNoDeal;
    if (l->state != kOpen && l->state != kRefused) return kWrongState;
    Items* items = ctx.feature<Items>();
    // The item goes into the bag before the row is closed, so with a full bag the listing stays
    // and the seller can try again.
    if (!items || !items->putInstance(ctx, l->item)) return kNoRoom;
    setState(ctx, dealIdx, kGone);
    // Tests the copy read at the start, which still holds the state from before the update. A
    // buyer who refused needs no notice.
    if (l->state == kOpen) tell(ctx, l->buyerName, kOfferGone, dealIdx);
    return kOk;
}

// Pays the seller of a sold deal. The wallet is looked up before the row changes, so a missing one
// leaves the deal collectable.
int Auction::fetch(PlayerContext& ctx, std::int64_t dealIdx)
{
    auto l = listing(ctx, dealIdx);
    if (!l || l->sellerId != ctx.player.roleId) return kNoDeal;
    if (l->state != kSold) return kWrongState;
    Wallet* wallet = ctx.feature<Wallet>();
    if (!wallet) return kNoDeal;
    // Closed before the payment, so a repeated request finds kGone and gets kWrongState. The sale
    // time is passed again because setState would reset it to 0.
    setState(ctx, dealIdx, kGone, l->dealTime);
    // The tax is taken here, from the seller's share; the buyer has paid the full price in accept.
    wallet->give(ctx, Wallet::Ingot, l->price - taxOf(l->price));
    return kOk;
}

} // namespace devserver
