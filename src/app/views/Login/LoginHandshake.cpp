/*
 * Sends the requests of the login road and turns its raw network messages into calls of typed
 * handlers. Requests go out through the NetManager singleton to the gateway, the login server or
 * the game server. Replies and link events come in through MsgCenter, where addListeners wraps the
 * caller's handlers and removeListeners takes them off for the same target. No state is kept
 * between steps, so the caller decides their order and carries values such as the session number
 * along.
 */
#include "src/app/views/Login/LoginHandshake.h"

#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "src/ServerParametor.h"
#include "src/BaseGameConf.h"
#include "src/app/Game_Helper_Plat.h"
#include "src/app/NetMsgID.h"

#include <array>

namespace LoginInfo {

// An empty field still gets its slash, so positions hold: {"t", "", "p"} becomes "t//p". An empty
// list gives an empty text.
std::string join(const std::vector<std::string>& fields)
{
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) text += '/';
        text += fields[i];
    }
    return text;
}

int appDownloadIndex()
{
    if (!g_BaseGameConf.is_object()) return 0;
    auto it = g_BaseGameConf.find("app_dl_index");
    // get<int> throws on a text value, so "3" in quotes counts as 0 here, just like a missing key
    // or a fraction such as 3.5.
    if (it == g_BaseGameConf.end() || !it->is_number_integer()) return 0;
    return it->get<int>();
}

std::string accountCentre(const std::string& accessToken)
{
    // Seven fields in fixed places: token "abc", phone id "p1", device type 2, channel 7 and index
    // 0 give "abc//p1/0/2/7/0". Leaving out the empty second field would shift all that follow.
    return join({accessToken, "", getPhoneID(), "0", std::to_string(getDeviceType()),
                 std::to_string(CHANNEL_ID), std::to_string(appDownloadIndex())});
}

} // namespace LoginInfo

