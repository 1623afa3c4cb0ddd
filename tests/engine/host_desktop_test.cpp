/*
 * Checks how DesktopHost stands in for a phone when the game calls its host. Calls come by two
 * roads: the Android one passes class, method, signature and a JSON envelope as text, the iOS one
 * a class, a method and JSON arguments, and both must give matching answers. The fixture gives
 * each test its own writable folder, where the host keeps its id, so separate host objects in one
 * test share an identity. Payment results do not come back from the call but through the
 * registered game callback, once the io poll runs.
 */
#include "engine/host/DesktopHost.h"
#include "engine/base/IoPoll.h"
#include "engine/platform/FileUtils.h"
#include "platform_temp_folder.h"

#include <gtest/gtest.h>

using engine::DesktopHost;
using engine::FileUtils;
using nlohmann::json;
using platform_test::TempFolder;

namespace {

// True when text matches the pattern, where 'h' stands for a lower-case hex digit.
bool matches(const std::string& text, const std::string& pattern)
{
    // Equal lengths also keep pattern[i] in range in the loop below.
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool hex = (text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f');
        // An 'h' accepts a hex digit, and any other pattern character must match itself: "hh:hh"
        // accepts "0a:ff" but not "0A:ff" or "0a-ff".
        if (pattern[i] == 'h' ? !hex : text[i] != pattern[i]) return false;
    }
    return true;
}

// The parentheses matter: with braces this would be a string of two characters instead of 32 times
// 'h'.
const std::string kIdPattern(32, 'h');

const char* kHelper = "com/tolv/uitls/GameHelper";
// JNI notation for a method that takes a String and returns a String.
const char* kSyncSig = "(Ljava/lang/String;)Ljava/lang/String;";

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops any instance an earlier test left, so the path set next applies to a fresh one.
        FileUtils::destroyInstance();
        FileUtils::getInstance().setWritablePath(tmp.path());
    }
    // Runs before the tmp member is destroyed, so no FileUtils instance goes on pointing at a
    // folder that is gone.
    void TearDown() override { FileUtils::destroyInstance(); }

    // The game's synchronous envelope, answered as the Android road would.
    static json syncCall(DesktopHost& host, const std::string& func, const json& data)
    {
        json envelope = {{"cls", "SystemInfo"}, {"func", func}, {"type", "system"}, {"data", data}};
        auto r = host.callStaticString(kHelper, "recvGameMsg_script_sync", kSyncSig, envelope.dump());
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(r.ok) << r.error;
        // With exceptions off, bad text gives a discarded value that fails the caller's comparison
        // instead of throwing.
        return json::parse(r.text, nullptr, false);
    }

    TempFolder tmp;
};

TEST_F(DesktopHostTest, PhoneIdIsMadeOnceAndKeptInTheWritableFolder)
{
    std::string id = DesktopHost().getPhoneId();
    EXPECT_TRUE(matches(id, kIdPattern)) << id;
    // Each DesktopHost() is a new object, so an equal id must have come from the file and not from
    // memory.
    EXPECT_EQ(DesktopHost().getPhoneId(), id);
    EXPECT_TRUE(FileUtils::getInstance().isFileExist(tmp / DesktopHost::kIdFileName));

    TempFolder other;
    // The id belongs to the folder: a host keeping its files elsewhere makes its own.
    EXPECT_NE(DesktopHost({other.path(), nullptr, json::object()}).getPhoneId(), id);

    DesktopHost host;
    std::string address = host.getDeviceAddress();
    EXPECT_TRUE(matches(address, "hh:hh:hh:hh:hh:hh")) << address;
    // The two lowest bits of the first byte mark multicast (1) and locally administered (2). "a6"
    // & 3 gives 2 and passes, while "a4" gives 0 and "a7" gives 3.
    EXPECT_EQ(std::stoi(address.substr(0, 2), nullptr, 16) & 0x03, 0x02) << "locally administered unicast";
    EXPECT_EQ(DesktopHost().getDeviceAddress(), address);
}

