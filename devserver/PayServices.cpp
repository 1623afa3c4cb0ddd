#include "devserver/PayServices.h"

#include "core/wire/Cipher.h"
#include "devserver/Crypto.h"
#include "devserver/Feature.h"
#include "devserver/Log.h"
#include "devserver/PaymentHold.h"
#include "devserver/UrlText.h"
#include "devserver/features/Recharge.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <httplib.h>
#include <set>

namespace devserver {

using nlohmann::json;

namespace pay {

namespace {
constexpr const char* kOrderKeys[] = {"Action", "_time",     "KindID",    "UserID",   "PayType", "ClientKind",
                                      "Money",  "Num",       "ProductNo", "ChannelID", "RoleName", "ServerID"};

std::optional<std::int64_t> wholeNumber(const std::string& text)
{
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}
} // namespace

std::optional<std::map<std::string, std::string>> parseOrderText(const std::string& text)
{
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string pair = text.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq == std::string::npos || pair.find('=', eq + 1) != std::string::npos) return std::nullopt;
        const std::string key = pair.substr(0, eq);
        if (std::find(std::begin(kOrderKeys), std::end(kOrderKeys), key) == std::end(kOrderKeys)) return std::nullopt;
        if (!fields.emplace(key, pair.substr(eq + 1)).second) return std::nullopt;
        start = end + 1;
    }
    if (fields.size() != std::size(kOrderKeys)) return std::nullopt;
    for (const auto& [key, value] : fields)
        for (unsigned char c : value)
            if (c < 0x20 || c == 0x7f) return std::nullopt;
    return fields;
}

std::optional<std::int64_t> parseYuan(const std::string& text)
{
    const std::size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string part = dot == std::string::npos ? "" : text.substr(dot + 1);
    if (dot != std::string::npos && (part.empty() || part.size() > 2)) return std::nullopt;
    if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    auto yuan = wholeNumber(whole);
    if (!yuan || *yuan > 100000000) return std::nullopt;
    std::int64_t fen = *yuan * 100;
    if (!part.empty()) fen += (part[0] - '0') * 10 + (part.size() == 2 ? part[1] - '0' : 0);
    return fen;
}

std::string notifySignature(const std::map<std::string, std::string>& fields, const std::string& key)
{
    std::string text;
    for (const auto& [name, value] : fields) { // a std::map is sorted by name
        if (name == "sign") continue;
        if (!text.empty()) text += '&';
        text += name + "=" + value;
    }
    return crypto::hmacSha256Hex(key, text);
}

std::string storeReceipt(const std::string& transaction, const std::string& productId, int quantity,
                         const std::string& orderNo, const std::string& key)
{
    std::map<std::string, std::string> fields = {{"transaction", transaction},
                                                 {"product", productId},
                                                 {"quantity", std::to_string(quantity)},
                                                 {"order", orderNo}};
    json receipt(fields);
    receipt["sign"] = notifySignature(fields, key);
    return receipt.dump();
}

std::optional<Receipt> checkStoreReceipt(const std::string& text, const std::string& key)
{
    const json receipt = json::parse(text, nullptr, false);
    if (!receipt.is_object() || key.empty()) return std::nullopt;
    std::map<std::string, std::string> fields;
    for (const char* name : {"transaction", "product", "quantity", "order", "sign"}) {
        auto it = receipt.find(name);
        if (it == receipt.end() || !it->is_string()) return std::nullopt;
        fields[name] = it->get<std::string>();
    }
    if (!crypto::equalConstantTime(notifySignature(fields, key), fields["sign"])) return std::nullopt;
    auto quantity = wholeNumber(fields["quantity"]);
    if (!quantity || *quantity < 1 || *quantity > Recharge::kMaxCount) return std::nullopt;
    return Receipt{fields["transaction"], fields["product"], fields["order"], static_cast<int>(*quantity)};
}

} // namespace pay

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kNoticeSchema =
    "CREATE TABLE IF NOT EXISTS payment_notices (notify_id TEXT PRIMARY KEY, order_no TEXT NOT NULL);";

json refusal(const std::string& reason)
{
    return {{"status", 0}, {"msg", reason}, {"info", ""}};
}

// The form fields of a request (body or query), each once.
std::map<std::string, std::string> formFields(const httplib::Request& req, std::initializer_list<const char*> names)
{
    std::map<std::string, std::string> fields;
    for (const char* name : names)
        if (req.get_param_value_count(name) == 1) fields[name] = req.get_param_value(name);
    return fields;
}

