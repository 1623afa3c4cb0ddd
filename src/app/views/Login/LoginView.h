#pragma once
// The login screen of the account-centre build: one login sub-view at a time and the
// account logins through the account service; an access token granted opens the
// server road of LoginRoad, whose enter-game panel stands as the sub-view and whose
// game login sends the token. Sub-views ask for work through LM_LOGIN_* messages.
// The screen ends when a character screen takes over or the scene root removes it.
#include "src/app/views/Login/AccountService.h"
#include "src/app/views/Login/LoginRoad.h"
#include "src/app/views/Login/ServerInfo.h"
#include "src/app/views/Login/UserAccountInfo.h"

#include <memory>
#include <optional>
#include <string>

// Used inside the login screen only.
enum class LoginType { none, tempAccountLogin, formalAccountLogin, registerLogin, tempAccountBindLogin };

class LoginView : public LoginRoad {
public:
    static engine::RefPtr<LoginView> create();
    bool init() override;

    // --- account logins
    void onTempAccountLogin();
    // With {userName, passWord} as typed; without, the current record logs in.
    void onFormalAccountLogin(const std::optional<nlohmann::json>& payload = std::nullopt);
    void onRegister(const nlohmann::json& payload);
    void onBindAccount(const nlohmann::json& payload);
    void sendLoginHttpRequest(const std::string& userName, const std::string& passWordDigest, bool isGuest);
    void sendRegisterHttpRequest(const std::string& userName, const std::string& passWordDigest);
    void sendBindTempAcountHttpRequest(const std::string& userName, const std::string& passWordDigest,
                                       const std::string& guestToken);
    void onHttpRequestStateChanged(const AccountService::Reply& reply);
    void onHttpRequestTimeOut();
    void clearHttpRequestHandler();
    void clearHttpRequestTimeOutCallback();
    void saveAccountInfo(const UserAccountInfo& record, UserAccountData& list);

    // --- state, for the screens that follow and for tests
    engine::Node* getLoginChildView() const { return loginChildView; }
    const std::optional<UserAccountData>& getAccountList() const { return userAccountInfoTable; }
    LoginType getLoginType() const { return loginType; }
    int getLoginStep() const { return loginStep; }
    bool isAccountRequestPending() const { return accountRequest_ && accountRequest_->isPending(); }

    void onEnter() override;
    void onExit() override;

protected:
    void showEnterGamePanel() override;
    void onAuthenWindow() override;
    void onLoginAccepted(const tolv::SM_LoginAck& ack) override;
    void showViewAfterRefusal() override;

private:
    // sub-views
    void showChildView(engine::RefPtr<engine::Node> view);
    void removeChildView();
    void showFirstView();
    void showAccountView(const UserAccountInfo& record);
    void onChangeSelectedUserAccount(tolv::MsgObject* msg);
    void addLocalListeners();
    void removeLocalListeners();

    // account logins
    void startLogin(LoginType type);
    void grantAccess(const std::string& token);
    void endRequest();
    void rememberAccount(const std::string& uniqueID);

    std::optional<UserAccountData> userAccountInfoTable;
    std::optional<UserAccountInfo> tempAccountBindAccountInfoTable;
    engine::Node* loginChildView = nullptr; // a child while set
    LoginType loginType = LoginType::none;
    int loginStep = 0;
    std::string accessToken;
    std::unique_ptr<AccountService::PendingRequest> accountRequest_;
};
