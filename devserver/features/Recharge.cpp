/*
 * Takes a purchase from order to ingots. An order moves one way through the states 'open', 'paid'
 * and 'credited', and each UPDATE names the state it leaves, so a repeated step changes no row. A
 * store receipt is checked against its order and marks it paid; creditPaidOrders then hands paid
 * orders to the Wallet feature, together with the callback that moves them to 'credited'. Entering
 * runs the same crediting for orders still waiting. The JSON side serves the product list, the
 * character's flags and the first-recharge reward.
 */
#include "devserver/features/Recharge.h"

#include "devserver/Crypto.h"
#include "core/wire/MessageIds.h"
#include "devserver/GameCodes.h"
#include "devserver/Log.h"
#include "devserver/PayServices.h"
#include "devserver/PaymentHold.h"
#include "devserver/features/Items.h"
#include "devserver/features/Wallet.h"

#include <vector>

namespace devserver {

using nlohmann::json;

namespace {

// state holds 'open', 'paid' or 'credited'. The primary key on transaction_id keeps one store
// transaction from being recorded for two orders. The index serves the lookups by character and
// state.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS recharge_orders (
    order_no TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL,
    character_id INTEGER NOT NULL,
    product TEXT NOT NULL,
    count INTEGER NOT NULL,
    amount_fen INTEGER NOT NULL,
    created_at INTEGER NOT NULL,
    paid_at INTEGER NOT NULL DEFAULT 0,
    state TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS recharge_orders_character ON recharge_orders (character_id, state);
CREATE TABLE IF NOT EXISTS store_transactions (
    transaction_id TEXT PRIMARY KEY,
    order_no TEXT NOT NULL
);
)sql";

// The first-recharge rewards: {item, count, shine}.
struct Reward {
    int item;
    int count;
    bool hot;
};
// The same table is shown to the client and handed out on the draw, so the two cannot differ.
constexpr Reward kFirstRechargeRewards[] = {{2014, 1, true}, {6002, 100, false}, {406, 20, false},
                                            {6201, 5, false}};

// orderFrom reads these columns by position; a change in their order has to be made in both
// places.
constexpr const char* kOrderColumns =
    "order_no, account_id, character_id, product, count, amount_fen, created_at, state";

Recharge::Order orderFrom(const sql::Statement& st)
{
    Recharge::Order o;
    o.orderNo = st.textAt(0);
    o.accountId = st.intAt(1);
    o.characterId = st.intAt(2);
    o.productId = st.textAt(3);
    o.count = static_cast<int>(st.intAt(4));
    o.amountFen = st.intAt(5);
    o.createdAt = st.intAt(6);
    o.state = st.textAt(7);
    return o;
}

// Yuan as the client reads it: whole yuan without a decimal point.
json yuan(std::int64_t fen)
{
    // 600 fen become the integer 6, and 650 become 6.5. Dividing as a double in both cases would
    // write the first as 6.0.
    if (fen % 100 == 0) return fen / 100;
    return static_cast<double>(fen) / 100.0;
}

} // namespace

// Returns a pointer into kProducts, or null for an id that is not on sale, which an order kept
// from an older product list may hold.
const Recharge::Product* Recharge::productById(const std::string& productId)
{
    for (const Product& p : kProducts)
        if (productId == p.productId) return &p;
    return nullptr;
}

const Recharge::Product* Recharge::productByItem(std::int64_t itemId)
{
    for (const Product& p : kProducts)
        if (itemId == p.itemId) return &p;
    return nullptr;
}

// The methods here call this before their own SQL and give up with an empty or false result when
// it fails.
bool Recharge::ensureTables(Store& store)
{
    return store.ensureTables(kSchema);
}