TEST_F(DesktopHostTest, InvalidKeptIdIsReplaced)
{
    // Neither the length nor the characters fit an id, so the host has to make a new one.
    tmp.write(DesktopHost::kIdFileName, "not-an-id");
    std::string id = DesktopHost().getPhoneId();
    EXPECT_TRUE(matches(id, kIdPattern)) << id;
    // A second host reads the same id, so the replacement was written back to the file.
    EXPECT_EQ(DesktopHost().getPhoneId(), id);
}

TEST_F(DesktopHostTest, SystemInfoQueriesAreAnsweredOnTheAndroidRoad)
{
    DesktopHost host;
    const std::pair<const char*, json> cases[] = {
        {"phoneID", host.getPhoneId()},
        {"netState", DesktopHost::kNetStateWifi},
        {"batteryLevel", 100},
        {"macAddress", host.getDeviceAddress()},
    };
    for (const auto& [key, expected] : cases) {
        SCOPED_TRACE(key);
        // Here data is JSON text inside the JSON envelope, so the host has to parse twice.
        EXPECT_EQ(syncCall(host, "getSystemInfo", json{{"key", key}}.dump()), json({{"value", expected}}));
        EXPECT_EQ(syncCall(host, "getSystemInfo", json{{"key", key}}), json({{"value", expected}}))
            << "data may come as an object too";
    }
    // An unknown key is no failure: the call succeeds, as syncCall checks, and the answer is an
    // empty object.
    EXPECT_EQ(syncCall(host, "getSystemInfo", json{{"key", "unknown"}}.dump()), json::object());
    EXPECT_EQ(syncCall(host, "logger", json{{"info", "x"}}.dump()), json::object());

    // Called directly because syncCall expects success, and an envelope that does not parse must
    // be refused.
    auto bad = host.callStaticString(kHelper, "recvGameMsg_script_sync", kSyncSig, "not json");
    EXPECT_FALSE(bad.ok);
}

TEST_F(DesktopHostTest, ApplicationInfoAndSettingsComeFromTheSettings)
{
    json info = {{"bid", "dev.bundle"}, {"packageName", ""}, {"versionCode", "1.2.0"}};
    // The third setting is looked up by mode and then by key: "app", then "game_packageID", gives
    // "7".
    DesktopHost host({"", info, {{"app", {{"game_packageID", "7"}}}}});
    EXPECT_EQ(host.getApplicationInfo(), info);
    EXPECT_EQ(host.getAppConfig("app", "game_packageID", "2"), "7");
    // The caller's default comes back when the key is missing; below, the same goes for a missing
    // mode.
    EXPECT_EQ(host.getAppConfig("app", "other", "2"), "2");
    EXPECT_EQ(syncCall(host, "getAppConfig",
                       json{{"mode", "app"}, {"key", "game_packageID"}, {"value", "2"}}.dump()),
              json({{"value", "7"}}));
    EXPECT_EQ(syncCall(host, "getAppConfig", json{{"mode", "x"}, {"key", "y"}, {"value", "dflt"}}.dump()),
              json({{"value", "dflt"}}));

    auto r = host.callClassMethod("AppController", "getAppInfo", json::object());
    ASSERT_TRUE(r.ok);
    // The value is a JSON string that itself holds JSON, so it is unwrapped and then parsed.
    EXPECT_EQ(json::parse(r.value.get<std::string>()), info) << "the iOS road gives the record as JSON text";
    // Without an application record in the settings the query fails rather than giving an empty
    // one.
    EXPECT_FALSE(DesktopHost().callClassMethod("AppController", "getAppInfo", json::object()).ok);
}

TEST_F(DesktopHostTest, IosQueriesAnswerAndCommandsGoNowhere)
{
    DesktopHost host;
    EXPECT_EQ(host.callClassMethod("AppController", "getPhoneID", json::object()).value, host.getPhoneId());
    EXPECT_EQ(host.callClassMethod("AppController", "getNetState", json::object()).value,
              DesktopHost::kNetStateWifi);
    EXPECT_EQ(host.callClassMethod("AppController", "getBatteryLevel", json::object()).value, 100);

    // A command succeeds with a null value, which sets it apart from a query.
    auto sent = host.callClassMethod("AppController", "recvGameMsg_script", {{"info", "{}"}});
    EXPECT_TRUE(sent.ok);
    EXPECT_TRUE(sent.value.is_null());
    EXPECT_TRUE(host.callStaticVoid(kHelper, "recvGameMsg_script", "(Ljava/lang/String;)V", "{}").ok);
}

