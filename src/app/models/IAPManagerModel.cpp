/*
 * Takes a purchase from the order request to the server's confirmation. purchaseProduct raises the
 * mask, builds and signs an order text and posts it; the reply then selects a web page, the
 * platform host or the app store. On the store road a receipt is saved under its order number,
 * sent to the game server and kept until an answer settles it. The model is one shared instance
 * whose timers, request and listeners capture it by plain pointer, so the destructor must take
 * them down. The functions in namespace iap hold the rules that need no model state.
 */
#include "src/app/models/IAPManagerModel.h"

#include "core/base/Numbers.h"
#include "core/game/GameController.h"
#include "core/game/IAPManager.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/platform/UserDefault.h"
#include "src/app/views/MainView_IAP.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/network/Url.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/WebView.h"
#include "src/ServerParametor.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/Game_Helper_Plat.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/common/MaskView.h"
#include "src/config.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

using nlohmann::json;

const int KindID = 2;

namespace {

engine::RefPtr<IAPManagerModel>& held()
{
    // The store's holder is made first, so that at the process's exit it goes after
    // this one: the model's destructor takes its handler off the store.
    (void)tolv::IAPManager::instanceIfAny();
    static engine::RefPtr<IAPManagerModel> instance;
    return instance;
}

engine::Scheduler& scheduler()
{
    return engine::Director::getInstance()->getScheduler();
}

// A pay type given as a number or as decimal text; Unknown for anything else.
int payTypeOf(const json& value)
{
    // Whole numbers are tested before numbers in general, because is_number is true for both and
    // the integer path clamps to the range of int.
    if (value.is_number_integer()) return tolv::clampInt(value.get<long long>());
    if (value.is_number()) return static_cast<int>(value.get<double>());
    if (!value.is_string()) return PayType::Unknown;
    const std::string& text = value.get_ref<const std::string&>();
    int number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be the number: "12" gives 12, while "12a" and an empty text give
    // Unknown.
    return ec == std::errc() && end == text.data() + text.size() ? number : PayType::Unknown;
}

// The last-login account record's text field ("" when missing).
std::string accountField(const std::string& key)
{
    // Parsing runs with exceptions off, so a broken or empty record becomes a discarded value, not
    // a throw in the middle of a purchase.
    json record = json::parse(tolv::GameController::getInstance()->getLastLoginUserAccountInfo(), nullptr, false);
    return JsonMsg_text(record, key);
}

} // namespace