namespace ServerRoad {

namespace {

tolv::NetManager* net()
{
    return tolv::NetManager::getInstance();
}

// The pointer what is captured as it is and read when a message arrives, so it has to outlive the
// listener; the callers pass string literals.
template <class T>
std::function<void(int, tolv::MsgObject*)> typed(const char* what, std::function<void(const T&)> fn)
{
    return [what, fn](int, tolv::MsgObject* msg) {
        if (auto* m = tolv::msgCast<T>(msg))
            fn(*m);
        else
            engine::logWarn("login road: ", what, " without content, ignored");
    };
}

// The result is callable even when fn is empty, and calling an empty fn throws. That is why
// addListeners tests the handler itself and not the wrapped callback.
std::function<void(int, tolv::MsgObject*)> plain(const std::function<void()>& fn)
{
    return [fn](int, tolv::MsgObject*) { fn(); };
}

// Has to name each id that addListeners can register, since removeListeners walks this list alone.
// An id missing here would leave its callback behind after the target is gone.
constexpr std::array kNetIds = {
    NetMsgID::DNS_SERVER_CONNECTED,
    NetMsgID::DNS_SERVER_CONNECTFAILED,
    NetMsgID::LOGIN_SERVER_CONNECTED,
    NetMsgID::LOGIN_SERVER_CONNECTFAILED,
    NetMsgID::GAME_SERVER_CONNECTED,
    NetMsgID::GAME_SERVER_CONNECTFAILED,
    NetMsgID::DNS_SERVER_DISCONNECTED,
    NetMsgID::LOGIN_SERVER_DISCONNECTED,
    NetMsgID::GAME_SERVER_DISCONNECTED,
    NetMsgID::SM_ACK_SERVERLIST,
    NetMsgID::SM_OPENWINDOW,
    NetMsgID::SM_SELECT_AREA,
    NetMsgID::SM_LOGIN_ACK,
    NetMsgID::SM_DB_QUERYCHR_ACK,
};

} // namespace

void connectGateway()
{
    net()->connectDNSServer(DNS_SERVER_IP, DNS_SERVER_PORT);
}

void requestServerList()
{
    auto request = tolv::CM_ReqServerList::create();
    request->setChannelID(PUBLISHER_ID);
    net()->sendMsgToDNSServer(NetMsgID::CM_REQ_SERVERLIST, request.get());
}

void selectServer(int areaID)
{
    auto request = tolv::CM_SelectServer::create();
    request->setAreaID(areaID);
    net()->sendMsgToLoginServer(NetMsgID::CM_SELECT_SERVER, request.get());
}

void answerWarRule(const tolv::SM_OpenWindow& window)
{
    auto reply = tolv::CM_CloseWindow::create();
    reply->setObj(window.getObj());
    reply->setWinType(window.getWinType());
    reply->setParam(window.getParam());
    reply->setTransID(window.getTransID());
    reply->setInfo(window.getInfo());
    net()->sendMsgToLoginServer(NetMsgID::CM_CLOSE_WINDOW, reply.get());
}

void connectGame(std::int64_t sessionID)
{
    auto request = tolv::CM_GameConnect::create();
    request->setSessionID(sessionID);
    net()->sendMsgToGameServer(NetMsgID::CM_GAME_CONNECT, request.get());
}

void sendLogin(const std::string& loginInfo)
{
    auto request = tolv::CM_Login::create();
    request->setLoginInfo(loginInfo);
    net()->sendMsgToGameServer(NetMsgID::CM_LOGIN, request.get());
}

void queryCharacters()
{
    net()->sendMsgToGameServer(NetMsgID::CM_DB_QUERYCHR);
}

// Each callback holds its own copy of the handler, so h may go away after the call. What the
// handlers capture, such as a screen's this, must live until removeListeners.
void addListeners(engine::Ref* target, const Handlers& h)
{
    auto* center = tolv::MsgCenter::getInstance();
    auto add = [&](int id, bool present, tolv::MsgCenter::Callback cb) {
        if (present) center->addNetMsgListener(id, target, std::move(cb));
    };
    add(NetMsgID::DNS_SERVER_CONNECTED, bool(h.onDNSServerConnected), plain(h.onDNSServerConnected));
    add(NetMsgID::DNS_SERVER_CONNECTFAILED, bool(h.onDNSServerConnnectFailed),
        plain(h.onDNSServerConnnectFailed));
    add(NetMsgID::LOGIN_SERVER_CONNECTED, bool(h.onLoginServerConnected), plain(h.onLoginServerConnected));
    add(NetMsgID::LOGIN_SERVER_CONNECTFAILED, bool(h.onLoginServerConnnectFailed),
        plain(h.onLoginServerConnnectFailed));
    add(NetMsgID::GAME_SERVER_CONNECTED, bool(h.onGameServerConnected), plain(h.onGameServerConnected));
    add(NetMsgID::GAME_SERVER_CONNECTFAILED, bool(h.onGameServerConnnectFailed),
        plain(h.onGameServerConnnectFailed));
    add(NetMsgID::DNS_SERVER_DISCONNECTED, bool(h.onDNSServerDisconnected), plain(h.onDNSServerDisconnected));
    add(NetMsgID::LOGIN_SERVER_DISCONNECTED, bool(h.onLoginServerDisconnected),
        plain(h.onLoginServerDisconnected));
    add(NetMsgID::GAME_SERVER_DISCONNECTED, bool(h.onGameServerDisconnected),
        plain(h.onGameServerDisconnected));
    // Not wrapped by typed, because a missing list has to reach the handler as null instead of
    // being dropped.
    add(NetMsgID::SM_ACK_SERVERLIST, bool(h.onServerListInfo),
        [fn = h.onServerListInfo](int, tolv::MsgObject* msg) {
            fn(tolv::msgCast<tolv::SM_AckServerList>(msg));
        });
    add(NetMsgID::SM_OPENWINDOW, bool(h.onOpenWindowInfo),
        typed<tolv::SM_OpenWindow>("window", h.onOpenWindowInfo));
    add(NetMsgID::SM_SELECT_AREA, bool(h.onGateInfo), typed<tolv::SM_SelectArea>("gate reply", h.onGateInfo));
    add(NetMsgID::SM_LOGIN_ACK, bool(h.onAuthenResponse),
        typed<tolv::SM_LoginAck>("login reply", h.onAuthenResponse));
    add(NetMsgID::SM_DB_QUERYCHR_ACK, bool(h.onCharInfo),
        typed<tolv::SM_QueryCharAck>("character list", h.onCharInfo));
}

void removeListeners(engine::Ref* target)
{
    auto* center = tolv::MsgCenter::getInstance();
    // Walks the full list, including ids the target had no handler for, so the caller need not
    // remember which ones it set.
    for (int id : kNetIds) center->removeNetMsgListener(id, target);
}

} // namespace ServerRoad
