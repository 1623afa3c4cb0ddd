/*
 * Drives a login screen from the gateway to the character list as a chain of network events, each
 * handler sending the request that leads to the next. The gateway delivers the server list, the
 * enter-game tap opens the login server, its gate reply names the game server and a session
 * number, and the accepted game login asks for the characters. The chosen server and the current
 * account record are shared by these steps and by the derived screen, which fills in the virtual
 * hooks. The veil goes up at the enter-game tap, and the failure paths here take it down again.
 * Listeners live from onEnter to onExit.
 */
#include "src/app/views/Login/LoginRoad.h"

#include "core/game/AudioManager.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/views/Billboard/BillboardView.h"
#include "src/app/views/Login/LoginHandshake.h"
#include "src/app/views/Login/Login_ServerSelectView.h"
#include "src/app/views/SelectRoles.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/config.h"

namespace {

// One key for the gateway retry, so that a new failure, a connection, a lost link and the exit all
// cancel the same timer.
constexpr const char* kGatewayRetryKey = "LoginRoad.gatewayRetry";

tolv::NetManager* net()
{
    return tolv::NetManager::getInstance();
}

// Not retried on its own: the player taps enter again.
void logConnectFailure(const char* what, tolv::LinkKind kind)
{
    const tolv::NetManager::LinkFailure& f = net()->lastFailure(kind);
    engine::logWarn("login: ", what, " ", net()->endpoint(kind), " unreachable (", f.cause,
                    "); back to the enter-game panel for the player to try again");
}

} // namespace

bool LoginRoad::init()
{
    if (!Layer::init()) return false;
    setName("LoginView");
    return true;
}

void LoginRoad::stopBackGroundMusic()
{
    tolv::AudioManager::getInstance()->stopBackgroundMusic();
}

void LoginRoad::onEnter()
{
    Layer::onEnter();
    tolv::AudioManager::getInstance()->playBackgroundMusic(kMusic, true);
    // The background and its version label are both optional: without them the screen still goes
    // on to the road.
    if (auto background = loadCentredLayout(this, kBackgroundLayout)) {
        background->setPosition(screenCentre());
        if (auto* version = background->findChildByName<engine::ui::Text>("lab_version"))
            version->setString(kVersionPrefix + GAMEVERSION);
    }

    // The handlers capture a bare this, so onExit has to remove them before the screen can go.
    ServerRoad::Handlers road;
    road.onDNSServerConnected = [this] { onDNSServerConnected(); };
    road.onDNSServerConnnectFailed = [this] { onDNSServerConnnectFailed(); };
    road.onLoginServerConnected = [this] { onLoginServerConnected(); };
    road.onLoginServerConnnectFailed = [this] { onLoginServerConnnectFailed(); };
    road.onGameServerConnected = [this] { onGameServerConnected(); };
    road.onGameServerConnnectFailed = [this] { onGameServerConnnectFailed(); };
    // Before the list the gateway is tried again; later losses start over at the enter-game step.
    road.onDNSServerDisconnected = [this] {
        // A retry still waiting is cancelled first, or it would reconnect on its own while the box
        // asks the player.
        unschedule(kGatewayRetryKey);
        showLinkLost([] { ServerRoad::connectGateway(); });
    };
    // Both later links start again from the login server, because the session number and the game
    // server's address come from its gate reply.
    road.onLoginServerDisconnected = [this] { showLinkLost([this] { onEnterGameClicked(); }); };
    road.onGameServerDisconnected = [this] { showLinkLost([this] { onEnterGameClicked(); }); };
    road.onServerListInfo = [this](tolv::SM_AckServerList* list) { onServerListInfo(list); };
    road.onOpenWindowInfo = [this](const tolv::SM_OpenWindow& w) { onOpenWindowInfo(w); };
    road.onGateInfo = [this](const tolv::SM_SelectArea& g) { onGateInfo(g); };
    road.onAuthenResponse = [this](const tolv::SM_LoginAck& a) { onAuthenResponse(a); };
    road.onCharInfo = [this](const tolv::SM_QueryCharAck& c) { onCharInfo(c); };
    ServerRoad::addListeners(this, road);
    // Listened for here and not in the derived screen, since the chosen server belongs to the
    // road.
    tolv::MsgCenter::getInstance()->addLocalMsgListener(
        LocalMsgID::LM_LOGIN_CHANGE_SELECTED_SERVER, this,
        [this](int, tolv::MsgObject* msg) { onChangeSelectedServer(msg); });
}

