/*
 * Sells fixed gift packs for ingots and keeps each purchase as a row in the bought_packs table.
 * Nothing is cached here: both the offers and the purchase check read that table again each time.
 * Entry sends what the character can still buy, and onJson resolves the requested pack, hands it
 * to buy and answers with a result code. Inside buy the order is charge, row, items, so a purchase
 * that cannot be written down is refunded before an item has left.
 */
#include "devserver/features/LevelGifts.h"

#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

namespace devserver {

using nlohmann::json;

namespace {

// The kind is part of the key, so a pack id has to be unique only within its kind, and one
// character can hold one row per pack.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS bought_packs (
    character_id INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    pack_id INTEGER NOT NULL,
    PRIMARY KEY (character_id, kind, pack_id)
);
)sql";

// The kinds of pack, by the module that sells them.
constexpr int kLevel = codes::MODULE_ID_LEVEL_BUY;
// Both constants are stored in the kind column. Changing either would make packs already bought
// look unsold.
constexpr int kMaterial = codes::MODULE_ID_RESOURCE_GIFT;

// The pack of a request's "id"; none for anything else.
const LevelGifts::Offer* levelPack(const json& request)
{
    // value() throws on anything but an object, so other requests become a null id, which the next
    // test turns away.
    const json id = request.is_object() ? request.value("id", json()) : json();
    // Needed because the JSON library compares numbers across types: 501.0 would otherwise equal
    // 501.
    if (!id.is_number_integer()) return nullptr;
    // The result points into a constant table, so callers may keep it without owning it.
    for (const auto& pack : LevelGifts::kLevelPacks)
        if (id == pack.id) return &pack;
    return nullptr;
}

} // namespace

json LevelGifts::record(const Offer& pack)
{
    json items = json::array();
    for (std::size_t k = 0; k < pack.itemCount; ++k) {
        const Item& item = pack.items[k];
        items.push_back({{"id", item.id}, {"num", item.num}, {"strengthlv", item.strengthlv}, {"hot", item.hot ? 1 : 0}});
    }
    // The confirmation text is built from the same price that buy charges; pack 501 asks
    // "是否花费60元宝购买成长礼包？".
    return {{"id", pack.id},
            {"rankid", pack.rankid},
            {"name", pack.name},
            {"needyb", pack.price},
            {"oldneedyb", pack.oldPrice},
            {"discount", pack.discount},
            {"tipinfo", pack.tipinfo},
            {"tishi", "是否花费" + std::to_string(pack.price) + "元宝购买" + pack.name + "？"},
            {"buygifts", items}};
}

// Existence of the row is the whole answer. False also when the table cannot be created; buy needs
// the same table for its insert, so it sells nothing then.
bool LevelGifts::isBought(Store& store, std::int64_t characterId, int kind, int packId)
{
    if (!store.ensureTables(kSchema)) return false;
    return store.withDb([&](sql::Database& db) {
        auto st =
            db.prepare("SELECT 1 FROM bought_packs WHERE character_id = ?1 AND kind = ?2 AND pack_id = ?3");
        st.bind(1, characterId).bind(2, std::int64_t{kind}).bind(3, std::int64_t{packId});
        return st.step();
    });
}

void LevelGifts::onEnter(PlayerContext& ctx)
{
    offerLevelPacks(ctx, true);
    offerMaterialGift(ctx);
}

// Lists the packs without a purchase row: 501 and 502 for a new character, 502 alone once 501 is
// bought, and a single id 0 after both.
void LevelGifts::offerLevelPacks(PlayerContext& ctx, bool needTip)
{
    json offered = json::array();
    for (const Offer& pack : kLevelPacks)
        if (!isBought(ctx.store(), ctx.player.roleId, kLevel, pack.id)) offered.push_back({{"id", pack.id}});
    // Nothing left: the client hides its gift button.
    if (offered.empty()) offered.push_back({{"id", 0}});
    ctx.sendJson(codes::MODULE_ID_LEVEL_BUY, codes::FUN_UPDATE_CURR_GIFTID,
                 {{"currid", 0}, {"Info", offered}, {"NeedTip", needTip ? 1 : 0}});
}

