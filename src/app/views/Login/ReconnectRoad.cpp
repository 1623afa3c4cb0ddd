#include "src/app/views/Login/ReconnectRoad.h"

#include "core/game/GameController.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "src/app/Const.h"
#include "src/app/LocalMsgID.h"
#include "src/app/views/Login/LoginCommon.h"
#include "src/app/views/Login/LoginHandshake.h"
#include "src/app/views/common/SceneRootHooks.h"
#include "src/app/views/SelectRoles.h"
#include "src/app/views/SharedWidgetHooks.h"

using engine::RefPtr;

namespace {

tolv::NetManager* net()
{
    return tolv::NetManager::getInstance();
}

} // namespace

void ReconnectRoad::onEnter()
{
    Layer::onEnter();
    if (RefPtr<engine::Node> layout = addScreenLayout(this, kLayout)) {
        if (RefPtr<engine::Timeline> timeline = engine::LayoutLoader::createTimeline(kLayout)) {
            layout->runAction(timeline.get());
            timeline->play(kAnimation, true);
        }
    }

    ServerRoad::Handlers road;
    road.onDNSServerConnected = [this] { onDNSServerConnected(); };
    road.onDNSServerConnnectFailed = [this] { onDNSServerConnnectFailed(); };
    road.onLoginServerConnected = [this] { onLoginServerConnected(); };
    road.onLoginServerConnnectFailed = [this] { onLoginServerConnnectFailed(); };
    road.onGameServerConnected = [this] { onGameServerConnected(); };
    road.onGameServerConnnectFailed = [this] { onGameServerConnnectFailed(); };
    // A hop lost, or silent past its time-out, counts as one more failure of that hop.
    road.onDNSServerDisconnected = [this] { onDNSServerConnnectFailed(); };
    road.onLoginServerDisconnected = [this] { onLoginServerConnnectFailed(); };
    road.onGameServerDisconnected = [this] { onGameServerConnnectFailed(); };
    road.onServerListInfo = [this](tolv::SM_AckServerList* list) { onServerListInfo(list); };
    road.onOpenWindowInfo = [this](const tolv::SM_OpenWindow& window) { onOpenWindowInfo(window); };
    road.onGateInfo = [this](const tolv::SM_SelectArea& gate) { onGateInfo(gate); };
    road.onAuthenResponse = [this](const tolv::SM_LoginAck& ack) { onAuthenResponse(ack); };
    road.onCharInfo = [this](const tolv::SM_QueryCharAck&) { onCharInfo(); };
    ServerRoad::addListeners(this, road);

    lastLoginUserAccountInfoTable = loadLastLoginUserAccountInfo();
    dnsServerConnectCnt = loginServerConnectCnt = gameServerConnectCnt = 0;
    over_ = false;
    if (!lastLoginUserAccountInfoTable) {
        // Nothing to log in with. The scene root is still adding this view: give up a frame later.
        engine::logWarn("reconnect: no last login record");
        scheduleOnce([this](float) { showLoginView(); }, 0, "giveUp");
        return;
    }
    startRoad();
}

void ReconnectRoad::onExit()
{
    ServerRoad::removeListeners(this);
    stopRoad();
    Layer::onExit();
}

bool ReconnectRoad::countFailure(int& count, const char* hop)
{
    ++count;
    if (count <= kMaxRetriesPerHop) return true;
    engine::logWarn("reconnect: the ", hop, " failed ", count, " times; giving up");
    showLoginView();
    return false;
}

void ReconnectRoad::onDNSServerConnected()
{
    ServerRoad::requestServerList();
}

void ReconnectRoad::onDNSServerConnnectFailed()
{
    if (countFailure(dnsServerConnectCnt, "gateway")) net()->reconnectDNSServer(false);
}

void ReconnectRoad::onServerListInfo(tolv::SM_AckServerList* list)
{
    net()->disconnectDNSServer();
    const int serverID = lastLoginUserAccountInfoTable ? lastLoginUserAccountInfoTable->serverID : 0;
    if (list)
        for (const tolv::ServerEntry& entry : list->getServerList())
            if (entry.getServerID() == serverID) {
                net()->connectLoginServer(entry.getLoginGateIP(), static_cast<int>(entry.getLoginGatePort()));
                return;
            }
    engine::logWarn("reconnect: the last server is not in the list");
    showLoginView();
}

void ReconnectRoad::onLoginServerConnected()
{
    ServerRoad::selectServer(lastLoginUserAccountInfoTable ? lastLoginUserAccountInfoTable->serverID : 0);
}

void ReconnectRoad::onLoginServerConnnectFailed()
{
    if (countFailure(loginServerConnectCnt, "login server")) net()->reconnectLoginServer(false);
}

void ReconnectRoad::onOpenWindowInfo(const tolv::SM_OpenWindow& window)
{
    switch (static_cast<int>(window.getWinType())) {
    case ClientWindowType::cwWarRule:
        ServerRoad::answerWarRule(window);
        break;
    case ClientWindowType::cwAuthenWindow:
        if (auto text = loginText()) {
            ServerRoad::sendLogin(*text);
        } else {
            engine::logWarn("reconnect: no record to log in with");
            showLoginView();
        }
        break;
    case ClientWindowType::cwMessageBox:
        // The scene root shows the window's text.
        showLoginView();
        break;
    default:
        break;
    }
}

void ReconnectRoad::onGateInfo(const tolv::SM_SelectArea& gate)
{
    sessionID = gate.getSessionID();
    net()->disconnectLoginServer();
    net()->connectGameServer(gate.getGateIP(), static_cast<int>(gate.getPort()));
}

void ReconnectRoad::onGameServerConnected()
{
    RefPtr<ReconnectRoad> keep(this);
    // The old stay ends now, under this view; the new loading rebuilds the in-game UI.
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_EXIT_GAME);
    ServerRoad::connectGame(sessionID);
}

void ReconnectRoad::onGameServerConnnectFailed()
{
    if (countFailure(gameServerConnectCnt, "game server")) net()->reconnectGameServer(false);
}

void ReconnectRoad::onAuthenResponse(const tolv::SM_LoginAck& ack)
{
    if (ack.getErrorCode() == 0) {
        ServerRoad::queryCharacters();
        return;
    }
    engine::logWarn("reconnect: the game server refused the login");
    net()->disconnectGameServer();
    showLoginView();
}

void ReconnectRoad::onCharInfo()
{
    if (over_) return;
    over_ = true;
    RefPtr<ReconnectRoad> keep(this);
    auto loading = tolv::LM_ShowLoading::create();
    loading->setIsFake(false);
    loading->setCharName(tolv::GameController::getInstance()->getSelectedCharacterName());
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_SHOW_LOADING_VIEW, loading.get());
    removeFromParent();
}

void ReconnectRoad::showLoginView()
{
    if (over_) return;
    over_ = true;
    RefPtr<ReconnectRoad> keep(this);
    engine::Node* root = SceneRootHooks::mainView();
    if (!root) root = getParent();
    // Delivered before the post returns: the old login screens are gone before the new one comes.
    tolv::MsgCenter::getInstance()->postLocalMsg(LocalMsgID::LM_EXIT_GAME);
    auto login = SharedWidgetHooks::make(SharedWidgetHooks::slots().createLoginView, "the login screen");
    if (root && login) root->addChild(login.get(), ViewZOrder::LoginViewZOrder, ViewTag::LoginViewTag);
    removeFromParent();
}