namespace iap {

// Writes an amount in hundredths as decimal text without trailing zeros, using integers only: 600
// gives "6", 650 gives "6.5" and 605 gives "6.05".
std::string moneyText(std::int64_t fen)
{
    std::string text = std::to_string(fen / 100);
    const std::int64_t part = fen % 100;
    if (part == 0) return text;
    text += '.';
    text += static_cast<char>('0' + part / 10);
    if (part % 10) text += static_cast<char>('0' + part % 10);
    return text;
}

// Rounds the unit price to whole hundredths before multiplying, so a rounding error is not
// multiplied by the count. 0.29 times 100 may fall just below 29 in a double; it is rounded to 29,
// and three pieces give 87. A negative or non-finite price and a negative count give 0.
std::int64_t moneyFen(double unitYuan, int count)
{
    if (!std::isfinite(unitYuan) || unitYuan < 0 || count < 0) return 0;
    return std::llround(unitYuan * 100) * count;
}

// Joins the fields as key=value pairs with '&' in the order listed here. The signature is taken
// over this exact text, so changing the order, a key or a number's format changes the signature
// too.
std::optional<std::string> orderText(const OrderFields& f, std::string* refused)
{
    const std::pair<const char*, std::string> fields[] = {
        {"Action", "CreatedOrder"},
        {"_time", std::to_string(f.time)},
        {"KindID", std::to_string(KindID)},
        {"UserID", f.userID},
        {"PayType", std::to_string(f.payType)},
        {"ClientKind", std::to_string(f.clientKind)},
        {"Money", moneyText(f.moneyFen)},
        {"Num", std::to_string(f.count)},
        {"ProductNo", f.productNo},
        {"ChannelID", std::to_string(f.channelID)},
        {"RoleName", f.roleName},
        {"ServerID", f.serverID},
    };
    std::string text;
    for (const auto& [key, value] : fields) {
        // The values are not escaped, so a separator inside one would be read as a further field.
        // A role name such as "a&Num=9" therefore refuses the whole order, as do control
        // characters, and the key is reported so that the log can name the field without its
        // value.
        for (unsigned char c : value)
            if (c == '&' || c == '=' || c < 0x20 || c == 0x7f) {
                if (refused) *refused = key;
                return std::nullopt;
            }
        if (!text.empty()) text += '&';
        text += std::string(key) + "=" + value;
    }
    return text;
}

// Hashes twice: first the text alone, then that digest with the key appended. The input is the
// plain order text, not the encrypted pack.
std::string signCode(const std::string& text, const std::string& md5Key)
{
    auto* gc = tolv::GameController::getInstance();
    return gc->getMD5String(gc->getMD5String(text) + md5Key);
}

std::string orderURL(const std::string& base, const std::string& pack, const std::string& sign)
{
    // Base64 may contain '+', '/' and '=', which have a meaning of their own in a query, so both
    // values are encoded.
    return base + "/index?pack=" + engine::urlEncode(pack) + "&SignCode=" + engine::urlEncode(sign);
}

// Accepts https with a host, and plain http only for this machine, where a development service can
// run.
bool isOrderServiceAllowed(const std::string& base)
{
    const engine::UrlParts parts = engine::splitUrl(base);
    if (parts.scheme == "https") return !parts.host.empty();
    return parts.scheme == "http" && (parts.host == "127.0.0.1" || parts.host == "localhost");
}

// Decides what to do with an address the payment page wants to load. The closing scheme is tested
// before the pay type, so it works for all of them; the payment app schemes are looked at only for
// the three web services, and other pay types simply load. Each rfind(prefix, 0) == 0 is a "starts
// with" test.
PageAction pageHook(const std::string& url, int payType, const std::string& intentPackage)
{
    if (url.rfind("tolv://", 0) == 0) return PageAction::Close;
    const bool webService =
        payType == PayType::Huifubao || payType == PayType::DomaryH5 || payType == PayType::VeltrisH5;
    if (!webService) return PageAction::Load;
    if (url.rfind("alipays://", 0) == 0 || url.rfind("alipay://", 0) == 0) return PageAction::StartAlipay;
    // An intent starts the payment app only when it names the configured package.
    if (url.rfind("intent://", 0) == 0 && url.find("alipay") != std::string::npos)
        return !intentPackage.empty() && url.find("package=" + intentPackage + ";") != std::string::npos
                   ? PageAction::StartAlipay
                   : PageAction::Refuse;
    if (url.rfind("weixin://wap/pay", 0) == 0) return PageAction::StartWeixin;
    return PageAction::Load;
}

// The host must equal a listed one exactly; a subdomain of a listed host does not match, and an
// empty list admits no page.
bool isPageAllowed(const std::string& url, const std::vector<std::string>& hosts)
{
    const engine::UrlParts parts = engine::splitUrl(url);
    if (parts.scheme != "https" && parts.scheme != "http") return false;
    return std::find(hosts.begin(), hosts.end(), std::string(parts.host)) != hosts.end();
}

void openWebPayPage(const std::string& url, int payType)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Without a running scene there is nothing to attach the page to, and the call ends without a
    // tip.
    if (!scene) return;
    if (!isPageAllowed(url, config::paymentSettings().pageHosts)) {
        engine::logWarn("payment: a payment page from a host not allowed: ", engine::urlForLog(url));
        return showPaymentFailureTip("请求支付订单失败");
    }
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    auto page = engine::Layer::create();
    page->setName("WebPayPage");
    auto cover = engine::ui::Layout::create();
    cover->setContentSize(size);
    // The cover fills the screen and swallows touches, so the scene behind the page cannot be
    // operated while it is open.
    cover->setTouchEnabled(true);
    cover->setSwallowTouches(true);
    page->addChild(cover.get());
    auto background = engine::ui::Scale9Sprite::create("image/ui/WebView/webview_background.png");
    background->setContentSize(size);
    background->setPosition(size.width / 2, size.height / 2);
    page->addChild(background.get());
    // The callbacks below belong to children of the page, so they hold it by plain pointer. A
    // counted reference would make the page keep itself alive.
    engine::Node* raw = page.get();
    auto closeButton = engine::ui::Button::create("image/ui/WebView/webview_close.png");
    closeButton->setName("btn_webClose");
    closeButton->setPosition({size.width - 40, 40});
    closeButton->addClickEventListener([raw](engine::Ref*) { raw->removeFromParent(); });
    page->addChild(closeButton.get());
    auto web = engine::ui::WebView::create();
    // Leaves a strip 80 high at the bottom for the close button. With a height of 640 the view is
    // 560 high with its centre at 360, so it covers 80 to 640, and the button sits at 40.
    web->setContentSize({size.width, size.height - 80});
    web->setAnchorPoint({0.5f, 0.5f});
    web->setPosition(size.width / 2, size.height / 2 + 40);
    web->setScalesPageToFit(true);
    const bool ios = engine::Application::getInstance().getTargetPlatform() == engine::Platform::IOS;
    const bool android = engine::Application::getInstance().getTargetPlatform() == engine::Platform::Android;
    web->setOnShouldStartLoading([raw, payType, ios, android](engine::ui::WebView*, const std::string& address) {
        const config::PaymentSettings& settings = config::paymentSettings();
        const PageAction action = pageHook(address, payType, settings.intentPackage);
        // True lets the web view load the address; false stops it there, because the address is
        // refused, handed to a payment app or closes the page.
        if (action == PageAction::Load) return true;
        if (action == PageAction::Refuse) return false;
        if (action != PageAction::Close) {
            const bool alipay = action == PageAction::StartAlipay;
            // The download address is known for iOS and Android only; on another platform it stays
            // empty.
            const std::string download = alipay ? (ios ? settings.alipayIos : android ? settings.alipayAndroid : "")
                                                : (ios ? settings.weixinIos : android ? settings.weixinAndroid : "");
            postSystemCmd("startApp", {{"tips", alipay ? "没有安装支付宝，是否前往下载安装?" : "没有安装微信，是否前往下载安装?"},
                                       {"url", address},
                                       {"dl", download}});
        }
        // Removed after the hook has returned, since the web view asking belongs to the page.
        engine::RefPtr<engine::Node> keep(raw);
        // The counted reference keeps the page valid until the next frame, even if the close
        // button removes it first.
        engine::Director::getInstance()->getScheduler().performNextFrame([keep] { keep->removeFromParent(); });
        return false;
    });
    page->addChild(web.get());
    scene->addChild(page.get(), 100);
    // Loading starts last, when the hook is set and the page is in the scene, so that the hook is
    // in place from the first address on.
    web->loadURL(url);
}

