/*
 * Follows a player whose game link has dropped on the way back into the game: the gateway gives
 * the server list, the login server names a game gate, and the gate takes the login and the
 * character. Recorders play these servers; a case pushes their replies in road order and reads
 * what the client sent. The account-centre build puts an HTTP login before the first hop. A case
 * chooses the build and stores the login record before it loses the link, because the view starts
 * at that moment. Where the road ends early, the scene must be back at a fresh login screen.
 */
#include "LoginFixture.h"
#include "src/app/views/Login/AutoReconnectView.h"
#include "src/app/views/Login/ThirdPartySDK/AutoReconnectView.h"
#include "src/app/views/Login/ThirdPartySDK/LoginView.h"
#include "support/HostilePeer.h"

#include <chrono>
#include <functional>
#include <thread>

namespace logintest {
namespace {

// A stay in the game whose game link drops: the reconnect view walks the road again on
// the loopback gateway, login server and a new game gate.
class ReconnectTest : public LoginTest {
protected:
    static constexpr const char* kGateHost = "gate.test";
    static constexpr int kGatePort = 9200;
    static constexpr int kServerID = 3;

    // The gate's recorder is installed before any reply can name its address, and the saved name
    // is the character that the last step must load again.
    void SetUp() override
    {
        LoginTest::SetUp();
        gate = tolv::LoopbackRecorder::install(kGateHost, kGatePort);
        tolv::GameController::getInstance()->saveSelectedCharacterName("Hero");
    }

    // Must run before the view is made. The login hook is replaced too, because giving up builds a
    // login screen.
    void useSdkBuild()
    {
        auto& hooks = SharedWidgetHooks::slots();
        hooks.createAutoReconnectView = [] {
            return engine::RefPtr<engine::Node>(ThirdPartySDK::AutoReconnectView::create());
        };
        hooks.createLoginView = [] {
            return engine::RefPtr<engine::Node>(ThirdPartySDK::LoginView::create());
        };
    }
    // Replaces the reconnect hook alone; the login screen stays the one already in place.
    void useAccountCentreBuild()
    {
        SharedWidgetHooks::slots().createAutoReconnectView = [] {
            return engine::RefPtr<engine::Node>(AutoReconnectView::create());
        };
    }
    // Stores name and password exactly as given, and their meaning depends on the build: the SDK
    // cases pass a session and a user, the account-centre cases a name and a digest.
    void storeRecord(const char* type, const std::string& name, const std::string& password)
    {
        UserAccountInfo record = account(type, name, kServerID);
        record.passWord = password;
        tolv::GameController::getInstance()->setLastLoginUserAccountInfo(record.toJson().dump());
    }

    // In the game with the UI root, then the game link is lost.
    void loseGameLinkInTheGame()
    {
        showMain();
        showLoading("Hero");
        // Eight frames take the loading to its completion, so the character has been selected
        // before enterGame() lets the server answer.
        advanceFrames(8);
        enterGame("Hero");
        ASSERT_NE(child(ViewTag::UIRootViewTag), nullptr);
        server->dropLink();
        engine::io::pollAll();
        ASSERT_NE(view(), nullptr) << "the core asked for the reconnection";
        settle();
    }
    // Connecting and answering take a few polls of the links.
    static void settle()
    {
        for (int i = 0; i < 4; ++i) engine::io::pollAll();
    }
    void serverList(std::vector<tolv::ServerEntry> entries)
    {
        pushServerList(std::move(entries));
        settle();
    }
    // Casts to the shared base, so the same helper serves the views of both builds.
    ReconnectRoad* view() { return dynamic_cast<ReconnectRoad*>(child(ViewTag::AutoReconnectViewTag)); }

    // Refuses the link's connections until the hop has counted `failures`, then lets it through.
    void failConnections(tolv::LoopbackRecorder& link, const std::function<int()>& count, int failures)
    {
        link.refuseConnections = true;
        // Stops at the wanted count, or when the view has gone because it gave up. The limit of
        // 100 polls keeps a hop that no longer counts from looping forever.
        for (int i = 0; i < 100 && view() && count() < failures; ++i) engine::io::pollAll();
        link.refuseConnections = false;
        engine::io::pollAll();
    }
    // Finds the view anew at each call, since it may be removed while its hop is failing; -1
    // stands for no view and stays below any wanted count.
    std::function<int()> counter(int (ReconnectRoad::*get)() const)
    {
        return [this, get] { return view() ? (view()->*get)() : -1; };
    }

