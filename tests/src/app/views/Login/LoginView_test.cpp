/*
 * Drives the login screen through its buttons and checks each step from the account service to the
 * character screens. Most cases script the account reply, show the scene, tap, and let settle()
 * deliver what is pending. Those that go further push the server list, the area reply and the game
 * server's messages in that order, because each one opens the next link or prompts the next
 * request. The checks cover what was sent, which sub-view and message boxes are up, and what was
 * stored. Other cases cover failed requests, time-outs, retries, relogin and switching between
 * guest and formal accounts.
 */
#include "LoginFixture.h"
#include "core/game/AudioManager.h"
#include "engine/ui/Text.h"
#include "src/app/views/CreateRoles.h"
#include "src/app/views/Login/LoginHandshake.h"
#include "src/app/views/SelectRoles.h"

using namespace logintest;

namespace {

std::string loginInfoOf(const tolv::wire::WireMessage& m)
{
    return tolv::CM_Login::fromWire(m)->getLoginInfo();
}

} // namespace

// Guest login on a first run, then the whole road to the (empty) character list.
TEST_F(LoginTest, GuestFirstRunWalksTheWholeRoadToCharacterCreation)
{
    answer(AccountService::kLoginPath, granted("tok-1", "guest_0042"));
    showMain();
    ASSERT_NE(loginView(), nullptr);
    EXPECT_EQ(tolv::AudioManager::getInstance()->getBackgroundMusic(), "sound/101.mp3");
    EXPECT_EQ(loginView()->getLoginChildView()->getName(), "Login_InitView");

    tap("Button_QuickLogin");
    // Checked before settle(), while the reply is still outstanding. The panel is up from the tap
    // on and is gone once the reply has been handled.
    EXPECT_NE(loginView()->getTouchBlockPanel(), nullptr);
    settle();

    // The request and its sign, computed here from the values in order.
    auto requests = accountRequests(AccountService::kLoginPath);
    ASSERT_EQ(requests.size(), 1u);
    QueryMap q = queryOf(requests[0].url);
    EXPECT_EQ(q["app_id"], "1001");
    EXPECT_EQ(q["dev_code"], kPhone);
    EXPECT_EQ(q["username"], "");
    EXPECT_EQ(q["userpass"], "");
    EXPECT_EQ(q["plat_type"], "2");
    EXPECT_EQ(q["login_type"], "2");
    // A login signs app id, device code, user name, password digest, platform type and login type.
    // The two empty strings are the guest's missing name and password.
    EXPECT_EQ(q["sign"], expectedSign({"1001", kPhone, "", "", "2", "2"}));

    // The current record became a guest record with the service's name.
    ASSERT_TRUE(loginView()->getCurrentAccount());
    // The server fields and the unique id are still unset at this point. The server choice and the
    // login acknowledgement fill them in later, as the stored record shows at the end.
    EXPECT_EQ(loginView()->getCurrentAccount()->toJson(), (nlohmann::json{{"accountType", "temp"},
                                                                          {"userName", "guest_0042"},
                                                                          {"passWord", ""},
                                                                          {"serverID", 0},
                                                                          {"serverName", ""},
                                                                          {"uniqueID", ""}}));
    // Between the account reply and the server list no sub-view is shown.
    EXPECT_EQ(loginView()->getLoginChildView(), nullptr);
    EXPECT_EQ(loginView()->getTouchBlockPanel(), nullptr);

    // Gateway: the list request carries the publisher id.
    auto listRequests = sent(*gateway, NetMsgID::CM_REQ_SERVERLIST);
    ASSERT_EQ(listRequests.size(), 1u);
    // This is PUBLISHER_ID (55), in spite of the getter's name. CHANNEL_ID (66) goes out later, in
    // the login text.
    EXPECT_EQ(tolv::CM_ReqServerList::fromWire(listRequests[0])->getChannelID(), 55);

    // Server 3 carries the recommend tag and wins over the plain entry and the one tagged new. The
    // list also ends the gateway's part, so its link is closed.
    pushServerList({entry(3, 3, AreaServerTag::recommend), entry(1, 1), entry(2, 2, AreaServerTag::newArea)});
    EXPECT_FALSE(tolv::NetManager::getInstance()->isConnected(tolv::LinkKind::DNS));
    ASSERT_NE(loginView()->getSelectedServer(), nullptr);
    EXPECT_EQ(loginView()->getSelectedServer()->serverID, 3);
    auto* label = find<engine::ui::Text>("Text_ServerName", loginView()->getLoginChildView());
    ASSERT_NE(label, nullptr);
    // The label is the display number, a dash and the server's name.
    EXPECT_EQ(label->getString(), "3-S3");

    // Login server, with a war-rule window answered field for field.
    tap("Button_EnterGame");
    EXPECT_NE(loginView()->getTouchBlockPanel(), nullptr);
    auto selects = sent(*login, NetMsgID::CM_SELECT_SERVER);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(tolv::CM_SelectServer::fromWire(selects[0])->getAreaID(), 3);
    // Each field gets its own number, so a mix-up between any two of them would show in the echoed
    // close message.
    auto rule = tolv::SM_OpenWindow::create();
    rule->setObj(11);
    rule->setWinType(ClientWindowType::cwWarRule);
    rule->setParam(13);
    rule->setTransID(14);
    rule->setInfo("rules/5");
    ASSERT_TRUE(login->push(*rule));
    auto closes = sent(*login, NetMsgID::CM_CLOSE_WINDOW);
    ASSERT_EQ(closes.size(), 1u);
    auto close = tolv::CM_CloseWindow::fromWire(closes[0]);
    EXPECT_EQ((std::vector<std::int64_t>{close->getObj(), close->getWinType(), close->getParam(),
                                         close->getTransID()}),
              (std::vector<std::int64_t>{11, ClientWindowType::cwWarRule, 13, 14}));
    EXPECT_EQ(close->getInfo(), "rules/5");

    auto area = tolv::SM_SelectArea::create();
    area->setSessionID(777);
    area->setGateIP(kGameHost);
    area->setPort(kGamePort);
    // Cleared before the push, because the area reply is what makes the client connect to the game
    // server. The count below then covers that connection alone.
    server->clearReceived();
    ASSERT_TRUE(login->push(*area));
    engine::io::pollAll();
    EXPECT_FALSE(tolv::NetManager::getInstance()->isConnected(tolv::LinkKind::Login));

    // Game server: session, authentication window, login text.
    auto connects = sent(*server, NetMsgID::CM_GAME_CONNECT);
    ASSERT_EQ(connects.size(), 1u);
    // The session id from the login server's area reply is handed on unchanged to the game server.
    EXPECT_EQ(tolv::CM_GameConnect::fromWire(connects[0])->getSessionID(), 777);
    // The game server asks for the login with this window, and the client answers it with
    // CM_LOGIN.
    auto authen = tolv::SM_OpenWindow::create();
    authen->setWinType(ClientWindowType::cwAuthenWindow);
    push(*authen);
    auto logins = sent(*server, NetMsgID::CM_LOGIN);
    ASSERT_EQ(logins.size(), 1u);
    // Without game.conf: token, empty, phone, 0, device type, CHANNEL_ID, 0.
    EXPECT_EQ(loginInfoOf(logins[0]),
              std::string("tok-1//") + kPhone + "/0/" + std::to_string(DeviceType::android) + "/66/0");

    auto ack = tolv::SM_LoginAck::create();
    ack->setErrorCode(0);
    ack->setUniqueID("U-9");
    push(*ack);
    EXPECT_EQ(sent(*server, NetMsgID::CM_DB_QUERYCHR).size(), 1u);
    // The acknowledgement causes the record to be saved, now with the unique id from the reply and
    // the chosen server. The same record goes to two places: the last login and the account list,
    // which here gets its first entry.
    auto stored = nlohmann::json::parse(tolv::GameController::getInstance()->getLastLoginUserAccountInfo());
    EXPECT_EQ(stored["userName"], "guest_0042");
    EXPECT_EQ(stored["uniqueID"], "U-9");
    EXPECT_EQ(stored["serverID"], 3);
    EXPECT_EQ(stored["serverName"], "S3");
    auto list = nlohmann::json::parse(tolv::GameController::getInstance()->getUserAccountDataJsonStr());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], stored);

    // A reply without characters leads to character creation. The frame after it gives the scene
    // time to put the view up.
    push(*tolv::SM_QueryCharAck::create());
    advanceFrames(1);
    EXPECT_NE(dynamic_cast<CreateRoles*>(child(ViewTag::createRolesViewTag)), nullptr);
}

