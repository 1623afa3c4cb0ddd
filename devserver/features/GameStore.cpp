/*
 * Sells a fixed table of offers for the currencies in the wallet. One message lists the table with
 * prices, pages and sale windows; the other buys a number of units of one offer. A purchase takes
 * the money first and gives it back when the bag cannot hold the goods. Refusals are only logged
 * here, and time comes from the world's clock.
 */
#include "devserver/features/GameStore.h"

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
using tolv::wire::WireList;
using tolv::wire::WireRecord;
using tolv::wire::WireValue;

namespace {

constexpr int kGold = codes::CI_ID_Gold, kBindGold = codes::CI_ID_BindGold, kIngot = codes::CI_ID_YB,
              kBindIngot = codes::CI_ID_BindYB;
// A currency the wallet does not hold: listed, never sold.
constexpr int kCreditPoint = 145;

// Short names for the table below. An offer can stand on several pages by joining them with |.
constexpr int H = GameStore::kPageHot, Y = GameStore::kPageIngot, B = GameStore::kPageBindIngot,
              G = GameStore::kPageGold;

// Each row reads: offer id, item, pieces in a unit, price, discount price (0 for none), currency,
// pages, limited. Offer 1 sells at 15 ingots instead of 20; offer 5 gives ten pieces for 30. Offer
// ids must be unique, since buy() looks them up by id.
const GameStore::Offer kOffers[] = {
    {1, 7323, 1, 20, 15, kIngot, H | Y, false},    {2, 6002, 1, 50, 40, kIngot, H | Y, false},
    {3, 6101, 5, 60, 0, kIngot, H, true},          {4, 6201, 1, 10, 0, kIngot, Y, false},
    {5, 406, 10, 30, 0, kIngot, Y, false},         {6, 6031, 1, 88, 0, kIngot, Y, false},
    {7, 6027, 1, 100, 80, kIngot, Y, false},       {8, 4001, 1, 25, 0, kIngot, Y, false},
    {9, 1001, 10, 5, 0, kBindIngot, H | B, false}, {10, 1002, 10, 5, 0, kBindIngot, B, false},
    {11, 3001, 5, 10, 0, kBindIngot, B, false},    {12, 4011, 1, 30, 0, kBindIngot, B, false},
    {13, 7320, 5, 20, 0, kBindIngot, B, false},    {14, 6301, 10, 8, 0, kBindIngot, B, false},
    {15, 1001, 20, 2000, 0, kGold, G, false},      {16, 1002, 20, 2000, 0, kGold, G, false},
    {17, 3001, 1, 500, 0, kGold, G, false},        {18, 406, 1, 800, 600, kGold, H | G, false},
    {19, 6301, 5, 1000, 0, kBindGold, G, false},   {20, 7320, 1, 300, 0, kBindGold, G, false},
    {21, 452, 10, 50, 0, kCreditPoint, G, false},
};

// No value means the currency cannot be paid from the wallet, which is how buy() refuses offer 21.
std::optional<Wallet::Kind> walletKind(int currency)
{
    switch (currency) {
    case kGold:
        return Wallet::Gold;
    case kBindGold:
        return Wallet::BindGold;
    case kIngot:
        return Wallet::Ingot;
    case kBindIngot:
        return Wallet::BindIngot;
    default:
        return std::nullopt;
    }
}

std::int64_t serverSeconds(PlayerContext& ctx)
{
    return std::chrono::duration_cast<std::chrono::seconds>(ctx.world.now().time_since_epoch()).count();
}

// The window the limited offers sell in now: [start, end).
std::pair<std::int64_t, std::int64_t> limitedWindow(std::int64_t now)
{
    // Windows follow each other without gaps, counted from the clock's epoch. Were the length 3600
    // seconds, time 7300 would fall in the window from 7200 up to but not including 10800.
    const std::int64_t start = now - now % GameStore::kLimitedWindowSeconds;
    return {start, start + GameStore::kLimitedWindowSeconds};
}

} // namespace

std::span<const GameStore::Offer> GameStore::offers()
{
    // The span points into the static table, so it stays valid for as long as the program runs.
    return kOffers;
}

// Returns true once the message is recognised, whether or not the purchase succeeds.
bool GameStore::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id == id::CM_STORE_DATA) {
        sendOffers(ctx);
        return true;
    }
    if (message.id == id::CM_STORE_BUY) {
        buy(ctx, intField(message, "StoreID"), intField(message, "ItemCount"));
        return true;
    }
    return false;
}

void GameStore::sendOffers(PlayerContext& ctx)
{
    // The clock is read once, so the time sent and the windows in the list agree.
    const std::int64_t now = serverSeconds(ctx);
    const auto [start, end] = limitedWindow(now);
    WireList list;
    for (const Offer& offer : kOffers) {
        const ItemDef* def = findItemDef(offer.itemId);
        // The name and quality come from the definition, so an offer without one is not listed.
        if (!def) continue;
        // The values are positional and their order is the wire format. Offers without a time
        // limit send 0 for both ends of the window.
        list.push_back(WireRecord{WireValue(offer.storeId), WireValue(offer.itemId),
                                  WireValue(offer.itemCount), WireValue(def->name), WireValue(def->quality),
                                  WireValue(offer.itemId), // the icon of the item id
                                  WireValue(offer.price), WireValue(offer.discountPrice),
                                  WireValue(offer.currency), WireValue(offer.limited ? start : 0),
                                  WireValue(offer.limited ? end : 0), WireValue(offer.pages)});
    }
    ctx.send(serverMessage(id::SM_STORE_DATA, {{"ServerTime", now}, {"StoreItemList", std::move(list)}}));
}

// Units count offers, not pieces: three units of offer 9 give 30 pieces for 15 bound ingots.
// Everything that can be checked without side effects is checked before money moves.
bool GameStore::buy(PlayerContext& ctx, std::int64_t storeId, std::int64_t units)
{
    const Offer* offer = nullptr;
    for (const Offer& o : kOffers)
        if (o.storeId == storeId) offer = &o;
    const auto refuse = [&](const char* why) {
        logInfo("store: character ", ctx.player.roleId, " cannot buy offer ", storeId, " x", units, ": ",
                why);
        return false;
    };
    if (!offer) return refuse("no such offer");
    // This bound also keeps the products below small, both the total price and the piece count
    // that is cast to int.
    if (units < 1 || units > kMaxUnits) return refuse("count out of range");
    if (offer->limited) {
        const std::int64_t now = serverSeconds(ctx);
        const auto [start, end] = limitedWindow(now);
        if (now < start || now >= end) return refuse("outside its window");
    }
    const std::optional<Wallet::Kind> kind = walletKind(offer->currency);
    Wallet* wallet = ctx.feature<Wallet>();
    Items* items = ctx.feature<Items>();
    if (!kind || !wallet || !items) return refuse("not sold for this currency");
    // A discount price above 0 replaces the normal price.
    const std::int64_t unitPrice = offer->discountPrice > 0 ? offer->discountPrice : offer->price;
    const std::int64_t total = unitPrice * units; // at most 999 x a table price: no overflow
    if (!wallet->spend(ctx, *kind, total)) return refuse("too little money");
    if (!items->give(ctx, offer->itemId, static_cast<int>(offer->itemCount * units))) {
        // The refund uses the same kind and total as the payment, so a full bag costs the player
        // nothing.
        wallet->give(ctx, *kind, total);
        return refuse("no room in the bag");
    }
    logInfo("store: character ", ctx.player.roleId, " bought offer ", storeId, " x", units, " for ", total);
    return true;
}

} // namespace devserver
