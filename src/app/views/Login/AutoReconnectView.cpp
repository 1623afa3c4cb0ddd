/*
 * Fetches a fresh access token with the last login record and then lets the shared reconnection
 * steps go on to the gateway. startRoad sends the request, and its reply or its time-out ends it,
 * whichever comes first. A granted reply stores the token that loginText uses; the other endings
 * show a message and return to the login view. stopRoad cancels what is still pending.
 */
#include "src/app/views/Login/AutoReconnectView.h"

#include "engine/base/Log.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Login/LoginCommon.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/Login/LoginHandshake.h"
#include "src/app/views/SharedWidgetHooks.h"

using engine::RefPtr;

namespace {

const ModuleRegistry::Registrar kModule("app/views/Login/AutoReconnectView", [] {
    SharedWidgetHooks::slots().createAutoReconnectView = [] {
        return RefPtr<engine::Node>(AutoReconnectView::create());
    };
});

} // namespace

RefPtr<AutoReconnectView> AutoReconnectView::create()
{
    return engine::createNode<AutoReconnectView>();
}

bool AutoReconnectView::init()
{
    if (!ReconnectRoad::init()) return false;
    setName("AutoReconnectView");
    // Needs the initialised node, whose scheduler runs the time-out.
    request_ = std::make_unique<AccountService::PendingRequest>(*this, "accountServiceTimeOut");
    return true;
}

void AutoReconnectView::startRoad()
{
    // The record is dereferenced at once, so it must exist before the road starts. A temporary
    // account logs in as a guest, without name or digest.
    const UserAccountInfo& record = *lastLoginUserAccountInfoTable;
    if (record.isTemp())
        sendLoginHttpRequest("", "", true);
    else
        sendLoginHttpRequest(record.userName, record.passWord, false);
}

void AutoReconnectView::sendLoginHttpRequest(const std::string& userName, const std::string& passWordDigest,
                                             bool isGuest)
{
    request_->send(
        AccountService::url(AccountService::loginQuery(userName, passWordDigest, isGuest)),
        [this](const AccountService::Reply& reply) { onHttpRequestStateChanged(reply); },
        [this] { onHttpRequestTimeOut(); });
}

void AutoReconnectView::onHttpRequestStateChanged(const AccountService::Reply& reply)
{
    // A reply does not disarm the time-out by itself; left armed, it would later show its message
    // and open the login view over a running reconnection.
    clearHttpRequestTimeOutCallback();
    clearHttpRequestHandler();
    switch (reply.kind) {
    case AccountService::Reply::Kind::Granted:
        accessToken = reply.accessToken;
        ServerRoad::connectGateway();
        break;
    case AccountService::Reply::Kind::Refused:
        showMessageBox(reply.errmsg);
        showLoginView();
        break;
    case AccountService::Reply::Kind::Failed:
        // Said, so that the fresh login screen does not come without a reason.
        engine::logWarn("reconnect: the account service request failed");
        showMessageBox(ServerRoad::kLinkLostText);
        showLoginView();
        break;
    }
}

void AutoReconnectView::onHttpRequestTimeOut()
{
    clearHttpRequestTimeOutCallback();
    // Dropping the request keeps a late reply from connecting to the gateway after the login view
    // has been shown.
    clearHttpRequestHandler();
    showMessageBox(kTimeOutText);
    showLoginView();
}

void AutoReconnectView::clearHttpRequestTimeOutCallback()
{
    request_->clearTimeOut();
}

void AutoReconnectView::clearHttpRequestHandler()
{
    request_->clearRequest();
}

std::optional<std::string> AutoReconnectView::loginText() const
{
    return LoginInfo::accountCentre(accessToken);
}

void AutoReconnectView::stopRoad()
{
    clearHttpRequestTimeOutCallback();
    clearHttpRequestHandler();
}
