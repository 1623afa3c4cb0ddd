/*
 * Runs the account side of the login screen: picks the first sub-view from the saved accounts,
 * sends account requests over HTTP and hands the access token to the road in the base class.
 * Sub-views talk to it through local messages, and one sub-view stands at a time. startLogin sets
 * loginType and loginStep, which tell the shared reply handler what an answer means and whether a
 * second request must follow. A granted token opens the gateway, goes out again in the game login,
 * and the account is saved once the game server accepts it.
 */
#include "src/app/views/Login/LoginView.h"

#include "core/msg/MsgCenter.h"
#include "core/msg/NetMessages.h"
#include "engine/base/Log.h"
#include "src/app/LocalMsgID.h"
#include "src/app/ModuleRegistry.h"
#include "src/app/views/Login/LoginCommon.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/app/views/common/CentredLayout.h"
#include "src/app/views/Login/LoginHandshake.h"
#include "src/app/views/Login/Login_FormalAccountLoginView.h"
#include "src/app/views/Login/Login_InitView.h"
#include "src/app/views/Login/Login_ManualLoginView.h"
#include "src/app/views/Login/Login_RegisterView.h"
#include "src/app/views/Login/Login_TempAccountBindView.h"
#include "src/app/views/Login/Login_TempAccountLoginView.h"

#include <algorithm>
#include <array>

using engine::RefPtr;

