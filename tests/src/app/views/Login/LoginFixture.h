/*
 * Sets up the login road for tests with replies that the tests script themselves. SetUp points the
 * global server settings at test addresses and installs loopback recorders at the gateway and
 * login addresses. A test then scripts the HTTP replies, and stores accounts if it needs them,
 * before it shows the scene and taps through it. Messages from the servers are pushed through the
 * recorders, and what the client sent is read back from them. The sign and digest helpers compute
 * the expected values on their own, so that the requests are checked against a second calculation.
 */
#pragma once
// The account-centre login screen on the real main scene: loopback gateway, login and
// game servers, the fake account service and the account store in a fresh folder.
#include "../MainSceneFixture.h"
#include "core/wire/Cipher.h"
#include "engine/network/Url.h"
#include "engine/ui/TextField.h"
#include "src/ServerParametor.h"
#include "src/UpdateView.h"
#include "src/app/Game_Helper_Plat.h"
#include "src/app/views/Billboard/BillboardView.h"
#include "src/app/views/Login/LoginCommon.h"
#include "src/app/views/Login/LoginView.h"
#include "src/app/views/common/MessageBoxView.h"

#include <map>
#include <optional>

namespace logintest {

using QueryMap = std::map<std::string, std::string>;

// The decoded query items of an address, in a map.
inline QueryMap queryOf(const std::string& url)
{
    QueryMap items;
    auto q = url.find('?');
    if (q == std::string::npos) return items;
    std::string rest = url.substr(q + 1);
    std::size_t at = 0;
    // The bound includes the end, so a trailing "&" yields one last empty item, which is dropped
    // for want of a "=". For "?a=1&b&c=x%20y" the result is a → "1" and c → "x y".
    while (at <= rest.size()) {
        std::size_t amp = rest.find('&', at);
        std::string item = rest.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
        auto eq = item.find('=');
        // Splits at the first "=", so a value may hold more of them. The key is taken as it
        // stands, and a repeated key keeps its last value.
        if (eq != std::string::npos) items[item.substr(0, eq)] = engine::urlDecode(item.substr(eq + 1));
        if (amp == std::string::npos) break;
        at = amp + 1;
    }
    return items;
}

class LoginTest : public mainscenetest::MainSceneTest {
protected:
    static constexpr const char* kAccountURL = "http://accounts.test";
    static constexpr const char* kSignKey = "sign-key-for-tests";
    static constexpr const char* kPassSuffix = "pass-suffix";
    static constexpr const char* kPhone = "PHONE-7";

    void SetUp() override
    {
        MainSceneTest::SetUp();
        SharedWidgetHooks::slots().createLoginView = [] {
            return engine::RefPtr<engine::Node>(LoginView::create());
        };
        // Runs before the assignments below, so that the test values have the last word.
        loadServerParametorDefaults();
        LOGIN_SERVER_URL = kAccountURL;
        IAP_SERVER_URL = "http://orders.test";
        DNS_SERVER_IP = "dns.test";
        DNS_SERVER_PORT = 9000;
        AppID = 1001;
        AppSecret = "app-secret";
        LoginSignCodeMD5Key = kSignKey;
        PassWordMD5ExtStr = kPassSuffix;
        PUBLISHER_ID = 55;
        CHANNEL_ID = 66;
        g_BaseGameConf = nlohmann::json::object();
        g_billboardOpened = false;
        host->answer("com/tolv/uitls/GameHelper", "recvGameMsg_script_sync",
                     nlohmann::json{{"value", kPhone}});
        // The address must equal the DNS_SERVER_IP and DNS_SERVER_PORT set above. The login
        // recorder's address is the one entry() writes into each server entry.
        gateway = tolv::LoopbackRecorder::install("dns.test", 9000);
        login = tolv::LoopbackRecorder::install("login.test", 9100);
    }

    void TearDown() override
    {
        // Fault tests shorten the link time-outs and put them on the virtual clock.
        tolv::NetManager::setClock({});
        tolv::NetManager::setTimeOuts({});
        g_billboardOpened = false;
        MainSceneTest::TearDown();
    }

