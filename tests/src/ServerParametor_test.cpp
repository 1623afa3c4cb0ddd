/*
 * Checks how the startup asks for its server parameters and turns the reply into the client's
 * globals. A request URL is built from the platform's application record and package id; the reply
 * is a JSON envelope whose data is an enciphered JSON record, which decodeParametorReply opens and
 * decodeServerParametor also takes in plain form. The globals are shared by all these tests and
 * outlive a decode, so cases run in a loop reload the defaults first. A reply is taken whole or
 * not at all: one bad key leaves every checked global at its default.
 */
#include "StartupFixture.h"
#include "src/ServerParametor.h"
#include "support/ScriptedHost.h"

namespace startuptest {
namespace {

class ParametorTest : public StartupTest {
public:
    // The base fixture is set up first, then the settings and the update module are loaded on top
    // of it. A failed ASSERT here makes GoogleTest skip the test's body, so no test runs on
    // half-loaded globals.
    void SetUp() override
    {
        StartupTest::SetUp();
        ASSERT_TRUE(config::loadAppSettings());
        ASSERT_TRUE(loadUpdateViewModule());
    }
};

TEST_F(ParametorTest, DefaultsBeforeAnyReply)
{
    // Before a reply the record is an empty object, not null.
    EXPECT_EQ(g_serverParametors, json::object());
    EXPECT_EQ(PUBLISHER_ID, 0);
    EXPECT_EQ(CHANNEL_ID, 2);
    EXPECT_EQ(AppID, 2);
    EXPECT_TRUE(THIRD_PARTY_SDK_ON);
    EXPECT_TRUE(HOTUP);
    EXPECT_EQ(DNS_SERVER_PORT, 4300);
    EXPECT_EQ(LOGIN_TYPE, 1);
    EXPECT_EQ(PAY_TYPE, 0);
    EXPECT_EQ(UPDATE_VERSION, "");
}

TEST_F(ParametorTest, ReplyFillsEveryGlobal)
{
    json p = parametors("1.2.3");
    // The number is given as text here and must still arrive as the integer 5. Expected values not
    // set in this test come from the fixture's parametors().
    p["authtype"] = "5";
    std::string reply = parametorReply(p);
    ASSERT_EQ(decodeParametorReply(reply), ParametorOutcome::Decoded);
    EXPECT_EQ(g_serverParametors, p);
    EXPECT_EQ(PUBLISHER_ID, 11);
    EXPECT_TRUE(THIRD_PARTY_SDK_ON);
    EXPECT_EQ(IAP_SERVER_URL, "http://order.test/iap");
    EXPECT_EQ(LOGIN_SERVER_URL, "http://account.test/auth");
    EXPECT_EQ(DNS_SERVER_IP, "127.0.0.1");
    EXPECT_EQ(PassWordMD5ExtStr, "pwd-suffix-secret");
    EXPECT_EQ(CreateOrderDataDESKey, "OrdDesK1");
    EXPECT_EQ(CreateOrderSignCodeMD5Key, "order-md5-secret");
    EXPECT_EQ(LoginSignCodeMD5Key, "auth-sign-secret");
    EXPECT_EQ(AppSecret, "app-secret-value");
    EXPECT_TRUE(HOTUP);
    EXPECT_EQ(UPDATE_URL, kUpdateUrl);
    EXPECT_EQ(UPDATE_VERSION, "1.2.3");
    EXPECT_EQ(UPDATE_NEW_APP_URL, "https://store.test/install?from=client");
    EXPECT_EQ(PAY_TYPE, 3);
    EXPECT_EQ(LOGIN_TYPE, 5);
}

TEST_F(ParametorTest, Conversions)
{
    struct Case {
        const char* key;
        json value;
        // A function instead of an expected value, because the globals differ in type; it is
        // called after the decode and so reads the new value.
        std::function<bool()> holds;
    };
    // The switches default to on, so a row expecting off proves that the decode wrote the value. A
    // JSON true and the text "TRUE" both turn hotup off; numbers are accepted bare or as text, as
    // 26 and "5" show.
    const Case cases[] = {
        {"hotup", true, [] { return !HOTUP; }},
        {"hotup", "TRUE", [] { return !HOTUP; }},
        {"thirdpartysdk", true, [] { return !THIRD_PARTY_SDK_ON; }},
        {"thirdpartysdk", "false", [] { return !THIRD_PARTY_SDK_ON; }},
        {"authtype", 26, [] { return LOGIN_TYPE == 26; }},
        {"authtype", "5", [] { return LOGIN_TYPE == 5; }},
        {"publishid", "12", [] { return PUBLISHER_ID == 12; }},
    };
    for (const auto& c : cases) {
        // Without the reload, HOTUP left off by the first row would let the second pass even if
        // its decode wrote nothing.
        loadServerParametorDefaults();
        json p = parametors();
        // One key is changed in an otherwise full record, because a record lacking a required key
        // would be refused as a whole.
        p[c.key] = c.value;
        EXPECT_EQ(decodeServerParametor(p), ParametorOutcome::Decoded) << c.key << "=" << c.value;
        EXPECT_TRUE(c.holds()) << c.key << "=" << c.value;
    }
}

TEST_F(ParametorTest, AbsentOptionalKeysKeepTheirValues)
{
    // These two keys may be absent: LOGIN_TYPE stays at its default 1 and the install address
    // stays empty. Contrast authsignkey, whose absence fails the reply in BadRepliesChangeNothing.
    json p = parametors();
    p.erase("authtype");
    p.erase("installurl");
    ASSERT_EQ(decodeServerParametor(p), ParametorOutcome::Decoded);
    EXPECT_EQ(LOGIN_TYPE, 1);
    EXPECT_EQ(UPDATE_NEW_APP_URL, "");
}

TEST_F(ParametorTest, EscapedSlashesBecomePlain)
{
    json p = parametors();
    std::string reply =
        json{{"ret", 0}, {"msg", "ok"}, {"data", tolv::cipher::encodeWithDesAndBase64(p.dump(), "Tq7LmeRb")}}
            .dump();
    // Base64 has slashes of its own; the service escapes every one.
    std::string escaped;
    // Turns a/b into a\/b, which JSON reads back as a plain slash. The data would not decipher if
    // the backslashes stayed in its Base64 text, so the right addresses below show that they were
    // removed.
    for (char ch : reply) escaped += ch == '/' ? std::string("\\/") : std::string(1, ch);
    ASSERT_EQ(decodeParametorReply(escaped), ParametorOutcome::Decoded);
    EXPECT_EQ(UPDATE_URL, kUpdateUrl);
    EXPECT_EQ(LOGIN_SERVER_URL, "http://account.test/auth");
}

TEST_F(ParametorTest, BadRepliesChangeNothing)
{
    struct Case {
        const char* name;
        std::string reply;
        ParametorOutcome outcome;
    };
    // The faulty records carry version 1.2.3, so an UPDATE_VERSION that is still empty shows that
    // their good keys weren't stored either.
    json lacking = parametors("1.2.3");
    lacking.erase("authsignkey");
    json wrongType = parametors("1.2.3");
    wrongType["authurl"] = 5;
    json badAuth = parametors("1.2.3");
    // An optional key is still checked when present: authtype may be missing, but a text that is
    // no number fails the whole reply.
    badAuth["authtype"] = "sdk";
    // The rows go inwards layer by layer: the envelope's JSON, its data member, the enciphering,
    // and last the keys of the record itself.
    const Case cases[] = {
        {"not json", "<html>", ParametorOutcome::Failed},
        {"array", "[1]", ParametorOutcome::Failed},
        {"no data", R"({"ret":0,"msg":""})", ParametorOutcome::Failed},
        {"data not enciphered json", R"({"ret":0,"data":"AAAA"})", ParametorOutcome::Failed},
        {"data not text", R"({"ret":0,"data":{"hotup":"false"}})", ParametorOutcome::Failed},
        {"wrong key", parametorReply(parametors("1.2.3"), "WrongKey"), ParametorOutcome::Failed},
        {"lacks a key", parametorReply(lacking), ParametorOutcome::Failed},
        {"ill-typed key", parametorReply(wrongType), ParametorOutcome::Failed},
        {"authtype not a number", parametorReply(badAuth), ParametorOutcome::Failed},
    };
    for (const auto& c : cases) {
        // Starting each row from the defaults keeps a value wrongly stored by one row from being
        // blamed on the next.
        loadServerParametorDefaults();
        EXPECT_EQ(decodeParametorReply(c.reply), c.outcome) << c.name;
        EXPECT_EQ(g_serverParametors, json::object()) << c.name;
        EXPECT_EQ(UPDATE_VERSION, "") << c.name;
        EXPECT_EQ(LOGIN_SERVER_URL, "") << c.name;
        EXPECT_EQ(LoginSignCodeMD5Key, "") << c.name;
    }
}

TEST_F(ParametorTest, AndroidTakesTheHostPackageId)
{
    auto host = std::make_shared<testsupport::ScriptedHost>();
    // The host's setting stands in for the built-in package id 2, and has to be in place before
    // the URL is built.
    host->device.appConfig[{"app", "game_packageID"}] = "7";
    engine::HostApplication::setCurrent(host);
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Android);
    auto url = buildParametorRequestURL();
    ASSERT_TRUE(url);
    // The version is that of the Android application record, which ApplicationRecordPerPlatform
    // checks as well.
    EXPECT_EQ(*url, std::string(kParamAddress) + "?version=1.2.150&packageid=7");
    ASSERT_EQ(decodeServerParametor(parametors()), ParametorOutcome::Decoded);
    // Both ids default to 2, so 7 in each shows that the host's number reached them and the reply
    // didn't put the default back.
    EXPECT_EQ(CHANNEL_ID, 7);
    EXPECT_EQ(AppID, 7);
}

TEST_F(ParametorTest, AndroidHostPackageIdThatIsNotANumberIsIgnored)
{
    auto host = std::make_shared<testsupport::ScriptedHost>();
    host->device.appConfig[{"app", "game_packageID"}] = "seven";
    engine::HostApplication::setCurrent(host);
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Android);
    auto url = buildParametorRequestURL();
    ASSERT_TRUE(url);
    // The text can't be read as a number, so the request goes out with the default id 2 instead of
    // failing.
    EXPECT_TRUE(url->ends_with("packageid=2"));
}