TEST_F(LoginTest, CharacterListOpensSelectionWithTheServer)
{
    // The stored guest was last on server 2 and neither pushed entry is tagged, so the record
    // alone decides the choice.
    storeAccounts(account(UserAccountType::temp, "guest_1", 2),
                  {account(UserAccountType::temp, "guest_1", 2)});
    answer(AccountService::kLoginPath, granted("tok", "guest_1"));
    showMain();
    tap("Button_Login");
    settle();
    pushServerList({entry(1, 1), entry(2, 2)});
    EXPECT_EQ(loginView()->getSelectedServer()->serverID, 2); // the record's server
    EXPECT_TRUE(loginView()->getSelectedServer()->isLastLogin);
    tap("Button_EnterGame");
    settle();
    auto area = tolv::SM_SelectArea::create();
    area->setGateIP(kGameHost);
    area->setPort(kGamePort);
    ASSERT_TRUE(login->push(*area));
    engine::io::pollAll();
    // No error code is set, and the road goes on as it does with an explicit 0.
    auto ack = tolv::SM_LoginAck::create();
    push(*ack);
    auto chars = tolv::SM_QueryCharAck::create();
    // A reply with character text opens the selection, where the empty reply of the first-run test
    // opens creation.
    chars->setCharInfo("Hero/10/1/1#0");
    push(*chars);
    EXPECT_NE(dynamic_cast<SelectRoles*>(child(ViewTag::selectRolesViewTag)), nullptr);
}