// Keeps an order as 'open' and returns its number; nothing is paid or credited yet. Without a
// result no order was kept, so there is no number to hand on.
std::optional<std::string> Recharge::createOrder(Store& store, std::int64_t accountId, std::int64_t characterId,
                                                 const Product& product, int count, std::int64_t now)
{
    if (!ensureTables(store)) return std::nullopt;
    const std::string orderNo = "D" + crypto::randomHex(16);
    const bool kept = store.withDb([&](sql::Database& db) {
        auto st = db.prepare("INSERT INTO recharge_orders (order_no, account_id, character_id, product, count, "
                             "amount_fen, created_at, state) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 'open')");
        st.bind(1, orderNo).bind(2, accountId).bind(3, characterId).bind(4, std::string_view(product.productId));
        // The amount is fixed when the order is made: two of a product at 600 fen are kept as
        // 1200, and a later price change does not touch them.
        st.bind(5, std::int64_t{count}).bind(6, product.priceFen * count).bind(7, now);
        return st.run();
    });
    if (!kept) return std::nullopt;
    return orderNo;
}

// An empty result stands for an unknown number and for unavailable tables alike.
std::optional<Recharge::Order> Recharge::order(Store& store, const std::string& orderNo)
{
    if (!ensureTables(store)) return std::nullopt;
    return store.withDb([&](sql::Database& db) -> std::optional<Order> {
        auto st = db.prepare(std::string("SELECT ") + kOrderColumns + " FROM recharge_orders WHERE order_no = ?1");
        st.bind(1, orderNo);
        if (!st.step()) return std::nullopt;
        return orderFrom(st);
    });
}

// Moves an order from 'open' to 'paid' and reports whether this very call did so. A second call
// finds no open row, changes nothing and returns false, and paid_at keeps its first value.
bool Recharge::markPaid(Store& store, const std::string& orderNo, std::int64_t paidAt)
{
    if (!ensureTables(store)) return false;
    return store.withDb([&](sql::Database& db) {
        auto st = db.prepare(
            "UPDATE recharge_orders SET state = 'paid', paid_at = ?2 WHERE order_no = ?1 AND state = 'open'");
        st.bind(1, orderNo).bind(2, paidAt);
        // An UPDATE that matches no row still runs without error, so the number of changed rows
        // has to be checked as well.
        return st.run() && db.changes() == 1;
    });
}

// Only credited orders count, so one that is open or paid does not yet use up the first-purchase
// bonus. An item that belongs to no product gives false.
bool Recharge::boughtBefore(Store& store, std::int64_t characterId, int itemId) const
{
    const Product* product = productByItem(itemId);
    if (!product || !ensureTables(store)) return false;
    return store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT 1 FROM recharge_orders WHERE character_id = ?1 AND product = ?2 "
                             "AND state = 'credited' LIMIT 1");
        st.bind(1, characterId).bind(2, std::string_view(product->productId));
        return st.step();
    });
}

// The entries follow kProducts, and the flags in changeRecord follow the same order without naming
// their product, so both loops must keep it.
json Recharge::rechargeList()
{
    json list = json::array();
    for (const Product& p : kProducts)
        list.push_back({{"idx", p.itemId},
                        {"itemid", p.itemId},
                        {"name", p.name},
                        {"needrmb", yuan(p.priceFen)},
                        {"present", p.bonus},
                        {"presentid", kBonusItem},
                        {"desp", p.once ? "限购一次" : "充值即得元宝"},
                        {"num", p.ingots},
                        {"productid", p.productId}});
    return list;
}

// A flag is 1 while the product was never credited to this character, 2 once a one-time product
// was, and 0 for others already bought. Without a wallet the VIP figures come from a default
// Recharge value.
json Recharge::changeRecord(PlayerContext& ctx) const
{
    json flags = json::array();
    for (const Product& p : kProducts) {
        const bool bought = boughtBefore(ctx.store(), ctx.player.roleId, p.itemId);
        flags.push_back({{"flag", !bought ? 1 : (p.once ? 2 : 0)}});
    }
    const Wallet* wallet = ctx.feature<Wallet>();
    const Wallet::Recharge r = wallet ? wallet->recharge() : Wallet::Recharge{};
    const std::size_t top = Wallet::kVipRechargeYuan.size();
    std::int64_t need = 0, next = 0;
    // With a next step of 100 yuan and 3050 fen recharged, (10000 - 3050 + 99) / 100 gives 70 yuan
    // for the 69.5 still open. A total already past the step gives 0. At the top level the table
    // has no further entry, so both numbers stay 0.
    if (static_cast<std::size_t>(r.vipLevel) < top) {
        next = Wallet::kVipRechargeYuan[r.vipLevel];
        // Rounded up: a part of a yuan still to pay is a yuan to pay.
        need = std::max<std::int64_t>(0, (next * 100 - r.totalFen + 99) / 100);
    }
    return {{"flags", flags}, {"needrecharge", need}, {"nextviprecharge", next}};
}