// A web page in the order wins over the platform. Otherwise iOS uses the store for the AppStore
// pay type and the host for the rest, Android uses the host, and other platforms have no road.
Road roadFor(engine::Platform platform, int payType, bool hasWebPage)
{
    if (hasWebPage) return Road::WebPage;
    if (platform == engine::Platform::IOS) return payType == PayType::AppStore ? Road::Store : Road::Host;
    if (platform == engine::Platform::Android) return Road::Host;
    return Road::None;
}

} // namespace iap

// Shows the given detail in debug builds and one general text in others, so the detailed texts
// passed in are for developers.
void showPaymentFailureTip(const char* debugTip)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(DEBUG != 0 ? debugTip : "支付失败");
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

IAPManagerModel::IAPManagerModel()
{
    // The handler is registered under this pointer, which is also the key the destructor uses to
    // take it off again.
    tolv::IAPManager::getInstance()->registerScriptHandler(
        this, [this](int event, int, int, const std::string& receipt) { onIAPEvent(event, receipt); });
    tolv::MsgCenter::getInstance()->addNetMsgListener(
        NetMsgID::SM_RECHARGE_VERIFY_RSP, this, [this](int, tolv::MsgObject* msg) { onRechargeVerifyResponse(msg); });
    // Loading must come before the request, which sends what the table holds. In this way receipts
    // left from an earlier run are offered to the server again.
    loadPendingPaymentVerifyOrderInfo();
    requestPendingPaymentVerify();
}