    // Looked up afresh at each call, since a relogin replaces the screen. Null when the scene has
    // no such child, or one of another type.
    LoginView* loginView() { return dynamic_cast<LoginView*>(child(ViewTag::LoginViewTag)); }

    // The account service answers every request of that path with the body (status 200).
    void answer(const std::string& path, const std::string& body, int status = 200)
    {
        http->route("GET", std::string(kAccountURL) + path, {status, body});
    }
    static std::string granted(const std::string& token, const std::string& name)
    {
        return nlohmann::json{{"access_token", token}, {"username", name}, {"user_id", 1}}.dump();
    }
    std::vector<testsupport::FakeHttp::Request> accountRequests(const std::string& path)
    {
        return http->requestsTo(std::string(kAccountURL) + path);
    }
    // The sign as the account service checks it: MD5 of the values in order and the key.
    static std::string expectedSign(const std::vector<std::string>& values)
    {
        // The values are joined without separators, so their order matters and empty ones add
        // nothing: {"1001", "PHONE-7", "", "", "2", "2"} hashes "1001PHONE-722" followed by the
        // key.
        std::string source;
        for (const auto& v : values) source += v;
        return tolv::cipher::md5Hex(source + kSignKey);
    }
    static std::string digest(const std::string& password)
    {
        return tolv::cipher::md5Hex(password + kPassSuffix);
    }

    void storeAccounts(const UserAccountInfo& last, const UserAccountData& list)
    {
        auto* controller = tolv::GameController::getInstance();
        controller->setLastLoginUserAccountInfo(last.toJson().dump());
        controller->setUserAccountDataJsonStr(toJson(list).dump());
    }
    static UserAccountInfo account(const char* type, const std::string& name, int serverID = 0)
    {
        UserAccountInfo info;
        info.accountType = type;
        info.userName = name;
        // Compared as text, not as pointers. A formal account holds the digest of "secret1", a
        // guest an empty password.
        info.passWord = std::string(type) == UserAccountType::formal ? digest("secret1") : "";
        info.serverID = serverID;
        return info;
    }

    static tolv::ServerEntry entry(int id, int display, int tags = 0, int status = 1)
    {
        // The status travels in Param1 and the tags in Param2. The name comes from the display
        // number, not the id, so entry(7, 3) is called "S3".
        tolv::ServerEntry e;
        e.setServerID(id);
        e.setShowServerID(display);
        e.setServerName("S" + std::to_string(display));
        e.setParam1(status);
        e.setParam2(tags);
        e.setLoginGateIP("login.test");
        e.setLoginGatePort(9100);
        return e;
    }
    void pushServerList(std::vector<tolv::ServerEntry> entries)
    {
        auto list = tolv::SM_AckServerList::create();
        list->setServerList(std::move(entries));
        // A failed assertion leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(gateway->push(*list));
        engine::io::pollAll();
    }
    std::vector<tolv::wire::WireMessage> sent(tolv::LoopbackRecorder& link, int id)
    {
        // Polls first, so that messages still under way are counted. Nothing is cleared here: a
        // test that wants only newer messages calls clearReceived() beforehand.
        settle(3);
        std::vector<tolv::wire::WireMessage> out;
        for (const auto& m : link.received())
            if (m.id == id) out.push_back(m);
        return out;
    }
    // Texts of the message boxes on the scene root.
    std::vector<std::string> messageBoxes()
    {
        std::vector<std::string> texts;
        // Looks at direct children of the root only, in their order there.
        for (auto& c : root()->getChildren())
            if (auto* box = dynamic_cast<MessageBoxView*>(c.get())) texts.push_back(box->getInfo().text);
        return texts;
    }
    // Polls until the account service has answered and the road reacted.
    void settle(int polls = 5)
    {
        for (int i = 0; i < polls; ++i) engine::io::pollAll();
    }

    std::shared_ptr<tolv::LoopbackRecorder> gateway, login;
};

} // namespace logintest