void LoginRoad::onExit()
{
    ServerRoad::removeListeners(this);
    tolv::MsgCenter::getInstance()->removeLocalMsgListener(LocalMsgID::LM_LOGIN_CHANGE_SELECTED_SERVER, this);
    unschedule(kGatewayRetryKey);
    // The box's button calls back into this screen, so the box may not stay up after it. The
    // reference is dropped as well, so a later entry starts without a box.
    if (linkLostBox_) linkLostBox_->removeFromParent();
    linkLostBox_.reset();
    hideTouchBlockPanel();
    Layer::onExit();
}

// --- touch blocker

void LoginRoad::showTouchBlockPanel()
{
    touchBlock_.show(this);
}

void LoginRoad::hideTouchBlockPanel()
{
    touchBlock_.hide();
}

// --- the chosen server

void LoginRoad::bindEnterGamePanel(engine::Node* panel)
{
    auto* info = engine::seekChild(panel, "Panel_ServerSelectInfo");
    // The label is kept as a bare pointer for later server changes. Whoever removes the panel must
    // call forgetEnterGamePanel, or onChangeSelectedServer would write to a dead widget.
    serverNameText_ = info ? engine::seekChild<engine::ui::Text>(info, "Text_ServerName") : nullptr;
    if (serverNameText_ && curSelectedServerInfo)
        serverNameText_->setString(curSelectedServerInfo->displayName());
    LoginCommon::onClick(info, "Button_ChangeServer", [this] { showServerSelectView(); });
    LoginCommon::onClick(panel, "Button_EnterGame", [this] { onEnterGameClicked(); });
}

void LoginRoad::showServerSelectView()
{
    if (!serverInfo || !curSelectedServerInfo) return;
    addChild(Login_ServerSelectView::create(serverInfo, curSelectedServerInfo).get());
}

// Puts the server's id and name on the account record, so that a saved record can mark the server
// played last. Without a current record nothing happens.
void LoginRoad::putServerOnAccount(const ServerInfo& server)
{
    if (!curSelectedUserAccountInfoTable) return;
    curSelectedUserAccountInfoTable->serverID = server.serverID;
    curSelectedUserAccountInfoTable->serverName = server.serverName;
}

void LoginRoad::onChangeSelectedServer(tolv::MsgObject* msg)
{
    auto server = ServerInfo::fromJson(LoginCommon::readLoginMsg(msg));
    if (!server) {
        engine::logWarn("login: server change without a server, ignored");
        return;
    }
    // A new object takes the place of the old one: the current choice may be an entry of the
    // server list itself, and writing through the pointer would alter that list.
    curSelectedServerInfo = std::make_shared<ServerInfo>(*server);
    putServerOnAccount(*server);
    if (serverNameText_) serverNameText_->setString(server->displayName());
}

void LoginRoad::onEnterGameClicked()
{
    if (!curSelectedServerInfo) return;
    // Runs before the server is put on the record, because the hook may create or replace that
    // record.
    makeAccountForEntering();
    putServerOnAccount(*curSelectedServerInfo);
    // The veil goes up before the connection starts, so the connect-failed handler finds it there
    // to take down.
    showTouchBlockPanel();
    net()->connectLoginServer(curSelectedServerInfo->loginGateIP, curSelectedServerInfo->loginGatePort);
}

// Without a message no box is shown, as in onAuthenResponse. The message comes last, after the
// login view has been put back.
void LoginRoad::refuseLogin(const char* message)
{
    net()->disconnectGameServer();
    hideTouchBlockPanel();
    showViewAfterRefusal();
    if (message) showMessageBox(message);
}

void LoginRoad::showLinkLost(std::function<void()> retry)
{
    hideTouchBlockPanel();
    // While a box is up a second loss adds nothing: its retry is dropped and the first one stays
    // on the button.
    if (getLinkLostBox()) return;
    linkLostBox_ = showMessageBox(ServerRoad::kLinkLostText, ServerRoad::kRetryText,
                                               [this, retry = std::move(retry)] {
                                                   // The box is given up before the retry runs, so a
                                                   // loss during the retry can show a new one.
                                                   linkLostBox_.reset();
                                                   retry();
                                               });
}

// --- the server road

void LoginRoad::onDNSServerConnected()
{
    unschedule(kGatewayRetryKey);
    ServerRoad::requestServerList();
}

