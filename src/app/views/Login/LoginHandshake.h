#pragma once
// The road from the gateway through the login server to the game server, shared by
// every screen that travels it (the login screens and automatic reconnection): the
// credential text of the game login, the requests of each step, and the listeners
// of the road's connection events and replies. What a screen does at each step is
// its own; this module only speaks the messages.
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolv {
class SM_AckServerList;
class SM_LoginAck;
class SM_OpenWindow;
class SM_QueryCharAck;
class SM_SelectArea;
} // namespace tolv

namespace LoginInfo {

// The fields joined by "/", none escaped: a "/" inside a field goes out unchanged. The
// server knows the first field is the token and the others are fixed, so it splits
// from the end.
std::string join(const std::vector<std::string>& fields);

// The account-centre form: access token, "", phone id, 0, device type, CHANNEL_ID and
// app_dl_index of game.conf (0 when absent).
std::string accountCentre(const std::string& accessToken);

// app_dl_index of game.conf; 0 without the file or the key.
int appDownloadIndex();

} // namespace LoginInfo

namespace ServerRoad {

// A refused connection is tried again after this pause, not in a tight loop.
inline constexpr float kRetryPauseSeconds = 1;

// A link lost or silent on the road: the message and the button that tries again.
inline constexpr const char* kLinkLostText = "网络异常！";
inline constexpr const char* kRetryText = "重试";

// Connects to the gateway at DNS_SERVER_IP and DNS_SERVER_PORT.
void connectGateway();
// CM_REQ_SERVERLIST with PUBLISHER_ID, to the gateway.
void requestServerList();
// CM_SELECT_SERVER, to the login server.
void selectServer(int areaID);
// CM_CLOSE_WINDOW with the window's five fields unchanged, to the login server.
void answerWarRule(const tolv::SM_OpenWindow& window);
// CM_GAME_CONNECT with the session number, to the game server.
void connectGame(std::int64_t sessionID);
// CM_LOGIN with the credential text, to the game server.
void sendLogin(const std::string& loginInfo);
// CM_DB_QUERYCHR without body, to the game server.
void queryCharacters();

// The road's events. Empty handlers are not listened for. A disconnected event is a
// link lost, or silent past its time-out, without being asked. The server list handler
// also hears a message without object (null); the other replies are dropped with a
// log line when they carry none.
struct Handlers {
    std::function<void()> onDNSServerConnected, onDNSServerConnnectFailed;
    std::function<void()> onLoginServerConnected, onLoginServerConnnectFailed;
    std::function<void()> onGameServerConnected, onGameServerConnnectFailed;
    std::function<void()> onDNSServerDisconnected, onLoginServerDisconnected, onGameServerDisconnected;
    std::function<void(tolv::SM_AckServerList* list)> onServerListInfo;
    std::function<void(const tolv::SM_OpenWindow& window)> onOpenWindowInfo;
    std::function<void(const tolv::SM_SelectArea& gate)> onGateInfo;
    std::function<void(const tolv::SM_LoginAck& ack)> onAuthenResponse;
    std::function<void(const tolv::SM_QueryCharAck& chars)> onCharInfo;
};

void addListeners(engine::Ref* target, const Handlers& handlers);
// Removes all the road's listeners of the target.
void removeListeners(engine::Ref* target);

} // namespace ServerRoad