// Looks at single orders, not their sum: credited orders of 600 and 3000 fen give 3000. max over
// no rows is NULL, which coalesce turns into 0.
std::int64_t Recharge::largestCreditedFen(Store& store, std::int64_t characterId)
{
    std::int64_t fen = 0;
    if (!ensureTables(store)) return fen;
    store.withDb([&](sql::Database& db) {
        auto st = db.prepare("SELECT coalesce(max(amount_fen), 0) FROM recharge_orders WHERE character_id = ?1 AND state = 'credited'");
        st.bind(1, characterId);
        if (st.step()) fen = st.intAt(0);
    });
    return fen;
}

// Picks up orders that were paid but not credited before, for example because they were paid while
// the character was away.
void Recharge::onEnter(PlayerContext& ctx)
{
    creditPaidOrders(ctx);
}

// Collects the paid orders first and credits them after the query is done, since crediting changes
// the very state the query selects by. Orders that are not credited stay 'paid' and are found
// again by the next call.
void Recharge::creditPaidOrders(PlayerContext& ctx)
{
    if (!ensureTables(ctx.store())) return;
    std::vector<Order> paid = ctx.store().withDb([&](sql::Database& db) {
        std::vector<Order> found;
        auto st = db.prepare(std::string("SELECT ") + kOrderColumns +
                             " FROM recharge_orders WHERE character_id = ?1 AND state = 'paid'");
        st.bind(1, ctx.player.roleId);
        while (st.step()) found.push_back(orderFrom(st));
        return found;
    });
    bool any = false;
    // creditOrder stands on the left so that it runs for each order; with any in front, the first
    // success would skip the rest.
    for (const Order& o : paid) any = creditOrder(ctx, o) || any;
    // One record is enough for the whole batch, as it is built from the state after the last
    // order.
    if (any) ctx.sendJson(codes::MODULE_ID_RECHARGE, codes::RECHARGE_CHANGE, changeRecord(ctx));
}

// Needs the wallet feature and a product that is still listed; otherwise the order is left as it
// is.
bool Recharge::creditOrder(PlayerContext& ctx, const Order& o)
{
    Wallet* wallet = ctx.feature<Wallet>();
    const Product* product = productById(o.productId);
    if (!wallet || !product) return false;
    // Has to be asked before crediting, because afterwards this order itself would count as an
    // earlier purchase. With two paid orders for the same product, the one credited first gets the
    // bonus and the next does not.
    const bool first = !boughtBefore(ctx.store(), ctx.player.roleId, product->itemId);
    // The count multiplies the ingots but not the bonus: a product of 60 ingots and 30 bonus,
    // bought twice in one first order, gives 120 and 30.
    const std::int64_t ingots = product->ingots * o.count;
    const std::int64_t bonus = first ? product->bonus : 0;
    const bool credited = wallet->creditRecharge(ctx, ingots, bonus, o.amountFen, [&](sql::Database& db) {
        // Reports true only if the order was still 'paid', which tells the wallet whether this
        // credit is the one that counts.
        auto st = db.prepare(
            "UPDATE recharge_orders SET state = 'credited' WHERE order_no = ?1 AND state = 'paid'");
        st.bind(1, o.orderNo);
        return st.run() && db.changes() == 1;
    });
    if (credited)
        logInfo("recharge: order ", o.orderNo, " credited to character ", ctx.player.roleId);
    else
        logWarn("recharge: order ", o.orderNo, " not credited now");
    return credited;
}

