#pragma once
// What both builds of the reconnect view share: the silent walk from the gateway through
// the login server to the game server with the last login record, each failed, lost or
// silent connection tried again at once up to five times per hop, the end of the old stay
// when the game server answers, and the loading of the remembered character. The builds
// differ only in how the walk starts and in the credential text of the game login.
//
// Giving up ends the stay in the game, shows a fresh login screen and removes the view.
#include "engine/scene/Scene.h"
#include "src/app/views/Login/UserAccountInfo.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tolv {
class SM_AckServerList;
class SM_LoginAck;
class SM_OpenWindow;
class SM_SelectArea;
} // namespace tolv

class ReconnectRoad : public engine::Layer {
public:
    static constexpr const char* kLayout = "csb/Animation/Reconnect/Reconnect.csb";
    static constexpr const char* kAnimation = "default";
    // The 6th failure of one hop gives up.
    static constexpr int kMaxRetriesPerHop = 5;

    // The give-up: the stay ends, a new login screen comes, the view goes.
    void showLoginView();

    int getDnsServerConnectCnt() const { return dnsServerConnectCnt; }
    int getLoginServerConnectCnt() const { return loginServerConnectCnt; }
    int getGameServerConnectCnt() const { return gameServerConnectCnt; }
    const std::optional<UserAccountInfo>& getLastLoginRecord() const { return lastLoginUserAccountInfoTable; }

    void onEnter() override;
    void onExit() override;

protected:
    // The first step once the listeners stand and the record is read.
    virtual void startRoad() = 0;
    // The credential text of CM_LOGIN; none without a record to log in with.
    virtual std::optional<std::string> loginText() const = 0;
    // Drops what the build holds beyond the listeners.
    virtual void stopRoad() {}

    std::optional<UserAccountInfo> lastLoginUserAccountInfoTable;

private:
    void onDNSServerConnected();
    void onDNSServerConnnectFailed();
    void onServerListInfo(tolv::SM_AckServerList* list);
    void onLoginServerConnected();
    void onLoginServerConnnectFailed();
    void onOpenWindowInfo(const tolv::SM_OpenWindow& window);
    void onGateInfo(const tolv::SM_SelectArea& gate);
    void onGameServerConnected();
    void onGameServerConnnectFailed();
    void onAuthenResponse(const tolv::SM_LoginAck& ack);
    void onCharInfo();
    // Counts a failure of a hop; true when the hop may try again.
    bool countFailure(int& count, const char* hop);

    int dnsServerConnectCnt = 0;
    int loginServerConnectCnt = 0;
    int gameServerConnectCnt = 0;
    std::int64_t sessionID = 0;
    bool over_ = false; // given up or done: later events find nothing to do
};
