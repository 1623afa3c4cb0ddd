#include "../LoginFixture.h"
#include "core/game/AudioManager.h"
#include "src/app/views/Login/LoginCommon.h"
#include "src/app/views/Login/ThirdPartySDK/LoginView.h"
#include "src/app/views/SelectRoles.h"

#include <fstream>

namespace logintest {
namespace {

using json = nlohmann::json;
using SdkLoginView = ThirdPartySDK::LoginView;

// The channel-SDK login screen against the scriptable host and the loopback servers.
class SdkLoginTest : public LoginTest {
protected:
    static constexpr const char* kGateHost = "gate.test";
    static constexpr int kGatePort = 9200;

    void SetUp() override
    {
        LoginTest::SetUp();
        SharedWidgetHooks::slots().createLoginView = [] {
            return engine::RefPtr<engine::Node>(SdkLoginView::create());
        };
        gate = tolv::LoopbackRecorder::install(kGateHost, kGatePort);
        SDK_NEED_INIT = false;
        g_billboardOpened = true; // the notice board has its own tests; here it would only cover the panel
    }
    void TearDown() override
    {
        SDK_NEED_INIT = false;
        LoginTest::TearDown();
    }

    SdkLoginView* screen() { return dynamic_cast<SdkLoginView*>(child(ViewTag::LoginViewTag)); }
    bool shown(const std::string& name)
    {
        engine::Node* node = find(name);
        return node && node->isVisible();
    }
    static void settle()
    {
        for (int i = 0; i < 4; ++i) engine::io::pollAll();
    }
    std::vector<json> hostEnvelopes(const std::string& func)
    {
        std::vector<json> out;
        for (const auto& call : host->calls()) {
            // Android calls carry the envelope as their text, iOS calls under "info".
            const std::string text =
                call.arg.empty() && call.args.is_object() ? call.args.value("info", "") : call.arg;
            json envelope = json::parse(text, nullptr, false);
            if (envelope.is_object() && envelope.value("func", "") == func) out.push_back(envelope);
        }
        return out;
    }
    // An enter-game panel with the SDK logout control, found before the packaged one.
    void useEnterGamePanelWithLogout()
    {
        const auto dir = writableDir() / "layouts/Login";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "Login_EnterGame.json") << R"({"version": 1, "designSize": [960, 640],
          "root": {"type": "Node", "name": "Login_EnterGame", "size": [960, 640], "children": [
            {"type": "Panel", "name": "Panel_ServerSelectInfo", "size": [400, 60], "children": [
              {"type": "Text", "name": "Text_ServerName", "text": ""},
              {"type": "Button", "name": "Button_ChangeServer", "naturalSize": false, "size": [80, 40]}]},
            {"type": "Button", "name": "Button_EnterGame", "naturalSize": false, "size": [200, 60],
             "position": [480, 200]},
            {"type": "Button", "name": "Button_Logout", "naturalSize": false, "size": [100, 40],
             "position": [900, 600], "visible": false}]}})";
        engine::FileUtils::getInstance().addSearchPath(writableDir().string() + "/", true);
    }

    // The SDK login accepted and the server list in: the enter-game panel shows.
    void loginToServerList(std::vector<tolv::ServerEntry> entries = {entry(3, 3, AreaServerTag::recommend)})
    {
        showMain();
        tap("Button_Login");
        host->sendSdkLoginResult("sess-1", "user-1");
        settle();
        ASSERT_EQ(sent(*gateway, NetMsgID::CM_REQ_SERVERLIST).size(), 1u);
        pushServerList(std::move(entries));
        ASSERT_NE(screen()->getEnterGameLoginNode(), nullptr);
    }
    // The enter-game button through the login server to the game gate's login window.
    void enterToAuthWindow()
    {
        tap("Button_EnterGame");
        settle();
        auto area = tolv::SM_SelectArea::create();
        area->setSessionID(5);
        area->setGateIP(kGateHost);
        area->setPort(kGatePort);
        ASSERT_TRUE(login->push(*area));
        settle();
        auto window = tolv::SM_OpenWindow::create();
        window->setWinType(ClientWindowType::cwAuthenWindow);
        ASSERT_TRUE(gate->push(*window));
        settle();
    }
    void loginAck(int code)
    {
        auto ack = tolv::SM_LoginAck::create();
        ack->setErrorCode(code);
        ack->setUniqueID("U-42");
        ack->setJsonStr(R"({"sign":"abc"})");
        ASSERT_TRUE(gate->push(*ack));
        settle();
    }

    std::shared_ptr<tolv::LoopbackRecorder> gate;
};