namespace {

// Names the time-out of the account request on this node, apart from the road's own gateway retry
// key.
constexpr const char* kTimeOutKey = "LoginView.accountTimeOut";

// Fills the shared slot with a factory, so other code can open this screen without knowing its
// class.
const ModuleRegistry::Registrar kModule("app/views/Login/LoginView", [] {
    SharedWidgetHooks::slots().createLoginView = [] { return RefPtr<engine::Node>(LoginView::create()); };
});

// LM_LOGIN_CHANGE_SELECTED_SERVER is LoginRoad's.
constexpr std::array kLocalIds = {
    LocalMsgID::LM_LOGIN_SHOW_SERVER_SELECTE_VIEW,    LocalMsgID::LM_LOGIN_CHANGE_SELECTED_USER_ACCOUNT,
    LocalMsgID::LM_LOGIN_TEMP_ACCOUNT_LOGIN,          LocalMsgID::LM_LOGIN_SHOW_MANUAL_LOGIN_VIEW,
    LocalMsgID::LM_LOGIN_SHOW_INIT_LOGIN_VIEW,        LocalMsgID::LM_LOGIN_FORMAL_ACCOUNT_LOGIN,
    LocalMsgID::LM_LOGIN_SHOW_REGISTER_VIEW,          LocalMsgID::LM_LOGIN_REGISTER_LOGIN,
    LocalMsgID::LM_LOGIN_SHOW_TEMP_ACCOUNT_BIND_VIEW, LocalMsgID::LM_LOGIN_SHOW_TEMP_ACCOUNT_LOGIN_VIEW,
    LocalMsgID::LM_LOGIN_BIND_ACCOUNT_LOGIN,
};

// A payload that is null or no object, a missing key and a value that is not text all give "", so
// a malformed message cannot throw here.
std::string textOf(const nlohmann::json& payload, const char* key)
{
    if (!payload.is_object()) return {};
    auto it = payload.find(key);
    return it != payload.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Always a formal account. Fields absent from the payload become empty texts, so the result may
// have no name.
UserAccountInfo typedAccount(const nlohmann::json& payload)
{
    return UserAccountInfo::formalAccount(textOf(payload, "userName"), textOf(payload, "passWord"));
}

} // namespace

RefPtr<LoginView> LoginView::create()
{
    return engine::createNode<LoginView>();
}

bool LoginView::init()
{
    if (!LoginRoad::init()) return false;
    // Made here because sending, clearing and leaving use it without a null check. It is given
    // this node, so it belongs to this screen.
    accountRequest_ = std::make_unique<AccountService::PendingRequest>(*this, kTimeOutKey);
    return true;
}

// --- entering and leaving

void LoginView::onEnter()
{
    // The base comes first, so its background is added before the sub-view.
    LoginRoad::onEnter();
    userAccountInfoTable = loadUserAccountData();
    // The list and the last record must both be loaded before showFirstView, which reads them to
    // choose the sub-view.
    curSelectedUserAccountInfoTable = loadLastLoginUserAccountInfo();
    showFirstView();
    addLocalListeners();
}

// The local listeners and the request go first, since their callbacks use this screen, and the
// base then takes down the road.
void LoginView::onExit()
{
    removeLocalListeners();
    clearHttpRequestTimeOutCallback();
    clearHttpRequestHandler();
    hideTouchBlockPanel();
    LoginRoad::onExit();
}

void LoginView::addLocalListeners()
{
    auto* center = tolv::MsgCenter::getInstance();
    // Drops the message id, which the handlers below have no use for.
    auto on = [&](int id, std::function<void(tolv::MsgObject*)> fn) {
        center->addLocalMsgListener(id, this, [fn = std::move(fn)](int, tolv::MsgObject* msg) { fn(msg); });
    };
    // Calls make when the message arrives and not at registration, so each message gets a new
    // sub-view.
    auto show = [this](auto make) { return [this, make](tolv::MsgObject*) { showChildView(make()); }; };
    on(LocalMsgID::LM_LOGIN_SHOW_SERVER_SELECTE_VIEW, [this](tolv::MsgObject*) { showServerSelectView(); });
    on(LocalMsgID::LM_LOGIN_CHANGE_SELECTED_USER_ACCOUNT,
       [this](tolv::MsgObject* m) { onChangeSelectedUserAccount(m); });
    on(LocalMsgID::LM_LOGIN_TEMP_ACCOUNT_LOGIN, [this](tolv::MsgObject*) { onTempAccountLogin(); });
    on(LocalMsgID::LM_LOGIN_SHOW_MANUAL_LOGIN_VIEW,
       show([] { return RefPtr<engine::Node>(Login_ManualLoginView::create()); }));
    on(LocalMsgID::LM_LOGIN_SHOW_INIT_LOGIN_VIEW,
       show([] { return RefPtr<engine::Node>(Login_InitView::create()); }));
    on(LocalMsgID::LM_LOGIN_FORMAL_ACCOUNT_LOGIN, [this](tolv::MsgObject* m) {
        auto payload = LoginCommon::readLoginMsg(m);
        // A message without payload means log in with the current record, so a null JSON is passed
        // on as nullopt. A payload replaces that record.
        onFormalAccountLogin(payload.is_null() ? std::nullopt : std::optional(payload));
    });
    on(LocalMsgID::LM_LOGIN_SHOW_REGISTER_VIEW,
       show([] { return RefPtr<engine::Node>(Login_RegisterView::create()); }));
    on(LocalMsgID::LM_LOGIN_REGISTER_LOGIN,
       [this](tolv::MsgObject* m) { onRegister(LoginCommon::readLoginMsg(m)); });
    on(LocalMsgID::LM_LOGIN_SHOW_TEMP_ACCOUNT_BIND_VIEW, [this](tolv::MsgObject*) {
        // Reads the record when the message arrives, so the view gets the account chosen by then,
        // or an empty one if there is none.
        showChildView(
            Login_TempAccountBindView::create(curSelectedUserAccountInfoTable.value_or(UserAccountInfo{})));
    });
    on(LocalMsgID::LM_LOGIN_SHOW_TEMP_ACCOUNT_LOGIN_VIEW, [this](tolv::MsgObject*) {
        showChildView(
            Login_TempAccountLoginView::create(userAccountInfoTable.value_or(UserAccountData{}),
                                               curSelectedUserAccountInfoTable.value_or(UserAccountInfo{})));
    });
    on(LocalMsgID::LM_LOGIN_BIND_ACCOUNT_LOGIN,
       [this](tolv::MsgObject* m) { onBindAccount(LoginCommon::readLoginMsg(m)); });
}

void LoginView::removeLocalListeners()
{
    auto* center = tolv::MsgCenter::getInstance();
    // kLocalIds must match the ids registered in addLocalListeners. One left out would keep
    // calling a screen that has been left.
    for (int id : kLocalIds) center->removeLocalMsgListener(id, this);
}

// --- sub-views

void LoginView::showChildView(RefPtr<engine::Node> view)
{
    // The old sub-view goes even when the new one is null, which leaves the screen without any.
    // loginChildView is a bare pointer; the node is held as a child of this screen.
    removeChildView();
    if (!view) return;
    view->setPosition(screenCentre());
    addChild(view.get());
    loginChildView = view.get();
}

void LoginView::removeChildView()
{
    if (loginChildView) loginChildView->removeFromParent();
    loginChildView = nullptr;
    // The enter-game panel is shown as a sub-view too, so the road's pointer to its server label
    // must go with it.
    forgetEnterGamePanel();
}

void LoginView::showAccountView(const UserAccountInfo& record)
{
    // A copy, empty when nothing has been loaded, so the views can be built either way.
    const UserAccountData list = userAccountInfoTable.value_or(UserAccountData{});
    if (record.isTemp())
        showChildView(Login_TempAccountLoginView::create(list, record));
    else if (record.isFormal())
        showChildView(Login_FormalAccountLoginView::create(list, record));
    else
        showChildView(Login_InitView::create()); // a record of an unknown kind can still log in anew
}

void LoginView::showFirstView()
{
    if (curSelectedUserAccountInfoTable)
        showAccountView(*curSelectedUserAccountInfoTable);
    else
        showChildView(Login_InitView::create());
}

void LoginView::onChangeSelectedUserAccount(tolv::MsgObject* msg)
{
    auto record = UserAccountInfo::fromJson(LoginCommon::readLoginMsg(msg));
    if (!record) {
        engine::logWarn("login: account change without a record, ignored");
        return;
    }
    // Compared before the record is replaced below; afterwards the two kinds would always be
    // equal.
    const bool otherKind = !curSelectedUserAccountInfoTable ||
                           curSelectedUserAccountInfoTable->accountType != record->accountType;
    curSelectedUserAccountInfoTable = *record;
    // With the same kind the view on screen stays, so choosing another account in its list does
    // not rebuild it.
    if (otherKind) showAccountView(*record);
}

void LoginView::showViewAfterRefusal()
{
    const UserAccountInfo current = curSelectedUserAccountInfoTable.value_or(UserAccountInfo{});
    // loginType still holds the last login started, and that decides which view the player returns
    // to.
    switch (loginType) {
    case LoginType::tempAccountLogin:
        if (userAccountInfoTable)
            showChildView(Login_TempAccountLoginView::create(*userAccountInfoTable, current));
        else
            showChildView(Login_InitView::create());
        break;
    case LoginType::formalAccountLogin: {
        // Only a name already in the saved list gets the formal view, filled from the saved record
        // and not from what was typed. A first try with a new name falls back to the initial view.
        const UserAccountInfo* known =
            userAccountInfoTable ? findAccount(*userAccountInfoTable, current.userName) : nullptr;
        if (known)
            showChildView(Login_FormalAccountLoginView::create(*userAccountInfoTable, *known));
        else
            showChildView(Login_InitView::create());
        break;
    }
    // The bind began from a guest account, so the player returns to the guest view.
    case LoginType::tempAccountBindLogin:
        showChildView(
            Login_TempAccountLoginView::create(userAccountInfoTable.value_or(UserAccountData{}), current));
        break;
    case LoginType::registerLogin:
    case LoginType::none:
        showChildView(Login_InitView::create());
        break;
    }
}

void LoginView::showEnterGamePanel()
{
    auto panel = loadCentredLayout(this, kEnterGameLayout);
    // Without the layout the present sub-view stays.
    if (!panel) return;
    // The loader has put the panel on this screen. It is taken off so that showChildView can add
    // it as the current sub-view; the RefPtr keeps it alive in between.
    panel->removeFromParent();
    showChildView(panel);
    // Must follow showChildView, which clears the server label pointer through removeChildView.
    // Bound earlier, the label would no longer follow a server change.
    bindEnterGamePanel(panel.get());
}

// --- account logins

void LoginView::startLogin(LoginType type)
{
    loginType = type;
    // Back to the first request, whatever an earlier login that broke off had reached.
    loginStep = 0;
    showTouchBlockPanel();
}

void LoginView::onTempAccountLogin()
{
    startLogin(LoginType::tempAccountLogin);
    // A guest sends neither name nor password; the reply brings the name.
    sendLoginHttpRequest({}, {}, true);
}

void LoginView::onFormalAccountLogin(const std::optional<nlohmann::json>& payload)
{
    // Without a payload the current record is used, as when the player logs in with a saved
    // account.
    if (payload) curSelectedUserAccountInfoTable = typedAccount(*payload);
    startLogin(LoginType::formalAccountLogin);
    const UserAccountInfo current = curSelectedUserAccountInfoTable.value_or(UserAccountInfo{});
    sendLoginHttpRequest(current.userName, current.passWord, false);
}

void LoginView::onRegister(const nlohmann::json& payload)
{
    // Becomes the current record at once, because the second request of the registration reads the
    // name and password from it.
    curSelectedUserAccountInfoTable = typedAccount(payload);
    startLogin(LoginType::registerLogin);
    sendRegisterHttpRequest(curSelectedUserAccountInfoTable->userName,
                            curSelectedUserAccountInfoTable->passWord);
}

void LoginView::onBindAccount(const nlohmann::json& payload)
{
    // Kept apart from the current record, which still describes the guest. The first request logs
    // in as guest to get a token, and the second binds these credentials to it.
    tempAccountBindAccountInfoTable = typedAccount(payload);
    startLogin(LoginType::tempAccountBindLogin);
    sendLoginHttpRequest({}, {}, true);
}

void LoginView::sendLoginHttpRequest(const std::string& userName, const std::string& digest, bool isGuest)
{
    // Both callbacks lead into handlers shared by the three kinds of request, so loginType and
    // loginStep must be right before sending.
    accountRequest_->send(
        AccountService::url(AccountService::loginQuery(userName, digest, isGuest)),
        [this](const AccountService::Reply& r) { onHttpRequestStateChanged(r); },
        [this] { onHttpRequestTimeOut(); });
}

void LoginView::sendRegisterHttpRequest(const std::string& userName, const std::string& digest)
{
    accountRequest_->send(
        AccountService::url(AccountService::registerQuery(userName, digest)),
        [this](const AccountService::Reply& r) { onHttpRequestStateChanged(r); },
        [this] { onHttpRequestTimeOut(); });
}

void LoginView::sendBindTempAcountHttpRequest(const std::string& userName, const std::string& digest,
                                              const std::string& guestToken)
{
    accountRequest_->send(
        AccountService::url(AccountService::guestBindQuery(userName, digest, guestToken)),
        [this](const AccountService::Reply& r) { onHttpRequestStateChanged(r); },
        [this] { onHttpRequestTimeOut(); });
}

void LoginView::clearHttpRequestHandler()
{
    accountRequest_->clearRequest();
}

void LoginView::clearHttpRequestTimeOutCallback()
{
    accountRequest_->clearTimeOut();
}

// Ends a login attempt: stops the time-out, lets the request go and drops the veil. Between the
// two requests of one login only the first two are done, so the veil stays up.
void LoginView::endRequest()
{
    clearHttpRequestTimeOutCallback();
    clearHttpRequestHandler();
    hideTouchBlockPanel();
}

void LoginView::grantAccess(const std::string& token)
{
    // Copied before endRequest lets the request go, and kept for the game login that
    // onAuthenWindow sends later.
    accessToken = token;
    // The screen has no sub-view from here until the server list arrives and the enter-game panel
    // is shown.
    removeChildView();
    ServerRoad::connectGateway();
    endRequest();
}

// Failures and refusals end the attempt for each login type alike. A success then either grants
// access or, at step 0 of a registration or a bind, sends the second request.
void LoginView::onHttpRequestStateChanged(const AccountService::Reply& reply)
{
    using Kind = AccountService::Reply::Kind;
    if (reply.kind == Kind::Failed) {
        // Not done, an HTTP error or not JSON: the sub-view stays for a new try.
        endRequest();
        showMessageBox(ServerRoad::kLinkLostText);
        return;
    }
    if (reply.kind == Kind::Refused) {
        endRequest();
        showMessageBox(reply.errmsg);
        return;
    }
    switch (loginType) {
    case LoginType::tempAccountLogin:
        // A returning guest keeps the current record and with it the server played last. With
        // "g17" on record a reply for "g17" changes nothing, while "g18" starts a new guest record
        // without a server.
        if (!curSelectedUserAccountInfoTable || curSelectedUserAccountInfoTable->userName != reply.userName) {
            UserAccountInfo guest;
            guest.accountType = UserAccountType::temp;
            guest.userName = reply.userName;
            curSelectedUserAccountInfoTable = guest;
        }
        grantAccess(reply.accessToken);
        break;
    case LoginType::formalAccountLogin:
        grantAccess(reply.accessToken);
        break;
    case LoginType::registerLogin:
        // The first reply only confirms the registration. Step 1 then logs in with the same name
        // and password, and the token of that second reply is the one used.
        if (loginStep == 0) {
            clearHttpRequestTimeOutCallback();
            clearHttpRequestHandler();
            loginStep = 1;
            sendLoginHttpRequest(curSelectedUserAccountInfoTable->userName,
                                 curSelectedUserAccountInfoTable->passWord, false);
        } else {
            grantAccess(reply.accessToken);
        }
        break;
    case LoginType::tempAccountBindLogin:
        if (loginStep == 0) {
            clearHttpRequestTimeOutCallback();
            clearHttpRequestHandler();
            loginStep = 1;
            // The token in this reply is the guest's and names the account to bind. The token of
            // the bind reply is the one that grants access.
            sendBindTempAcountHttpRequest(tempAccountBindAccountInfoTable->userName,
                                          tempAccountBindAccountInfoTable->passWord, reply.accessToken);
        } else {
            grantAccess(reply.accessToken);
        }
        break;
    case LoginType::none:
        // No login was started, so the reply is only cleared away.
        endRequest();
        break;
    }
}

void LoginView::onHttpRequestTimeOut()
{
    // The sub-view stays, so the player can try again; startLogin then sets the step back to 0.
    endRequest();
    showMessageBox(AccountService::kTimeOutText);
}

// Forwards to the free function of the same name. The leading :: is needed, since a plain call
// would find this member again and never end.
void LoginView::saveAccountInfo(const UserAccountInfo& record, UserAccountData& list)
{
    ::saveAccountInfo(record, list);
}

// Writes the account with the unique id from the game server into the saved list, starting an
// empty list if there is none. A bind saves the newly bound account, other logins the current
// record.
void LoginView::rememberAccount(const std::string& uniqueID)
{
    if (!userAccountInfoTable) userAccountInfoTable = UserAccountData{};
    if (loginType == LoginType::tempAccountBindLogin && tempAccountBindAccountInfoTable) {
        auto guest = std::find_if(userAccountInfoTable->begin(), userAccountInfoTable->end(),
                                  [](const UserAccountInfo& r) { return r.isTemp(); });
        // The guest has become the bound account, so the first guest record in the list is taken
        // out before the new one is saved.
        if (guest != userAccountInfoTable->end()) userAccountInfoTable->erase(guest);
        UserAccountInfo& bound = *tempAccountBindAccountInfoTable;
        // The road puts the chosen server on the current record, not on this one, so it is copied
        // here.
        if (curSelectedServerInfo) {
            bound.serverID = curSelectedServerInfo->serverID;
            bound.serverName = curSelectedServerInfo->serverName;
        }
        bound.uniqueID = uniqueID;
        saveAccountInfo(bound, *userAccountInfoTable);
        return;
    }
    if (!curSelectedUserAccountInfoTable) {
        engine::logWarn("login: accepted without a current account; nothing remembered");
        return;
    }
    // The server is already on this record from the enter-game tap, so only the unique id is
    // missing.
    curSelectedUserAccountInfoTable->uniqueID = uniqueID;
    saveAccountInfo(*curSelectedUserAccountInfoTable, *userAccountInfoTable);
}

// --- the game login

void LoginView::onAuthenWindow()
{
    // Uses the token grantAccess stored, so the same one serves again if the player restarts from
    // the enter-game panel.
    ServerRoad::sendLogin(LoginInfo::accountCentre(accessToken));
}

void LoginView::onLoginAccepted(const tolv::SM_LoginAck& ack)
{
    // Saved only now that the game server has accepted, so a refused login leaves the list as it
    // was.
    rememberAccount(ack.getUniqueID());
}