std::optional<std::int64_t> number(const std::map<std::string, std::string>& fields, const char* name)
{
    auto it = fields.find(name);
    if (it == fields.end()) return std::nullopt;
    std::int64_t value = 0;
    const std::string& text = it->second;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::string pay::payPage(const std::string& orderNo, std::int64_t amountFen)
{
    const std::string order = url::escapeMarkup(orderNo);
    char yuan[32];
    std::snprintf(yuan, sizeof yuan, "%lld.%02lld", static_cast<long long>(amountFen / 100),
                  static_cast<long long>(amountFen % 100));
    const std::string amount = std::to_string(amountFen);
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>收银台</title></head><body>"
           "<p>订单 " + order + "</p><p>应付 ¥" + yuan + "</p>"
           "<form method=\"post\" action=\"/devpay/cashier\">"
           "<input type=\"hidden\" name=\"order_no\" value=\"" + order + "\">"
           "<input type=\"hidden\" name=\"amount\" value=\"" + amount + "\">"
           "<button type=\"submit\">确认支付</button></form></body></html>";
}

PayServices::PayServices(std::shared_ptr<GameWorld> world, const ServiceKeys& keys, std::string baseUrl, int payType)
    : world_(std::move(world)), keys_(keys), baseUrl_(std::move(baseUrl)), payType_(payType)
{}

std::int64_t PayServices::nowSeconds() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(world_->now().time_since_epoch()).count();
}

std::string PayServices::createOrder(const std::string& pack, const std::string& signCode)
{
    const std::string text = tolv::cipher::decodeWithBase64AndDes(pack, keys_.orderDesKey);
    const std::string expected = tolv::cipher::md5Hex(tolv::cipher::md5Hex(text) + keys_.orderSignKey);
    if (text.empty() || !crypto::equalConstantTime(expected, signCode)) {
        logWarn("order service: refused an order with a bad signature");
        return refusal("sign").dump();
    }
    auto fields = pay::parseOrderText(text);
    if (!fields) return refusal("order text").dump();
    auto& f = *fields;
    auto time = number(f, "_time");
    auto userId = number(f, "UserID");
    auto serverId = number(f, "ServerID");
    auto count = number(f, "Num");
    auto money = pay::parseYuan(f["Money"]);
    if (f["Action"] != "CreatedOrder" || !time || !userId || !serverId || !count || !money)
        return refusal("order fields").dump();
    // The client stamps its order with its own clock: compare with ours, not the calendar.
    const std::int64_t realNow =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (std::abs(*time - realNow) > pay::kOrderTextSeconds) return refusal("time").dump();
    const Recharge::Product* product = Recharge::productById(f["ProductNo"]);
    if (!product) return refusal("product").dump();
    if (*count < 1 || *count > Recharge::kMaxCount) return refusal("count").dump();
    if (*money != product->priceFen * *count) return refusal("money").dump();
    // The client's UniqueID is the account number plus 100000 (the login server's answer).
    const std::int64_t accountId = *userId - 100000;
    if (accountId <= 0 || *serverId <= 0 || *serverId > 100000) return refusal("account").dump();
    std::int64_t characterId = 0;
    for (const Character& c : world_->store().characters(accountId, static_cast<int>(*serverId)))
        if (c.name == f["RoleName"]) characterId = c.id;
    if (characterId == 0) return refusal("role").dump();

    auto orderNo = Recharge::createOrder(world_->store(), accountId, characterId, *product,
                                         static_cast<int>(*count), nowSeconds());
    if (!orderNo) return refusal("not kept").dump();
    logInfo("order service: order ", *orderNo, " of character ", characterId);
    // The web roads pay on the vendor's page, which the client opens in its web view.
    const bool web = payType_ == 4 || payType_ == 5;
    json record = {{"PayType", payType_},
                   {"wapurl", web ? baseUrl_ + "/devpay/page?order_no=" + *orderNo : ""},
                   {"devpay", baseUrl_ + "/devpay/cashier"},
                   {"OrderNo", *orderNo},
                   {"ProductNo", product->productId},
                   {"Num", *count},
                   {"Money", product->priceFen * *count}};
    return json{{"status", 1}, {"data", tolv::cipher::encodeWithDesAndBase64(record.dump(), keys_.orderDesKey)}}
        .dump();
}

namespace {
// The vendor's notification, tried again with backoff until the backend answers "success".
// Only values are captured: the world's timer may run after the services are gone.
void notifyUntilHeard(std::weak_ptr<GameWorld> world, std::string base, std::map<std::string, std::string> fields,
                      int attempt)
{
    auto held = world.lock();
    if (!held) return;
    if (attempt > pay::kNotifyAttempts) {
        logWarn("vendor: gave up notifying order ", fields.at("order_no"));
        return;
    }
    const auto delay = std::chrono::milliseconds(attempt == 1 ? 0 : 250 << (attempt - 2));
    held->after(delay, [world, base, fields, attempt] {
        httplib::Client client(base);
        client.set_connection_timeout(2);
        client.set_read_timeout(3);
        auto res = client.Post("/devpay/notify", httplib::Params(fields.begin(), fields.end()));
        if (res && res->status == 200 && res->body == "success") return;
        notifyUntilHeard(world, base, fields, attempt + 1);
    });
}
} // namespace

