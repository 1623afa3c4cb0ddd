/*
 * Drives the game's calls to its host platform, and the host's messages back, against a scripted
 * host that records calls and plays prepared answers. A test picks the platform, calls a bridge
 * function, then checks the road the call took, its class and method, and the envelope of cls,
 * func, type and data. The platform is read from the application singleton, so it has to be set
 * before the call. Messages in the other direction need a registration first and reach the
 * handlers in the shared recvMsg_funcList when the poll loop runs.
 */
#include "core/game/GameController.h"
#include "engine/base/IoPoll.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "src/app/Game_Helper_Plat.h"
#include "support/ScriptedHost.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

using engine::Platform;
using nlohmann::json;
using testsupport::ScriptedHost;
using Road = ScriptedHost::Road;

namespace {

// Both class names are compared letter for letter with what the host received, and scripted
// answers and failures are keyed by them, so the spelling has to stay in step with the bridge.
constexpr const char* kAndroidClass = "com/tolv/uitls/GameHelper";
constexpr const char* kIosClass = "AppController";

// Gives each test its own scripted host and a captured log. The application, current host, handler
// table and log sink are process-wide, so they are reset around each test to keep one test's
// platform or handlers out of the next.
class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dropping the application discards the platform an earlier test chose. The host must be
        // current before a bridge function runs.
        engine::Application::destroyInstance();
        engine::HostApplication::setCurrent(host);
        recvMsg_funcList.clear();
        // The sink captures this fixture, so the old one is kept here and must be put back before
        // the fixture dies.
        previousSink =
            engine::logging::setSink([this](engine::LogLevel, const std::string& t) { log.push_back(t); });
    }
    void TearDown() override
    {
        engine::logging::setSink(previousSink);
        // Handlers can capture the fixture or a test's locals. Left in the table, they would
        // dangle once the test ends.
        recvMsg_funcList.clear();
        engine::HostApplication::setCurrent(nullptr);
        engine::Application::destroyInstance();
        tolv::GameController::destroyInstance();
    }

    // May be called repeatedly within a test; the next bridge call then follows the new platform
    // while the host keeps its recorded calls and scripts.
    void actAs(Platform platform) { engine::Application::getInstance().setTargetPlatform(platform); }

    // The envelope of the only call made, as the host received it.
    json onlyEnvelope() const
    {
        // A fatal ASSERT needs a function returning void, so this records a failure and goes on;
        // the next check then keeps front() off an empty list.
        EXPECT_EQ(host->calls().size(), 1u);
        if (host->calls().empty()) return nullptr;
        const auto& call = host->calls().front();
        // A class method call carries the envelope as text under "info" in its argument table,
        // while the static calls carry it as their single text argument.
        const std::string text = call.road == Road::ClassMethod ? call.args.value("info", "") : call.arg;
        // With exceptions off, bad text gives a discarded value, which equals no expected
        // envelope, so the test fails in its comparison and not by a throw.
        return json::parse(text, nullptr, false);
    }

    // Searches all lines captured since the last log.clear(), so a test with several phases must
    // clear the log between them or an old line may satisfy a new check.
    bool logged(const std::string& part) const
    {
        for (const auto& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<ScriptedHost> host = std::make_shared<ScriptedHost>();
    std::vector<std::string> log;
    engine::logging::Sink previousSink;
};

// Data is either a text or a nested object, and the comparison tells them apart: the text
// {"loginType":1} is not equal to an object with that member.
json envelope(const char* cls, const char* func, const char* type, json data)
{
    return {{"cls", cls}, {"func", func}, {"type", type}, {"data", std::move(data)}};
}

// One command with the envelope it must produce. The Android and iOS tests share these cases, so
// the expected envelope has to be the same on both roads.
struct CommandCase {
    const char* label;
    std::function<void()> send;
    json expected;
};

std::vector<CommandCase> commandCases()
{
    // The numeric fields differ from one another, so two swapped fields would show up in the
    // comparison. The partName field is left unset and is expected as an empty text.
    GameUserInfo levelUp;
    levelUp.action = GameUserInfo::kActionLevelUp;
    levelUp.server = 7;
    levelUp.serverName = "7";
    levelUp.money = 120;
    levelUp.level = 31;
    levelUp.name = "青云";
    levelUp.vip = 2;
    levelUp.upgradeTime = 1700000000;
    // Login, verify and pay expect their data as a JSON text, while server info and the role
    // report expect a nested object. Login without an argument expects type 1. The role lambda
    // captures levelUp by value because the returned cases outlive this function.
    return {
        {"login without a type", [] { postMsgToPlat_user_login(); },
         envelope("", "login", "user", R"({"loginType":1})")},
        {"login with a type", [] { postMsgToPlat_user_login(3); },
         envelope("", "login", "user", R"({"loginType":3})")},
        {"logout", [] { postMsgToPlat_user_logout(); }, envelope("", "logout", "user", "")},
        {"verify", [] { postMsgToPlat_user_verify(R"({"ret":0})"); },
         envelope("", "onAction_verify", "user", R"({"ret":0})")},
        {"pay", [] { postMsgToPlat_pay(R"({"order":"A1"})"); },
         envelope("", "pay", "pay", R"({"order":"A1"})")},
        {"server info as an object", [] { postMsgToPlat_user_setServerInfo(12, "12区"); },
         envelope("", "onAction_setServerInfo", "user",
                  {{"notifyURL", ""}, {"serverID", 12}, {"serverName", "12区"}})},
        {"role report as an object", [levelUp] { postMsgToPlat_user_setGameUserInfo(levelUp); },
         envelope("", "onAction_setGameUserInfo", "user",
                  {{"action", 4},
                   {"server", 7},
                   {"serverName", "7"},
                   {"money", 120},
                   {"level", 31},
                   {"name", "青云"},
                   {"vip", 2},
                   {"partName", ""},
                   {"upgradeTime", 1700000000}})},
    };
}

// Each command must become exactly one static call whose single text argument is the whole
// envelope.
TEST_F(HostBridgeTest, AndroidCommandsGoToTheStaticMethodAsOneText)
{
    actAs(Platform::Android);
    for (const auto& c : commandCases()) {
        SCOPED_TRACE(c.label);
        // The host would otherwise keep the previous case's call, and both the count below and
        // onlyEnvelope() demand exactly one.
        host->clearCalls();
        c.send();
        ASSERT_EQ(host->calls().size(), 1u);
        const auto& call = host->calls().front();
        EXPECT_EQ(call.road, Road::StaticVoid);
        EXPECT_EQ(call.cls, kAndroidClass);
        EXPECT_EQ(call.method, "recvGameMsg_script");
        // In JNI notation this is a method taking one String and returning void; a mismatch with
        // the Java method would make the lookup fail on a device.
        EXPECT_EQ(call.signature, "(Ljava/lang/String;)V");
        EXPECT_EQ(onlyEnvelope(), c.expected);
    }
}

// Same commands and envelopes as on Android, but sent as a class method call, which has no JNI
// signature to check.
TEST_F(HostBridgeTest, IosCommandsGoToTheClassMethodInAnInfoTable)
{
    actAs(Platform::IOS);
    for (const auto& c : commandCases()) {
        SCOPED_TRACE(c.label);
        host->clearCalls();
        c.send();
        ASSERT_EQ(host->calls().size(), 1u);
        const auto& call = host->calls().front();
        EXPECT_EQ(call.road, Road::ClassMethod);
        EXPECT_EQ(call.cls, kIosClass);
        EXPECT_EQ(call.method, "recvGameMsg_script");
        EXPECT_EQ(onlyEnvelope(), c.expected);
    }
}

// On desktop the synchronous calls report no success, yet registration returns true: having no
// host to register with does not count as a failure.
TEST_F(HostBridgeTest, DesktopSendsNothing)
{
    for (Platform p : {Platform::Windows, Platform::Mac, Platform::Linux}) {
        actAs(p);
        for (const auto& c : commandCases()) c.send();
        postLoggerToPlatSync({{"onkey", "KEY_BACK"}});
        EXPECT_FALSE(postMsgToPlatSync("phoneID").success);
        EXPECT_FALSE(postSystemCmd("startApp", {{"url", "u"}}).success);
        EXPECT_TRUE(regist_recvMsgFromPlat());
    }
    // Checked once after the loop, as nothing clears the calls in between, so it covers all three
    // platforms and each command.
    EXPECT_TRUE(host->calls().empty());
}

// The send functions return nothing, so the log is the only trace of how a call went: the error
// text on Android, the host's answer on iOS.
TEST_F(HostBridgeTest, BridgeFailureIsLoggedAndDropped)
{
    actAs(Platform::Android);
    host->fail(kAndroidClass, "recvGameMsg_script", "no such method");
    postMsgToPlat_user_logout();
    EXPECT_TRUE(logged("no such method"));

    // Without this, lines from the Android half could satisfy the check on the iOS half.
    log.clear();
    host->answer(kIosClass, "recvGameMsg_script", "done");
    actAs(Platform::IOS);
    postMsgToPlat_user_logout();
    EXPECT_TRUE(logged("The ret is:done"));
}

// Synchronous calls use a second method, recvGameMsg_script_sync, which returns a String. The raw
// answer comes back in the result, and getPhoneID() takes the member "value" out of it:
// {"value":"A-17"} gives A-17.
TEST_F(HostBridgeTest, AndroidSynchronousCallsCarryTheEnvelopeAndReturnTheAnswer)
{
    actAs(Platform::Android);
    host->answer(kAndroidClass, "recvGameMsg_script_sync", R"({"value":"A-17"})");

    PlatSyncResult r = postMsgToPlatSync("phoneID");
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.answer, R"({"value":"A-17"})");
    const auto& call = host->calls().back();
    EXPECT_EQ(call.road, Road::StaticString);
    EXPECT_EQ(call.signature, "(Ljava/lang/String;)Ljava/lang/String;");
    // Has to come before getPhoneID(), which makes a second call and would break the single-call
    // check in onlyEnvelope().
    EXPECT_EQ(onlyEnvelope(), envelope("SystemInfo", "getSystemInfo", "system", R"({"key":"phoneID"})"));
    EXPECT_EQ(getPhoneID(), "A-17");

    host->clearCalls();
    postLoggerToPlatSync({{"onkey", "KEY_BACK"}});
    // The logged table is wrapped under "info" and then turned into text, so the data is a JSON
    // text inside the JSON envelope.
    EXPECT_EQ(onlyEnvelope(), envelope("SystemInfo", "logger", "system", R"({"info":{"onkey":"KEY_BACK"}})"));

    host->clearCalls();
    json start = {{"tips", "t"}, {"url", "https://pay.example/x"}, {"dl", 1}};
    EXPECT_TRUE(postSystemCmd("startApp", start).success);
    json sent = onlyEnvelope();
    EXPECT_EQ(sent["data"], start.dump()); // a text on Android
}

