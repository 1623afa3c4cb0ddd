/*
 * Sells random prizes for a ticket or ingots and trades the score those draws earn for fixed shop
 * items. onEnter loads the character's score and discount days into state_; onJson answers the
 * client's list requests itself and hands the rest to draw and exchange. Both of these take the
 * payment first, give the goods next, and only then change the score, save it and send fresh
 * change info and history. The score row belongs to one character, while the two history tables
 * are shared by the whole world.
 */
#include "devserver/features/TreasureDraw.h"

#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/features/Cast.h"
#include "devserver/features/DrawLuck.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <algorithm>

namespace devserver {

using nlohmann::json;
namespace luck = codes::EQUIP_LUCK_DRAW_FUNCID;

namespace {

// The history tables carry a name but no character id, since they are shared. AUTOINCREMENT keeps
// seq rising even after rows are deleted, and both the trimming and the ordering below rest on
// that.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS treasure_draw (
    character_id INTEGER PRIMARY KEY,
    score INTEGER NOT NULL,
    draws INTEGER NOT NULL,
    one_discount_day INTEGER NOT NULL,
    ten_discount_day INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS treasure_draw_history (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    item_id INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS treasure_exchange_history (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    item_id INTEGER NOT NULL
);
)sql";

constexpr std::uint64_t kSalt = codes::MODULE_ID_EQUIP_LUCK_DRAW;
// The prices 800 and 80 are written into the text and do not follow kTenDiscount and kOneDiscount,
// so a change of those constants needs this text changed too.
constexpr const char* kDiscountInfo =
    "<font color='0xFFFFD014'>今日首次十连抽仅需800元宝，首次单抽仅需80元宝</font>";
// The 10 points per draw named in the text repeat kScorePerDraw by hand.
constexpr const char* kRuleInfo =
    "<font color='0xFFFFD014'>兑换规则：</font><br/>1. 每次寻宝获得10点宝藏积分。<br/>"
    "2. 部分神装需上交指定装备，上交的装备不会返还。<br/>3. 积分不会过期。";

// The history tables hold the world's last draws and exchanges, no more.
void addHistory(Store& store, const char* table, const std::string& name, int itemId)
{
    // A table name cannot be bound as an SQL parameter, so it is joined into the statement; the
    // callers pass fixed literals, and the player's name goes in through bind.
    store.withDb([&](sql::Database& db) {
        auto add = db.prepare(std::string("INSERT INTO ") + table + " (name, item_id) VALUES (?1, ?2)");
        add.bind(1, name).bind(2, std::int64_t{itemId});
        add.run();
        // Trims by number: once row 25 is in, 25 - 20 = 5, so rows up to 5 go and 6 to 25 stay.
        // While the highest seq is 20 or less the bound is not above 0 and no row matches.
        auto trim = db.prepare(std::string("DELETE FROM ") + table + " WHERE seq <= (SELECT MAX(seq) FROM " + table +
                               ") - ?1");
        trim.bind(1, std::int64_t{TreasureDraw::kHistoryLength});
        return trim.run();
    });
}

// Oldest first, as the client lists them from the bottom.
json history(Store& store, const char* table)
{
    json list = json::array();
    store.withDb([&](sql::Database& db) {
        // The inner query picks the newest rows by falling seq and the outer one turns them back
        // into rising order. A single ascending query with the limit would keep the oldest rows if
        // the table held more.
        auto st = db.prepare(std::string("SELECT name, item_id FROM (SELECT seq, name, item_id FROM ") + table +
                             " ORDER BY seq DESC LIMIT ?1) ORDER BY seq");
        st.bind(1, std::int64_t{TreasureDraw::kHistoryLength});
        while (st.step()) list.push_back({{"Name", st.textAt(0)}, {"ItemID", st.intAt(1)}});
    });
    return list;
}

// A fresh world's list starts with a few draws of its cast, so that it is never bare.
void seedDrawHistory(Store& store)
{
    bool empty = true;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT COUNT(*) FROM treasure_draw_history");
        if (st.step()) empty = st.intAt(0) == 0;
    });
    // This runs whenever a character enters, so the count is what keeps the cast from being added
    // again.
    if (!empty) return;
    const auto cast = Cast::list(store);
    // Steps of five spread the cast over the showcase: indexes 0, 5, 10, 15 and 20 are items 2015,
    // 2203, 6031, 4033 and 6101.
    const auto& prizes = TreasureDraw::showcase();
    for (std::size_t i = 0; i < cast.size() && i < 5; ++i)
        addHistory(store, "treasure_draw_history", cast[i].name, prizes[(i * 5) % prizes.size()].itemId);
}

} // namespace

