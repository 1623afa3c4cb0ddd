/*
 * Checks ScriptedHost, the host that tests use to script answers and inspect calls, and then which
 * host is current by default. Answers are set per class and method before the call, and each call
 * is recorded with its road and arguments. Messages to the game take the opposite way: a send
 * queues them, and engine::io::pollAll hands them to the registered callback. The later tests
 * cover what a callback may do during that delivery, including letting go of the host itself.
 */
#include "engine/base/IoPoll.h"
#include "engine/host/DesktopHost.h"
#include "engine/platform/FileUtils.h"
#include "platform_temp_folder.h"
#include "support/ScriptedHost.h"

#include <gtest/gtest.h>

using engine::HostApplication;
using nlohmann::json;
using testsupport::ScriptedHost;

namespace {

const char* kHelper = "com/tolv/uitls/GameHelper";

TEST(ScriptedHostTest, RecordsEveryCallAndAnswersFromTheScript)
{
    ScriptedHost host;
    host.answer(kHelper, "recvGameMsg_script_sync", json{{"value", "abc"}});
    host.answer("AppController", "getNetState", 1);
    // Scripts a failure with its error text, so the refusal of a query can be tested too.
    host.fail("AppController", "getPhoneID", "no bridge");

    auto sync = host.callStaticString(kHelper, "recvGameMsg_script_sync", "(S)S", "envelope");
    EXPECT_TRUE(sync.ok);
    // The scripted value is JSON, but this road returns text, so it comes back serialized.
    EXPECT_EQ(json::parse(sync.text), json({{"value", "abc"}}));
    EXPECT_EQ(host.callClassMethod("AppController", "getNetState", json::object()).value, 1);
    auto failed = host.callClassMethod("AppController", "getPhoneID", json::object());
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, "no bridge");
    // A call with no script succeeds, so a test needs to script just the answers it cares about.
    auto unscripted = host.callStaticVoid(kHelper, "recvGameMsg_script", "(S)V", "cmd");
    EXPECT_TRUE(unscripted.ok);
    // With nothing scripted, the caller's own default comes back.
    EXPECT_EQ(host.getAppConfig("app", "game_packageID", "2"), "2");

    // Failed and unscripted calls count as well: the sync call, getNetState, getPhoneID, the void
    // command and getAppConfig.
    ASSERT_EQ(host.calls().size(), 5u);
    const auto& first = host.calls()[0];
    EXPECT_EQ(first.road, ScriptedHost::Road::StaticString);
    EXPECT_EQ(first.cls, kHelper);
    EXPECT_EQ(first.signature, "(S)S");
    EXPECT_EQ(first.arg, "envelope");
    EXPECT_EQ(host.calls()[3].arg, "cmd");
    EXPECT_EQ(host.calls()[4].args, json({{"mode", "app"}, {"key", "game_packageID"}, {"value", "2"}}));
    EXPECT_EQ(host.callsTo("getPhoneID").size(), 1u);

    // Instead of a fixed answer, a function works it out from the recorded call: the argument "x"
    // gives "got x".
    host.respond(kHelper, "echo", [](const ScriptedHost::Call& c) {
        return engine::HostValueResult{true, "got " + c.arg, ""};
    });
    EXPECT_EQ(host.callStaticString(kHelper, "echo", "", "x").text, "got x");
}

TEST(ScriptedHostTest, HostMessagesArriveOnThePollNotInline)
{
    ScriptedHost host;
    std::vector<json> got;
    // A positive handle means the registration was accepted; 0 is the refusal tested further down.
    EXPECT_GT(host.registerGameCallback([&](const std::string& m) { got.push_back(json::parse(m)); }), 0);
    EXPECT_TRUE(host.hasGameCallback());

    host.sendSdkLogoutResult(true);
    host.sendLowMemoryWarning();
    // Both messages are waiting at this point. Delivery inside the send would let the game be
    // re-entered in the middle of its own call.
    EXPECT_TRUE(got.empty());
    engine::io::pollAll();
    ASSERT_EQ(got.size(), 2u);
    // Messages arrive in the order they were sent.
    EXPECT_EQ(got[0], json({{"type", "user"}, {"func", "cb_logout"}, {"data", {{"isSuccess", true}}}}));
    EXPECT_EQ(got[1], json({{"type", "sys"}, {"func", "cb_lowMemory"}, {"data", json::object()}}));
}

