/*
 * Asks for the store's product list until the service answers, and reports an install on the first
 * start. request() arms a timer and sends; a failed reply only drops the request, so the next tick
 * asks again, while a reply with a good status stops both and goes to applyIAPProductListReply(),
 * which fills the two product tables. The install report is independent of that:
 * runFirstRunCheck() sends it when the stored run count is 0, and the tracking settings are loaded
 * on demand.
 */
#include "src/app/views/MainView_IAP.h"

#include "core/game/GameController.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/Url.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Node.h"
#include "src/Faults.h"
#include "src/app/Game_Helper.h"
#include "src/ServerParametor.h"
#include "src/config.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper_Plat.h"

#include <nlohmann/json.hpp>

std::map<std::string, std::string> g_iapProductInfoTable;
std::vector<std::string> g_iapProductInfoVec;
std::string INSTALL_TRACK_URL;
std::string INSTALL_TRACK_CHECK_KEY;

namespace {
constexpr const char* kRunCountKey = "runCount";

int platformCode()
{
    switch (engine::Application::getInstance().getTargetPlatform()) {
    case engine::Platform::IOS:
        return ClientKind::IOS;
    case engine::Platform::Android:
    // Windows asks for the same product list as Android; a platform outside these three sends 0.
    case engine::Platform::Windows:
        return ClientKind::Android;
    default:
        return 0;
    }
}

} // namespace

bool loadInstallTrackSettings(const std::string& file)
{
    auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(file)) {
        engine::logWarn("install track settings missing: ", file);
        return false;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is no object. That
    // test has to stay first, because value() throws on anything but an object.
    auto doc = nlohmann::json::parse(files.getStringFromFile(file), nullptr, false);
    if (!doc.is_object() || !doc.value("baseURL", nlohmann::json()).is_string() ||
        !doc.value("checkKey", nlohmann::json()).is_string()) {
        engine::logWarn("install track settings unusable: ", file);
        return false;
    }
    std::string base = doc["baseURL"].get<std::string>();
    if (std::string why = config::urlFault(base); !why.empty()) {
        engine::logWarn("install track settings: baseURL is not a web address (", why, "): ", file);
        return false;
    }
    // In development one backend answers every service: the report follows the
    // parameter address given at start.
    std::string origin = engine::urlOrigin(config::parametorUrlOverride());
    // Both settings are written only after all checks have passed, so an early return leaves the
    // former pair intact.
    INSTALL_TRACK_URL = origin.empty() ? base : origin;
    INSTALL_TRACK_CHECK_KEY = doc["checkKey"].get<std::string>();
    return true;
}

// --- product list

IAPProductListRequest::~IAPProductListRequest()
{
    stop();
}

std::string IAPProductListRequest::productListURL()
{
    return IAP_SERVER_URL + "/game/getproductlist?" + "packageid=" + std::to_string(g_packageID) + "&" +
           "plattype=" + std::to_string(platformCode());
}

void IAPProductListRequest::request()
{
    stopTimer();
    // The timer is armed before sending, so a request that cannot even be opened is asked again
    // after 10 seconds.
    timer_ = owner_->schedule([this](float) { onTimeout(); }, kTimeoutSeconds);
    std::string url = productListURL();
    dropRequest();
    request_ = engine::HttpRequest::create();
    request_->setOnReadyStateChange([this](engine::HttpRequest& r) { onReply(r); });
    request_->setLimits(config::httpSettings().product);
    if (!request_->open("GET", url) || !request_->send()) engine::logWarn("product list request not sent");
}

void IAPProductListRequest::stop()
{
    stopTimer();
    dropRequest();
}

void IAPProductListRequest::stopTimer()
{
    if (timer_) owner_->unschedule(timer_);
    timer_ = 0;
}

void IAPProductListRequest::dropRequest()
{
    if (!request_) return;
    // Detached before the abort, so that no state change it raises can reach onReply().
    request_->clearOnReadyStateChange();
    request_->abort();
    request_.reset();
}

void IAPProductListRequest::onTimeout()
{
    engine::logInfo("request iap product info timeout.");
    request();
}

