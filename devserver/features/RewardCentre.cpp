/*
 * Keeps prizes as rows of one table and moves them into the bag and the wallet on request. Entry
 * seeds the rows once, reads them back and sends the list; a take reads them again and hands the
 * chosen ones to grant, which gives the items, deletes the row and then pays the money. No prize
 * is cached in the object, so the row alone decides whether a prize is still owed. A second table
 * marks who was seeded, because an empty prize list can also mean that everything was taken.
 */
#include "devserver/features/RewardCentre.h"

#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/GameWorld.h"
#include "devserver/Log.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <charconv>
#include <optional>

namespace devserver {

namespace id = tolv::wire::id;
using tolv::wire::WireList;
using tolv::wire::WireRecord;

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS center_prizes (
    prize_id INTEGER PRIMARY KEY AUTOINCREMENT,
    character_id INTEGER NOT NULL,
    title TEXT NOT NULL,
    items TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS center_prizes_seeded (character_id INTEGER PRIMARY KEY);
)sql";

constexpr std::size_t kShownMax = 200;

// Splits the text at the bars and each piece at its colon: "406:5|140:20000" gives (406, 5) and
// (140, 20000). A piece without a colon, with a side that does not begin with a number, or with a
// count of zero or less is skipped, and the rest still count.
std::vector<std::pair<std::int64_t, std::int64_t>> piecesOf(const std::string& items)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    std::string_view rest = items;
    while (!rest.empty()) {
        const auto bar = rest.find('|');
        const std::string_view piece = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        const auto colon = piece.find(':');
        if (colon == std::string_view::npos) continue;
        std::int64_t a = 0, b = 0;
        const std::string_view left = piece.substr(0, colon), right = piece.substr(colon + 1);
        if (std::from_chars(left.data(), left.data() + left.size(), a).ec != std::errc() ||
            std::from_chars(right.data(), right.data() + right.size(), b).ec != std::errc() || b <= 0)
            continue;
        out.emplace_back(a, b);
    }
    return out;
}

} // namespace

const std::vector<RewardCentre::Prize>& RewardCentre::seeds()
{
    static const std::vector<Prize> kSeeds = {
        {0, "新手登录奖励", "406:5|140:20000"},
        {0, "版本更新补偿", "7323:2|142:50"},
        {0, "活动排名奖励", "6002:1|406:3|143:100"},
    };
    return kSeeds;
}

// Oldest prize first, at most 200, and empty when the tables cannot be made. The result is a copy,
// so take can delete rows while it walks the list.
std::vector<RewardCentre::Prize> RewardCentre::held(Store& store, std::int64_t characterId)
{
    std::vector<Prize> out;
    if (!store.ensureTables(kSchema)) return out;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT prize_id, title, items FROM center_prizes WHERE character_id = ?1 "
                             "ORDER BY prize_id LIMIT 200");
        st.bind(1, characterId);
        while (st.step()) out.push_back({st.intAt(0), st.textAt(1), st.textAt(2)});
    });
    return out;
}

void RewardCentre::onEnter(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return;
    ctx.store().withDb([&](sql::Database& db) {
        auto seeded = db.prepare("INSERT OR IGNORE INTO center_prizes_seeded (character_id) VALUES (?1)");
        seeded.bind(1, ctx.player.roleId);
        // The marker row is the once-only guard: when the insert is ignored, no row changes and
        // the seeds are not given again, even if they have all been taken.
        if (!seeded.run() || db.changes() == 0) return true;
        for (const Prize& p : seeds()) {
            auto st = db.prepare("INSERT INTO center_prizes (character_id, title, items) VALUES (?1, ?2, ?3)");
            st.bind(1, ctx.player.roleId).bind(2, p.title).bind(3, p.items);
            if (!st.run()) return false;
        }
        return true;
    });
    WireList list;
    for (const Prize& p : held(ctx.store(), ctx.player.roleId)) list.push_back(WireRecord{p.id, p.title, p.items});
    if (list.size() > kShownMax) list.resize(kShownMax);
    ctx.send(serverMessage(id::SM_CENTER_PRIZE_LIST, {{"PrizeListVec", std::move(list)}}));
    // The callback works on the context it is handed and does not capture ctx, which belongs to
    // this call.
    if (ctx.later && ctx.world.devEventsAtEntry())
        ctx.later(std::chrono::seconds(kLaterPrizeSeconds),
                  [this](PlayerContext& c) { addPrize(c, "在线时长奖励", "406:2|140:5000"); });
}