// The weights add up to 112, so a prize of weight 1 comes up about once in 112 draws and one of
// weight 10 about once in 11. draw sums them anew, so a weight can change without touching it, but
// the length of 24 is part of the type.
const std::array<TreasureDraw::Prize, 24>& TreasureDraw::showcase()
{
    // Outfit pieces first and rare; materials and gems make up most draws.
    static const std::array<Prize, 24> items = {{
        {2015, 1, 1},  {2016, 1, 1},  {2105, 1, 1},  {2204, 1, 1},  {2104, 1, 2},  {2203, 1, 2},
        {2014, 1, 2},  {2301, 1, 2},  {3302, 1, 3},  {4005, 1, 3},  {6031, 1, 3},  {6027, 1, 4},
        {4003, 2, 6},  {4013, 2, 6},  {4023, 2, 6},  {4033, 2, 6},  {6002, 5, 6},  {6028, 5, 8},
        {7321, 1, 5},  {8013, 5, 8},  {6101, 2, 8},  {6201, 2, 8},  {406, 10, 10}, {137, 2, 10},
    }};
    return items;
}

// exchange looks an entry up by id and takes the first match, so ids must stay unique. The
// needItems are alternatives: entry 2 asks for one 2001 or one 2005 besides its 200 score, not for
// both.
const std::vector<TreasureDraw::ShopEntry>& TreasureDraw::shop()
{
    static const std::vector<ShopEntry> entries = {
        {1, 1, 2015, 1, 300, {2014}, "屠龙"},
        {2, 1, 2016, 1, 200, {2001, 2005}, "青铜剑或修罗"},
        {3, 1, 2014, 1, 500, {}, nullptr},
        {4, 2, 2104, 1, 200, {}, nullptr},
        {5, 2, 2203, 1, 150, {}, nullptr},
        {6, 3, 2105, 1, 400, {2104}, "烈阳战甲"},
        {7, 3, 2204, 1, 300, {2203}, "烈阳头盔"},
        {8, 4, 6028, 5, 10, {}, nullptr},
        {9, 4, 6027, 1, 10, {4001, 4011}, "1级红宝石或蓝宝石"},
        {10, 4, 4003, 1, 30, {}, nullptr},
    };
    return entries;
}

// A character without a row gets the defaults of State: no score, and discount days of -1, meaning
// never used.
TreasureDraw::State TreasureDraw::load(Store& store, std::int64_t characterId)
{
    State s;
    if (!store.ensureTables(kSchema)) return s;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT score, draws, one_discount_day, ten_discount_day FROM treasure_draw "
                             "WHERE character_id = ?1");
        st.bind(1, characterId);
        if (!st.step()) return;
        // A negative stored score or draw count is read as 0, so the rest of the code can count on
        // values from 0 up.
        s.score = std::max<std::int64_t>(st.intAt(0), 0);
        s.draws = std::max<std::int64_t>(st.intAt(1), 0);
        s.oneDiscountDay = st.intAt(2);
        s.tenDiscountDay = st.intAt(3);
    });
    return s;
}

// One statement covers both the first save and later ones, using the same numbered parameters in
// the insert and the update. On false the callers only log: state_ keeps the new values, and the
// next successful save writes them.
bool TreasureDraw::save(PlayerContext& ctx)
{
    if (!ctx.store().ensureTables(kSchema)) return false;
    return ctx.store().withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO treasure_draw (character_id, score, draws, one_discount_day, "
                             "ten_discount_day) VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(character_id) DO UPDATE SET "
                             "score = ?2, draws = ?3, one_discount_day = ?4, ten_discount_day = ?5");
        st.bind(1, ctx.player.roleId).bind(2, state_.score).bind(3, state_.draws);
        st.bind(4, state_.oneDiscountDay).bind(5, state_.tenDiscountDay);
        return st.run();
    });
}

// Has to run before requests are answered, because changeRecord, draw and exchange use state_ and
// gen_ without loading them. The tables are ensured before the seeding, which queries them at
// once.
void TreasureDraw::onEnter(PlayerContext& ctx)
{
    state_ = load(ctx.store(), ctx.player.roleId);
    gen_ = drawGenerator(ctx.world, ctx.player.roleId, kSalt);
    if (ctx.store().ensureTables(kSchema)) seedDrawHistory(ctx.store());
}

// A used discount is reported by leaving its key out. Nothing is reset at the change of day: the
// comparison with today() alone opens the discount again.
json TreasureDraw::changeRecord(PlayerContext& ctx) const
{
    const std::int64_t today = ctx.world.today();
    json record = {{"drawscore", state_.score}};
    if (state_.oneDiscountDay != today) record["onediscountyb"] = kOneDiscount;
    if (state_.tenDiscountDay != today) {
        record["tendiscountyb"] = kTenDiscount;
        record["discountinfo"] = kDiscountInfo;
    }
    return record;
}