void LoginRoad::onDNSServerConnnectFailed()
{
    const tolv::NetManager::LinkFailure& f = net()->lastFailure(tolv::LinkKind::DNS);
    // worthLogging decides whether this failure is written. The first carries no count; the third
    // in a row ends with " (3 failures in a row)". The retry below is scheduled either way.
    if (f.worthLogging())
        engine::logWarn("login: gateway ", net()->endpoint(tolv::LinkKind::DNS), " unreachable (", f.cause,
                        "); retrying in ", ServerRoad::kRetryPauseSeconds, " s",
                        f.inARow > 1 ? " (" + std::to_string(f.inARow) + " failures in a row)"
                                     : std::string());
    // Retried for as long as the screen lives, one attempt per pause.
    unschedule(kGatewayRetryKey);
    // The key is cleared just before, so repeated failures leave one timer pending and not
    // several.
    scheduleOnce([](float) { net()->reconnectDNSServer(false); }, ServerRoad::kRetryPauseSeconds,
                 kGatewayRetryKey);
}

void LoginRoad::onServerListInfo(tolv::SM_AckServerList* msg)
{
    // Comes before the null check, so the billboard opens even when the message carries no list.
    BillboardView::showBillboard(this, kBillboardZOrder, 0);
    if (!msg) return;
    // Has to come before the server id is read below, since the hook may set the current record.
    // Without a record the id passed on is 0.
    readAccountForServerList();
    const int lastLoginServerID =
        curSelectedUserAccountInfoTable ? curSelectedUserAccountInfoTable->serverID : 0;
    auto build = buildServerListInfo(msg->getServerList(), lastLoginServerID);
    if (!build) {
        // The gateway link stays open for a list that has servers.
        engine::logWarn("login: the gateway ", net()->endpoint(tolv::LinkKind::DNS),
                        " sent an empty server list; waiting on the gateway link");
        return;
    }
    // The server played last wins, then a choice made earlier on this screen, then the last entry
    // of the recommended group. If the record names server 12 and the list has it, 12 replaces an
    // earlier choice of 5; if the list lacks it, 5 stays.
    if (build->lastLogin)
        curSelectedServerInfo = build->lastLogin;
    else if (!curSelectedServerInfo)
        curSelectedServerInfo = build->list->recommendedServerGroup.back();
    serverInfo = build->list;
    showEnterGamePanel();
    // The list is all the gateway is needed for. This close is asked for, so it does not count as
    // a lost link.
    net()->disconnectDNSServer();
}

void LoginRoad::onLoginServerConnected()
{
    if (curSelectedServerInfo) ServerRoad::selectServer(curSelectedServerInfo->serverID);
}

void LoginRoad::onLoginServerConnnectFailed()
{
    logConnectFailure("login server", tolv::LinkKind::Login);
    hideTouchBlockPanel();
}

// The war-rule window is answered at once without asking the player, and the login window starts
// the game login. Other window types are ignored and leave the veil as it is.
void LoginRoad::onOpenWindowInfo(const tolv::SM_OpenWindow& window)
{
    switch (static_cast<int>(window.getWinType())) {
    case ClientWindowType::cwWarRule:
        ServerRoad::answerWarRule(window);
        break;
    case ClientWindowType::cwAuthenWindow:
        onAuthenWindow();
        break;
    case ClientWindowType::cwMessageBox:
        hideTouchBlockPanel(); // the scene root shows the text
        break;
    default:
        break;
    }
}

void LoginRoad::onGateInfo(const tolv::SM_SelectArea& gate)
{
    // Kept in a member because the game connection completes later, and onGameServerConnected
    // sends the number then.
    sessionID = gate.getSessionID();
    net()->disconnectLoginServer();
    net()->connectGameServer(gate.getGateIP(), static_cast<int>(gate.getPort()));
}

void LoginRoad::onGameServerConnected()
{
    ServerRoad::connectGame(sessionID);
}

void LoginRoad::onGameServerConnnectFailed()
{
    logConnectFailure("game server", tolv::LinkKind::Game);
    hideTouchBlockPanel();
}

void LoginRoad::onAuthenResponse(const tolv::SM_LoginAck& ack)
{
    // Any code but 0 is a refusal, and the character list is not asked for.
    if (ack.getErrorCode() != 0) {
        refuseLogin();
        return;
    }
    // The screen's hook runs before the query, so the account is dealt with before a character
    // screen can open.
    onLoginAccepted(ack);
    ServerRoad::queryCharacters();
}

void LoginRoad::onCharInfo(const tolv::SM_QueryCharAck& chars)
{
    // The character screen needs the server's id and name, so a list that arrives without a choice
    // is dropped with a log line.
    if (!curSelectedServerInfo) {
        engine::logWarn("login: character list without a server, ignored");
        return;
    }
    showCharacterScreen(chars.getCharInfo(), curSelectedServerInfo->serverID,
                        curSelectedServerInfo->serverName);
}
