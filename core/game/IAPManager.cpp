/*
 * Turns product requests and purchases into events that wait in queued_ until the poller calls
 * deliver(), which hands them to the registered handlers. A purchase that gets as far as the store
 * adds an HTTP request, which inFlight_ keeps until its callback has queued the result. Receipts
 * that find no handler move to undelivered_ and go back into the queue at the next registration.
 */
#include "core/game/IAPManager.h"

#include "engine/base/Log.h"
#include "engine/network/Url.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

namespace tolv {
namespace {
// Made on first use and shared by the three static methods; after destroyInstance() the next
// getInstance() starts with no handlers, products or receipts.
std::unique_ptr<IAPManager>& held()
{
    static std::unique_ptr<IAPManager> instance;
    return instance;
}
} // namespace

IAPManager* IAPManager::getInstance()
{
    if (!held()) held().reset(new IAPManager());
    return held().get();
}

IAPManager* IAPManager::instanceIfAny()
{
    return held().get();
}

void IAPManager::destroyInstance()
{
    held().reset();
}

IAPManager::IAPManager()
{
    // Due only while a payment event waits: otherwise the loop may sleep.
    poller_ = engine::io::addPoller([this] { deliver(); },
                                    [this](engine::io::Readiness& r) {
                                        if (!queued_.empty()) r.within(0);
                                    });
}

IAPManager::~IAPManager()
{
    engine::io::removePoller(poller_);
    // The callbacks hold this, so they are cleared before abort(), which then cannot reach a
    // manager being destroyed.
    for (auto& request : inFlight_) {
        request->clearOnReadyStateChange();
        request->abort();
    }
}

void IAPManager::registerScriptHandler(const void* target, Handler handler)
{
    // One handler per target: registering again replaces the earlier one.
    unregisterScriptHandler(target);
    handlers_.emplace_back(target, std::move(handler));
    // A payment that no handler heard comes again.
    for (std::string& receipt : undelivered_) queue(kPurchased, std::move(receipt));
    undelivered_.clear();
}

void IAPManager::unregisterScriptHandler(const void* target)
{
    std::erase_if(handlers_, [target](const auto& h) { return h.first == target; });
}

void IAPManager::queue(int event, std::string receipt)
{
    queued_.push_back({event, std::move(receipt)});
}

void IAPManager::deliver()
{
    if (queued_.empty()) return;
    std::vector<Pending> now;
    // Events that a handler queues go into the emptied queued_ and wait for the next pass, so the
    // vector being walked does not change.
    now.swap(queued_);
    for (const Pending& p : now) {
        if (handlers_.empty()) {
            if (p.event == kPurchased) undelivered_.push_back(p.receipt);
            continue;
        }
        // A copy: a handler may unregister itself or another.
        auto handlers = handlers_;
        for (const auto& [target, handler] : handlers) handler(p.event, 0, 0, p.receipt);
    }
}

void IAPManager::requestProducts(const std::vector<std::string>& productIds)
{
    if (outcome_ == Outcome::Silent) return;
    // Ids add up over calls: an empty request fails on a new manager but finishes once an id is
    // known.
    products_.insert(productIds.begin(), productIds.end());
    queue(products_.empty() ? kRequestFailed : kRequestFinished);
}

void IAPManager::purchaseProduct(const std::string& productId, int count, const std::string& orderNo)
{
    if (outcome_ == Outcome::Silent) return;
    // This outcome comes without kPurchasing; a known product with count 0 gives kPurchasing, then
    // kFailed.
    if (outcome_ == Outcome::NoProduct || !products_.count(productId)) return queue(kProductNotExist);
    queue(kPurchasing);
    if (outcome_ == Outcome::Fail || storeBase_.empty() || count < 1) return queue(kFailed);
    auto request = engine::HttpRequest::create();
    if (!request->open("POST", storeBase_ + "/devstore/purchase")) return queue(kFailed);
    request->setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    request->setTimeout(kStoreTimeoutSeconds);
    engine::HttpRequest* raw = request.get();
    // Captures the bare pointer, since a counted one would make the request own itself through its
    // callback.
    request->setOnReadyStateChange([this, raw](engine::HttpRequest& done) {
        // With exceptions off, a malformed body parses to a value that is no object and so ends in
        // kFailed.
        const nlohmann::json reply = nlohmann::json::parse(done.getResponseText(), nullptr, false);
        const bool paid = done.getStatus() == 200 && reply.is_object() && !reply.value("receipt", std::string()).empty();
        if (paid)
            queue(kPurchased, reply.value("receipt", ""));
        else
            queue(kFailed);
        std::erase_if(inFlight_, [raw](const auto& r) { return r.get() == raw; });
    });
    request->send("product=" + engine::urlEncode(productId) + "&quantity=" + std::to_string(count) +
                  "&order=" + engine::urlEncode(orderNo));
    inFlight_.push_back(request);
}

} // namespace tolv