TEST_F(SdkLoginTest, HostLoginWalksTheRoadAndHandsTheReplyToTheHost)
{
    showMain();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(tolv::AudioManager::getInstance()->getBackgroundMusic(), SdkLoginView::kMusic);
    tap("Button_Login");
    auto logins = hostEnvelopes("login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["type"], "user");
    EXPECT_EQ(json::parse(logins[0]["data"].get<std::string>())["loginType"], 1);

    host->sendSdkLoginResult("sess-1", "user-1");
    settle();
    EXPECT_EQ(screen()->getFirstLoginNode(), nullptr);
    pushServerList({entry(3, 3, AreaServerTag::recommend), entry(4, 4)});
    EXPECT_EQ(screen()->getSelectedServer()->serverID, 3);
    EXPECT_FALSE(tolv::NetManager::getInstance()->isConnected(tolv::LinkKind::DNS));

    enterToAuthWindow();
    auto text = sent(*gate, NetMsgID::CM_LOGIN);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].field("LoginInfo")->asText(), std::string("sess-1/user-1/") + kPhone + "/0/1/66")
        << "six fields, 0 in the fourth";

    host->clearCalls();
    loginAck(0);
    auto verify = hostEnvelopes("onAction_verify");
    ASSERT_EQ(verify.size(), 1u);
    EXPECT_EQ(verify[0]["data"], R"({"sign":"abc"})");
    auto serverInfo = hostEnvelopes("onAction_setServerInfo");
    ASSERT_EQ(serverInfo.size(), 1u);
    EXPECT_EQ(serverInfo[0]["data"]["serverID"], 3);
    EXPECT_EQ(serverInfo[0]["data"]["notifyURL"], "");
    auto stored = UserAccountInfo::fromJson(
        json::parse(tolv::GameController::getInstance()->getLastLoginUserAccountInfo(), nullptr, false));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->userName, "sess-1");
    EXPECT_EQ(stored->passWord, "user-1");
    EXPECT_EQ(stored->uniqueID, "U-42");
    EXPECT_EQ(stored->serverID, 3);
    EXPECT_EQ(stored->accountType, UserAccountType::formal);
    EXPECT_EQ(sent(*gate, NetMsgID::CM_DB_QUERYCHR).size(), 1u);

    auto chars = tolv::SM_QueryCharAck::create();
    chars->setCharInfo("");
    ASSERT_TRUE(gate->push(*chars));
    settle();
    EXPECT_NE(child(ViewTag::createRolesViewTag), nullptr);
    EXPECT_EQ(child(ViewTag::LoginViewTag), nullptr) << "creation took over";
}

TEST_F(SdkLoginTest, HostLoginRepliesAreReadWithTheirDefaults)
{
    showMain();
    host->sendSdkLoginResult("sess-1", "user-1", false);
    settle();
    EXPECT_NE(screen()->getFirstLoginNode(), nullptr) << "a failed SDK login changes nothing";
    EXPECT_EQ(gateway->connectionCount(), 0);

    host->sendToGame("user", "cb_login", {{"sessionID", "sess-2"}});
    settle();
    EXPECT_EQ(screen()->getFirstLoginNode(), nullptr) << "no isSuccess counts as success";
    EXPECT_EQ(gateway->connectionCount(), 1);

    host->sendSdkLoginResult("sess-3", "user-3");
    settle();
    EXPECT_EQ(gateway->connectionCount(), 1) << "a second reply after the panel went is dropped";
    pushServerList({entry(3, 3)});
    tap("Button_EnterGame");
    EXPECT_EQ(screen()->getCurrentAccount()->userName, "sess-2");
    EXPECT_EQ(screen()->getCurrentAccount()->passWord, "") << "no uuid gives the user id \"\"";
}

TEST_F(SdkLoginTest, RefusedGameLoginGoesBackToTheFirstLoginPanel)
{
    loginToServerList();
    enterToAuthWindow();
    loginAck(3);
    EXPECT_FALSE(tolv::NetManager::getInstance()->isConnected(tolv::LinkKind::Game));
    EXPECT_EQ(screen()->getTouchBlockPanel(), nullptr);
    EXPECT_EQ(screen()->getEnterGameLoginNode(), nullptr);
    EXPECT_NE(screen()->getFirstLoginNode(), nullptr);
    EXPECT_TRUE(hostEnvelopes("onAction_verify").empty());
}