void PayServices::install(httplib::Server& server)
{
    server.Post("/index", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.get_param_value_count("pack") != 1 || req.get_param_value_count("SignCode") != 1)
            return res.set_content(refusal("query").dump(), kJsonType);
        const std::string reply = createOrder(req.get_param_value("pack"), req.get_param_value("SignCode"));
        world_->shared<PaymentHold>().awaitOrderRelease();
        res.set_content(reply, kJsonType);
    });

    // The vendor's web payment page of an open order: its amount and a button that
    // pays it at the cashier.
    server.Get("/devpay/page", [this](const httplib::Request& req, httplib::Response& res) {
        auto f = formFields(req, {"order_no"});
        auto order = f.count("order_no") ? Recharge::order(world_->store(), f["order_no"]) : std::nullopt;
        if (!order || order->state != "open") {
            res.status = 404;
            return res.set_content("no such order", kTextType);
        }
        res.set_content(pay::payPage(order->orderNo, order->amountFen), "text/html; charset=utf-8");
    });

    // The vendor's cashier: the payment of an open order, at its amount.
    server.Post("/devpay/cashier", [this](const httplib::Request& req, httplib::Response& res) {
        auto f = formFields(req, {"order_no", "amount"});
        auto amount = number(f, "amount");
        auto order = f.count("order_no") ? Recharge::order(world_->store(), f["order_no"]) : std::nullopt;
        if (!order || !amount || order->state != "open" || *amount != order->amountFen) {
            res.status = 400;
            return res.set_content(json{{"result", "refused"}}.dump(), kJsonType);
        }
        std::map<std::string, std::string> notify = {{"notify_id", "N" + crypto::randomHex(12)},
                                                     {"order_no", order->orderNo},
                                                     {"amount", std::to_string(order->amountFen)},
                                                     {"trade_status", "TRADE_SUCCESS"},
                                                     {"paid_at", std::to_string(nowSeconds())}};
        notify["sign"] = pay::notifySignature(notify, keys_.vendorNotifyKey);
        notifyUntilHeard(world_, baseUrl_, notify, 1);
        res.set_content(json{{"result", "accepted"}}.dump(), kJsonType);
    });

    server.Post("/devpay/notify", [this](const httplib::Request& req, httplib::Response& res) {
        auto f = formFields(req, {"notify_id", "order_no", "amount", "trade_status", "paid_at", "sign"});
        const std::string orderNo = f.count("order_no") ? f["order_no"] : "";
        auto fail = [&](int status, const char* why) {
            logWarn("payment notice refused (", why, ") for order ", orderNo);
            res.status = status;
            res.set_content("fail", kTextType);
        };
        if (f.size() != 6 || keys_.vendorNotifyKey.empty() ||
            !crypto::equalConstantTime(pay::notifySignature(f, keys_.vendorNotifyKey), f["sign"]))
            return fail(403, "sign");
        auto paidAt = number(f, "paid_at");
        auto amount = number(f, "amount");
        if (!paidAt || std::abs(*paidAt - nowSeconds()) > pay::kNotifySeconds) return fail(400, "stale");
        auto order = Recharge::order(world_->store(), orderNo);
        if (!order) return fail(400, "unknown order");
        if (!world_->store().ensureTables(kNoticeSchema)) return fail(500, "not kept");
        const bool seen = !world_->store().withDb([&](sql::Database& db) {
            auto st = db.prepare("INSERT OR IGNORE INTO payment_notices (notify_id, order_no) VALUES (?1, ?2)");
            st.bind(1, f["notify_id"]).bind(2, orderNo);
            return st.run() && db.changes() == 1;
        });
        if (seen || order->state != "open") return res.set_content("success", kTextType);
        if (!amount || *amount != order->amountFen) return fail(200, "amount_mismatch");
        if (f["trade_status"] != "TRADE_SUCCESS") return res.set_content("success", kTextType);
        if (!Recharge::markPaid(world_->store(), orderNo, *paidAt)) return fail(500, "not kept");
        logInfo("payment notice: order ", orderNo, " paid");
        world_->deliverTo(order->characterId, [](PlayerContext& ctx) {
            if (auto* recharge = ctx.feature<Recharge>()) recharge->creditPaidOrders(ctx);
        });
        res.set_content("success", kTextType);
    });

    // The development app store: a receipt of the order's purchase.
    server.Post("/devstore/purchase", [this](const httplib::Request& req, httplib::Response& res) {
        auto f = formFields(req, {"product", "quantity", "order"});
        auto quantity = number(f, "quantity");
        if (f.size() != 3 || !quantity || !Recharge::productById(f["product"])) {
            res.status = 400;
            return res.set_content(json{{"result", "refused"}}.dump(), kJsonType);
        }
        const std::string transaction = "T" + crypto::randomHex(12);
        res.set_content(json{{"result", "purchased"},
                             {"receipt", pay::storeReceipt(transaction, f["product"], static_cast<int>(*quantity),
                                                           f["order"], keys_.storeReceiptKey)}}
                            .dump(),
                        kJsonType);
    });
}

} // namespace devserver