TEST_F(LoginTest, FormalLoginSendsTheDigestNeverThePassword)
{
    answer(AccountService::kLoginPath, granted("tok-f", "player01"));
    showMain();
    tap("Button_Login");
    // With no stored account, the login button of the first view leads to the form for typing name
    // and password.
    ASSERT_EQ(loginView()->getLoginChildView()->getName(), "Login_ManualLoginView");
    find<engine::ui::TextField>("TextField_UserName")->setString("player01");
    find<engine::ui::TextField>("TextField_PassWord")->setString("secret1");
    // Searched within the current sub-view, so that the tap lands on the form's own button.
    tap(find("Button_Login", loginView()->getLoginChildView()));
    settle();

    auto requests = accountRequests(AccountService::kLoginPath);
    ASSERT_EQ(requests.size(), 1u);
    // The plain password must not occur anywhere in the address, whatever the parameter. Only its
    // digest is sent, and the record keeps the digest too.
    EXPECT_EQ(requests[0].url.find("secret1"), std::string::npos);
    QueryMap q = queryOf(requests[0].url);
    const std::string d = digest("secret1");
    EXPECT_EQ(q["userpass"], d);
    // Type 1 is a formal login, while the guest tests expect 2. It is part of the sign as well.
    EXPECT_EQ(q["login_type"], "1");
    EXPECT_EQ(q["sign"], expectedSign({"1001", kPhone, "player01", d, "2", "1"}));
    EXPECT_EQ(loginView()->getCurrentAccount()->passWord, d);
    EXPECT_EQ(gateway->connectionCount(), 1);
}

