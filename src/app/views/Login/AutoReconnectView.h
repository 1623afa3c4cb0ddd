#pragma once
// Automatic reconnection, account-centre build: a fresh access token from the account
// service first (with the last login record's credentials, 120 seconds at most), then the
// walk to the game server that both builds share.
#include "src/app/views/Login/AccountService.h"
#include "src/app/views/Login/ReconnectRoad.h"

#include <memory>

class AutoReconnectView : public ReconnectRoad {
public:
    static constexpr const char* kTimeOutText = "连接服务器超时";

    static engine::RefPtr<AutoReconnectView> create();
    bool init() override;

    void sendLoginHttpRequest(const std::string& userName, const std::string& passWordDigest, bool isGuest);
    void onHttpRequestStateChanged(const AccountService::Reply& reply);
    void onHttpRequestTimeOut();
    void clearHttpRequestTimeOutCallback();
    void clearHttpRequestHandler();

    bool isRequestPending() const { return request_ && request_->isPending(); }
    std::string typeName() const override { return "AutoReconnectView"; }

protected:
    void startRoad() override;
    std::optional<std::string> loginText() const override;
    void stopRoad() override;

private:
    std::string accessToken;
    std::unique_ptr<AccountService::PendingRequest> request_;
};