// If the hold parks the receipt, the lambda answers in a later turn; if park returns false, it is
// answered here at once.
bool Recharge::onMessage(PlayerContext& ctx, const WireMessage& message)
{
    if (message.id != tolv::wire::id::CM_RECHARGE_VERIFY) return false;
    const std::string orderNo = textField(message, "OrderID");
    const std::string receipt = textField(message, "Receipt");
    const Recharge* self = this;
    // Copies both strings because the message may be gone by the time this runs. self is only
    // compared, not followed: the answer is given only if the turn's player still has this same
    // Recharge object.
    auto answer = [self, orderNo, receipt](PlayerContext& turn) {
        if (auto* recharge = turn.feature<Recharge>(); recharge == self) recharge->answerReceipt(turn, orderNo, receipt);
    };
    if (!ctx.world.shared<PaymentHold>().park(ctx.player.roleId, this, orderNo, answer))
        answerReceipt(ctx, orderNo, receipt);
    return true;
}

// The answers were parked under this object's address, so they are dropped before it can go away.
void Recharge::onLeave(PlayerContext& ctx)
{
    ctx.world.shared<PaymentHold>().drop(this);
}

// The parked and the immediate route both end here, so each receipt that gets this far is answered
// with one code.
void Recharge::answerReceipt(PlayerContext& ctx, const std::string& orderNo, const std::string& receipt)
{
    const int code = verifyReceipt(ctx, orderNo, receipt);
    logInfo("recharge: receipt of order ", orderNo, " answered ", code);
    ctx.send(serverMessage(tolv::wire::id::SM_RECHARGE_VERIFY_RSP,
                           {{"OrderID", orderNo}, {"ErrorCode", std::int64_t{code}}}));
}

// Checks the receipt itself, then that the order exists, belongs to this account and character,
// and matches in product and quantity. Only then is anything written. Each failed test returns its
// own step's code, so their order decides what the client is told.
int Recharge::verifyReceipt(PlayerContext& ctx, const std::string& orderNo, const std::string& receipt)
{
    auto checked = pay::checkStoreReceipt(receipt, ctx.world.storeReceiptKey());
    if (!checked || checked->orderNo != orderNo) return codes::RECHARGE_VERIFY_BAD_RECEIPT;
    auto o = order(ctx.store(), orderNo);
    if (!o) return codes::RECHARGE_VERIFY_UNKNOWN_ORDER;
    if (o->accountId != ctx.player.accountId || o->characterId != ctx.player.roleId)
        return codes::RECHARGE_VERIFY_OTHERS_ORDER;
    if (checked->productId != o->productId || checked->quantity != o->count) return codes::RECHARGE_VERIFY_BAD_RECEIPT;
    if (!ensureTables(ctx.store())) return codes::RECHARGE_VERIFY_TRY_LATER;
    // The transaction is kept with the payment, in one unit: a receipt pays one order once.
    const std::string state = ctx.store().withDb([&](sql::Database& db) {
        // Stays "refused" unless a branch below says otherwise.
        std::string result = "refused";
        db.atomically([&] {
            auto used = db.prepare("SELECT order_no FROM store_transactions WHERE transaction_id = ?1");
            used.bind(1, checked->transaction);
            if (used.step()) {
                // A transaction seen before is "again" only when it comes with the order it paid
                // and that order has left 'open'. Used with another order, it is refused.
                result = used.textAt(0) == orderNo && o->state != "open" ? "again" : "refused";
                return false;
            }
            // A new transaction for an order already past 'open' is not recorded.
            if (o->state != "open") {
                result = "again";
                return false;
            }
            auto keep = db.prepare("INSERT INTO store_transactions (transaction_id, order_no) VALUES (?1, ?2)");
            keep.bind(1, checked->transaction).bind(2, orderNo);
            auto paid = db.prepare("UPDATE recharge_orders SET state = 'paid' WHERE order_no = ?1 AND state = 'open'");
            paid.bind(1, orderNo);
            // keep runs before paid so that changes() speaks of the UPDATE. The order was read
            // before this unit began; if it left 'open' since then, no row changes and the answer
            // is "later".
            if (!keep.run() || !paid.run() || db.changes() != 1) {
                result = "later";
                return false;
            }
            result = "paid";
            return true;
        });
        return result;
    });
    if (state == "again") return codes::RECHARGE_VERIFY_ALREADY;
    if (state == "later") return codes::RECHARGE_VERIFY_TRY_LATER;
    if (state != "paid") return codes::RECHARGE_VERIFY_BAD_RECEIPT;
    // Credits whatever is paid for this character, not only this order, so the order is read again
    // to learn how it ended. If it is still 'paid', the client is told to try later.
    creditPaidOrders(ctx);
    auto after = order(ctx.store(), orderNo);
    return after && after->state == "credited" ? codes::RECHARGE_VERIFY_CREDITED : codes::RECHARGE_VERIFY_TRY_LATER;
}