// Returns false for another module or a function not listed here, and true for every request it
// handles, refused draws and exchanges included.
bool TreasureDraw::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId != codes::MODULE_ID_EQUIP_LUCK_DRAW) return false;
    switch (funcId) {
    case luck::FUN_BASE_INFO: {
        json items = json::array();
        for (const Prize& p : showcase()) items.push_back({{"id", p.itemId}});
        ctx.sendJson(moduleId, funcId,
                     {{"ShowItems", items},
                      {"SrcOneNeedYB", kOnePrice},
                      {"OneNeedItemNum", kTicketsPerDraw},
                      {"SrcTenNeedYB", kTenPrice}});
        return true;
    }
    case luck::FUN_CHG_INFO:
        ctx.sendJson(moduleId, funcId, changeRecord(ctx));
        return true;
    case luck::FUN_DRAW_HISTORY:
        ctx.sendJson(moduleId, funcId, history(ctx.store(), "treasure_draw_history"));
        return true;
    case luck::FUN_SHOW_SCORE_SHOP: {
        json list = json::array();
        for (const ShopEntry& e : shop()) {
            json entry = {{"id", e.id},
                          {"type", e.type},
                          {"itemid", e.itemId},
                          {"itemnum", e.count},
                          {"needscore", e.needScore}};
            // Entries that ask for score alone go out without these two keys, not with empty
            // values.
            if (!e.needItems.empty()) entry["needitem"] = e.needItems;
            if (e.needItemDesc) entry["needitemdesc"] = e.needItemDesc;
            list.push_back(std::move(entry));
        }
        ctx.sendJson(moduleId, funcId, {{"ShopList", list}, {"RuleInfo", kRuleInfo}});
        return true;
    }
    case luck::FUN_SCORE_EXCHANGE_HISTORY:
        ctx.sendJson(moduleId, funcId, history(ctx.store(), "treasure_exchange_history"));
        return true;
    case luck::FUN_ITEM_DRAW:
    case luck::FUN_YB_DRAW:
    case luck::FUN_YB_TENDRAW:
        draw(ctx, funcId);
        return true;
    case luck::FUN_SCORE_EXCHANGE_ITEM:
        exchange(ctx, request);
        return true;
    default:
        return false;
    }
}

void TreasureDraw::draw(PlayerContext& ctx, int funcId)
{
    // The count also decides the room needed: with 95 of 100 cells in use a ten-draw would need
    // 105 and is refused before any payment.
    const int count = funcId == luck::FUN_YB_TENDRAW ? 10 : 1;
    Items* items = ctx.feature<Items>();
    Wallet* wallet = ctx.feature<Wallet>();
    // Each prize may take a cell of its own: a draw the bag cannot hold is not paid for.
    const bool room = items && static_cast<int>(items->bagList().size()) + count <= items->bagCapacity();
    bool paid = false;
    if (room && funcId == luck::FUN_ITEM_DRAW) {
        paid = Items::takeFrom(ctx, kTicket, kTicketsPerDraw);
    } else if (room && wallet) {
        // A reference into state_, so setting it below marks the right discount as used; the
        // single draw and the ten-draw each have their own day.
        std::int64_t& day = count == 10 ? state_.tenDiscountDay : state_.oneDiscountDay;
        const bool discounted = day != ctx.world.today();
        const std::int64_t price =
            count == 10 ? (discounted ? kTenDiscount : kTenPrice) : (discounted ? kOneDiscount : kOnePrice);
        paid = wallet->spend(ctx, Wallet::Ingot, price);
        // Only a paid draw uses up the discount. If the ingots do not suffice, the day stays as it
        // was and the lower price is still open.
        if (paid && discounted) day = ctx.world.today();
    }
    json drawn = json::array();
    if (paid) {
        int total = 0;
        for (const Prize& p : showcase()) total += p.weight;
        for (int i = 0; i < count; ++i) {
            // Walks the cumulative weights: a roll of 14 loses 12 to the first eight prizes,
            // leaving 2, and the ninth, of weight 3, brings it to -1, so item 3302 is drawn. With
            // a roll from 1 to the total the loop always finds a prize, and the front one is just
            // a starting value.
            std::int64_t roll = drawBetween(gen_, 1, total);
            const Prize* prize = &showcase().front();
            for (const Prize& p : showcase()) {
                roll -= p.weight;
                if (roll <= 0) {
                    prize = &p;
                    break;
                }
            }
            if (!items->give(ctx, prize->itemId, prize->count))
                logError("treasure draw: prize ", prize->itemId, " did not fit the bag of ", ctx.player.roleId);
            drawn.push_back({{"id", prize->itemId}, {"num", prize->count}});
            addHistory(ctx.store(), "treasure_draw_history", ctx.player.name, prize->itemId);
        }
        // Score is earned per prize, whether paid by ticket or ingots: a ten-draw adds 10 * 10 =
        // 100. The discount day set above reaches the database through this same save.
        state_.draws += count;
        state_.score += kScorePerDraw * count;
        if (!save(ctx)) logError("treasure draw: draw of character ", ctx.player.roleId, " not saved");
    }
    // A refused draw answers with no items: the client's buttons come back.
    ctx.sendJson(codes::MODULE_ID_EQUIP_LUCK_DRAW, funcId, {{"drawitems", drawn}});
    // A refused draw changed neither score nor history, so there is nothing more to send.
    if (!paid) return;
    ctx.sendJson(codes::MODULE_ID_EQUIP_LUCK_DRAW, luck::FUN_CHG_INFO, changeRecord(ctx));
    ctx.sendJson(codes::MODULE_ID_EQUIP_LUCK_DRAW, luck::FUN_DRAW_HISTORY,
                 history(ctx.store(), "treasure_draw_history"));
}