TEST_F(SdkLoginTest, LogoutRoads)
{
    engine::Application::getInstance().setTargetPlatform(engine::Platform::IOS);
    LOGIN_TYPE = AuthType::authTarvex;
    useEnterGamePanelWithLogout();
    loginToServerList();
    ASSERT_TRUE(shown("Button_Logout"));
    tap("Button_Logout");
    EXPECT_NE(screen()->getTouchBlockPanel(), nullptr);
    ASSERT_EQ(hostEnvelopes("logout").size(), 1u);

    // A failed logout frees the blocker and keeps the panel.
    host->sendSdkLogoutResult(false);
    settle();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->getTouchBlockPanel(), nullptr);
    EXPECT_NE(screen()->getEnterGameLoginNode(), nullptr);

    // A successful one brings a fresh screen at the first-login panel.
    engine::RefPtr<SdkLoginView> old(screen());
    tap("Button_Logout");
    host->sendSdkLogoutResult(true);
    settle();
    EXPECT_EQ(old->getParent(), nullptr);
    ASSERT_NE(screen(), nullptr);
    EXPECT_NE(screen(), old.get());
    EXPECT_NE(screen()->getFirstLoginNode(), nullptr);
    EXPECT_EQ(countChildren(ViewTag::LoginViewTag), 1);
    ASSERT_TRUE(recvMsg_funcList["user"]["cb_logout"]) << "the scene root still holds the logout answer";
}

TEST_F(SdkLoginTest, LogoutControlFollowsThePlatformAndLoginType)
{
    struct Case {
        engine::Platform platform;
        int loginType;
        bool shown;
    };
    const Case cases[] = {
        {engine::Platform::Android, 26, false},
        {engine::Platform::IOS, AuthType::authVintor, false},
        {engine::Platform::IOS, AuthType::authMobrek, false},
        {engine::Platform::IOS, AuthType::authSulpin, false},
        {engine::Platform::IOS, AuthType::authTarvex, true},
        {engine::Platform::Linux, AuthType::authVintor, true},
    };
    useEnterGamePanelWithLogout();
    showMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loginType);
        engine::Application::getInstance().setTargetPlatform(c.platform);
        LOGIN_TYPE = c.loginType;
        post(LocalMsgID::LM_RELOGIN);
        engine::RefPtr<SdkLoginView> current(screen());
        ASSERT_NE(current, nullptr);
        current->SDKLoginCallback("s", "u", true);
        settle();
        pushServerList({entry(3, 3)});
        EXPECT_EQ(shown("Button_Logout"), c.shown);
    }
}

TEST_F(SdkLoginTest, SdkInitialisationOnlyWhenAsked)
{
    showMain();
    EXPECT_TRUE(hostEnvelopes("initSDK").empty());
    EXPECT_EQ(find("Panel_SdkInit"), nullptr);

    SDK_NEED_INIT = true;
    post(LocalMsgID::LM_RELOGIN);
    auto init = hostEnvelopes("initSDK");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0]["type"], "sdk");
    EXPECT_EQ(init[0]["data"], "{}");
    ASSERT_NE(find("Panel_SdkInit"), nullptr);
    host->sendSdkInitResult();
    settle();
    EXPECT_EQ(find("Panel_SdkInit"), nullptr);
}

TEST_F(SdkLoginTest, ServerChangeBeforeEnteringIsOverriddenByTheNewRecord)
{
    UserAccountInfo stored = account(UserAccountType::formal, "old-session", 4);
    storeAccounts(stored, {stored});
    loginToServerList({entry(3, 3, AreaServerTag::recommend), entry(4, 4)});
    EXPECT_EQ(screen()->getSelectedServer()->serverID, 4) << "the stored record marks the last server";
    ServerInfo other;
    other.serverID = 3;
    other.serverDisplayID = 3;
    other.serverName = "S3";
    other.loginGateIP = "login.test";
    other.loginGatePort = 9100;
    LoginCommon::postLoginMsg(LocalMsgID::LM_LOGIN_CHANGE_SELECTED_SERVER, other.toJson());
    EXPECT_EQ(screen()->getCurrentAccount()->serverID, 3);
    EXPECT_EQ(screen()->getCurrentAccount()->userName, "old-session");
    tap("Button_EnterGame");
    EXPECT_EQ(screen()->getCurrentAccount()->userName, "sess-1");
    EXPECT_EQ(screen()->getCurrentAccount()->serverID, 3);
}

TEST(SdkLoginTextTest, AFieldWithASlashGoesOutUnchanged)
{
    UserAccountInfo record;
    record.userName = "a/b";
    record.passWord = "u/";
    EXPECT_EQ(SdkLoginView::sdkLoginText(record), "a/b/u//" + getPhoneID() + "/0/" +
                                                      std::to_string(getDeviceType()) + "/" +
                                                      std::to_string(CHANNEL_ID));
}

} // namespace
} // namespace logintest
