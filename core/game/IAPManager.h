#pragma once
// The app-store client stand-in: loads a product list, buys a product in a count, and
// reports every outcome as a store event to the registered handlers, from the poll loop
// and never inside the call that caused it. A purchase is made at the development store
// (an HTTP service beside the order service), which answers with a signed receipt.
// Tests script the outcome: pay, fail, a product the store does not sell, or silence. A
// payment whose event reached no handler is delivered again when one registers, as a
// store re-delivers an unfinished transaction when the application starts.
#include "engine/base/IoPoll.h"
#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tolv {

class IAPManager {
public:
    // Event code, two values the caller does not read, and the receipt of a payment.
    using Handler = std::function<void(int event, int value1, int value2, const std::string& receipt)>;
    enum class Outcome { Pay, Fail, NoProduct, Silent };
    // The store's event codes (IAPEvent of the game).
    enum Event {
        kPurchasing = 1, kPurchased = 2, kFailed = 3, kRestored = 4, kRemoved = 5,
        kRequestFinished = 6, kRequestFailed = 7, kProductNotExist = 8
    };
    static constexpr double kStoreTimeoutSeconds = 20;

    static IAPManager* getInstance();
    // The instance when there is one (never makes one).
    static IAPManager* instanceIfAny();
    static void destroyInstance();
    ~IAPManager();

    void registerScriptHandler(const void* target, Handler handler);
    void unregisterScriptHandler(const void* target);

    bool isHaveProducts() const { return !products_.empty(); }
    void requestProducts(const std::vector<std::string>& productIds);
    // `orderNo` travels with the purchase into its receipt.
    void purchaseProduct(const std::string& productId, int count, const std::string& orderNo = "");

    // The development store's base address ("" buys nothing: every purchase fails).
    void setStoreAddress(const std::string& base) { storeBase_ = base; }
    void setOutcome(Outcome outcome) { outcome_ = outcome; }
    // Receipts of payments not yet delivered to a handler.
    std::size_t undelivered() const { return undelivered_.size(); }

private:
    IAPManager();
    struct Pending {
        int event;
        std::string receipt;
    };
    void queue(int event, std::string receipt = {});
    void deliver();

    std::vector<std::pair<const void*, Handler>> handlers_;
    std::set<std::string> products_;
    std::vector<Pending> queued_;
    std::vector<std::string> undelivered_;
    std::string storeBase_;
    Outcome outcome_ = Outcome::Pay;
    engine::io::PollerId poller_ = 0;
    std::vector<engine::RefPtr<engine::HttpRequest>> inFlight_;
};

} // namespace tolv