// False leaves a request of another module or an unknown function unhandled.
bool Recharge::onJson(PlayerContext& ctx, int moduleId, int funcId, const json& request)
{
    if (moduleId != codes::MODULE_ID_RECHARGE) return false;
    switch (funcId) {
    case codes::RECHARGE_CONFIG:
        ctx.sendJson(moduleId, funcId, rechargeList());
        return true;
    case codes::RECHARGE_CHANGE:
        ctx.sendJson(moduleId, funcId, changeRecord(ctx));
        return true;
    case codes::FIRST_RECHARGE_BASE_INFO: {
        json list = json::array();
        for (const Reward& r : kFirstRechargeRewards)
            list.push_back({{"id", r.item}, {"num", r.count}, {"hot", r.hot ? 1 : 0}});
        ctx.sendJson(moduleId, funcId, list);
        return true;
    }
    case codes::FIRST_RECHARGE_CHG_INFO: {
        const Wallet* wallet = ctx.feature<Wallet>();
        ctx.sendJson(moduleId, funcId,
                     {{"btnflag", wallet ? wallet->recharge().firstState : codes::STATUS_NOT_DRAW}});
        return true;
    }
    case codes::DRAW_FIRST_RECHARGE: {
        Wallet* wallet = ctx.feature<Wallet>();
        Items* items = ctx.feature<Items>();
        // Claimed once: the state moves on before the rewards go into the bag.
        if (wallet && items && wallet->recharge().firstState == codes::STATUS_CAN_DRAW &&
            wallet->markFirstRechargeDrawn(ctx)) {
            for (const Reward& r : kFirstRechargeRewards)
                if (!items->give(ctx, r.item, r.count))
                    logWarn("recharge: first-recharge reward ", r.item, " did not fit the bag");
        }
        // Both replies go out whether or not the draw succeeded, so the button shows the state the
        // wallet holds now.
        ctx.sendJson(moduleId, funcId, json::object());
        ctx.sendJson(moduleId, codes::FIRST_RECHARGE_CHG_INFO,
                     {{"btnflag", wallet ? wallet->recharge().firstState : codes::STATUS_NOT_DRAW}});
        return true;
    }
    case codes::RECHARGE_DEV_CREDIT: {
        // The desktop build's recharge: credits at once, and only under the development option.
        const json item = request.is_object() ? request.value("itemid", json()) : json();
        const Product* product = item.is_number_integer() ? productByItem(item.get<std::int64_t>()) : nullptr;
        if (!ctx.world.devRecharge() || !product) {
            logWarn("recharge: development recharge refused");
            return true;
        }
        const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                     ctx.world.now().time_since_epoch()).count();
        // The order is kept with account 0 and a count of 1. It then passes through 'paid' and
        // creditPaidOrders like a bought one, so bonus, flags and VIP figures follow the same
        // rules.
        auto orderNo = createOrder(ctx.store(), 0, ctx.player.roleId, *product, 1, now);
        if (orderNo && markPaid(ctx.store(), *orderNo, now)) creditPaidOrders(ctx);
        return true;
    }
    default:
        return false;
    }
}

} // namespace devserver
