#pragma once
// Two web requests of the main scene root outside the game servers' protocol: the
// store product list (which app-store product belongs to which recharge item), asked
// until a reply comes, and the first-run install report, sent once per device.
#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"
#include "engine/scene/Scheduler.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
} // namespace engine

// Item id (decimal text) -> app-store product id, from the last good reply.
extern std::map<std::string, std::string> g_iapProductInfoTable;
// The product ids of the last good reply, in reply order.
extern std::vector<std::string> g_iapProductInfoVec;

// The install-tracking service: its base address and the check key shared with it.
// Settings, read from "settings/installtrack.json" ({"baseURL", "checkKey"}); never log the key.
extern std::string INSTALL_TRACK_URL;
extern std::string INSTALL_TRACK_CHECK_KEY;
// False (and a log line) when the file is missing or a value is not a text; the values stay.
bool loadInstallTrackSettings(const std::string& file = "settings/installtrack.json");

// The product-list request of the root: one request in flight at most, with a repeating
// 10-second timer that asks again while no reply has come.
class IAPProductListRequest {
public:
    static constexpr float kTimeoutSeconds = 10;

    // The timer runs on the owner, so it pauses and ends with it.
    explicit IAPProductListRequest(engine::Node* owner) : owner_(owner) {}
    ~IAPProductListRequest();
    IAPProductListRequest(const IAPProductListRequest&) = delete;
    IAPProductListRequest& operator=(const IAPProductListRequest&) = delete;

    // Starts or restarts the request (requestIAPProductInfo).
    void request();
    // Stops the timer and drops the request in flight.
    void stop();
    bool inFlight() const { return request_.get() != nullptr; }

    // The address asked: IAP_SERVER_URL + "/game/getproductlist?packageid=..&plattype=..".
    static std::string productListURL();

private:
    void onTimeout();
    void onReply(engine::HttpRequest& request);
    void stopTimer();
    void dropRequest();

    engine::Node* owner_;
    engine::RefPtr<engine::HttpRequest> request_;
    engine::Scheduler::Handle timer_ = 0;
};

// Reads a product-list reply into the tables; false (tables untouched) for a refusal
// or a text that is not a usable reply.
bool applyIAPProductListReply(const std::string& text);

// The install report's address for the platform name and the host's device address.
std::string installReportURL(const std::string& platformName, const std::string& macAddress);

// The first-run check of ShowMainView: reports the install on the first start on a
// device (not on Windows), then counts the start in "runCount".
void runFirstRunCheck();