// Runs its checks before taking anything, then takes the piece, gives the goods and lowers the
// score last. Every refusal sends its own retcode and leaves the score as it was.
void TreasureDraw::exchange(PlayerContext& ctx, const json& request)
{
    auto reply = [&](int retcode) {
        ctx.sendJson(codes::MODULE_ID_EQUIP_LUCK_DRAW, luck::FUN_SCORE_EXCHANGE_ITEM, {{"retcode", retcode}});
    };
    // A request that is no object, or lacks the field, gives a null value here. It then fails the
    // integer tests below and ends in a refusal.
    const json id = request.is_object() ? request.value("id", json()) : json();
    const json recog = request.is_object() ? request.value("itemRecogId", json()) : json();
    const auto& entries = shop();
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const ShopEntry& e) {
        return id.is_number_integer() && id.get<std::int64_t>() == e.id;
    });
    if (entry == entries.end()) return reply(kUnknownEntry);
    if (state_.score < entry->needScore) return reply(kScoreShort);
    Items* items = ctx.feature<Items>();
    if (!items) return reply(kBagFull);
    if (!entry->needItems.empty()) {
        // Only an item of the player's own bag, of an accepted kind, is taken.
        const std::int64_t recogId = recog.is_number_integer() ? recog.get<std::int64_t>() : 0;
        const Items::Instance* handed = recogId > 0 ? items->bagItem(recogId) : nullptr;
        if (!handed || std::find(entry->needItems.begin(), entry->needItems.end(), handed->itemId) ==
                           entry->needItems.end())
            return reply(kNotHandedIn);
        // The handed-in piece frees its cell only when it was the stack's last.
        if (static_cast<int>(items->bagList().size()) >= items->bagCapacity() && handed->count > 1)
            return reply(kBagFull);
    }
    std::optional<Items::Instance> taken;
    if (!entry->needItems.empty()) {
        // recog is known to hold an integer here, since anything else was refused above. The piece
        // is taken before the goods are given so that in a full bag the cell it frees can hold
        // them.
        taken = items->takeOne(ctx, recog.get<std::int64_t>());
        if (!taken) return reply(kNotHandedIn);
    }
    if (!items->give(ctx, entry->itemId, entry->count)) {
        // taken holds the removed instance itself, so that one goes back and not a new item of the
        // same kind.
        if (taken && !items->putInstance(ctx, *taken))
            logError("treasure draw: handed-in item of character ", ctx.player.roleId, " not put back");
        return reply(kBagFull);
    }
    // Cannot fall below zero, as the score was compared with needScore above: 350 points spent on
    // entry 1 leave 50.
    state_.score -= entry->needScore;
    if (!save(ctx)) logError("treasure draw: exchange of character ", ctx.player.roleId, " not saved");
    addHistory(ctx.store(), "treasure_exchange_history", ctx.player.name, entry->itemId);
    reply(kExchanged);
    ctx.sendJson(codes::MODULE_ID_EQUIP_LUCK_DRAW, luck::FUN_CHG_INFO, changeRecord(ctx));
    ctx.sendJson(codes::MODULE_ID_EQUIP_LUCK_DRAW, luck::FUN_SCORE_EXCHANGE_HISTORY,
                 history(ctx.store(), "treasure_exchange_history"));
}

} // namespace devserver