IAPManagerModel::~IAPManagerModel()
{
    // Uses instanceIfAny so that tearing down does not create a store just to leave it.
    if (auto* store = tolv::IAPManager::instanceIfAny()) store->unregisterScriptHandler(this);
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    savePendingPaymentVerifyOrderInfo();
    cancelTimer(paymentVerifyTimeOutEntry);
    cancelTimer(pendingPaymentVerifyTimeOutEntry);
    clearCreateOrderTimeOutCallback();
    // Detaches the request's callback before the object goes; a reply arriving later would
    // otherwise call into a destroyed model.
    clearHttpRequestHandler();
}

IAPManagerModel* IAPManagerModel::getInstance()
{
    // The holder is filled only after the constructor returns, so nothing called from the
    // constructor may use getInstance: it would find no instance and build another.
    if (!held()) held() = engine::RefPtr<IAPManagerModel>(new IAPManagerModel());
    return held().get();
}

void IAPManagerModel::destroyInstance()
{
    if (!held()) return;
    // The destructor does not lower the mask, so it has to be done here, or the screen would stay
    // covered.
    held()->hideMask();
    held().reset();
}

bool IAPManagerModel::hasInstance()
{
    return held().get() != nullptr;
}

void IAPManagerModel::showMask()
{
    // One mask for the model, however many purchases follow one another.
    if (maskShown_) return;
    maskShown_ = true;
    MaskView::showMaskView();
}

void IAPManagerModel::hideMask()
{
    if (!maskShown_) return;
    maskShown_ = false;
    MaskView::hideMaskView();
}

void IAPManagerModel::purchaseProduct(const std::string& productNo, double unitYuan, int count, int payType,
                                      int clientKind)
{
    // An unknown pay type ends here with no mask, no timer and no tip.
    if (payType == PayType::Unknown) return;
    showMask();
    // A second purchase replaces the first one's timer, so an old timer cannot end the new order.
    clearCreateOrderTimeOutCallback();
    createOrderTimeOutEntry =
        scheduler().scheduleOnce([this](float) { onCreateOrderTimeOut(); }, nullptr, iap::kOrderTimeoutSeconds);

    iap::OrderFields fields;
    fields.time = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    // The user and server ids come from the last-login record; a missing one is sent as an empty
    // field, which orderText accepts.
    fields.userID = accountField("uniqueID");
    fields.payType = payType;
    fields.clientKind = clientKind;
    fields.moneyFen = iap::moneyFen(unitYuan, count);
    fields.count = count;
    fields.productNo = productNo;
    fields.channelID = CHANNEL_ID;
    fields.roleName = tolv::GameController::getInstance()->getSelectedCharacterName();
    fields.serverID = accountField("serverID");
    std::string refused;
    auto text = iap::orderText(fields, &refused);
    if (!text) {
        engine::logWarn("payment: the order's ", refused, " cannot be written into an order text");
        // failOrder is needed on these exits, and not just the tip, since the mask and the timer
        // are already active.
        return failOrder("请求支付订单失败");
    }
    if (!iap::isOrderServiceAllowed(IAP_SERVER_URL)) {
        engine::logWarn("payment: the order service is neither https nor this machine: ",
                        engine::urlForLog(IAP_SERVER_URL));
        return failOrder("请求支付订单失败");
    }
    // The pack is the encrypted text, while the signature is made from the plain text; both must
    // come from the same string.
    const std::string pack = tolv::GameController::encodeWithDesAndBase64(*text, CreateOrderDataDESKey);
    const std::string url = iap::orderURL(IAP_SERVER_URL, pack, iap::signCode(*text, CreateOrderSignCodeMD5Key));

    // Drops a request still under way, so that its reply is not taken for the answer to this
    // order.
    clearHttpRequestHandler();
    xhr = engine::HttpRequest::create();
    xhr->setTimeout(iap::kOrderTimeoutSeconds);
    // The request has the same limit as the timer started above, so the wait is bounded even if
    // the request does not report its own time-out.
    if (!xhr->open("POST", url)) return failOrder("请求支付订单失败");
    xhr->setOnReadyStateChange([this](engine::HttpRequest& request) { onHttpRequestStateChanged(request); });
    xhr->send();
}