    // Returns void because ASSERT_TRUE leaves the function with a plain return.
    void pushToLogin(const tolv::NetMsgObject& m)
    {
        ASSERT_TRUE(login->push(m));
        settle();
    }
    void pushToGate(const tolv::NetMsgObject& m)
    {
        ASSERT_TRUE(gate->push(m));
        settle();
    }
    // Obj, Param and TransID get different values, so an answer that mixes up its fields is
    // noticed.
    static engine::RefPtr<tolv::SM_OpenWindow> window(int type)
    {
        auto w = tolv::SM_OpenWindow::create();
        w->setWinType(type);
        w->setObj(11);
        w->setParam(22);
        w->setTransID(33);
        w->setInfo("窗口");
        return w;
    }
    // Sends the client on to the gate recorder; the session number 77 must come back in its first
    // message there.
    void gateReply()
    {
        auto area = tolv::SM_SelectArea::create();
        area->setSessionID(77);
        area->setGateIP(kGateHost);
        area->setPort(kGatePort);
        pushToLogin(*area);
    }
    void loginAck(int code)
    {
        auto ack = tolv::SM_LoginAck::create();
        ack->setErrorCode(code);
        pushToGate(*ack);
    }
    static std::string text(const tolv::wire::WireMessage& m, const char* name)
    {
        return m.field(name)->asText();
    }
    static std::int64_t number(const tolv::wire::WireMessage& m, const char* name)
    {
        return m.field(name)->asInt();
    }

    // The give-up: the stay ended, a fresh login screen, no reconnect view.
    void expectGivenUp()
    {
        EXPECT_EQ(view(), nullptr);
        EXPECT_EQ(child(ViewTag::UIRootViewTag), nullptr);
        EXPECT_EQ(countChildren(ViewTag::LoginViewTag), 1);
        // The optional must hold false; an empty one, with no state recorded, would not compare
        // equal.
        EXPECT_EQ(root()->isEnterGame(), std::optional<bool>(false));
    }

    // Returns the first box under the root, or null, so a box left from an earlier round would
    // hide a newer one.
    MessageBoxView* messageBox()
    {
        for (auto& c : root()->getChildren())
            if (auto* box = dynamic_cast<MessageBoxView*>(c.get())) return box;
        return nullptr;
    }
    // Gives an empty string when there is no box, which lets a case expect "" for no message.
    std::string messageBoxText()
    {
        MessageBoxView* box = messageBox();
        return box ? box->getInfo().text : std::string();
    }