TEST_F(DesktopHostTest, PaymentsAreAnsweredThroughTheGameCallbackAndStartAppIsRecorded)
{
    DesktopHost host;
    std::vector<json> heard;
    host.registerGameCallback([&](const std::string& text) { heard.push_back(json::parse(text, nullptr, false)); });
    // The order goes in as text, the way the game nests it, so the envelope is encoded twice.
    auto payEnvelope = [](const json& order) {
        return json{{"cls", ""}, {"func", "pay"}, {"type", "pay"}, {"data", order.dump()}}.dump();
    };
    const json order = {{"OrderNo", "D1"}, {"Money", 600}, {"devpay", "http://127.0.0.1:9/devpay/cashier"}};
    auto with = [&](const char* key, const char* value) {
        // Works on a copy, so the base order stays unchanged for the other cases.
        json changed = order;
        changed[key] = value;
        return changed;
    };
    // Both Approve rows still expect "fail": one names a cashier on another machine, the other has
    // an order number containing '&'.
    struct Case {
        DesktopHost::PayOutcome outcome;
        json order;
        const char* result; // nullptr: no answer
    } cases[] = {
        {DesktopHost::PayOutcome::Decline, order, "fail"},
        {DesktopHost::PayOutcome::Silent, order, nullptr},
        // Approving pays at a cashier on this machine only.
        {DesktopHost::PayOutcome::Approve, with("devpay", "http://pay.example/cashier"), "fail"},
        {DesktopHost::PayOutcome::Approve, with("OrderNo", "D1&amount=1"), "fail"},
    };
    for (const Case& c : cases) {
        heard.clear();
        // The outcome is a setting of the host and stays until changed, so it is set before each
        // payment.
        host.setPayOutcome(c.outcome);
        host.callStaticVoid(kHelper, "recvGameMsg_script", "(Ljava/lang/String;)V", payEnvelope(c.order));
        EXPECT_TRUE(heard.empty()) << "never inside the call";
        // Delivers the queued answer. Silent queues none, so heard stays empty after the poll as
        // well.
        engine::io::pollAll();
        if (!c.result) {
            EXPECT_TRUE(heard.empty()) << c.order.dump();
            continue;
        }
        // ASSERT, because the next line reads heard[0].
        ASSERT_EQ(heard.size(), 1u) << c.order.dump();
        EXPECT_EQ(heard[0]["data"].value("result", ""), c.result) << c.order.dump();
    }
    // The same on the iOS road.
    heard.clear();
    // The loop left the outcome at Approve, so it is set back before the iOS call.
    host.setPayOutcome(DesktopHost::PayOutcome::Decline);
    host.callClassMethod("AppController", "recvGameMsg_script", {{"info", payEnvelope(order)}});
    engine::io::pollAll();
    EXPECT_EQ(heard.size(), 1u);

    const json app = {{"url", "alipays://pay?x=1"}, {"dl", ""}, {"tips", "?"}};
    host.callStaticString(kHelper, "recvGameMsg_script_sync", kSyncSig,
                          json{{"cls", "SystemInfo"}, {"func", "startApp"}, {"type", "system"}, {"data", app.dump()}}.dump());
    // This time data is an object, not text, and both forms must be recorded as the same parsed
    // request.
    host.callClassMethod("AppController", "recvGameMsg_script",
                         {{"info", json{{"cls", "SystemInfo"}, {"func", "startApp"}, {"data", app}}.dump()}});
    // Requests are kept in call order, the Android one first.
    ASSERT_EQ(host.startAppRequests().size(), 2u);
    EXPECT_EQ(host.startAppRequests()[0], app);
    EXPECT_EQ(host.startAppRequests()[1], app);
}

} // namespace
