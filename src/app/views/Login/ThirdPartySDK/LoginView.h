#pragma once
// The login screen of the channel-SDK build: the player logs in through the channel's SDK
// in the host application, then picks a server and walks the same road to the game
// server as the account-centre build, with a login text made from the SDK identity. The
// accepted login goes to the host for verification together with the chosen server.
// Same class name, create() and stopBackGroundMusic() as the account-centre screen; game
// entry loads one of the two.
#include "engine/scene/Scene.h"
#include "src/app/views/Login/ServerInfo.h"
#include "src/app/views/Login/UserAccountInfo.h"
#include "src/app/views/SharedWidgetHooks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine::ui {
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

// Set true, before the login screen enters, by a build whose host must initialise its SDK
// before the login.
extern bool SDK_NEED_INIT;

namespace ThirdPartySDK {

class LoginView : public engine::Layer, public LoginStageScreen {
public:
    static constexpr const char* kMusic = "sound/101.mp3";
    static constexpr const char* kBackgroundLayout = "csb/Login/LoginBG.csb";
    static constexpr const char* kFirstLoginLayout = "csb/Login/Login_First.csb";
    static constexpr const char* kEnterGameLayout = "csb/Login/Login_EnterGame.csb";
    static constexpr const char* kVersionPrefix = "版本号：";
    static constexpr int kBillboardZOrder = 100;
    static constexpr int kSdkInitZOrder = 200;
    static constexpr int kSdkInitTag = 1;

    static engine::RefPtr<LoginView> create();
    bool init() override;

    void stopBackGroundMusic() override;

    // The host's answers, handed to the screen on stage; dropped without data or screen.
    static void onSDKLoginCompleted(const nlohmann::json& data);
    static void onSDKLogoutCompleted(const nlohmann::json& data);
    // The screen on stage; none while no SDK login screen is on stage.
    static LoginView* onStage();

    void showFirstLoginNode();
    void SDKLoginCallback(const std::string& sessionID, const std::string& uuid, bool isSuccess);
    void SDKLogoutCallback(bool isSuccess);
    void onSdkInitFinished();
    void setVisible_waittingAni(bool visible);
    void showTouchBlockPanel();
    void hideTouchBlockPanel();

    // The login text of CM_LOGIN: session id, user id, phone id, 0, device type and
    // CHANNEL_ID; none when a field holds "/".
    static std::optional<std::string> sdkLoginText(const UserAccountInfo& record);

    // --- state, for tests
    engine::Node* getFirstLoginNode() const { return firstLoginNode; }
    engine::Node* getEnterGameLoginNode() const { return enterGameLoginNode; }
    engine::Node* getTouchBlockPanel() const { return touchBlockPanel; }
    const std::optional<UserAccountInfo>& getCurrentAccount() const
    {
        return curSelectedUserAccountInfoTable;
    }
    const ServerInfoPtr& getSelectedServer() const { return curSelectedServerInfo; }

    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "LoginView"; }

private:
    void showEnterGamePanel();
    void removeEnterGamePanel();
    void onEnterGameClicked();
    void onLogoutClicked();
    void onChangeSelectedServer(tolv::MsgObject* msg);
    void backToFirstLogin();

    void onDNSServerConnected();
    void onDNSServerConnnectFailed();
    void onServerListInfo(tolv::SM_AckServerList* msg);
    void onLoginServerConnected();
    void onLoginServerConnnectFailed();
    void onOpenWindowInfo(const tolv::SM_OpenWindow& window);
    void onGateInfo(const tolv::SM_SelectArea& gate);
    void onGameServerConnected();
    void onGameServerConnnectFailed();
    void onAuthenResponse(const tolv::SM_LoginAck& ack);
    void onCharInfo(const tolv::SM_QueryCharAck& chars);

    std::string userName; // the SDK session id
    std::string uuid;     // the SDK user id
    std::optional<UserAccountInfo> curSelectedUserAccountInfoTable;
    ServerInfoPtr curSelectedServerInfo;
    std::shared_ptr<ServerListInfo> serverInfo;
    engine::ui::Text* defaultSelectedServerNameText = nullptr;
    std::int64_t sessionID = 0;
    engine::Node* firstLoginNode = nullptr;     // a child while set
    engine::Node* enterGameLoginNode = nullptr; // a child while set
    engine::Node* touchBlockPanel = nullptr;    // a child while set
    engine::Node* blockPanel = nullptr;         // a child while set
    bool sdkInitRegistered_ = false;
    // The scene root's logout handler while a logout answer is awaited.
    std::function<void(const nlohmann::json&)> rootLogoutHandler_;
    bool logoutWrapped_ = false;
};

} // namespace ThirdPartySDK