    std::shared_ptr<tolv::LoopbackRecorder> gate;
};

TEST_F(ReconnectTest, SdkBuildWalksTheRoadAndRebuildsTheStay)
{
    useSdkBuild();
    storeRecord(UserAccountType::temp, "sdk-session", "sdk-user");
    loseGameLinkInTheGame();
    EXPECT_EQ(view()->typeName(), "AutoReconnectView");
    EXPECT_NE(child(ViewTag::UIRootViewTag), nullptr) << "the in-game UI stays under the view for now";

    auto lists = sent(*gateway, NetMsgID::CM_REQ_SERVERLIST);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(number(lists[0], "ChannelID"), 55);
    serverList({entry(2, 2), entry(kServerID, 3)});
    EXPECT_FALSE(tolv::NetManager::getInstance()->isConnected(tolv::LinkKind::DNS));
    auto select = sent(*login, NetMsgID::CM_SELECT_SERVER);
    ASSERT_EQ(select.size(), 1u);
    // The record names server 3, so that one is asked for although server 2 comes first in the
    // list.
    EXPECT_EQ(number(select[0], "AreaID"), kServerID);

    // A window that is neither a message box nor the login prompt does not stop the road: it is
    // answered with its own Obj, TransID and Info, and the view goes on waiting for the gate.
    pushToLogin(*window(ClientWindowType::cwWarRule));
    auto answered = sent(*login, NetMsgID::CM_CLOSE_WINDOW);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(number(answered[0], "Obj"), 11);
    EXPECT_EQ(number(answered[0], "TransID"), 33);
    EXPECT_EQ(text(answered[0], "Info"), "窗口");

    gateReply();
    EXPECT_EQ(child(ViewTag::UIRootViewTag), nullptr) << "the old stay ended as the game server answered";
    EXPECT_NE(view(), nullptr);
    auto connect = sent(*gate, NetMsgID::CM_GAME_CONNECT);
    ASSERT_EQ(connect.size(), 1u);
    EXPECT_EQ(number(connect[0], "SessionID"), 77);

    pushToGate(*window(ClientWindowType::cwAuthenWindow));
    auto logins = sent(*gate, NetMsgID::CM_LOGIN);
    ASSERT_EQ(logins.size(), 1u);
    // The first two fields are the stored name and password. The fourth is 1 because the record is
    // of the temp type.
    EXPECT_EQ(text(logins[0], "LoginInfo"), std::string("sdk-session/sdk-user/") + kPhone + "/1/1/66");
    loginAck(0);
    // Code 0 accepts the login and leads to the character query; the refused login further down
    // uses 7.
    EXPECT_EQ(sent(*gate, NetMsgID::CM_DB_QUERYCHR).size(), 1u);

    auto chars = tolv::SM_QueryCharAck::create();
    chars->setCharInfo("别人/3/1/1#0"); // not read: the remembered character is loaded
    pushToGate(*chars);
    // The view hands over to the loading screen here, but the UI root returns later, when
    // SM_EnterGame arrives.
    EXPECT_EQ(view(), nullptr);
    ASSERT_NE(child(ViewTag::LoadingViewTag), nullptr);
    advanceFrames(8);
    auto selected = sent(*gate, NetMsgID::CM_SELECTCHR);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(text(selected[0], "SelectCharInfo"), "Hero");
    auto enter = tolv::SM_EnterGame::create();
    enter->setName("Hero");
    pushToGate(*enter);
    EXPECT_NE(child(ViewTag::UIRootViewTag), nullptr) << "the UI root is rebuilt after the new loading";
    EXPECT_EQ(child(ViewTag::LoginViewTag), nullptr);
}

// One row of the retry table: hop names the link to refuse, failures says how often, and givesUp
// tells whether that many ends the road.
struct RetryCase {
    const char* hop;
    int failures;
    bool givesUp;
};

class ReconnectRetryTest : public ReconnectTest, public ::testing::WithParamInterface<RetryCase> {};

// One hop fails per case while the others connect at once, so a wrong result points at that hop's
// own counter. The steps after the tested hop also run, unless the view has given up.
TEST_P(ReconnectRetryTest, EachHopRetriesFiveTimes)
{
    const RetryCase& c = GetParam();
    // Held as a std::string so that == compares the text; two const char pointers would compare
    // addresses.
    const std::string hop = c.hop;
    useSdkBuild();
    storeRecord(UserAccountType::formal, "s", "u");
    // The gateway hop starts before the view enters: refuse it from the start.
    gateway->refuseConnections = hop == "gateway";
    loseGameLinkInTheGame();

    if (hop == "gateway")
        failConnections(*gateway, counter(&ReconnectRoad::getDnsServerConnectCnt), c.failures);
    // Ends the test here, since without a view there is nobody left to take the replies below.
    if (c.givesUp && hop == "gateway") return expectGivenUp();
    ASSERT_EQ(sent(*gateway, NetMsgID::CM_REQ_SERVERLIST).size(), 1u);

    // Refusal is switched on before the list is pushed, because the list makes the view connect to
    // the login server at once.
    if (hop == "login server") login->refuseConnections = true;
    serverList({entry(kServerID, 1)});
    if (hop == "login server")
        failConnections(*login, counter(&ReconnectRoad::getLoginServerConnectCnt), c.failures);
    if (c.givesUp && hop == "login server") return expectGivenUp();
    ASSERT_EQ(sent(*login, NetMsgID::CM_SELECT_SERVER).size(), 1u);

    // Set before gateReply() for the same reason: the reply starts the connection to the gate.
    if (hop == "game server") gate->refuseConnections = true;
    gateReply();
    if (hop == "game server")
        failConnections(*gate, counter(&ReconnectRoad::getGameServerConnectCnt), c.failures);
    if (c.givesUp && hop == "game server") return expectGivenUp();
    EXPECT_EQ(sent(*gate, NetMsgID::CM_GAME_CONNECT).size(), 1u);
    EXPECT_NE(view(), nullptr);
}

// The values sit on both sides of the limit: after five failures the next try may still succeed,
// while the sixth ends the road. One failure covers the plain retry.
INSTANTIATE_TEST_SUITE_P(Hops, ReconnectRetryTest,
                         ::testing::Values(RetryCase{"gateway", 1, false}, RetryCase{"gateway", 5, false},
                                           RetryCase{"gateway", 6, true}, RetryCase{"login server", 1, false},
                                           RetryCase{"login server", 5, false},
                                           RetryCase{"login server", 6, true},
                                           RetryCase{"game server", 1, false},
                                           RetryCase{"game server", 5, false},
                                           RetryCase{"game server", 6, true}));

// A hop that is lost after it came up counts as a failure of that hop: tried again at
// once, and the 6th gives up.
TEST_F(ReconnectTest, ALostHopCountsAsOneMoreFailureOfThatHop)
{
    useSdkBuild();
    storeRecord(UserAccountType::formal, "s", "u");
    loseGameLinkInTheGame();
    serverList({entry(kServerID, 1)});
    for (int lost = 1; lost <= 5; ++lost) {
        SCOPED_TRACE(lost);
        const int before = login->connectionCount();
        login->dropLink();
        settle();
        ASSERT_NE(view(), nullptr);
        // A connection that comes up does not reset the count: each drop here follows a working
        // link, yet the counter reads 1 to 5.
        EXPECT_EQ(view()->getLoginServerConnectCnt(), lost);
        // One more connection than before shows that the hop is tried again exactly once per loss,
        // without a delay to wait out.
        EXPECT_EQ(login->connectionCount(), before + 1);
    }
    login->dropLink();
    settle();
    expectGivenUp();
}

// A gateway that accepts and stays silent: each try ends at its time-out, and the sixth
// gives up to a fresh login screen.
TEST_F(ReconnectTest, ASilentGatewayIsTriedSixTimesWithinItsTimeOuts)
{
    testsupport::HostilePeer silent(testsupport::HostilePeer::Fault::Silent);
    tolv::NetManager::setClock([] { return engine::Director::getInstance()->getTotalTime(); });
    tolv::NetManager::setTimeOuts({2.0, 0.5}); // a connect on loopback is quick; the long one spares a loaded machine
    // Points the client at the silent peer's real socket in place of the recorder; this must
    // happen before the link is lost, as the view then connects straight away.
    DNS_SERVER_IP = "127.0.0.1";
    DNS_SERVER_PORT = silent.port();
    useSdkBuild();
    storeRecord(UserAccountType::formal, "s", "u");
    loseGameLinkInTheGame();
    const double start = now();
    // Five seconds of real time bound the wait, while the time-outs themselves run on the
    // director's clock set above.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (view() && std::chrono::steady_clock::now() < until) {
        advanceFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    expectGivenUp();
    // Six accepted connections are the first try and its five retries.
    EXPECT_EQ(silent.accepted(), 6);
    EXPECT_LE(now() - start, 6 * 0.5 + 2); // six time-outs, and the clock running while sockets connect
}

TEST_F(ReconnectTest, MissingServerRefusedLoginAndServerMessagesGiveUp)
{
    useSdkBuild();
    storeRecord(UserAccountType::formal, "s", "u");
    loseGameLinkInTheGame();
    // The list offers server 8 alone while the record names 3, so there is nothing to select and
    // the road ends at once, without retries.
    serverList({entry(8, 8)});
    expectGivenUp();
    EXPECT_EQ(messageBoxText(), "") << "no message of its own";
}

TEST_F(ReconnectTest, RefusedGameLoginDisconnectsAndGivesUp)
{
    useSdkBuild();
    storeRecord(UserAccountType::formal, "s", "u");
    loseGameLinkInTheGame();
    serverList({entry(kServerID, 1)});
    gateReply();
    pushToGate(*window(ClientWindowType::cwAuthenWindow));
    // at(0) throws if no login was sent, so the case fails there instead of reading past the end
    // of the list.
    EXPECT_NE(text(sent(*gate, NetMsgID::CM_LOGIN).at(0), "LoginInfo").find("/0/1/66"), std::string::npos)
        << "a formal record puts 0 in the fourth field";
    loginAck(7);
    expectGivenUp();
    // The gate had accepted the connection, so the view must close this link itself; the refusal
    // alone would leave it open.
    EXPECT_FALSE(tolv::NetManager::getInstance()->isConnected(tolv::LinkKind::Game));
}

TEST_F(ReconnectTest, ServerMessageBoxGivesUpUnderTheRootsBox)
{
    useSdkBuild();
    storeRecord(UserAccountType::formal, "s", "u");
    loseGameLinkInTheGame();
    serverList({entry(kServerID, 1)});
    // Unlike the cwWarRule window, which is answered and passed over, this type ends the road, and
    // its Info becomes the text of the box.
    pushToLogin(*window(ClientWindowType::cwMessageBox));
    expectGivenUp();
    EXPECT_EQ(messageBoxText(), "窗口");
}

TEST_F(ReconnectTest, AccountCentreBuildLogsInToTheAccountServiceFirst)
{
    useAccountCentreBuild();
    storeRecord(UserAccountType::formal, "player1", digest("secret1"));
    // The answer is registered before the link is lost, because the new view sends its request as
    // it starts.
    answer(AccountService::kLoginPath, granted("tok-1", "player1"));
    loseGameLinkInTheGame();
    auto requests = accountRequests(AccountService::kLoginPath);
    ASSERT_EQ(requests.size(), 1u);
    QueryMap query = queryOf(requests[0].url);
    EXPECT_EQ(query["username"], "player1");
    // The stored digest is sent as it stands; hashing it once more would give another value.
    EXPECT_EQ(query["userpass"], digest("secret1"));
    EXPECT_EQ(query["login_type"], "1");

    engine::io::pollAll(); // the answer, then the gateway
    ASSERT_EQ(sent(*gateway, NetMsgID::CM_REQ_SERVERLIST).size(), 1u);
    serverList({entry(kServerID, 1)});
    gateReply();
    pushToGate(*window(ClientWindowType::cwAuthenWindow));
    const std::string loginInfo = text(sent(*gate, NetMsgID::CM_LOGIN).at(0), "LoginInfo");
    // rfind() with position 0 tests for a prefix: the login must begin with the token from the
    // account service, followed by an empty second field.
    EXPECT_EQ(loginInfo.rfind("tok-1//", 0), 0u) << loginInfo;
}

TEST_F(ReconnectTest, AccountCentreGuestRecordSendsTheGuestForm)
{
    useAccountCentreBuild();
    storeRecord(UserAccountType::temp, "guest-9", "");
    answer(AccountService::kLoginPath, granted("tok-2", "guest-9"));
    loseGameLinkInTheGame();
    // For a temp record the stored name guest-9 is not sent: both name and password go out empty,
    // and login_type 2 marks the request as a guest's.
    QueryMap query = queryOf(accountRequests(AccountService::kLoginPath).at(0).url);
    EXPECT_EQ(query["username"], "");
    EXPECT_EQ(query["userpass"], "");
    EXPECT_EQ(query["login_type"], "2");
}

TEST_F(ReconnectTest, AccountServiceFailuresGiveUp)
{
    struct Case {
        const char* body;
        int status;
        const char* message; // "" for none
    };
    // The first case shows the service's own errmsg. The others, an HTTP error, an unreadable body
    // and a failed connection, share one general text.
    const Case cases[] = {
        {R"({"errcode": 5, "errmsg": "账号已冻结"})", 200, "账号已冻结"},
        {"{}", 404, "网络异常！"},
        {"not json", 200, "网络异常！"},
        {"", 0, "网络异常！"}, // the connection failed
    };
    useAccountCentreBuild();
    storeRecord(UserAccountType::formal, "player1", digest("secret1"));
    showMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Drops the previous case's route, so the answer registered next is the one this round
        // receives.
        http->clearRoutes();
        answer(AccountService::kLoginPath, c.body, c.status);
        // Posting the message directly starts a reconnection without a stay in the game, which is
        // enough for failures before the first hop.
        post(LocalMsgID::LM_START_AUTORECONNECT);
        // The view still stands here because the HTTP answer is delivered by the poll that
        // follows.
        ASSERT_NE(view(), nullptr);
        engine::io::pollAll();
        EXPECT_EQ(view(), nullptr);
        EXPECT_EQ(countChildren(ViewTag::LoginViewTag), 1);
        EXPECT_EQ(messageBoxText(), c.message);
        if (MessageBoxView* box = messageBox()) {
            EXPECT_GT(box->getLocalZOrder(), child(ViewTag::LoginViewTag)->getLocalZOrder())
                << "the box lies above the new login screen";
            // messageBox() returns the first box it finds, so this one must go before the next
            // round reads its text.
            box->removeFromParent();
        }
    }
    // The gateway is not contacted until the account service has granted the login.
    EXPECT_TRUE(sent(*gateway, NetMsgID::CM_REQ_SERVERLIST).empty());
}

TEST_F(ReconnectTest, AccountServiceTimesOutAfter120Seconds)
{
    useAccountCentreBuild();
    storeRecord(UserAccountType::formal, "player1", digest("secret1"));
    http->route("GET", std::string(kAccountURL) + AccountService::kLoginPath, {200, "", 1, 1, true});
    showMain();
    // The main scene may have requests of its own waiting, so the check at the end compares with
    // this number instead of zero.
    const std::size_t otherRequests = http->pendingCount();
    post(LocalMsgID::LM_START_AUTORECONNECT);
    advanceSeconds(119);
    EXPECT_NE(view(), nullptr);
    // 119 s and another 1.5 s make 120.5 s, so the two checks lie on either side of the limit.
    advanceSeconds(1.5f);
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(messageBoxText(), AutoReconnectView::kTimeOutText);
    EXPECT_EQ(http->pendingCount(), otherRequests) << "the request was dropped";
}

TEST_F(ReconnectTest, ASecondRequestReplacesTheRunningView)
{
    useAccountCentreBuild();
    storeRecord(UserAccountType::formal, "player1", digest("secret1"));
    http->route("GET", std::string(kAccountURL) + AccountService::kLoginPath, {200, "", 1, 1, true});
    showMain();
    const std::size_t otherRequests = http->pendingCount();
    post(LocalMsgID::LM_START_AUTORECONNECT);
    // Keeps the replaced view alive, so its parent and listeners can still be checked, and the new
    // view cannot be given the same address.
    engine::RefPtr<ReconnectRoad> first(view());
    post(LocalMsgID::LM_START_AUTORECONNECT);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(view(), first.get());
    EXPECT_EQ(countChildren(ViewTag::AutoReconnectViewTag), 1);
    EXPECT_EQ(accountRequests(AccountService::kLoginPath).size(), 2u) << "the new view starts again";
    // Two requests were sent but one is waiting: a replaced view must cancel its own, or a late
    // answer could still arrive for it.
    EXPECT_EQ(http->pendingCount(), otherRequests + 1) << "the old view's request went with it";
    // No listener may remain under the old view, or it would go on reacting to messages meant for
    // the new one.
    EXPECT_EQ(tolv::MsgCenter::getInstance()->listenerCount(first.get()), 0u);
}

TEST_F(ReconnectTest, WithoutALastLoginRecordItGivesUp)
{
    // No storeRecord() call follows: without a record the view has no session to send and no
    // server to look for, so it ends at the login screen.
    useSdkBuild();
    showMain();
    post(LocalMsgID::LM_START_AUTORECONNECT);
    advanceFrames(2);
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(countChildren(ViewTag::LoginViewTag), 1);
}

} // namespace
} // namespace logintest