void IAPProductListRequest::onReply(engine::HttpRequest& r)
{
    engine::RefPtr<engine::HttpRequest> keep(&r); // dropping the request must not end this call
    bool received =
        r.getReadyState() == engine::HttpRequest::kDone && r.getStatus() >= 200 && r.getStatus() <= 206;
    if (!received) {
        // Asked again when the timer ticks: a service that fails at once would otherwise
        // be asked every other frame.
        engine::logWarn("request iap product info failed: ", engine::urlForLog(productListURL()), " ",
                        failureCause(r), "; asking again in ", kTimeoutSeconds, " s");
        // Only the request goes; the timer stays armed and its next tick calls request().
        dropRequest();
        return;
    }
    std::string text = r.getResponseText();
    stop();
    // A good status ends the asking, whatever the text holds: the service answered.
    applyIAPProductListReply(text);
}

bool applyIAPProductListReply(const std::string& text)
{
    auto reply = engine::parseJsonText(text);
    if (!reply.is_object()) {
        engine::logWarn("request iap product info: reply is not a JSON object");
        return false;
    }
    auto ret = reply.value("ret", nlohmann::json());
    // Only a JSON number counts, so a 1 sent as text is refused too.
    if (!ret.is_number() || ret != 1) {
        engine::logInfo("request iap product info msg: ", JsonMsg_text(reply, "msg"));
        return false;
    }
    auto content = reply.value("content", nlohmann::json());
    // The list may come as an array or as a text that holds the array's JSON; a missing content
    // becomes null and fails the next test.
    auto entries =
        content.is_string() ? engine::parseJsonText(content.get<std::string>()) : content;
    if (!entries.is_array()) {
        engine::logWarn("request iap product info: content is not a list");
        return false;
    }
    std::map<std::string, std::string> table;
    std::vector<std::string> products;
    for (const auto& entry : entries) {
        if (!entry.is_object()) continue;
        std::string product = JsonMsg_text(entry, "productid");
        // If two entries name item 7 with products a and b, the list keeps both while the table
        // keeps b, the later one.
        products.push_back(product);
        table[JsonMsg_text(entry, "itemid")] = product;
    }
    // Filled aside and moved in at the end, so a failed reply keeps the old tables; an empty list
    // is a good reply and empties them.
    g_iapProductInfoTable = std::move(table);
    g_iapProductInfoVec = std::move(products);
    return true;
}

// --- install report

std::string installReportURL(const std::string& platformName, const std::string& macAddress)
{
    std::string mac = engine::urlEncode(macAddress);
    std::string market = std::to_string(CHANNEL_ID);
    // The digest covers the device address in its encoded form, the same text that goes into the
    // link. The key is hashed in last and does not itself appear in the link.
    std::string check =
        tolv::GameController::getMD5String(market + platformName + mac + INSTALL_TRACK_CHECK_KEY);
    return INSTALL_TRACK_URL + "/gametrack?method=installtrack" + "&platform=" + platformName +
           "&market=" + market + "&mac=" + mac + "&check=" + check;
}

namespace {
void sendInstallReport(const std::string& platformName)
{
    if (INSTALL_TRACK_URL.empty() || INSTALL_TRACK_CHECK_KEY.empty()) loadInstallTrackSettings();
    // Tested again because loading can fail, and because an empty key passes the loader's text
    // check.
    if (INSTALL_TRACK_URL.empty() || INSTALL_TRACK_CHECK_KEY.empty()) {
        engine::logWarn("install report not sent: the install-tracking service is not set");
        return;
    }
    auto address = getSystemInfo("macAddress");
    // A host that gives no device address still reports, with an empty mac.
    std::string mac = address && address->is_string() ? address->get<std::string>() : std::string();
    auto request = engine::HttpRequest::create();
    // Fire and forget: the request keeps itself alive until it is done.
    if (!request->open("GET", installReportURL(platformName, mac)) || !request->send())
        engine::logWarn("install report not sent");
}
} // namespace

void runFirstRunCheck()
{
    auto& store = engine::UserDefault::getInstance();
    int runCount = store.getIntegerForKey(kRunCountKey, 0);
    std::string platform = engine::Application::getInstance().getPlatformName();
    if (runCount == 0 && platform != "windows") sendInstallReport(platform);
    // The count rises whether or not the report went out, so only a start that reads 0 tries to
    // send it.
    store.setIntegerForKey(kRunCountKey, runCount + 1);
    store.flush();
}