TEST_F(ParametorTest, IosAsksTheHostForTheRecord)
{
    auto host = std::make_shared<testsupport::ScriptedHost>();
    // On iOS the record comes from the host as JSON text, and its versionCode becomes the version
    // in the URL.
    host->answer("AppController", "getAppInfo",
                 json{{"bid", "b"}, {"packageName", "p"}, {"versionCode", "1.2.33"}}.dump());
    host->device.appConfig[{"app", "game_packageID"}] = "7"; // not asked on iOS
    engine::HostApplication::setCurrent(host);
    engine::Application::getInstance().setTargetPlatform(engine::Platform::IOS);
    auto url = buildParametorRequestURL();
    ASSERT_TRUE(url);
    EXPECT_EQ(*url, std::string(kParamAddress) + "?version=1.2.33&packageid=2");

    // The same call now fails, and the result is an empty optional, not a URL without a version.
    host->fail("AppController", "getAppInfo", "no bridge");
    EXPECT_FALSE(buildParametorRequestURL());
}

TEST_F(ParametorTest, ApplicationRecordPerPlatform)
{
    using engine::Platform;
    auto& app = engine::Application::getInstance();
    app.setTargetPlatform(Platform::Android);
    EXPECT_EQ(getApplicationInfo()->versionCode, "1.2.150");
    EXPECT_EQ(getApplicationInfo()->bid, "dev.tolv.client");
    for (auto p : {Platform::Windows, Platform::Mac, Platform::Linux}) {
        app.setTargetPlatform(p);
        auto info = getApplicationInfo();
        // The record is optional, so it is checked before its fields are read.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->versionCode, "1.2.0");
        EXPECT_EQ(info->packageName, "");
        EXPECT_EQ(info->bid, "dev.tolv.client.desktop");
    }
    app.setTargetPlatform(Platform::Other);
    EXPECT_FALSE(getApplicationInfo());
    // With no platform source for the setting, the default passed by the caller comes back.
    EXPECT_EQ(getAppConfig("app", "k", "d"), "d");
}

// This platform has no application record, so no URL can be built. The player gets the network
// error dialog although nothing was sent, which the empty request list confirms.
TEST_F(StartupTest, NoApplicationRecordIsAFailedRequest)
{
    engine::Application::getInstance().setTargetPlatform(engine::Platform::Other);
    start();
    ASSERT_TRUE(runToDialog());
    EXPECT_EQ(dialogText(), "网络异常！");
    EXPECT_TRUE(http->requests().empty());
}

} // namespace
} // namespace startuptest
