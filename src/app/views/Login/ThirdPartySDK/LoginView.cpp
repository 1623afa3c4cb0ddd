#include "src/app/views/Login/ThirdPartySDK/LoginView.h"

#include "core/game/AudioManager.h"
#include "core/game/GameController.h"
#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/ServerParametor.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper_Plat.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Billboard/BillboardView.h"
#include "src/app/views/Login/LoginCommon.h"
#include "src/app/views/Login/LoginHandshake.h"
#include "src/app/views/Login/Login_ServerSelectView.h"
#include "src/app/views/MainView.h"
#include "src/app/views/SelectRoles.h"
#include "src/config.h"

bool SDK_NEED_INIT = false;

using engine::Node;
using engine::RefPtr;

namespace ThirdPartySDK {
namespace {

const ModuleRegistry::Registrar kModule("app/views/Login/ThirdPartySDK/LoginView", [] {
    SharedWidgetHooks::slots().createLoginView = [] { return RefPtr<Node>(LoginView::create()); };
});

constexpr const char* kGatewayRetryKey = "SdkLoginView.gatewayRetry";
constexpr const char* kSdkType = "sdk";
constexpr const char* kSdkInitFunc = "cb_sdkInit";
constexpr const char* kUserType = "user";
constexpr const char* kLogoutFunc = "cb_logout";

LoginView* g_onStage = nullptr;

tolv::NetManager* net()
{
    return tolv::NetManager::getInstance();
}

std::string textOf(const nlohmann::json& data, const char* key)
{
    auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Absent, or not a boolean, counts as success.
bool successOf(const nlohmann::json& data)
{
    auto it = data.find("isSuccess");
    return it == data.end() || !it->is_boolean() || it->get<bool>();
}

// The SDK's own logout control stays off where the channel offers its own.
bool logoutButtonAllowed()
{
    switch (engine::Application::getInstance().getTargetPlatform()) {
    case engine::Platform::Android:
        return false;
    case engine::Platform::IOS:
        return LOGIN_TYPE != AuthType::authVintor && LOGIN_TYPE != AuthType::authMobrek &&
               LOGIN_TYPE != AuthType::authSulpin;
    default:
        return true;
    }
}

PlatMsgHandler& logoutSlot()
{
    return recvMsg_funcList[kUserType][kLogoutFunc];
}

} // namespace

RefPtr<LoginView> LoginView::create()
{
    return engine::createNode<LoginView>();
}

bool LoginView::init()
{
    if (!Layer::init()) return false;
    setName("LoginView");
    return true;
}

LoginView* LoginView::onStage()
{
    return g_onStage;
}

void LoginView::stopBackGroundMusic()
{
    tolv::AudioManager::getInstance()->stopBackgroundMusic();
}

std::optional<std::string> LoginView::sdkLoginText(const UserAccountInfo& record)
{
    return LoginInfo::join({record.userName, record.passWord, getPhoneID(), "0",
                            std::to_string(getDeviceType()), std::to_string(CHANNEL_ID)});
}

// --- entering and leaving

void LoginView::onEnter()
{
    Layer::onEnter();
    g_onStage = this;
    tolv::AudioManager::getInstance()->playBackgroundMusic(kMusic, true);
    if (auto background = LoginCommon::loadCentredLayout(this, kBackgroundLayout)) {
        background->setPosition(LoginCommon::screenCentre());
        if (auto* version = background->findChildByName<engine::ui::Text>("lab_version"))
            version->setString(kVersionPrefix + GAMEVERSION);
    }
    showFirstLoginNode();
    regist_recvMsgCb_user_login([](const nlohmann::json& data) { onSDKLoginCompleted(data); });

    ServerRoad::Handlers road;
    road.onDNSServerConnected = [this] { onDNSServerConnected(); };
    road.onDNSServerConnnectFailed = [this] { onDNSServerConnnectFailed(); };
    road.onLoginServerConnected = [this] { onLoginServerConnected(); };
    road.onLoginServerConnnectFailed = [this] { onLoginServerConnnectFailed(); };
    road.onGameServerConnected = [this] { onGameServerConnected(); };
    road.onGameServerConnnectFailed = [this] { onGameServerConnnectFailed(); };
    road.onServerListInfo = [this](tolv::SM_AckServerList* list) { onServerListInfo(list); };
    road.onOpenWindowInfo = [this](const tolv::SM_OpenWindow& w) { onOpenWindowInfo(w); };
    road.onGateInfo = [this](const tolv::SM_SelectArea& g) { onGateInfo(g); };
    road.onAuthenResponse = [this](const tolv::SM_LoginAck& a) { onAuthenResponse(a); };
    road.onCharInfo = [this](const tolv::SM_QueryCharAck& c) { onCharInfo(c); };
    ServerRoad::addListeners(this, road);
    tolv::MsgCenter::getInstance()->addLocalMsgListener(
        LocalMsgID::LM_LOGIN_CHANGE_SELECTED_SERVER, this,
        [this](int, tolv::MsgObject* msg) { onChangeSelectedServer(msg); });

    if (SDK_NEED_INIT) {
        regist_recvMsgCb(kSdkType, kSdkInitFunc, [](const nlohmann::json&) {
            if (g_onStage) g_onStage->onSdkInitFinished();
        });
        sdkInitRegistered_ = true;
        postMsgToPlat({"", "initSDK", kSdkType, "{}"});
        setVisible_waittingAni(true);
    }
}

void LoginView::onExit()
{
    if (g_onStage == this) g_onStage = nullptr;
    regist_recvMsgCb_user_login({});
    if (logoutWrapped_) regist_recvMsgCb_user_logout(rootLogoutHandler_);
    logoutWrapped_ = false;
    rootLogoutHandler_ = nullptr;
    if (sdkInitRegistered_) regist_recvMsgCb(kSdkType, kSdkInitFunc, {});
    sdkInitRegistered_ = false;
    ServerRoad::removeListeners(this);
    tolv::MsgCenter::getInstance()->removeLocalMsgListener(LocalMsgID::LM_LOGIN_CHANGE_SELECTED_SERVER, this);
    unschedule(kGatewayRetryKey);
    Layer::onExit();
}

// --- panels

void LoginView::showFirstLoginNode()
{
    if (firstLoginNode) return;
    auto panel = LoginCommon::loadCentredLayout(this, kFirstLoginLayout);
    if (!panel) return;
    panel->setPosition(LoginCommon::screenCentre());
    firstLoginNode = panel.get();
    LoginCommon::onClick(panel.get(), "Button_Login", [] { postMsgToPlat_user_login(); });
}

void LoginView::showEnterGamePanel()
{
    removeEnterGamePanel();
    auto panel = LoginCommon::loadCentredLayout(this, kEnterGameLayout);
    if (!panel) return;
    panel->setPosition(LoginCommon::screenCentre());
    enterGameLoginNode = panel.get();
    auto* info = engine::seekChild(panel.get(), "Panel_ServerSelectInfo");
    defaultSelectedServerNameText =
        info ? engine::seekChild<engine::ui::Text>(info, "Text_ServerName") : nullptr;
    if (defaultSelectedServerNameText && curSelectedServerInfo)
        defaultSelectedServerNameText->setString(curSelectedServerInfo->displayName());
    LoginCommon::onClick(info, "Button_ChangeServer", [this] {
        if (serverInfo && curSelectedServerInfo)
            addChild(Login_ServerSelectView::create(serverInfo, curSelectedServerInfo).get());
    });
    LoginCommon::onClick(panel.get(), "Button_EnterGame", [this] { onEnterGameClicked(); });
    if (auto* logout = panel->findChildByName<engine::ui::Button>("Button_Logout")) {
        logout->setVisible(true);
        logout->addClickEventListener([this](engine::Ref*) { onLogoutClicked(); });
        if (!logoutButtonAllowed()) logout->setVisible(false);
    }
}

void LoginView::removeEnterGamePanel()
{
    if (enterGameLoginNode) enterGameLoginNode->removeFromParent();
    enterGameLoginNode = nullptr;
    defaultSelectedServerNameText = nullptr;
}

void LoginView::backToFirstLogin()
{
    hideTouchBlockPanel();
    removeEnterGamePanel();
    showFirstLoginNode();
}

void LoginView::showTouchBlockPanel()
{
    if (touchBlockPanel) return;
    auto panel = LoginCommon::createWaitingPanel();
    addChild(panel.get(), LoginCommon::kWaitingZOrder);
    touchBlockPanel = panel.get();
}

void LoginView::hideTouchBlockPanel()
{
    if (!touchBlockPanel) return;
    touchBlockPanel->removeFromParent();
    touchBlockPanel = nullptr;
}

void LoginView::setVisible_waittingAni(bool visible)
{
    if (visible == (blockPanel != nullptr)) return;
    if (!visible) {
        blockPanel->removeFromParent();
        blockPanel = nullptr;
        return;
    }
    auto panel = LoginCommon::createWaitingPanel();
    panel->setName("Panel_SdkInit");
    addChild(panel.get(), kSdkInitZOrder, kSdkInitTag);
    blockPanel = panel.get();
}

void LoginView::onSdkInitFinished()
{
    setVisible_waittingAni(false);
}

// --- the host's answers

void LoginView::onSDKLoginCompleted(const nlohmann::json& data)
{
    if (!g_onStage || !data.is_object()) return;
    g_onStage->SDKLoginCallback(textOf(data, "sessionID"), textOf(data, "uuid"), successOf(data));
}

void LoginView::SDKLoginCallback(const std::string& sessionID_, const std::string& uuid_, bool isSuccess)
{
    if (!firstLoginNode || !isSuccess) return;
    if (sessionID_.empty()) {
        engine::logWarn("sdk login: an answer without a session id, dropped");
        return;
    }
    ServerRoad::connectGateway();
    userName = sessionID_;
    uuid = uuid_;
    firstLoginNode->removeFromParent();
    firstLoginNode = nullptr;
}

void LoginView::onSDKLogoutCompleted(const nlohmann::json& data)
{
    if (!g_onStage || !data.is_object()) return;
    g_onStage->SDKLogoutCallback(successOf(data));
}

void LoginView::SDKLogoutCallback(bool isSuccess)
{
    hideTouchBlockPanel();
    if (!isSuccess) return;
    net()->disconnectGameServer();
    removeEnterGamePanel();
    showFirstLoginNode();
}

void LoginView::onLogoutClicked()
{
    showTouchBlockPanel();
    // The scene root holds the logout answer for the whole run and ignores a failure. For
    // this one answer the screen hears it first, so that a failed logout frees the blocker.
    if (!logoutWrapped_) {
        rootLogoutHandler_ = logoutSlot();
        logoutWrapped_ = true;
        regist_recvMsgCb_user_logout([root = rootLogoutHandler_](const nlohmann::json& data) {
            regist_recvMsgCb_user_logout(root);
            if (g_onStage) g_onStage->logoutWrapped_ = false;
            onSDKLogoutCompleted(data);
            if (root) root(data);
        });
    }
    postMsgToPlat_user_logout();
}

// --- the server road

void LoginView::onDNSServerConnected()
{
    unschedule(kGatewayRetryKey);
    ServerRoad::requestServerList();
}

void LoginView::onDNSServerConnnectFailed()
{
    // Retried for as long as the screen lives, one attempt per pause.
    unschedule(kGatewayRetryKey);
    scheduleOnce([](float) { net()->reconnectDNSServer(false); }, ServerRoad::kRetryPauseSeconds,
                 kGatewayRetryKey);
}

void LoginView::onServerListInfo(tolv::SM_AckServerList* msg)
{
    BillboardView::showBillboard(this, kBillboardZOrder, 0);
    if (!msg) return;
    // Read now, not on entering: the record marks the server played last.
    curSelectedUserAccountInfoTable = loadLastLoginUserAccountInfo();
    const int lastLoginServerID =
        curSelectedUserAccountInfoTable ? curSelectedUserAccountInfoTable->serverID : 0;
    auto build = buildServerListInfo(msg->getServerList(), lastLoginServerID);
    if (!build) return; // an empty list: the gateway link stays open
    if (build->lastLogin)
        curSelectedServerInfo = build->lastLogin;
    else if (!curSelectedServerInfo)
        curSelectedServerInfo = build->list->recommendedServerGroup.back();
    serverInfo = build->list;
    showEnterGamePanel();
    net()->disconnectDNSServer();
}

void LoginView::onEnterGameClicked()
{
    if (!curSelectedServerInfo) return;
    UserAccountInfo record;
    record.accountType = UserAccountType::formal;
    record.userName = userName;
    record.passWord = uuid;
    record.serverID = curSelectedServerInfo->serverID;
    record.serverName = curSelectedServerInfo->serverName;
    curSelectedUserAccountInfoTable = record;
    showTouchBlockPanel();
    net()->connectLoginServer(curSelectedServerInfo->loginGateIP, curSelectedServerInfo->loginGatePort);
}

void LoginView::onChangeSelectedServer(tolv::MsgObject* msg)
{
    auto server = ServerInfo::fromJson(LoginCommon::readLoginMsg(msg));
    if (!server) {
        engine::logWarn("sdk login: server change without a server, ignored");
        return;
    }
    curSelectedServerInfo = std::make_shared<ServerInfo>(*server);
    if (curSelectedUserAccountInfoTable) {
        curSelectedUserAccountInfoTable->serverID = server->serverID;
        curSelectedUserAccountInfoTable->serverName = server->serverName;
    }
    if (defaultSelectedServerNameText) defaultSelectedServerNameText->setString(server->displayName());
}

void LoginView::onLoginServerConnected()
{
    if (curSelectedServerInfo) ServerRoad::selectServer(curSelectedServerInfo->serverID);
}

void LoginView::onLoginServerConnnectFailed()
{
    hideTouchBlockPanel();
}

void LoginView::onOpenWindowInfo(const tolv::SM_OpenWindow& window)
{
    switch (static_cast<int>(window.getWinType())) {
    case ClientWindowType::cwWarRule:
        ServerRoad::answerWarRule(window);
        break;
    case ClientWindowType::cwAuthenWindow: {
        if (!curSelectedUserAccountInfoTable) break;
        if (auto text = sdkLoginText(*curSelectedUserAccountInfoTable)) {
            ServerRoad::sendLogin(*text);
        } else {
            net()->disconnectGameServer();
            backToFirstLogin();
            LoginCommon::showMessageBox(ServerRoad::kBadLoginInfoText);
        }
        break;
    }
    case ClientWindowType::cwMessageBox:
        hideTouchBlockPanel(); // the scene root shows the text
        break;
    default:
        break;
    }
}

void LoginView::onGateInfo(const tolv::SM_SelectArea& gate)
{
    sessionID = gate.getSessionID();
    net()->disconnectLoginServer();
    net()->connectGameServer(gate.getGateIP(), static_cast<int>(gate.getPort()));
}

void LoginView::onGameServerConnected()
{
    ServerRoad::connectGame(sessionID);
}

void LoginView::onGameServerConnnectFailed()
{
    hideTouchBlockPanel();
}

void LoginView::onAuthenResponse(const tolv::SM_LoginAck& ack)
{
    if (ack.getErrorCode() != 0) {
        net()->disconnectGameServer();
        backToFirstLogin();
        return;
    }
    postMsgToPlat_user_verify(ack.getJsonStr());
    if (curSelectedServerInfo)
        postMsgToPlat_user_setServerInfo(curSelectedServerInfo->serverID, curSelectedServerInfo->serverName);
    if (curSelectedUserAccountInfoTable) {
        curSelectedUserAccountInfoTable->uniqueID = ack.getUniqueID();
        if (!tolv::GameController::getInstance()->setLastLoginUserAccountInfo(
                curSelectedUserAccountInfoTable->toJson().dump()))
            engine::logWarn("sdk login: the last-login record could not be saved");
    }
    ServerRoad::queryCharacters();
}

void LoginView::onCharInfo(const tolv::SM_QueryCharAck& chars)
{
    if (!curSelectedServerInfo) {
        engine::logWarn("sdk login: character list without a server, ignored");
        return;
    }
    showCharacterScreen(chars.getCharInfo(), curSelectedServerInfo->serverID,
                        curSelectedServerInfo->serverName);
}

} // namespace ThirdPartySDK