// On iOS a system command takes the ordinary recvGameMsg_script method, and its data stays an
// object where Android sends a text. Success is reported although no answer was scripted.
TEST_F(HostBridgeTest, IosSystemCommandIsAsynchronousWithANestedObject)
{
    actAs(Platform::IOS);
    json start = {{"tips", "t"}, {"url", "https://pay.example/x"}, {"dl", 1}};
    PlatSyncResult r = postSystemCmd("startApp", start);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(host->calls().front().method, "recvGameMsg_script");
    EXPECT_EQ(onlyEnvelope(), envelope("SystemInfo", "startApp", "system", start));

    host->clearCalls();
    postLoggerToPlatSync({{"onkey", "KEY_BACK"}}); // Android only
    EXPECT_TRUE(host->calls().empty());
}

// Each bad answer must lead to a usable value and not to an error. The phone id is read as text
// and the other two as integers, so one answer can give different results: "4G" stays "4G" as an
// id but becomes 0 as a number.
TEST_F(HostBridgeTest, AndroidQueriesFallBackToZeroOnBadAnswers)
{
    actAs(Platform::Android);
    struct Case {
        const char* label;
        std::function<void(ScriptedHost&)> script;
        std::string phoneId;
        int netState;
    };
    // A number in a text counts as a number, "4" giving 4, but a fraction is not rounded: 2.5
    // gives 0 for both kinds of query. Text that does not parse, an array and a missing "value"
    // end the same way.
    const std::vector<Case> cases = {
        {"a good answer",
         [](ScriptedHost& h) { h.answer(kAndroidClass, "recvGameMsg_script_sync", R"({"value":3})"); }, "3",
         3},
        {"a number in a text",
         [](ScriptedHost& h) { h.answer(kAndroidClass, "recvGameMsg_script_sync", R"({"value":"4"})"); }, "4",
         4},
        {"the bridge fails",
         [](ScriptedHost& h) { h.fail(kAndroidClass, "recvGameMsg_script_sync", "down"); }, "0", 0},
        {"not JSON", [](ScriptedHost& h) { h.answer(kAndroidClass, "recvGameMsg_script_sync", "ok!"); }, "0",
         0},
        {"no value",
         [](ScriptedHost& h) { h.answer(kAndroidClass, "recvGameMsg_script_sync", R"({"val":2})"); }, "0", 0},
        {"an array", [](ScriptedHost& h) { h.answer(kAndroidClass, "recvGameMsg_script_sync", "[2]"); }, "0",
         0},
        {"a value of the wrong type",
         [](ScriptedHost& h) { h.answer(kAndroidClass, "recvGameMsg_script_sync", R"({"value":{"n":2}})"); },
         "0", 0},
        {"a fraction",
         [](ScriptedHost& h) { h.answer(kAndroidClass, "recvGameMsg_script_sync", R"({"value":2.5})"); }, "0",
         0},
        {"a text that is no number",
         [](ScriptedHost& h) { h.answer(kAndroidClass, "recvGameMsg_script_sync", R"({"value":"4G"})"); },
         "4G", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Scripting the same class and method again replaces what was there, a failure included,
        // so the cases can share one host.
        c.script(*host);
        EXPECT_EQ(getPhoneID(), c.phoneId);
        EXPECT_EQ(getNetState(), c.netState);
        // The same scripted answer serves both numeric queries, so the battery level is expected
        // to equal the net state.
        EXPECT_EQ(getBatteryLevel(), c.netState);
    }
    host->fail(kAndroidClass, "recvGameMsg_script_sync", "down");
    // On Android a failed query still yields a value, the number 0. The iOS test below expects no
    // value at all from the same function.
    EXPECT_EQ(getSystemInfo("macAddress"), json(0));
}

// On iOS each query is its own class method, named like the function and called with an empty
// argument table, and the answer is used without a "value" wrapper.
TEST_F(HostBridgeTest, IosQueriesAreClassMethods)
{
    actAs(Platform::IOS);
    host->answer(kIosClass, "getPhoneID", "ios-phone");
    host->answer(kIosClass, "getNetState", 1);
    host->answer(kIosClass, "getBatteryLevel", 64);
    EXPECT_EQ(getPhoneID(), "ios-phone");
    EXPECT_EQ(getNetState(), 1);
    EXPECT_EQ(getBatteryLevel(), 64);
    for (const auto& call : host->calls()) {
        EXPECT_EQ(call.road, Road::ClassMethod);
        EXPECT_EQ(call.cls, kIosClass);
        EXPECT_EQ(call.args, json::object());
    }

    host->clearCalls();
    // This key has no class method on iOS, so the result is empty without asking the host.
    EXPECT_EQ(getSystemInfo("macAddress"), std::nullopt);
    EXPECT_TRUE(host->calls().empty());

    host->fail(kIosClass, "getBatteryLevel", "no battery");
    // The general query passes the failure on as an empty result, while getBatteryLevel() turns it
    // into 0 for callers that need a number.
    EXPECT_EQ(getSystemInfo("batteryLevel"), std::nullopt);
    EXPECT_EQ(getBatteryLevel(), 0);
    EXPECT_TRUE(logged("no battery"));
}

// The phone id comes from the game controller and the other queries give 0, without a call to the
// host.
TEST_F(HostBridgeTest, DesktopAnswersLocally)
{
    // The process id keeps test programs running at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("host-bridge-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    tolv::GameController::getInstance()->setWritablePath(folder.string());
    for (Platform p : {Platform::Windows, Platform::Mac}) {
        actAs(p);
        EXPECT_EQ(getPhoneID(), tolv::GameController::getInstance()->getSimulatorMacAddress());
        EXPECT_EQ(getNetState(), 0);
        EXPECT_EQ(getBatteryLevel(), 0);
        EXPECT_EQ(getSystemInfo("macAddress"), std::nullopt);
    }
    EXPECT_TRUE(host->calls().empty());
    std::filesystem::remove_all(folder);
}

// Windows counts as an Android device; the other platforms apart from Android, even Other, count
// as iOS.
TEST_F(HostBridgeTest, DeviceTypeByPlatform)
{
    const std::vector<std::pair<Platform, int>> cases = {
        {Platform::Android, DeviceType::android}, {Platform::Windows, DeviceType::android},
        {Platform::IOS, DeviceType::ios},         {Platform::Mac, DeviceType::ios},
        {Platform::Linux, DeviceType::ios},       {Platform::Other, DeviceType::ios},
    };
    for (auto [platform, type] : cases) {
        actAs(platform);
        EXPECT_EQ(getDeviceType(), type) << engine::Application::platformName(platform);
    }
}

// Registration takes two steps in a fixed order: the game callback is registered with the host,
// then the platform class is told through registPlatHandle_Script. Android passes an empty text
// and an integer, iOS an integer under "listener".
TEST_F(HostBridgeTest, RegistrationRoadPerPlatform)
{
    actAs(Platform::Android);
    EXPECT_TRUE(regist_recvMsgFromPlat());
    ASSERT_EQ(host->calls().size(), 2u);
    EXPECT_EQ(host->calls()[0].road, Road::Registration);
    EXPECT_EQ(host->calls()[1].road, Road::StaticVoid);
    EXPECT_EQ(host->calls()[1].cls, kAndroidClass);
    EXPECT_EQ(host->calls()[1].method, "registPlatHandle_Script");
    EXPECT_EQ(host->calls()[1].signature, "(Ljava/lang/String;I)V");
    EXPECT_EQ(host->calls()[1].arg, "");
    EXPECT_TRUE(host->hasGameCallback());

    host->clearCalls();
    actAs(Platform::IOS);
    EXPECT_TRUE(regist_recvMsgFromPlat());
    ASSERT_EQ(host->calls().size(), 2u);
    EXPECT_EQ(host->calls()[1].cls, kIosClass);
    EXPECT_EQ(host->calls()[1].method, "registPlatHandle_Script");
    ASSERT_TRUE(host->calls()[1].args.contains("listener"));
    EXPECT_TRUE(host->calls()[1].args["listener"].is_number_integer());
}

// Either step can fail, and both must give false and a log line. The first half refuses the
// callback itself; the second accepts it but fails the platform call.
TEST_F(HostBridgeTest, RefusedRegistrationIsReported)
{
    for (Platform p : {Platform::Android, Platform::IOS}) {
        actAs(p);
        log.clear();
        host->refuseRegistration();
        EXPECT_FALSE(regist_recvMsgFromPlat());
        EXPECT_TRUE(logged("regist_recvMsgFromPlat error"));

        log.clear();
        host->refuseRegistration(false);
        // Both classes are made to fail in each round, so the body need not know which platform is
        // active.
        host->fail(kAndroidClass, "registPlatHandle_Script", "refused");
        host->fail(kIosClass, "registPlatHandle_Script", "refused");
        EXPECT_FALSE(regist_recvMsgFromPlat());
        EXPECT_TRUE(logged("regist_recvMsgFromPlat error"));
    }
}

// Host messages reach the handlers on the poll loop, after registration.
class HostMessagesTest : public HostBridgeTest {
protected:
    // The order matters: the base SetUp empties the handler table, so the handler is added after
    // it, and the platform decides which road the registration takes. If the registration fails,
    // the test body is skipped.
    void SetUp() override
    {
        HostBridgeTest::SetUp();
        actAs(Platform::Android);
        ASSERT_TRUE(regist_recvMsgFromPlat());
        regist_recvMsgCb_user_logout([this](const json& data) { received.push_back(data); });
    }
    std::vector<json> received;
};

TEST_F(HostMessagesTest, DeliveredByTypeAndFunctionOnThePollLoop)
{
    host->sendSdkLogoutResult(true);
    EXPECT_TRUE(received.empty()); // never inside the host's call
    // Runs the deliveries that the host's call left waiting.
    engine::io::pollAll();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], json({{"isSuccess", true}}));

    host->sendRawToGame(R"({"type":"user","func":"cb_logout"})");
    engine::io::pollAll();
    ASSERT_EQ(received.size(), 2u);
    // A message without "data" still reaches its handler, which gets a null value and must cope
    // with it.
    EXPECT_TRUE(received[1].is_null());
}

