#include "src/app/models/IAPManagerModel.h"

#include "core/base/Numbers.h"
#include "core/game/GameController.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/network/Url.h"
#include "engine/scene/Director.h"
#include "src/ServerParametor.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/Game_Helper_Plat.h"
#include "src/app/LocalMsgID.h"
#include "src/app/NetMsgID.h"
#include "src/app/views/common/MaskView.h"
#include "src/config.h"

#include <charconv>
#include <chrono>
#include <cmath>

using nlohmann::json;

const int KindID = 2;

namespace {

engine::RefPtr<IAPManagerModel>& held()
{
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
    if (value.is_number_integer()) return tolv::clampInt(value.get<long long>());
    if (value.is_number()) return static_cast<int>(value.get<double>());
    if (!value.is_string()) return PayType::Unknown;
    const std::string& text = value.get_ref<const std::string&>();
    int number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc() && end == text.data() + text.size() ? number : PayType::Unknown;
}

// The last-login account record's text field ("" when missing).
std::string accountField(const std::string& key)
{
    json record = json::parse(tolv::GameController::getInstance()->getLastLoginUserAccountInfo(), nullptr, false);
    return JsonMsg_text(record, key);
}

} // namespace

namespace iap {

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

std::int64_t moneyFen(double unitYuan, int count)
{
    if (!std::isfinite(unitYuan) || unitYuan < 0 || count < 0) return 0;
    return std::llround(unitYuan * 100) * count;
}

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

std::string signCode(const std::string& text, const std::string& md5Key)
{
    auto* gc = tolv::GameController::getInstance();
    return gc->getMD5String(gc->getMD5String(text) + md5Key);
}

std::string orderURL(const std::string& base, const std::string& pack, const std::string& sign)
{
    return base + "/index?pack=" + engine::urlEncode(pack) + "&SignCode=" + engine::urlEncode(sign);
}

bool isOrderServiceAllowed(const std::string& base)
{
    const engine::UrlParts parts = engine::splitUrl(base);
    if (parts.scheme == "https") return !parts.host.empty();
    return parts.scheme == "http" && (parts.host == "127.0.0.1" || parts.host == "localhost");
}

Road roadFor(engine::Platform platform, int payType, bool hasWebPage)
{
    if (hasWebPage) return Road::WebPage;
    if (platform == engine::Platform::IOS) return payType == PayType::AppStore ? Road::Store : Road::Host;
    if (platform == engine::Platform::Android) return Road::Host;
    return Road::None;
}

} // namespace iap

void showPaymentFailureTip(const char* debugTip)
{
    auto tip = tolv::LM_TipInfo::create();
    tip->setText(DEBUG != 0 ? debugTip : "支付失败");
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_TIP_NORMAL, tip.get());
}

IAPManagerModel::IAPManagerModel()
{
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::SM_RECHARGE_VERIFY_RSP, this,
                                                      [](int, tolv::MsgObject*) {});
}

IAPManagerModel::~IAPManagerModel()
{
    tolv::MsgCenter::getInstance()->removeAllListeners(this);
    clearCreateOrderTimeOutCallback();
    clearHttpRequestHandler();
}

IAPManagerModel* IAPManagerModel::getInstance()
{
    if (!held()) held() = engine::RefPtr<IAPManagerModel>(new IAPManagerModel());
    return held().get();
}

void IAPManagerModel::destroyInstance()
{
    if (!held()) return;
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
    if (payType == PayType::Unknown) return;
    showMask();
    clearCreateOrderTimeOutCallback();
    createOrderTimeOutEntry =
        scheduler().scheduleOnce([this](float) { onCreateOrderTimeOut(); }, nullptr, iap::kOrderTimeoutSeconds);

    iap::OrderFields fields;
    fields.time = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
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
        return failOrder("请求支付订单失败");
    }
    if (!iap::isOrderServiceAllowed(IAP_SERVER_URL)) {
        engine::logWarn("payment: the order service is neither https nor this machine: ",
                        engine::urlForLog(IAP_SERVER_URL));
        return failOrder("请求支付订单失败");
    }
    const std::string pack = tolv::GameController::encodeWithDesAndBase64(*text, CreateOrderDataDESKey);
    const std::string url = iap::orderURL(IAP_SERVER_URL, pack, iap::signCode(*text, CreateOrderSignCodeMD5Key));

    clearHttpRequestHandler();
    xhr = engine::HttpRequest::create();
    xhr->setTimeout(iap::kOrderTimeoutSeconds);
    if (!xhr->open("POST", url)) return failOrder("请求支付订单失败");
    xhr->setOnReadyStateChange([this](engine::HttpRequest& request) { onHttpRequestStateChanged(request); });
    xhr->send();
}

void IAPManagerModel::failOrder(const char* debugTip)
{
    clearCreateOrderTimeOutCallback();
    clearHttpRequestHandler();
    hideMask();
    showPaymentFailureTip(debugTip);
}

void IAPManagerModel::onHttpRequestStateChanged(engine::HttpRequest& request)
{
    engine::RefPtr<IAPManagerModel> keep(this);
    const int readyState = request.getReadyState();
    const int status = request.getStatus();
    engine::logInfo("payment: order request done, state ", readyState, ", status ", status);
    const std::string body = request.getResponseText();
    clearCreateOrderTimeOutCallback();
    clearHttpRequestHandler();
    if (readyState != engine::HttpRequest::kDone || status < 200 || status > 206) {
        hideMask();
        return showPaymentFailureTip("请求支付订单失败");
    }
    const json reply = json::parse(body, nullptr, false);
    if (JsonMsg_int(reply, "status") != 1) {
        hideMask();
        if (!reply.is_object()) showPaymentFailureTip("请求支付订单失败");
        return;
    }
    const std::string orderText =
        tolv::GameController::decodeWithBase64AndDes(JsonMsg_text(reply, "data"), CreateOrderDataDESKey);
    const json order = json::parse(orderText, nullptr, false);
    if (!order.is_object()) {
        hideMask();
        return showPaymentFailureTip("请求支付订单失败");
    }
    const int payType = payTypeOf(order.value("PayType", json()));
    const std::string webPage = JsonMsg_text(order, "wapurl");
    switch (iap::roadFor(engine::Application::getInstance().getTargetPlatform(), payType, !webPage.empty())) {
    case iap::Road::Store:
        curPurchasingProductID = JsonMsg_text(order, "ProductNo");
        curPurchasingOrderID = JsonMsg_text(order, "OrderNo");
        curPurchasingProductCount = static_cast<int>(JsonMsg_int(order, "Num").value_or(1));
        // The app store is not reachable from this build: the purchase ends here.
        hideMask();
        return;
    case iap::Road::Host:
        postMsgToPlat_pay(orderText);
        hideMask();
        return;
    case iap::Road::WebPage:
    case iap::Road::None:
        hideMask();
        return;
    }
}

void IAPManagerModel::onCreateOrderTimeOut()
{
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
    xhr->clearOnReadyStateChange();
    xhr->abort();
    xhr.reset();
}