TEST_F(LoginTest, RegistrationLogsInOnlyAfterItsSuccess)
{
    answer(AccountService::kRegisterPath, R"({"username":"newuser1"})");
    // Holding the login reply back freezes the road between the two requests, which makes the
    // step, the panel and the missing gateway connection below observable.
    http->route("GET", std::string(kAccountURL) + AccountService::kLoginPath,
                {200, granted("tok-r", "newuser1"), 1, 1, true}); // the login hangs until released
    showMain();
    tap("Button_Register");
    find<engine::ui::TextField>("TextField_UserName")->setString("newuser1");
    find<engine::ui::TextField>("TextField_PassWord")->setString("pass_12");
    find<engine::ui::TextField>("TextField_PassWordComfirm")->setString("pass_12");
    tap(find("Button_Register", loginView()->getLoginChildView()));
    settle();

    auto reg = accountRequests(AccountService::kRegisterPath);
    ASSERT_EQ(reg.size(), 1u);
    const std::string d = digest("pass_12");
    // Registration signs in another order than login: app id, user name, digest, device code,
    // platform type. There is no login type in it.
    EXPECT_EQ(queryOf(reg[0].url)["sign"], expectedSign({"1001", "newuser1", d, kPhone, "2"}));
    auto logins = accountRequests(AccountService::kLoginPath);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(queryOf(logins[0].url)["login_type"], "1");
    EXPECT_EQ(queryOf(logins[0].url)["username"], "newuser1");
    EXPECT_EQ(queryOf(logins[0].url)["userpass"], d);
    EXPECT_EQ(loginView()->getLoginStep(), 1);
    EXPECT_NE(loginView()->getTouchBlockPanel(), nullptr); // up between the two requests
    // The registration's success alone opens no gateway link, as the login reply is still held
    // back.
    EXPECT_EQ(gateway->connectionCount(), 0);
}

TEST_F(LoginTest, GuestBindingRemembersOnlyTheBoundAccount)
{
    UserAccountInfo guest = account(UserAccountType::temp, "guest_7");
    // A second account, unrelated to the binding, shows that the rest of the list survives it.
    UserAccountInfo other = account(UserAccountType::formal, "older01", 1);
    storeAccounts(guest, {guest, other});
    answer(AccountService::kLoginPath, granted("tok-guest", "guest_7"));
    answer(AccountService::kGuestBindPath, granted("tok-bound", "bound01"));
    showMain();
    ASSERT_EQ(loginView()->getLoginChildView()->getName(), "Login_TempAccountLoginView");
    tap(find("Button_Register", loginView()->getLoginChildView()));
    ASSERT_EQ(loginView()->getLoginChildView()->getName(), "Login_TempAccountBindView");
    find<engine::ui::TextField>("TextField_UserName")->setString("bound01");
    find<engine::ui::TextField>("TextField_PassWord")->setString("bindpw1");
    find<engine::ui::TextField>("TextField_PassWordComfirm")->setString("bindpw1");
    tap(find("Button_Register", loginView()->getLoginChildView()));
    settle();

    // Binding takes two requests. The guest logs in first, and the token from that reply then
    // identifies the guest in the bind request.
    auto logins = accountRequests(AccountService::kLoginPath);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(queryOf(logins[0].url)["login_type"], "2");
    auto binds = accountRequests(AccountService::kGuestBindPath);
    ASSERT_EQ(binds.size(), 1u);
    QueryMap q = queryOf(binds[0].url);
    const std::string d = digest("bindpw1");
    EXPECT_EQ(q["access_token"], "tok-guest");
    // Unlike the login sign, this one includes the app secret and the guest's token.
    EXPECT_EQ(q["sign"], expectedSign({"1001", "app-secret", "tok-guest", kPhone, "bound01", d}));

    pushServerList({entry(4, 4)});
    tap("Button_EnterGame");
    settle();
    auto area = tolv::SM_SelectArea::create();
    area->setGateIP(kGameHost);
    area->setPort(kGamePort);
    ASSERT_TRUE(login->push(*area));
    engine::io::pollAll();
    auto authen = tolv::SM_OpenWindow::create();
    authen->setWinType(ClientWindowType::cwAuthenWindow);
    server->clearReceived();
    push(*authen);
    auto sentLogin = sent(*server, NetMsgID::CM_LOGIN);
    ASSERT_EQ(sentLogin.size(), 1u);
    // A result of 0 means that the text starts with this prefix. The game login must use the token
    // from the bind reply, not the earlier "tok-guest".
    EXPECT_EQ(loginInfoOf(sentLogin[0]).rfind("tok-bound/", 0), 0u);
    auto ack = tolv::SM_LoginAck::create();
    ack->setUniqueID("U-b");
    push(*ack);

    auto list = *loadUserAccountData();
    // Still two entries: "bound01" has taken the place of "guest_7" at the front, and "older01"
    // follows untouched. The last-login record names the bound account too, so the guest is
    // remembered nowhere.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].userName, "bound01");
    EXPECT_EQ(list[0].serverID, 4);
    EXPECT_EQ(list[0].uniqueID, "U-b");
    EXPECT_EQ(list[1].userName, "older01");
    EXPECT_EQ(loadLastLoginUserAccountInfo()->userName, "bound01");
}

