/*
 * Runs the channel-SDK login screen between the host application and the server road inherited
 * from LoginRoad. A tap on the first panel asks the host to log in; the answer arrives in a static
 * callback, is routed to the screen in g_onStage, starts the gateway connection and leaves the
 * session id and user id in the screen. Later steps of the road turn those two ids into an account
 * record, the record into the login text, and an accepted login into a message to the host and a
 * stored record. Host handlers set while on stage are taken back on leaving.
 */
#include "src/app/views/Login/ThirdPartySDK/LoginView.h"

#include "core/game/GameController.h"
#include "core/msg/NetMessages.h"
#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "src/ServerParametor.h"
#include "src/app/Const.h"
#include "src/app/Game_Helper_Plat.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Login/LoginCommon.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/Login/LoginHandshake.h"
#include "src/config.h"

bool SDK_NEED_INIT = false;

using engine::Node;
using engine::RefPtr;

namespace ThirdPartySDK {
namespace {

const ModuleRegistry::Registrar kModule("app/views/Login/ThirdPartySDK/LoginView", [] {
    // The screen is handed out as a plain Node, so code that uses the slot needs no type from this
    // namespace.
    SharedWidgetHooks::slots().createLoginView = [] { return RefPtr<Node>(LoginView::create()); };
});

constexpr const char* kSdkType = "sdk";
constexpr const char* kSdkInitFunc = "cb_sdkInit";
constexpr const char* kUserType = "user";
constexpr const char* kLogoutFunc = "cb_logout";

// Set in onEnter and cleared in onExit. Host callbacks look here instead of capturing a screen, so
// an answer that comes after the screen has left finds null and is dropped.
LoginView* g_onStage = nullptr;

tolv::NetManager* net()
{
    return tolv::NetManager::getInstance();
}

// A missing key and a value of another type both give an empty string, which SDKLoginCallback
// treats as no session id.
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

// Returns a reference to the table entry itself, so a caller that wants to keep the handler must
// copy it before another one takes its place.
PlatMsgHandler& logoutSlot()
{
    return recvMsg_funcList[kUserType][kLogoutFunc];
}

} // namespace

RefPtr<LoginView> LoginView::create()
{
    return engine::createNode<LoginView>();
}

LoginView* LoginView::onStage()
{
    return g_onStage;
}

// The guest field is fixed at 0 here. With user name s1, passWord u7, phone id p, device type 2
// and CHANNEL_ID 5 the text is s1/u7/p/0/2/5.
std::string LoginView::sdkLoginText(const UserAccountInfo& record)
{
    return LoginInfo::join({record.userName, record.passWord, getPhoneID(), "0",
                            std::to_string(getDeviceType()), std::to_string(CHANNEL_ID)});
}

// --- entering and leaving

void LoginView::onEnter()
{
    LoginRoad::onEnter();
    g_onStage = this;
    showFirstLoginNode();
    regist_recvMsgCb_user_login([](const nlohmann::json& data) { onSDKLoginCompleted(data); });

    if (SDK_NEED_INIT) {
        // Registered before the request is posted, so the host's answer finds a handler however
        // soon it comes.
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
    // Cleared only while it still points to this screen; a screen that entered later keeps its
    // entry.
    if (g_onStage == this) g_onStage = nullptr;
    regist_recvMsgCb_user_login({});
    // Leaving while a logout answer is still awaited: the scene root's handler goes back here,
    // since the wrapper that would have restored it is dropped.
    if (logoutWrapped_) regist_recvMsgCb_user_logout(rootLogoutHandler_);
    logoutWrapped_ = false;
    rootLogoutHandler_ = nullptr;
    if (sdkInitRegistered_) regist_recvMsgCb(kSdkType, kSdkInitFunc, {});
    sdkInitRegistered_ = false;
    LoginRoad::onExit();
}

// --- panels

void LoginView::showFirstLoginNode()
{
    // Repeated calls keep the panel that is there, so the refusal and logout paths can both call
    // this without checking.
    if (firstLoginNode) return;
    auto panel = loadCentredLayout(this, kFirstLoginLayout);
    if (!panel) return;
    panel->setPosition(screenCentre());
    firstLoginNode = panel.get();
    LoginCommon::onClick(panel.get(), "Button_Login", [] { postMsgToPlat_user_login(); });
}

void LoginView::showEnterGamePanel()
{
    removeEnterGamePanel();
    auto panel = loadCentredLayout(this, kEnterGameLayout);
    if (!panel) return;
    panel->setPosition(screenCentre());
    enterGameLoginNode = panel.get();
    bindEnterGamePanel(panel.get());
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
    forgetEnterGamePanel();
}

void LoginView::showViewAfterRefusal()
{
    removeEnterGamePanel();
    showFirstLoginNode();
}

void LoginView::setVisible_waittingAni(bool visible)
{
    // A set blockPanel means visible. A second show therefore adds no second panel, and a hide
    // without a panel never touches the null pointer.
    if (visible == (blockPanel != nullptr)) return;
    if (!visible) {
        blockPanel->removeFromParent();
        blockPanel = nullptr;
        return;
    }
    auto panel = createWaitingPanel();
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
    // A null firstLoginNode means a login was already taken, so a second answer, say after two
    // taps, is ignored. A failed answer leaves the panel up for another try.
    if (!firstLoginNode || !isSuccess) return;
    if (sessionID_.empty()) {
        engine::logWarn("sdk login: an answer without a session id, dropped");
        return;
    }
    ServerRoad::connectGateway();
    userName = sessionID_;
    uuid = uuid_;
    // Removing the panel also marks the login as taken for the check at the top.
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
    // Runs before the result is looked at, so a failed logout still leaves the enter-game panel
    // usable.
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
        // Copied before the wrapper replaces it, so onExit can put it back. The flag keeps a
        // second tap from saving the wrapper itself as the root handler.
        rootLogoutHandler_ = logoutSlot();
        logoutWrapped_ = true;
        regist_recvMsgCb_user_logout([root = rootLogoutHandler_](const nlohmann::json& data) {
            regist_recvMsgCb_user_logout(root);
            if (g_onStage) g_onStage->logoutWrapped_ = false;
            onSDKLogoutCompleted(data);
            if (root) root(data);
        });
    }
    // Posted last, when the handler for the answer is already in place.
    postMsgToPlat_user_logout();
}

// --- this build's steps of the server road

void LoginView::readAccountForServerList()
{
    // Read now, not on entering: the record marks the server played last.
    curSelectedUserAccountInfoTable = loadLastLoginUserAccountInfo();
}

// The session id goes into userName and the user id, undigested, into passWord, because
// sdkLoginText reads them from there.
void LoginView::makeAccountForEntering()
{
    UserAccountInfo record;
    record.accountType = UserAccountType::formal;
    record.userName = userName;
    record.passWord = uuid;
    curSelectedUserAccountInfoTable = record;
}

void LoginView::onAuthenWindow()
{
    if (!curSelectedUserAccountInfoTable) return;
    ServerRoad::sendLogin(sdkLoginText(*curSelectedUserAccountInfoTable));
}

void LoginView::onLoginAccepted(const tolv::SM_LoginAck& ack)
{
    postMsgToPlat_user_verify(ack.getJsonStr());
    if (curSelectedServerInfo)
        postMsgToPlat_user_setServerInfo(curSelectedServerInfo->serverID, curSelectedServerInfo->serverName);
    if (curSelectedUserAccountInfoTable) {
        // The unique id comes with the acceptance, so the record is completed and stored here;
        // until then this screen leaves the stored one as it was.
        curSelectedUserAccountInfoTable->uniqueID = ack.getUniqueID();
        if (!tolv::GameController::getInstance()->setLastLoginUserAccountInfo(
                curSelectedUserAccountInfoTable->toJson().dump()))
            engine::logWarn("sdk login: the last-login record could not be saved");
    }
}

} // namespace ThirdPartySDK
