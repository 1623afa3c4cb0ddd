#pragma once
// The server road of both login screens.
#include "engine/scene/Scene.h"
#include "src/app/views/Login/LoginCommon.h"
#include "src/app/views/Login/ServerInfo.h"
#include "src/app/views/Login/UserAccountInfo.h"
#include "src/app/views/SharedWidgetHooks.h"
#include "src/app/views/common/WaitingVeil.h"

#include <cstdint>
#include <functional>
#include <memory>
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

// What both login screens (the account-centre and the channel-SDK build) share: the
// music and background, the waiting veil of a step under way, and the road from the
// gateway's server list through the enter-game panel, the server picker and the login
// server to the game server's character list, which opens a character screen. The
// builds differ in how the player logs in before the road, where the enter-game panel
// stands, the credential text, and what an accepted or a refused game login does.
class LoginRoad : public engine::Layer, public LoginStageScreen {
public:
    static constexpr const char* kMusic = "sound/101.mp3";
    static constexpr const char* kBackgroundLayout = "csb/Login/LoginBG.csb";
    static constexpr const char* kEnterGameLayout = "csb/Login/Login_EnterGame.csb";
    static constexpr const char* kVersionPrefix = "版本号：";
    static constexpr int kBillboardZOrder = 100;

    bool init() override;
    void stopBackGroundMusic() override;
    void showTouchBlockPanel();
    void hideTouchBlockPanel();

    // --- state, for the screens that follow and for tests
    engine::Node* getTouchBlockPanel() const { return touchBlock_.panel(); }
    // The message box of a lost link while it is up.
    engine::Node* getLinkLostBox() const
    {
        return linkLostBox_ && linkLostBox_->getParent() ? linkLostBox_.get() : nullptr;
    }

    const std::optional<UserAccountInfo>& getCurrentAccount() const
    {
        return curSelectedUserAccountInfoTable;
    }
    const std::shared_ptr<ServerListInfo>& getServerListInfo() const { return serverInfo; }
    const ServerInfoPtr& getSelectedServer() const { return curSelectedServerInfo; }

    // Music, background and the road's listeners; a build adds its own after.
    void onEnter() override;
    void onExit() override;
    std::string typeName() const override { return "LoginView"; }

protected:
    // Shows the enter-game panel of the chosen server; it calls bindEnterGamePanel.
    virtual void showEnterGamePanel() = 0;
    // The game server's login window: the build sends its credential text (or refuses).
    virtual void onAuthenWindow() = 0;
    // An accepted game login, before the character list is asked for.
    virtual void onLoginAccepted(const tolv::SM_LoginAck& ack) = 0;
    // After a refused game login, with the veil gone: the build's way back to its login.
    virtual void showViewAfterRefusal() = 0;
    // Before the server list is read: the current record marks the server played last.
    virtual void readAccountForServerList() {}
    // Before the enter-game tap puts the chosen server on the current record.
    virtual void makeAccountForEntering() {}

    // The panel's server name, its change-server and enter-game buttons.
    void bindEnterGamePanel(engine::Node* panel);
    // The panel is going: its server name is no longer written.
    void forgetEnterGamePanel() { serverNameText_ = nullptr; }
    // The server picker over the screen, once a list and a choice are there.
    void showServerSelectView();
    // Leaves the game server, drops the veil, goes back and shows the message if any.
    void refuseLogin(const char* message = nullptr);
    // A link of the road was lost or fell silent: the veil goes and a message box offers
    // to try the step again. One box at a time; it goes with the screen.
    void showLinkLost(std::function<void()> retry);

    std::optional<UserAccountInfo> curSelectedUserAccountInfoTable;
    std::shared_ptr<ServerListInfo> serverInfo;
    ServerInfoPtr curSelectedServerInfo;

private:
    void putServerOnAccount(const ServerInfo& server);
    void onChangeSelectedServer(tolv::MsgObject* msg);
    void onEnterGameClicked();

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

    engine::ui::Text* serverNameText_ = nullptr; // in the enter-game panel while set
    engine::RefPtr<engine::Node> linkLostBox_;   // removed with the screen, so its button never outlives it
    WaitingVeil touchBlock_;
    std::int64_t sessionID = 0;
};
