/*
 * Builds signed GET addresses for the account service and turns the answers into a Reply. A query
 * function lists the items in order, url encodes them and appends the result of sign, and
 * PendingRequest::send carries the address out and passes what readReply makes of the answer to
 * the handler. The time-out belongs to the owner's scheduler and the request to PendingRequest, so
 * the owner's handlers have to clear both.
 */
#include "src/app/views/Login/AccountService.h"

#include "core/game/GameController.h"
#include "engine/base/Log.h"
#include "engine/network/Url.h"
#include "engine/platform/Application.h"
#include "src/ServerParametor.h"
#include "src/config.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper.h"
#include "src/app/Game_Helper_Plat.h"

namespace AccountService {

namespace {

// A missing or null field gives an empty string, and a value of another type gives its JSON text:
// the number 42 becomes "42".
std::string textField(const nlohmann::json& doc, const char* key)
{
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

} // namespace

int platformCode()
{
    switch (engine::Application::getInstance().getTargetPlatform()) {
    case engine::Platform::Android:
    case engine::Platform::Windows:
        return ClientKind::Android;
    case engine::Platform::IOS:
        return ClientKind::IOS;
    default:
        return 0;
    }
}

Query loginQuery(const std::string& userName, const std::string& passWordDigest, bool isGuest)
{
    return {kLoginPath,
            {{"app_id", std::to_string(AppID)},
             {"dev_code", getPhoneID()},
             {"username", isGuest ? std::string() : userName},
             {"userpass", isGuest ? std::string() : passWordDigest},
             {"plat_type", std::to_string(platformCode())},
             {"login_type", isGuest ? "2" : "1"}}};
}

Query registerQuery(const std::string& userName, const std::string& passWordDigest)
{
    return {kRegisterPath,
            {{"app_id", std::to_string(AppID)},
             {"username", userName},
             {"userpass", passWordDigest},
             {"dev_code", getPhoneID()},
             {"plat_type", std::to_string(platformCode())}}};
}

Query guestBindQuery(const std::string& userName, const std::string& passWordDigest,
                     const std::string& guestToken)
{
    return {kGuestBindPath,
            {{"app_id", std::to_string(AppID)},
             {"app_secret", AppSecret},
             {"access_token", guestToken},
             {"dev_code", getPhoneID()},
             {"username", userName},
             {"userpass", passWordDigest}}};
}

// The order of the items is part of the signature, while their keys are not: a=1 and b=23 are
// hashed as "123" plus the sign key. Reordering a query's items therefore changes its sign.
std::string sign(const Query& query)
{
    std::string source;
    for (const auto& item : query.items) source += item.second;
    return tolv::GameController::getMD5String(source + LoginSignCodeMD5Key);
}

std::string url(const Query& query)
{
    std::string text = LOGIN_SERVER_URL + query.path + "?";
    // The values are encoded here only, and sign works on the plain ones. Each item leaves a
    // trailing "&", which the sign item then follows.
    for (const auto& [key, value] : query.items) text += key + "=" + engine::urlEncode(value) + "&";
    return text + "sign=" + sign(query);
}

Reply readReply(int readyState, int status, const std::string& text)
{
    Reply reply;
    if (readyState != engine::HttpRequest::kDone || status < 200 || status > 206) return reply;
    auto doc = JsonMsg_decode(JsonMsg_unescapeSlashes(text));
    if (!doc.is_object()) {
        engine::logWarn("account service: the reply is not a JSON object");
        return reply;
    }
    // The presence of "errcode" decides, whatever its value, and is tested before any granted
    // field is read.
    if (doc.contains("errcode")) {
        reply.kind = Reply::Kind::Refused;
        reply.errmsg = textField(doc, "errmsg");
        return reply;
    }
    reply.kind = Reply::Kind::Granted;
    reply.accessToken = textField(doc, "access_token");
    reply.userName = textField(doc, "username");
    return reply;
}

PendingRequest::PendingRequest(engine::Node& owner, std::string timerKey)
    : owner_(owner), timerKey_(std::move(timerKey))
{}

PendingRequest::~PendingRequest()
{
    clearRequest();
}

void PendingRequest::send(const std::string& address, ReplyHandler onReply, std::function<void()> onTimeOut)
{
    // A second send starts the full 120 seconds again instead of inheriting the rest of the
    // earlier time-out.
    clearTimeOut();
    owner_.scheduleOnce([onTimeOut](float) { onTimeOut(); }, kTimeOutSeconds, timerKey_);
    clearRequest();
    auto request = engine::HttpRequest::create();
    // The local reference keeps the request alive to the end of this function even if request_ is
    // cleared meanwhile.
    request_ = request;
    request->open("GET", address);
    request->setLimits(config::httpSettings().account);
    request->setOnReadyStateChange([onReply](engine::HttpRequest& done) {
        onReply(readReply(done.getReadyState(), done.getStatus(), done.getResponseText()));
    });
    engine::logInfo("account service: request to ", engine::urlForLog(address));
    if (!request->send()) {
        engine::logWarn("account service: the request could not be sent");
        clearRequest();
        // A request that cannot start is reported as Failed through the same handler, possibly
        // before send returns.
        onReply(Reply{});
    }
}

void PendingRequest::clearTimeOut()
{
    owner_.unschedule(timerKey_);
}

void PendingRequest::clearRequest()
{
    if (!request_) return;
    // The callback is detached before the abort, so aborting cannot reach the handler as if a
    // reply had come.
    request_->clearOnReadyStateChange();
    request_->abort();
    request_.reset();
}

} // namespace AccountService