void LevelGifts::offerMaterialGift(PlayerContext& ctx)
{
    json gifts = json::array();
    // Once bought, the client gets an empty list rather than no message.
    if (!isBought(ctx.store(), ctx.player.roleId, kMaterial, kMaterialGift.id))
        gifts.push_back(record(kMaterialGift));
    ctx.sendJson(codes::MODULE_ID_RESOURCE_GIFT, codes::FUN_SEND_GIFT_INFO, gifts);
}

bool LevelGifts::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId == codes::MODULE_ID_LEVEL_BUY && funcId == codes::FUN_QUERY_GIFT) {
        // One record for the pack asked; an unknown pack gets an empty list, which the client ignores.
        const Offer* pack = levelPack(request);
        ctx.sendJson(moduleId, funcId, pack ? json::array({record(*pack)}) : json::array());
        return true;
    }
    if (moduleId == codes::MODULE_ID_LEVEL_BUY && funcId == codes::FUN_BUY_GIFT) {
        const Offer* pack = levelPack(request);
        // An unknown pack is answered without touching the wallet, with id 0 in the reply.
        const int result = pack ? buy(ctx, kLevel, *pack) : kNotOffered;
        ctx.sendJson(moduleId, funcId, {{"retcode", result}, {"id", pack ? pack->id : 0}});
        // The shorter offer follows the answer, this time without the tip that entry asks for.
        if (result == kBought) offerLevelPacks(ctx, false);
        return true;
    }
    if (moduleId == codes::MODULE_ID_RESOURCE_GIFT && funcId == codes::FUN_BUY_MATERIAL_GIFT) {
        const json id = request.is_object() ? request.value("id", json()) : json();
        const bool known = id.is_number_integer() && id == kMaterialGift.id;
        const int result = known ? buy(ctx, kMaterial, kMaterialGift) : kNotOffered;
        ctx.sendJson(moduleId, funcId, {{"retcode", result}, {"id", known ? kMaterialGift.id : 0}});
        return true;
    }
    return false;
}

int LevelGifts::buy(PlayerContext& ctx, int kind, const Offer& pack)
{
    Wallet* wallet = ctx.feature<Wallet>();
    // Tested before spending, so a repeated request for a pack already recorded costs nothing.
    if (!wallet || isBought(ctx.store(), ctx.player.roleId, kind, pack.id)) return kNotOffered;
    if (!wallet->spend(ctx, Wallet::Ingot, pack.price)) return kTooFewIngots;
    // Runs after the charge, and its outcome decides whether the sale stands.
    const bool kept = ctx.store().ensureTables(kSchema) && ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO bought_packs (character_id, kind, pack_id) VALUES (?1, ?2, ?3)");
        st.bind(1, ctx.player.roleId).bind(2, std::int64_t{kind}).bind(3, std::int64_t{pack.id});
        return st.run();
    });
    if (!kept) {
        // Not recorded: the money goes back rather than selling the pack twice.
        logError("level gifts: cannot record a purchase of character ", ctx.player.roleId);
        wallet->give(ctx, Wallet::Ingot, pack.price);
        return kNotOffered;
    }
    // Items go out only once the row is kept, so the refund path above never has items to take
    // back.
    if (Items* items = ctx.feature<Items>())
        for (std::size_t k = 0; k < pack.itemCount; ++k)
            if (!items->give(ctx, pack.items[k].id, pack.items[k].num))
                logWarn("level gifts: item ", pack.items[k].id, " of pack ", pack.id, " did not fit the bag");
    logInfo("level gifts: character ", ctx.player.roleId, " bought pack ", pack.id);
    return kBought;
}

} // namespace devserver
