#pragma once
// The payment model of a stay in the game: created at SM_ENTERGAME, destroyed at every
// exit game. A purchase becomes a signed, enciphered order at the order service, and the
// order's reply names the road of its payment: the host's payment SDK, a web payment
// page, or (iOS) the app store, whose receipts are kept until the game server has
// answered their verification. Crediting is the game server's business; the model only
// tells the player of failures. Nothing of an order, a receipt or a key is ever logged.
#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scheduler.h"
#include "src/app/NamedTable.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tolv {
class MsgObject;
}

// The KindID field of every order text.
extern const int KindID;

// The store manager's event codes.
// clang-format off
#define IAP_EVENT_LIST(X)                                                           \
    X(PAYMENT_PURCHASING, 1)                                                        \
    X(PAYMENT_PURCHAED, 2)                                                          \
    X(PAYMENT_FAILED, 3)                                                            \
    X(PAYMENT_RESTORED, 4)                                                          \
    X(PAYMENT_REMOVED, 5)                                                           \
    X(REQUEST_FINISHED, 6)                                                          \
    X(REQUEST_FAILED, 7)                                                            \
    X(PRODUCT_NOT_EXIST, 8)
// clang-format on
namespace IAPEvent {
NAMED_TABLE(int, IAP_EVENT_LIST)
} // namespace IAPEvent
#undef IAP_EVENT_LIST

namespace iap {

inline constexpr float kOrderTimeoutSeconds = 120;
inline constexpr float kVerifyTimeoutSeconds = 180;

// What an order text is made of (the twelve fields, in order).
struct OrderFields {
    std::int64_t time = 0;
    std::string userID;
    int payType = 0;
    int clientKind = 0;
    std::int64_t moneyFen = 0;
    int count = 0;
    std::string productNo;
    int channelID = 0;
    std::string roleName;
    std::string serverID;
};
// Yuan written exactly from fen: 1800 -> "18", 650 -> "6.5", 30 -> "0.3".
std::string moneyText(std::int64_t fen);
// A price in yuan times a count, in fen (the price rounded to the fen first).
std::int64_t moneyFen(double unitYuan, int count);
// The order text; none (with the field's name in `refused`) when a value holds "&", "="
// or a control character, which would change what the text says.
std::optional<std::string> orderText(const OrderFields& fields, std::string* refused = nullptr);
// MD5(MD5(text) + key), as the order service checks it.
std::string signCode(const std::string& text, const std::string& md5Key);
// The order service's address with the pack and the signature, percent-encoded (a "+" of
// Base64 would otherwise arrive as a blank).
std::string orderURL(const std::string& base, const std::string& pack, const std::string& sign);
// Orders go over https, or plain http to this machine (development).
bool isOrderServiceAllowed(const std::string& base);

// What the web payment page's hook does with an address.
enum class PageAction { Load, Refuse, Close, StartAlipay, StartWeixin };
PageAction pageHook(const std::string& url, int payType, const std::string& intentPackage);
// A web payment page may come only from an allowed host, over http or https.
bool isPageAllowed(const std::string& url, const std::vector<std::string>& hosts);
// Opens the web payment page on the running scene (it belongs to the scene, not the model).
void openWebPayPage(const std::string& url, int payType);

enum class Road { Store, Host, WebPage, None };
// Where a created order goes, by the platform, the pay type and whether the order names
// a web page.
Road roadFor(engine::Platform platform, int payType, bool hasWebPage);

} // namespace iap

class IAPManagerModel : public engine::Ref {
public:
    static IAPManagerModel* getInstance();
    // Unregisters its listeners and timers, saves the pending receipts, releases and
    // forgets the singleton; nothing without one.
    static void destroyInstance();
    static bool hasInstance();

    ~IAPManagerModel() override;

    // Starts a purchase (the recharge panel's tap): the app-store product id, the price of
    // one unit in yuan, the count, a PayType and a ClientKind.
    void purchaseProduct(const std::string& productNo, double unitYuan, int count, int payType, int clientKind);

    // For tests: an order under way, the pending receipts.
    bool isOrdering() const { return xhr != nullptr; }
    const std::map<std::string, std::string>& pendingReceipts() const { return pendingPaymentOrderInfoTable; }

    // The stored record of the receipts whose verification the server has not answered.
    static constexpr const char* kPendingRecordKey = "PendingPaymentOrder";
    // Answers that leave a receipt pending: another account's order, "try later".
    static bool keepsReceipt(int errorCode) { return errorCode == 3 || errorCode == 9; }

private:
    IAPManagerModel();

    // The store road (app-store purchases and receipt verification).
    void startStorePurchase();
    void onIAPEvent(int event, const std::string& receipt);
    void verifyReceipt(const std::string& orderNo, const std::string& receipt);
    void onRechargeVerifyResponse(tolv::MsgObject* msg);
    void onPaymentVerifyTimeOut();
    void requestPendingPaymentVerify();
    void onPendingPaymentVerifyTimeOut();
    void loadPendingPaymentVerifyOrderInfo();
    void savePendingPaymentVerifyOrderInfo();
    void restartTimer(engine::Scheduler::Handle& entry, void (IAPManagerModel::*fire)());
    void cancelTimer(engine::Scheduler::Handle& entry);

    void onHttpRequestStateChanged(engine::HttpRequest& request);
    void onCreateOrderTimeOut();
    void clearCreateOrderTimeOutCallback();
    void clearHttpRequestHandler();
    void failOrder(const char* debugTip);
    void showMask();
    void hideMask();

    engine::RefPtr<engine::HttpRequest> xhr;
    engine::Scheduler::Handle createOrderTimeOutEntry = 0;
    bool maskShown_ = false;

    std::string curPurchasingProductID;
    std::string curPurchasingOrderID;
    int curPurchasingProductCount = 0;
    std::map<std::string, std::string> pendingPaymentOrderInfoTable;
    engine::Scheduler::Handle paymentVerifyTimeOutEntry = 0;
    engine::Scheduler::Handle pendingPaymentVerifyTimeOutEntry = 0;
};

// A floating tip: the named failure when DEBUG is not 0, else "支付失败".
void showPaymentFailureTip(const char* debugTip);