TEST_F(LoginTest, RefusedGameLoginShowsTheViewOfTheLoginKind)
{
    UserAccountInfo formal = account(UserAccountType::formal, "player01", 1);
    storeAccounts(formal, {formal});
    answer(AccountService::kLoginPath, granted("tok", "player01"));
    showMain();
    tap(find("Button_Login", loginView()->getLoginChildView()));
    settle();
    pushServerList({entry(1, 1)});
    tap("Button_EnterGame");
    settle();
    auto area = tolv::SM_SelectArea::create();
    area->setGateIP(kGameHost);
    area->setPort(kGamePort);
    ASSERT_TRUE(login->push(*area));
    engine::io::pollAll();
    auto ack = tolv::SM_LoginAck::create();
    // Any code but 0 would not match the successful case, and 3 stands for a refusal here. The
    // client drops the game link and lifts the panel.
    ack->setErrorCode(3);
    push(*ack);

    EXPECT_FALSE(tolv::NetManager::getInstance()->isConnected(tolv::LinkKind::Game));
    EXPECT_EQ(loginView()->getTouchBlockPanel(), nullptr);
    // The sub-view fits the kind of account that was refused, so a formal player gets the formal
    // login back. No message box comes with it.
    EXPECT_EQ(loginView()->getLoginChildView()->getName(), "Login_FormalAccountLoginView");
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(LoginTest, AccountServiceTimeOutShowsItsTextAndIgnoresTheLateReply)
{
    // The held reply never arrives by itself, so only the request's time-out can end the wait.
    http->route("GET", std::string(kAccountURL) + AccountService::kLoginPath,
                {200, granted("t", "g"), 1, 1, true});
    showMain();
    tap("Button_QuickLogin");
    // The limit is bracketed: nothing has happened after 119 s, and the box is up at 119 + 1.5 =
    // 120.5 s.
    advanceSeconds(119);
    EXPECT_TRUE(messageBoxes().empty());
    advanceSeconds(1.5f);
    EXPECT_EQ(messageBoxes(), std::vector<std::string>{AccountService::kTimeOutText});
    EXPECT_EQ(loginView()->getTouchBlockPanel(), nullptr);
    // The request is given up and the first view is still there, so the player can tap again.
    EXPECT_FALSE(loginView()->isAccountRequestPending());
    EXPECT_EQ(loginView()->getLoginChildView()->getName(), "Login_InitView");
}

// Replies by status and body: what the player sees afterwards. A failed request says so;
// the sub-view stays for a new try.
TEST_F(LoginTest, AccountRepliesByStatusAndBody)
{
    // One account reply and its outcome: whether a gateway connection follows, and which box texts
    // are then on the screen.
    struct Case {
        int status;
        std::string body;
        bool connects;
        std::vector<std::string> boxes;
    };
    // Status 206 still counts as success while 207 fails even with a valid body. Bad JSON and a
    // failed connection give the same general text, but an error message in the body is shown word
    // for word.
    const std::vector<Case> cases = {
        {206, R"({"access_token":"a\/b","username":"g"})", true, {}},
        {207, granted("a", "g"), false, {ServerRoad::kLinkLostText}},
        {404, granted("a", "g"), false, {ServerRoad::kLinkLostText}},
        {200, "not json", false, {ServerRoad::kLinkLostText}},
        {0, "", false, {ServerRoad::kLinkLostText}}, // the connection failed
        {200, R"({"errcode":5,"errmsg":"用户名或密码错误"})", false, {"用户名或密码错误"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        http->clearRoutes();
        answer(AccountService::kLoginPath, c.body, c.status);
        showMain();
        // The recorder lives through the whole loop, so only the growth of its count belongs to
        // the current case.
        const int before = gateway->connectionCount();
        tap("Button_QuickLogin");
        settle();
        EXPECT_EQ(gateway->connectionCount() - before, c.connects ? 1 : 0);
        EXPECT_EQ(messageBoxes(), c.boxes);
        EXPECT_EQ(loginView()->getTouchBlockPanel(), nullptr);
        if (!c.connects) {
            EXPECT_EQ(loginView()->getLoginChildView()->getName(), "Login_InitView");
        }
        // Both the scene and the gateway link are dropped, so that boxes or an open connection
        // from one case do not reach the next.
        engine::Director::reset();
        tolv::NetManager::getInstance()->disconnectDNSServer();
    }
}

TEST_F(LoginTest, UnreachableGatewayIsRetriedAfterAPause)
{
    gateway->refuseConnections = true;
    answer(AccountService::kLoginPath, granted("t", "g"));
    showMain();
    int failures = 0;
    // Registered after showMain(), since the listener is bound to the scene's root. It counts
    // failed attempts, which leave no box to look for.
    tolv::MsgCenter::getInstance()->addNetMsgListener(NetMsgID::DNS_SERVER_CONNECTFAILED, root(),
                                                      [&](int, tolv::MsgObject*) { ++failures; });
    tap("Button_QuickLogin");
    settle();
    ASSERT_EQ(failures, 1);
    advanceFrames(10);
    EXPECT_EQ(failures, 1); // no new attempt within the pause
    // Just past the pause, one more attempt must have failed: the count goes from 1 to 2, not
    // higher.
    advanceSeconds(ServerRoad::kRetryPauseSeconds + 0.1f);
    EXPECT_EQ(failures, 2);
    gateway->refuseConnections = false;
    // The gateway accepts again, and the next retry connects and asks for the server list without
    // another tap.
    advanceSeconds(ServerRoad::kRetryPauseSeconds + 0.1f);
    EXPECT_EQ(sent(*gateway, NetMsgID::CM_REQ_SERVERLIST).size(), 1u);
}

TEST_F(LoginTest, ExitWithAPendingRequestHandlesNeitherReplyNorTimeOut)
{
    answer(AccountService::kLoginPath, granted("t", "g"));
    showMain();
    tap("Button_QuickLogin");
    post(LocalMsgID::LM_RELOGIN); // a fresh login screen replaces this one
    // The reply is delivered only now, when the screen that asked for it has been replaced. A
    // gateway connection would mean that it was still handled.
    settle();
    // Goes beyond the account request's time-out, which would put up a box if the old screen's
    // timer were still running.
    advanceSeconds(121);
    EXPECT_EQ(gateway->connectionCount(), 0);
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(LoginTest, ServerChoiceFollowsThePickerAndTheRecord)
{
    storeAccounts(account(UserAccountType::temp, "g"), {account(UserAccountType::temp, "g")});
    answer(AccountService::kLoginPath, granted("t", "g"));
    showMain();
    tap(find("Button_Login", loginView()->getLoginChildView()));
    settle();
    pushServerList(
        {entry(1, 1), entry(2, 2, AreaServerTag::recommend), entry(5, 5, AreaServerTag::recommend)});
    // The record has server 0, which matches no entry, so the tags decide. Servers 2 and 5 are
    // both recommended and 5 has the higher id.
    EXPECT_EQ(loginView()->getSelectedServer()->serverID, 5); // the higher of two recommended

    // Two choices in a row move the selection from 5 to 1 and then to 2. The last one must win, in
    // the selected server, the account record and the label alike.
    for (int id : {1, 2}) {
        auto server = ServerInfo::fromEntry(entry(id, id), 0);
        LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_CHANGE_SELECTED_SERVER, server.toJson());
    }
    EXPECT_EQ(loginView()->getSelectedServer()->serverID, 2);
    EXPECT_EQ(loginView()->getCurrentAccount()->serverID, 2);
    EXPECT_EQ(loginView()->getCurrentAccount()->serverName, "S2");
    EXPECT_EQ(find<engine::ui::Text>("Text_ServerName", loginView()->getLoginChildView())->getString(),
              "2-S2");
}

TEST_F(LoginTest, ChoosingAnAccountOfTheOtherKindSwapsTheView)
{
    UserAccountInfo guest = account(UserAccountType::temp, "guest_1");
    UserAccountInfo formal = account(UserAccountType::formal, "player01");
    storeAccounts(guest, {guest, formal});
    showMain();
    ASSERT_EQ(loginView()->getLoginChildView()->getName(), "Login_TempAccountLoginView");
    // The message carries the whole account as JSON, in the way an account picker would announce
    // its choice.
    LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_CHANGE_SELECTED_USER_ACCOUNT, formal.toJson());
    EXPECT_EQ(loginView()->getLoginChildView()->getName(), "Login_FormalAccountLoginView");
    auto* view = loginView()->getLoginChildView();
    UserAccountInfo formal2 = account(UserAccountType::formal, "player02");
    LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_CHANGE_SELECTED_USER_ACCOUNT, formal2.toJson());
    // The same pointer proves that the sub-view was kept. A second account of the same kind
    // changes only the current record.
    EXPECT_EQ(loginView()->getLoginChildView(), view);
    EXPECT_EQ(loginView()->getCurrentAccount()->userName, "player02");
}

TEST_F(LoginTest, ReturningToTheInitialViewAndQuickLoginReplacesAFormalRecord)
{
    UserAccountInfo formal = account(UserAccountType::formal, "player01", 2);
    storeAccounts(formal, {formal});
    answer(AccountService::kLoginPath, granted("t", "guest_9"));
    showMain();
    // Going back to the first view leaves the formal login, and the quick login then starts as a
    // guest.
    tap(find("Button_Return", loginView()->getLoginChildView()));
    tap("Button_QuickLogin");
    settle();
    EXPECT_TRUE(loginView()->getCurrentAccount()->isTemp());
    EXPECT_EQ(loginView()->getCurrentAccount()->userName, "guest_9");
    // The server id is 0 and not the 2 of the formal record, so nothing of that record leaks into
    // the guest's.
    EXPECT_EQ(loginView()->getCurrentAccount()->serverID, 0);
}

TEST(LoginInfoTest, FieldsAreJoinedUnescaped)
{
    // An empty field keeps its separator, so the later fields hold their positions.
    EXPECT_EQ(LoginInfo::join({"a", "", "c", "0"}), "a//c/0");
    // A slash within a field is passed on as it is: this result has three slashes, of which only
    // two are separators.
    EXPECT_EQ(LoginInfo::join({"to/ken", "", "p"}), "to/ken//p");
}

// A standard Base64 token may hold "/" and "+": the text goes out byte for byte.
TEST_F(LoginTest, ATokenWithASlashGoesOutUnchanged)
{
    answer(AccountService::kLoginPath, granted("ab/c+d/=", "g"));
    // Set after SetUp has emptied the configuration and before the login text is built. The 4
    // comes back as the last field, which is 0 in the first-run test.
    g_BaseGameConf = {{"app_dl_index", 4}};
    showMain();
    tap("Button_QuickLogin");
    settle();
    pushServerList({entry(1, 1)});
    tap("Button_EnterGame");
    settle();
    auto area = tolv::SM_SelectArea::create();
    area->setGateIP(kGameHost);
    area->setPort(kGamePort);
    ASSERT_TRUE(login->push(*area));
    engine::io::pollAll();
    server->clearReceived();
    auto authen = tolv::SM_OpenWindow::create();
    authen->setWinType(ClientWindowType::cwAuthenWindow);
    push(*authen);
    auto logins = sent(*server, NetMsgID::CM_LOGIN);
    ASSERT_EQ(logins.size(), 1u);
    // The double slash after the token is the empty second field. The slashes and the plus sign
    // within the token are neither escaped nor removed.
    EXPECT_EQ(loginInfoOf(logins[0]),
              std::string("ab/c+d/=//") + kPhone + "/0/" + std::to_string(DeviceType::android) + "/66/4");
    EXPECT_TRUE(messageBoxes().empty());
    // The panel stays up, as the game server has not acknowledged the login yet.
    EXPECT_NE(loginView()->getTouchBlockPanel(), nullptr);
}