TEST(ScriptedHostTest, CannedMessagesHaveTheHostFormat)
{
    ScriptedHost host;
    // Kept as text, since the last message is not JSON and parsing it in the callback would throw.
    std::vector<std::string> got;
    host.registerGameCallback([&](const std::string& m) { got.push_back(m); });
    host.sendSdkLoginResult("sess", "u1", false);
    host.sendSdkInitResult();
    host.sendPaymentResult({{"order", "42"}});
    // Raw text goes out unwrapped, with no type or func added around it.
    host.sendRawToGame("not json");
    engine::io::pollAll();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(json::parse(got[0]),
              json({{"type", "user"},
                    {"func", "cb_login"},
                    {"data", {{"sessionID", "sess"}, {"uuid", "u1"}, {"isSuccess", false}}}}));
    EXPECT_EQ(json::parse(got[1]), json({{"type", "sdk"}, {"func", "cb_sdkInit"}, {"data", json::object()}}));
    EXPECT_EQ(json::parse(got[2]), json({{"type", "pay"}, {"func", "cb_pay"}, {"data", {{"order", "42"}}}}));
    EXPECT_EQ(got[3], "not json");
}

TEST(ScriptedHostTest, AThrowingHandlerDoesNotStopTheDelivery)
{
    ScriptedHost host;
    std::vector<json> got;
    // json::parse throws on the broken message before push_back runs, so got holds just the good
    // one.
    host.registerGameCallback([&](const std::string& m) { got.push_back(json::parse(m)); });
    host.sendRawToGame("{broken");
    host.sendLowMemoryWarning();
    // Must exist before the poll, as the exception is logged during delivery.
    platform_test::LogCatcher log;
    engine::io::pollAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["func"], "cb_lowMemory");
    EXPECT_TRUE(log.contains("host callback: "));
}

TEST(ScriptedHostTest, DeliveryIsSafeWhenHandlersRepostReplaceOrDropTheHost)
{
    auto host = std::make_shared<ScriptedHost>();
    // Makes the current-host slot a second owner, which matters when the local pointer is reset
    // below.
    HostApplication::setCurrent(host);
    int calls = 0;
    host->registerGameCallback([&](const std::string&) {
        ++calls;
        // If the running poll took this message too, the handler would feed itself and the poll
        // would never end.
        host->sendLowMemoryWarning(); // waits for the next poll
    });
    host->sendLowMemoryWarning();
    engine::io::pollAll();
    EXPECT_EQ(calls, 1);
    engine::io::pollAll();
    // The second run has queued yet another message, which is still waiting when the handler is
    // replaced below.
    EXPECT_EQ(calls, 2);

    // The last owner lets go inside the handler; the rest of the batch is dropped.
    std::weak_ptr<ScriptedHost> weak = host;
    // This handler must not use host, which it would find null after the reset below; the message
    // left waiting has to reach it and not the old handler.
    host->registerGameCallback([&](const std::string&) {
        ++calls;
        HostApplication::setCurrent(nullptr);
    });
    host->sendLowMemoryWarning();
    host->sendLowMemoryWarning();
    // The current-host slot is now the last owner, so setCurrent(nullptr) in the handler destroys
    // the host while its messages are being delivered.
    host.reset();
    engine::io::pollAll();
    // Three messages were waiting, the leftover and the two just sent. The first raises the count
    // from 2 to 3, and the others go with the host.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(weak.expired());
    // A poll after the host is gone must find nothing of it left to run.
    engine::io::pollAll();
    EXPECT_EQ(calls, 3);
}

TEST(ScriptedHostTest, MessagesWithoutCallbackAreDroppedAndRefusedRegistrationGivesNoHandle)
{
    ScriptedHost host;
    host.sendLowMemoryWarning();
    engine::io::pollAll();
    int calls = 0;
    // Registered after the message was polled away, so a count of 0 shows that it was not saved
    // for a later callback.
    host.registerGameCallback([&](const std::string&) { ++calls; });
    engine::io::pollAll();
    EXPECT_EQ(calls, 0);

    ScriptedHost refusing;
    refusing.refuseRegistration();
    EXPECT_EQ(refusing.registerGameCallback([](const std::string&) {}), 0);
    EXPECT_FALSE(refusing.hasGameCallback());
    // The refused attempt is still recorded, so a test can see that the game tried to register.
    EXPECT_EQ(refusing.calls().back().road, ScriptedHost::Road::Registration);
}

TEST(CurrentHostTest, DefaultsToADesktopHostAndCanBeReplaced)
{
    platform_test::TempFolder tmp;
    engine::FileUtils::destroyInstance();
    // The default host keeps its id file in the writable folder, so it is given a temporary one.
    engine::FileUtils::getInstance().setWritablePath(tmp.path());
    // Clears whatever host an earlier test left, so that current() has to fall back to the
    // default.
    HostApplication::setCurrent(nullptr);

    EXPECT_NE(dynamic_cast<engine::DesktopHost*>(HostApplication::current().get()), nullptr);
    // The default host is made once and kept; a new one per call would compare unequal.
    EXPECT_EQ(HostApplication::current(), HostApplication::current());
    auto scripted = std::make_shared<ScriptedHost>();
    HostApplication::setCurrent(scripted);
    EXPECT_EQ(HostApplication::current(), scripted);

    // The slot is global, so it is emptied to keep the scripted host out of later tests.
    HostApplication::setCurrent(nullptr);
    engine::FileUtils::destroyInstance();
}

} // namespace
