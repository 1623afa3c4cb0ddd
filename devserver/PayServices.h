#pragma once
// The payment services: the order service (POST /index) that turns a signed,
// enciphered order text into a kept order and names the road of its payment;
// the payment vendor's stand-in, whose cashier (POST /devpay/cashier) takes a
// payment and then notifies the backend (POST /devpay/notify) with a signed
// message, again with backoff until it hears "success" (on the web roads, pay
// types 4 and 5, its page GET /devpay/page shows the order and pays it at the
// cashier); and the development
// app store (POST /devstore/purchase), which issues signed receipts.
//
// The order keys reach every client, so nothing of an order is trusted but
// its product: the price comes from the product, the count is bounded and the
// amount checked. The vendor's and the store's keys never leave the backend.
#include "devserver/GameWorld.h"
#include "devserver/ServiceKeys.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace devserver {

namespace pay {
inline constexpr std::int64_t kOrderTextSeconds = 600;  // an order text's _time may be this far off
inline constexpr std::int64_t kNotifySeconds = 300;     // a notification's paid_at may be this far off
inline constexpr int kNotifyAttempts = 6;

// The order text's twelve fields; none unless it holds exactly these keys, each once.
std::optional<std::map<std::string, std::string>> parseOrderText(const std::string& text);
// "18", "6.5", "0.30" -> fen; none for anything else (a sign, a third decimal, no digits).
std::optional<std::int64_t> parseYuan(const std::string& text);
// The vendor's signature: HMAC-SHA256 over the fields but "sign", sorted, as "k=v&k=v".
std::string notifySignature(const std::map<std::string, std::string>& fields, const std::string& key);
// A store receipt (JSON text) signed under the store's key, and its check.
std::string storeReceipt(const std::string& transaction, const std::string& productId, int quantity,
                         const std::string& orderNo, const std::string& key);
struct Receipt {
    std::string transaction, productId, orderNo;
    int quantity = 0;
};
std::optional<Receipt> checkStoreReceipt(const std::string& receipt, const std::string& key);
// The vendor's web payment page of an order: its amount and a form that pays it at the cashier.
std::string payPage(const std::string& orderNo, std::int64_t amountFen);
} // namespace pay

class PayServices {
public:
    PayServices(std::shared_ptr<GameWorld> world, const ServiceKeys& keys, std::string baseUrl, int payType);
    void install(httplib::Server& server);

private:
    std::string createOrder(const std::string& pack, const std::string& signCode);
    std::int64_t nowSeconds() const;

    std::shared_ptr<GameWorld> world_;
    const ServiceKeys& keys_;
    std::string baseUrl_;
    int payType_;
};

} // namespace devserver