// Common end for an order that failed before the reply: timer, request and mask are cleared, then
// the tip is shown.
void IAPManagerModel::failOrder(const char* debugTip)
{
    clearCreateOrderTimeOutCallback();
    clearHttpRequestHandler();
    hideMask();
    showPaymentFailureTip(debugTip);
}

void IAPManagerModel::onHttpRequestStateChanged(engine::HttpRequest& request)
{
    // Holds the model until the function returns, since a call further down could drop the last
    // outside reference.
    engine::RefPtr<IAPManagerModel> keep(this);
    const int readyState = request.getReadyState();
    const int status = request.getStatus();
    engine::logInfo("payment: order request done, state ", readyState, ", status ", status);
    // State, status and body are copied out first, because clearHttpRequestHandler below aborts
    // and releases the request they are read from.
    const std::string body = request.getResponseText();
    clearCreateOrderTimeOutCallback();
    clearHttpRequestHandler();
    if (readyState != engine::HttpRequest::kDone || status < 200 || status > 206) {
        hideMask();
        return showPaymentFailureTip("请求支付订单失败");
    }
    const json reply = json::parse(body, nullptr, false);
    // A missing status counts as failure as well. If the reply is a JSON object with another
    // status, the mask comes down without a tip; the tip is for a reply that is no object.
    if (JsonMsg_int(reply, "status") != 1) {
        hideMask();
        if (!reply.is_object()) showPaymentFailureTip("请求支付订单失败");
        return;
    }
    // The order inside the reply is encrypted with the same key as the order text that was sent,
    // and is JSON once decoded.
    const std::string orderText =
        tolv::GameController::decodeWithBase64AndDes(JsonMsg_text(reply, "data"), CreateOrderDataDESKey);
    const json order = json::parse(orderText, nullptr, false);
    if (!order.is_object()) {
        hideMask();
        return showPaymentFailureTip("请求支付订单失败");
    }
    // A missing PayType becomes JSON null and so PayType::Unknown, which roadFor still maps by
    // platform.
    const int payType = payTypeOf(order.value("PayType", json()));
    const std::string webPage = JsonMsg_text(order, "wapurl");
    switch (iap::roadFor(engine::Application::getInstance().getTargetPlatform(), payType, !webPage.empty())) {
    case iap::Road::Store:
        curPurchasingProductID = JsonMsg_text(order, "ProductNo");
        curPurchasingOrderID = JsonMsg_text(order, "OrderNo");
        // An order without a count is taken as one piece.
        curPurchasingProductCount = tolv::clampInt(JsonMsg_int(order, "Num").value_or(1));
        // The mask stays up on this road alone; the store's events, the server's answer or the
        // time-out take it down.
        startStorePurchase();
        return;
    case iap::Road::Host:
        // The host gets the decoded order text unchanged, so fields this code does not read reach
        // it too.
        postMsgToPlat_pay(orderText);
        hideMask();
        return;
    case iap::Road::WebPage:
        iap::openWebPayPage(webPage, payType);
        hideMask();
        return;
    case iap::Road::None:
        hideMask();
        return;
    }
}

void IAPManagerModel::onCreateOrderTimeOut()
{
    // The timer has just fired, so its handle is forgotten first and the clearing below does not
    // unschedule it.
    createOrderTimeOutEntry = 0;
    showPaymentFailureTip("请求支付订单超时");
    clearCreateOrderTimeOutCallback();
    clearHttpRequestHandler();
    hideMask();
}

void IAPManagerModel::clearCreateOrderTimeOutCallback()
{
    if (createOrderTimeOutEntry) scheduler().unschedule(createOrderTimeOutEntry);
    createOrderTimeOutEntry = 0;
}

void IAPManagerModel::clearHttpRequestHandler()
{
    if (!xhr) return;
    // The callback goes before the abort, so that aborting cannot report back into
    // onHttpRequestStateChanged.
    xhr->clearOnReadyStateChange();
    xhr->abort();
    xhr.reset();
}

// --- the store road

void IAPManagerModel::cancelTimer(engine::Scheduler::Handle& entry)
{
    if (entry) scheduler().unschedule(entry);
    entry = 0;
}

