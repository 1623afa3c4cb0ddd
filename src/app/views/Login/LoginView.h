#pragma once
// The login screen of the account-centre build: music and background, one login
// sub-view at a time, the account logins through the account service, the road
// through the gateway, login and game servers, the enter-game panel with the chosen
// server and the server picker. Sub-views ask for work through LM_LOGIN_* messages.
// The screen ends when a character screen takes over or the scene root removes it.
#include "engine/scene/Scene.h"
#include "src/app/views/Login/AccountService.h"
#include "src/app/views/Login/ServerInfo.h"
#include "src/app/views/Login/UserAccountInfo.h"
#include "src/app/views/SharedWidgetHooks.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine::ui {
class Layout;
class Text;
} // namespace engine::ui
namespace tolv {
class MsgObject;
class SM_AckServerList;
class SM_LoginAck;
class SM_OpenWindow;
class SM_QueryCharAck;
class SM_SelectArea;
} // namespace tolv

// Used inside the login screen only.
enum class LoginType { none, tempAccountLogin, formalAccountLogin, registerLogin, tempAccountBindLogin };

class LoginView : public engine::Layer, public LoginStageScreen {
public:
    static constexpr const char* kMusic = "sound/101.mp3";
    static constexpr const char* kBackgroundLayout = "csb/Login/LoginBG.csb";
    static constexpr const char* kEnterGameLayout = "csb/Login/Login_EnterGame.csb";
    static constexpr const char* kVersionPrefix = "版本号：";
    static constexpr int kBillboardZOrder = 100;

    static engine::RefPtr<LoginView> create();
    bool init() override;

    void stopBackGroundMusic() override;
    void showTouchBlockPanel();
    void hideTouchBlockPanel();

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
    engine::Node* getTouchBlockPanel() const { return touchBlockPanel; }
    const std::optional<UserAccountInfo>& getCurrentAccount() const
    {
        return curSelectedUserAccountInfoTable;
    }
    const std::optional<UserAccountData>& getAccountList() const { return userAccountInfoTable; }
    const std::shared_ptr<ServerListInfo>& getServerListInfo() const { return serverInfo; }
    const ServerInfoPtr& getSelectedServer() const { return curSelectedServerInfo; }
    LoginType getLoginType() const { return loginType; }
    int getLoginStep() const { return loginStep; }
    bool isAccountRequestPending() const { return accountRequest_ && accountRequest_->isPending(); }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "LoginView"; }

private:
    // sub-views
    void showChildView(engine::RefPtr<engine::Node> view);
    void removeChildView();
    void showFirstView();
    void showAccountView(const UserAccountInfo& record);
    void showViewAfterRefusal();
    void showEnterGamePanel();
    void showServerSelectView();
    void onChangeSelectedUserAccount(tolv::MsgObject* msg);
    void onChangeSelectedServer(tolv::MsgObject* msg);
    void addLocalListeners();
    void removeLocalListeners();

    // account logins
    void startLogin(LoginType type);
    void grantAccess(const std::string& token);
    void endRequest();
    void rememberAccount(const std::string& uniqueID);

    // the server road
    void onDNSServerConnected();
    void onDNSServerConnnectFailed();
    void onServerListInfo(tolv::SM_AckServerList* msg);
    void onEnterGameClicked();
    void onLoginServerConnected();
    void onLoginServerConnnectFailed();
    void onOpenWindowInfo(const tolv::SM_OpenWindow& window);
    void onGateInfo(const tolv::SM_SelectArea& gate);
    void onGameServerConnected();
    void onGameServerConnnectFailed();
    void onAuthenResponse(const tolv::SM_LoginAck& ack);
    void onCharInfo(const tolv::SM_QueryCharAck& chars);

    std::optional<UserAccountData> userAccountInfoTable;
    std::optional<UserAccountInfo> curSelectedUserAccountInfoTable;
    std::optional<UserAccountInfo> tempAccountBindAccountInfoTable;
    engine::Node* loginChildView = nullptr;  // a child while set
    engine::Node* touchBlockPanel = nullptr; // a child while set
    std::shared_ptr<ServerListInfo> serverInfo;
    ServerInfoPtr curSelectedServerInfo;
    engine::ui::Text* defaultSelectedServerNameText = nullptr;
    LoginType loginType = LoginType::none;
    int loginStep = 0;
    std::string accessToken;
    std::int64_t sessionID = 0;
    std::unique_ptr<AccountService::PendingRequest> accountRequest_;
};
