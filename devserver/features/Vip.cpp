/*
 * Lists the VIP levels with their prices and packs, shows which packs a character can buy, and
 * sells them. The level reached comes from Wallet's recharge record, and Wallet also takes the
 * ingots; Items receives the goods. A bought pack is a row in vip_packs, looked up each time
 * rather than held in memory. A purchase checks, takes the price, records the row and only then
 * hands out the items.
 */
#include "devserver/features/Vip.h"

#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <string>

namespace devserver {

using nlohmann::json;

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS vip_packs (
    character_id INTEGER NOT NULL,
    level INTEGER NOT NULL,
    PRIMARY KEY (character_id, level)
);
)sql";

// The items of a level's pack: {item, count}, more and better with the level.
struct Award {
    int item;
    int count;
};
// Both the list shown to the client and the purchase use this, so what is shown is what is given.
// Level 6 gives 30 of item 406, 6 of 6201, 60 of 6002 and 2 of 7323; level / 3 rounds down.
std::vector<Award> packOf(int level)
{
    std::vector<Award> awards = {{406, 5 * level}, {6201, level}};
    if (level >= 3) awards.push_back({6002, 10 * level});
    if (level >= 6) awards.push_back({7323, level / 3});
    if (level >= 10) awards.push_back({2014, 1});
    return awards;
}

// Builds display text only; changing a number here changes no behaviour in this class. Level 6
// reads 17 teleports, 12% and 2 extra runs.
std::string privileges(int level)
{
    std::string text = "<font color='0xFFFFE8AB' size='20'>VIP" + std::to_string(level) + "特权</font><br/>";
    text += "每日免费传送" + std::to_string(5 + level * 2) + "次<br/>";
    text += "背包扩展费用降低" + std::to_string(level * 2) + "%<br/>";
    if (level >= 3) text += "开启自动拾取<br/>";
    if (level >= 6) text += "每日额外副本次数+" + std::to_string(level / 3) + "<br/>";
    if (level >= 10) text += "专属称号与坐骑";
    return text;
}

} // namespace

// Grows with the square of the level: 50 ingots at level 1, 750 at level 6, 4530 at level 15.
std::int64_t Vip::packPrice(int level)
{
    return 20 * level * level + 30;
}

json Vip::levels()
{
    json rows = json::array();
    for (int level = 1; level <= static_cast<int>(Wallet::kVipRechargeYuan.size()); ++level) {
        json awards = json::array();
        for (const Award& a : packOf(level)) awards.push_back({{"id", a.item}, {"num", a.count}});
        json row = {{"viplv", level},
                    {"recharge", Wallet::kVipRechargeYuan[level - 1]},
                    {"needyb", packPrice(level)},
                    {"awards", awards},
                    {"Desc", privileges(level)}};
        // Only levels 5, 10 and 15 carry a picture index, 1, 2 and 3; other rows have no such key.
        if (level % 5 == 0) row["picidx"] = level / 5;
        rows.push_back(row);
    }
    return rows;
}

// The row's existence is the whole record. A table that cannot be made reads as not bought.
bool Vip::isBought(Store& store, std::int64_t characterId, int level) const
{
    if (!store.ensureTables(kSchema)) return false;
    return store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT 1 FROM vip_packs WHERE character_id = ?1 AND level = ?2");
        st.bind(1, characterId).bind(2, std::int64_t{level});
        return st.step();
    });
}

json Vip::changeRecord(PlayerContext& ctx) const
{
    const Wallet* wallet = ctx.feature<Wallet>();
    const Wallet::Recharge r = wallet ? wallet->recharge() : Wallet::Recharge{};
    json flags = json::array();
    for (int level = 1; level <= static_cast<int>(Wallet::kVipRechargeYuan.size()); ++level) {
        // Bought is tested first, so a reached level whose pack is owned shows as drawn rather
        // than open. Without a wallet the level is 0 and nothing is open.
        const int flag = isBought(ctx.store(), ctx.player.roleId, level) ? codes::STATUS_HAVE_DRAW
                         : level <= r.vipLevel                            ? codes::STATUS_CAN_DRAW
                                                                          : codes::STATUS_NOT_DRAW;
        flags.push_back({{"id", level}, {"btnflag", flag}});
    }
    // Fen become whole yuan, with the rest dropped: 650 fen show as 6.
    return {{"btnflags", flags}, {"viplv", r.vipLevel}, {"totalrecharge", r.totalFen / 100}};
}

bool Vip::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId != codes::MODULE_ID_VIP) return false;
    switch (funcId) {
    case codes::VIP_BASE_INFO:
        ctx.sendJson(moduleId, funcId, levels());
        return true;
    case codes::VIP_CHANGE_INFO:
        ctx.sendJson(moduleId, funcId, changeRecord(ctx));
        return true;
    case codes::VIP_GET_REWARD: {
        const int result = buy(ctx, request);
        ctx.sendJson(moduleId, funcId, {{"result", result}});
        // Sent after a refusal as well, so the client's buttons match the stored state either way.
        ctx.sendJson(moduleId, codes::VIP_CHANGE_INFO, changeRecord(ctx));
        return true;
    }
    default:
        return false;
    }
}

int Vip::buy(PlayerContext& ctx, const json& request)
{
    // value throws on JSON that is not an object, hence the check. A missing id becomes null and
    // is refused by the integer test below.
    const json id = request.is_object() ? request.value("id", json()) : json();
    Wallet* wallet = ctx.feature<Wallet>();
    Items* items = ctx.feature<Items>();
    if (!id.is_number_integer() || !wallet || !items) return kRefused;
    const long long level = id.get<long long>();
    // The order matters: the level is held between 1 and the level reached before it is cast to
    // int, so a huge number is refused rather than cut down to a valid level.
    if (level < 1 || level > wallet->recharge().vipLevel || isBought(ctx.store(), ctx.player.roleId, static_cast<int>(level)))
        return kRefused;
    if (!wallet->spend(ctx, Wallet::Ingot, packPrice(static_cast<int>(level)))) return kTooFewIngots;
    const bool kept = ctx.store().withDb([&](sql::Database& db) {
        // A plain insert on purpose of the primary key: a second row for the same character and
        // level fails, and the price is then returned.
        auto st = db.prepare("INSERT INTO vip_packs (character_id, level) VALUES (?1, ?2)");
        st.bind(1, ctx.player.roleId).bind(2, std::int64_t{level});
        return st.run();
    });
    if (!kept) {
        // Not recorded: the money goes back rather than selling the pack twice.
        wallet->give(ctx, Wallet::Ingot, packPrice(static_cast<int>(level)));
        return kRefused;
    }
    // Reached only once the row is kept, so a failed record hands out no items.
    for (const Award& a : packOf(static_cast<int>(level)))
        if (!items->give(ctx, a.item, a.count)) logWarn("vip: pack item ", a.item, " did not fit the bag");
    logInfo("vip: character ", ctx.player.roleId, " bought the pack of level ", level);
    return kBought;
}

} // namespace devserver