// Starts a one-shot timer and cancels the one held in entry. The callback keeps a reference to
// entry, so it must be a member of this model and not a local variable.
void IAPManagerModel::restartTimer(engine::Scheduler::Handle& entry, void (IAPManagerModel::*fire)())
{
    cancelTimer(entry);
    entry = scheduler().scheduleOnce(
        [this, &entry, fire](float) {
            // Cleared before the handler runs, because the handler may start a new timer in the
            // same entry, as the pending check does; clearing afterwards would lose the new
            // handle.
            entry = 0;
            (this->*fire)();
        },
        nullptr, iap::kVerifyTimeoutSeconds);
}

void IAPManagerModel::startStorePurchase()
{
    auto* store = tolv::IAPManager::getInstance();
    // The development store stands beside the order service.
    store->setStoreAddress(IAP_SERVER_URL);
    // One time-out covers the store stage and the verification: the mask always comes down.
    restartTimer(paymentVerifyTimeOutEntry, &IAPManagerModel::onPaymentVerifyTimeOut);
    // With the product list at hand the purchase starts at once. Otherwise the list is requested
    // and the purchase follows from REQUEST_FINISHED, which is why the current product is kept in
    // members. With no product to ask for, the attempt ends without a tip.
    if (store->isHaveProducts()) {
        store->purchaseProduct(curPurchasingProductID, curPurchasingProductCount, curPurchasingOrderID);
    } else if (!g_iapProductInfoVec.empty()) {
        store->requestProducts(g_iapProductInfoVec);
    } else {
        cancelTimer(paymentVerifyTimeOutEntry);
        hideMask();
    }
}

void IAPManagerModel::onIAPEvent(int event, const std::string& receipt)
{
    engine::RefPtr<IAPManagerModel> keep(this);
    // Ends the current attempt: timer and mask go, and a null text means no failure tip.
    auto storeEnds = [this](const char* debugTip) {
        cancelTimer(paymentVerifyTimeOutEntry);
        hideMask();
        if (debugTip) showPaymentFailureTip(debugTip);
    };
    switch (event) {
    case IAPEvent::REQUEST_FAILED:
        return storeEnds("请求商品信息失败");
    case IAPEvent::REQUEST_FINISHED:
        // The product is empty when the attempt has timed out meanwhile, so a list that arrives
        // late does not start a purchase the player no longer waits for.
        if (!curPurchasingProductID.empty())
            tolv::IAPManager::getInstance()->purchaseProduct(curPurchasingProductID, curPurchasingProductCount,
                                                             curPurchasingOrderID);
        return;
    case IAPEvent::PAYMENT_FAILED:
        return storeEnds("支付失败");
    case IAPEvent::PRODUCT_NOT_EXIST:
        return storeEnds("请求的商品不存在");
    case IAPEvent::PAYMENT_PURCHAED: {
        // Without a receipt there is nothing for the server to verify, so the payment is treated
        // as failed.
        if (receipt.empty()) return storeEnds("支付失败");
        // A payment the store delivers again after a restart has no current order: its
        // receipt names the order it paid.
        std::string orderNo = curPurchasingOrderID;
        if (orderNo.empty()) orderNo = JsonMsg_text(json::parse(receipt, nullptr, false), "order");
        auto tip = tolv::LM_TipInfo::create();
        tip->setText("支付成功");
        tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
        // A receipt that names no order cannot be stored or verified under a number, so the wait
        // ends here; the success tip has been shown already.
        if (orderNo.empty()) return storeEnds(nullptr);
        return verifyReceipt(orderNo, receipt);
    }
    default:
        return;
    }
}

void IAPManagerModel::verifyReceipt(const std::string& orderNo, const std::string& receipt)
{
    // The receipt is written to the local store before it is sent, so it is still there if the
    // program ends before the answer. A second receipt for the same order replaces the first.
    pendingPaymentOrderInfoTable[orderNo] = receipt;
    savePendingPaymentVerifyOrderInfo();
    auto request = tolv::CM_RechargeVerify::create();
    request->setOrderID(orderNo);
    request->setReceipt(receipt);
    tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_RECHARGE_VERIFY, request.get());
    // The wait starts afresh for the order the player is watching. A payment delivered again for
    // another order leaves the timer alone.
    if (orderNo == curPurchasingOrderID)
        restartTimer(paymentVerifyTimeOutEntry, &IAPManagerModel::onPaymentVerifyTimeOut);
}