// A logout handler is registered and some of these texts come close to its message, so a loose
// match on type or function would show in received. Wrong types, a top-level array and text that
// is not JSON must be dropped without a throw.
TEST_F(HostMessagesTest, MessagesWithoutAHandlerAreIgnored)
{
    const std::vector<std::string> ignored = {
        R"({"type":"user","func":"","data":{"isSuccess":true}})",
        R"({"type":"sys","func":"cb_logout","data":{"isSuccess":true}})",
        R"({"type":"","func":"cb_logout"})",
        R"({"func":"cb_logout"})",
        R"({"type":"user"})",
        R"({"type":"user","func":7})",
        R"({"type":["user"],"func":"cb_logout"})",
        R"(["user","cb_logout"])",
        "not json at all",
        "",
    };
    for (const auto& text : ignored) host->sendRawToGame(text);
    engine::io::pollAll();
    EXPECT_TRUE(received.empty());
}

TEST_F(HostMessagesTest, ClearedOrReplacedHandlers)
{
    regist_recvMsgCb_user_login([this](const json&) { received.push_back("login"); });
    regist_recvMsgCb_user_login(nullptr); // the login screen left
    host->sendSdkLoginResult("s", "u");
    engine::io::pollAll();
    EXPECT_TRUE(received.empty());

    regist_recvMsgCb_user_logout([this](const json&) { received.push_back("second"); });
    host->sendSdkLogoutResult();
    engine::io::pollAll();
    // The handler from SetUp would have added the message's data, so this single element shows
    // that a new handler replaces the old one and does not join it.
    EXPECT_EQ(received, std::vector<json>{"second"});

    regist_recvMsgCb("", "cb_logout", [this](const json&) { received.push_back("no type"); });
    // A handler without a type is turned away and leaves no entry under the empty key.
    EXPECT_EQ(recvMsg_funcList.count(""), 0u);
}

// Clearing removes the stored function while it is still running, so the dispatcher must keep it
// alive until it returns. Both warnings are sent before the poll, and the second finds no handler:
// one call in all.
TEST_F(HostMessagesTest, AHandlerMayClearItselfWhileRunning)
{
    int calls = 0;
    regist_recvMsgCb_lowMemory([&calls](const json&) {
        ++calls;
        regist_recvMsgCb_lowMemory(nullptr);
    });
    host->sendLowMemoryWarning();
    host->sendLowMemoryWarning();
    engine::io::pollAll();
    EXPECT_EQ(calls, 1);
}

} // namespace