// Returns 0 when the prize could not be kept; the client then hears nothing, so it is not shown a
// prize that a take would not find.
std::int64_t RewardCentre::addPrize(PlayerContext& ctx, const std::string& title, const std::string& items)
{
    std::int64_t prizeId = 0;
    if (!ctx.store().ensureTables(kSchema)) return 0;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO center_prizes (character_id, title, items) VALUES (?1, ?2, ?3)");
        st.bind(1, ctx.player.roleId).bind(2, title).bind(3, items);
        if (!st.run()) return false;
        prizeId = db.lastInsertId();
        return true;
    });
    if (prizeId)
        ctx.send(serverMessage(id::SM_CENTER_PRIZE_ADD, {{"PrizeID", prizeId}, {"MsgStr", title}, {"PrizeStr", items}}));
    return prizeId;
}

bool RewardCentre::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id != id::CM_TAKE_CENTER_PRIZE) return false;
    take(ctx, intField(message, "PrizeID"));
    return true;
}

// With -1 it walks the whole held list, otherwise it handles the one matching id; an id the
// character does not hold sends nothing. The first prize that cannot be granted ends the walk:
// those before it stay taken and reported, and it and the later ones stay held.
void RewardCentre::take(PlayerContext& ctx, std::int64_t prizeId)
{
    for (const Prize& p : held(ctx.store(), ctx.player.roleId)) {
        if (prizeId != -1 && p.id != prizeId) continue;
        if (!grant(ctx, p)) {
            ctx.send(window(codes::cwMessageBox, "背包空间不足，奖励保留在奖励中心"));
            return;
        }
        ctx.send(serverMessage(id::SM_CENTER_PRIZE_DEL, {{"PrizeID", p.id}}));
        if (prizeId != -1) return;
    }
}

bool RewardCentre::grant(PlayerContext& ctx, const Prize& prize)
{
    Items* items = ctx.feature<Items>();
    Wallet* wallet = ctx.feature<Wallet>();
    if (!items || !wallet) return false;
    const auto pieces = piecesOf(prize.items);
    // Items first, all or nothing: what went in comes out again when one does not fit.
    std::vector<std::pair<int, int>> given;
    for (const auto& [itemId, count] : pieces) {
        // Money is left for the last step, so a rollback has only bag items to undo. The range
        // checks come before the casts to int.
        if (Wallet::moneyOf(itemId) || itemId <= 0 || itemId > INT32_MAX || count > INT32_MAX) continue;
        if (!items->give(ctx, static_cast<int>(itemId), static_cast<int>(count))) {
            for (const auto& [backId, backCount] : given) items->take(ctx, backId, backCount);
            logInfo("reward centre: prize ", prize.id, " does not fit the bag of character ", ctx.player.roleId);
            return false;
        }
        given.emplace_back(static_cast<int>(itemId), static_cast<int>(count));
    }
    // The row is deleted before any money is paid. Exactly one changed row proves that the prize
    // was still owed to this character; otherwise the items go back and nothing is paid.
    bool removed = false;
    ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("DELETE FROM center_prizes WHERE prize_id = ?1 AND character_id = ?2");
        st.bind(1, prize.id).bind(2, ctx.player.roleId);
        removed = st.run() && db.changes() == 1;
        return removed;
    });
    if (!removed) {
        for (const auto& [backId, backCount] : given) items->take(ctx, backId, backCount);
        return false;
    }
    for (const auto& [itemId, count] : pieces)
        if (auto kind = Wallet::moneyOf(itemId)) wallet->give(ctx, *kind, count);
    return true;
}

} // namespace devserver
