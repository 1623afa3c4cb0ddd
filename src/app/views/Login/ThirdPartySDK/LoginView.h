#pragma once
// The login screen of the channel-SDK build: the player logs in through the channel's SDK
// in the host application, then picks a server and walks the same road to the game
// server as the account-centre build (LoginRoad), with a login text made from the SDK
// identity. The accepted login goes to the host for verification together with the
// chosen server. Same class name, create() and stopBackGroundMusic() as the
// account-centre screen; game entry loads one of the two.
#include "src/app/views/Login/LoginRoad.h"
#include "src/app/views/Login/UserAccountInfo.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Set true, before the login screen enters, by a build whose host must initialise its SDK
// before the login.
extern bool SDK_NEED_INIT;

namespace ThirdPartySDK {

class LoginView : public LoginRoad {
public:
    static constexpr const char* kFirstLoginLayout = "csb/Login/Login_First.csb";
    static constexpr int kSdkInitZOrder = 200;
    static constexpr int kSdkInitTag = 1;

    static engine::RefPtr<LoginView> create();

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

    // The login text of CM_LOGIN: session id, user id, phone id, 0, device type and
    // CHANNEL_ID; none when a field holds "/".
    static std::string sdkLoginText(const UserAccountInfo& record);

    // --- state, for tests
    engine::Node* getFirstLoginNode() const { return firstLoginNode; }
    engine::Node* getEnterGameLoginNode() const { return enterGameLoginNode; }

    void onEnter() override;
    void onExit() override;

protected:
    void showEnterGamePanel() override;
    void onAuthenWindow() override;
    void onLoginAccepted(const tolv::SM_LoginAck& ack) override;
    // Back to the first-login panel.
    void showViewAfterRefusal() override;
    // The stored record marks the server played last.
    void readAccountForServerList() override;
    // A formal record of the SDK identity.
    void makeAccountForEntering() override;

private:
    void removeEnterGamePanel();
    void onLogoutClicked();

    std::string userName;                       // the SDK session id
    std::string uuid;                           // the SDK user id
    engine::Node* firstLoginNode = nullptr;     // a child while set
    engine::Node* enterGameLoginNode = nullptr; // a child while set
    engine::Node* blockPanel = nullptr;         // a child while set
    bool sdkInitRegistered_ = false;
    // The scene root's logout handler while a logout answer is awaited.
    std::function<void(const nlohmann::json&)> rootLogoutHandler_;
    bool logoutWrapped_ = false;
};

} // namespace ThirdPartySDK