void IAPManagerModel::onRechargeVerifyResponse(tolv::MsgObject* msg)
{
    auto* answer = tolv::msgCast<tolv::SM_RechargeVerifyRsp>(msg);
    // A message of another type is ignored.
    if (!answer) return;
    engine::RefPtr<IAPManagerModel> keep(this);
    const std::string& orderNo = answer->getOrderID();
    const int code = tolv::clampInt(answer->getErrorCode());
    engine::logInfo("payment: verification of order ", orderNo, " answered ", code);
    // Only the current order's answer ends the visible wait; answers for older receipts arrive in
    // the background and leave mask and timer as they are. The test for empty keeps an answer
    // without an order number from matching when no purchase is running.
    if (!orderNo.empty() && orderNo == curPurchasingOrderID) {
        hideMask();
        cancelTimer(paymentVerifyTimeOutEntry);
    }
    // Another account's order and "try later" stay pending, so that no paid order is lost.
    if (!keepsReceipt(code)) pendingPaymentOrderInfoTable.erase(orderNo);
    // Written at once, so that a settled order is not sent again after a restart.
    savePendingPaymentVerifyOrderInfo();
}

// Gives up the visible wait but not the payment: receipts in the table are sent again, and the
// mask comes down.
void IAPManagerModel::onPaymentVerifyTimeOut()
{
    cancelTimer(pendingPaymentVerifyTimeOutEntry);
    cancelTimer(paymentVerifyTimeOutEntry);
    requestPendingPaymentVerify();
    hideMask();
    // With the current order forgotten, a later answer just updates the table, and a later payment
    // event has to take its order number from the receipt.
    curPurchasingProductID.clear();
    curPurchasingOrderID.clear();
    curPurchasingProductCount = 0;
}

void IAPManagerModel::requestPendingPaymentVerify()
{
    // An empty table ends the cycle of repeats, as no new timer is started.
    if (pendingPaymentOrderInfoTable.empty()) return;
    // Sends every pending receipt and sets a timer to do so again. The timer is not cancelled when
    // an answer arrives; it finds the table smaller, or empty, at its next turn.
    restartTimer(pendingPaymentVerifyTimeOutEntry, &IAPManagerModel::onPendingPaymentVerifyTimeOut);
    for (const auto& [orderNo, receipt] : pendingPaymentOrderInfoTable) {
        auto request = tolv::CM_RechargeVerify::create();
        request->setOrderID(orderNo);
        request->setReceipt(receipt);
        tolv::NetManager::getInstance()->sendMsgToGameServer(NetMsgID::CM_RECHARGE_VERIFY, request.get());
    }
}

void IAPManagerModel::onPendingPaymentVerifyTimeOut()
{
    cancelTimer(pendingPaymentVerifyTimeOutEntry);
    // Closes the cycle: this call starts the next timer if receipts are still pending.
    requestPendingPaymentVerify();
}

void IAPManagerModel::loadPendingPaymentVerifyOrderInfo()
{
    pendingPaymentOrderInfoTable.clear();
    // A missing record reads as an empty object and a damaged one as a discarded value; either way
    // the table stays empty and start-up goes on.
    const json stored =
        json::parse(engine::UserDefault::getInstance().getStringForKey(kPendingRecordKey, "{}"), nullptr, false);
    if (!stored.is_object()) return;
    for (const auto& [orderNo, receipt] : stored.items())
        if (receipt.is_string() && !orderNo.empty()) pendingPaymentOrderInfoTable[orderNo] = receipt.get<std::string>();
}

void IAPManagerModel::savePendingPaymentVerifyOrderInfo()
{
    auto& store = engine::UserDefault::getInstance();
    // Writes the whole table, not just the change, so the stored record matches the memory after
    // each call. A failed flush is logged, and the receipts stay in memory for this run.
    store.setStringForKey(kPendingRecordKey, json(pendingPaymentOrderInfoTable).dump());
    if (!store.flush()) engine::logWarn("payment: the pending receipts could not be kept");
}
