/*
 * Carries commands from the game to the host application as a JSON envelope and hands the host's
 * messages back to registered handlers. The post functions build a PlatMsg and go through
 * sendAsync or callPlatSync, and road() decides at each call which host interface is used, if any.
 * Inward, regist_recvMsgFromPlat has to run before the host can reach recvMsgFromPlat, which looks
 * up recvMsg_funcList, the one state shared here, filled by the regist_recvMsgCb functions. Device
 * queries go through getSystemInfo, whose answers differ in form by platform; getPhoneID,
 * getNetState and getBatteryLevel reduce them to one text or whole number.
 */
#include "src/app/Game_Helper_Plat.h"

#include "core/game/GameController.h"
#include "engine/base/Log.h"
#include "engine/host/HostApplication.h"
#include "engine/platform/Application.h"
#include "src/app/Game_Helper.h"

#include <charconv>
#include <cmath>
#include <limits>

using nlohmann::json;

// Clearing a slot erases the inner entry but leaves its type's map in place, so a type found here
// may have no handlers at all.
std::map<std::string, std::map<std::string, PlatMsgHandler>> recvMsg_funcList;

namespace {

// Android: static methods of the host's helper class.
constexpr const char* kAndroidClass = "com/tolv/uitls/GameHelper";
constexpr const char* kAsyncMethod = "recvGameMsg_script";
constexpr const char* kAsyncSignature = "(Ljava/lang/String;)V";
constexpr const char* kSyncMethod = "recvGameMsg_script_sync";
constexpr const char* kSyncSignature = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* kRegisterMethod = "registPlatHandle_Script";
constexpr const char* kRegisterSignature = "(Ljava/lang/String;I)V";
// iOS: class methods of the application controller.
constexpr const char* kIosClass = "AppController";

constexpr const char* kSystemCls = "SystemInfo";

enum class Road { Android, IOS, Desktop };

// Windows falls under Desktop here, although getDeviceType reports it as android; the two answers
// serve different ends and must not be derived from each other.
Road road()
{
    switch (engine::Application::getInstance().getTargetPlatform()) {
    case engine::Platform::Android:
        return Road::Android;
    case engine::Platform::IOS:
        return Road::IOS;
    default:
        return Road::Desktop;
    }
}

// The argument of a "data" that the host wants as a JSON text.
std::string asText(const json& data)
{
    // A text is taken as already encoded. Encoding {"a":1} held as text once more would wrap it in
    // quotes and escape the inner ones, and the host would get a string instead of an object.
    if (data.is_string()) return data.get<std::string>();
    if (data.is_null()) return {};
    return JsonMsg_encode(data);
}

// The value is logged on success and the error on failure; a text value is logged as it stands,
// without JSON quotes.
void reportResult(bool ok, const std::string& error, const json& value)
{
    if (ok)
        engine::logInfo("The ret is:", value.is_string() ? value.get<std::string>() : JsonMsg_encode(value));
    else
        engine::logError(error);
}

// The asynchronous road; false when the bridge failed or there is no host to reach.
bool sendAsync(const PlatMsg& msg)
{
    // The whole envelope travels as one text. A data that is itself a JSON text is therefore
    // encoded a second time, as a string inside the envelope, while a nested object stays an
    // object.
    const std::string envelope = JsonMsg_encode(msg.toJson());
    auto host = engine::HostApplication::current();
    switch (road()) {
    case Road::Android: {
        auto r = host->callStaticVoid(kAndroidClass, kAsyncMethod, kAsyncSignature, envelope);
        reportResult(r.ok, r.error, r.text);
        return r.ok;
    }
    case Road::IOS: {
        // The iOS method takes named arguments, so the same envelope text goes under "info" rather
        // than as a bare string argument.
        auto r = host->callClassMethod(kIosClass, kAsyncMethod, {{"info", envelope}});
        reportResult(r.ok, r.error, r.value);
        return r.ok;
    }
    case Road::Desktop:
        break;
    }
    return false;
}

PlatMsg systemMsg(const std::string& func, json data)
{
    return {kSystemCls, func, "system", std::move(data)};
}

PlatMsg userMsg(const std::string& func, json data)
{
    return {"", func, "user", std::move(data)};
}

// Each failure gives the number 0, not an empty optional, so callers here cannot tell a failed
// call from a real 0. For the key "netState" an answer {"value":1} gives 1; an empty answer, a
// text that is not JSON, or {"value":null} gives 0.
std::optional<json> androidSystemInfo(const std::string& key)
{
    PlatSyncResult r = postMsgToPlatSync(key);
    if (!r.success) return 0;
    // With exceptions turned off, a text that is not JSON parses to a discarded value, which the
    // object test below rejects.
    json answer = json::parse(r.answer, nullptr, false);
    if (!answer.is_object()) return 0;
    auto it = answer.find("value");
    if (it == answer.end() || it->is_null()) return 0;
    return *it;
}

std::optional<json> iosSystemInfo(const std::string& key)
{
    // Translates the query key to the controller's method name. A key outside these three makes no
    // host call and has no answer.
    const char* method = key == "phoneID"        ? "getPhoneID"
                         : key == "netState"     ? "getNetState"
                         : key == "batteryLevel" ? "getBatteryLevel"
                                                 : nullptr;
    if (!method) return std::nullopt;
    auto r = engine::HostApplication::current()->callClassMethod(kIosClass, method, json::object());
    reportResult(r.ok, r.error, r.value);
    // Unlike the Android road, a failed call or a null result is "no answer" here; the getters
    // turn that into their own default.
    if (!r.ok || r.value.is_null()) return std::nullopt;
    return r.value;
}

std::optional<json> desktopSystemInfo(const std::string& key)
{
    if (key == "phoneID") return tolv::GameController::getInstance()->getSimulatorMacAddress();
    // A fixed 0 counts as an answer, so these two keys differ from an unknown key, which gives
    // none.
    if (key == "netState" || key == "batteryLevel") return 0;
    return std::nullopt;
}

// A whole number from a number or a text of one; 0 for anything else.
int wholeNumber(const std::optional<json>& value)
{
    if (!value) return 0;
    double number = 0;
    if (value->is_number()) {
        number = value->get<double>();
    } else if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        long long parsed = 0;
        // from_chars throws nothing and skips no leading blanks, and the end test requires the
        // whole text to be used: "85" gives 85, while " 85", "85%" and "" give 0.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (ec != std::errc() || end != text.data() + text.size()) return 0;
        // A double holds every int exactly. A long long too large for that may be rounded, but it
        // lies outside the int range and is turned down below.
        number = static_cast<double>(parsed);
    } else {
        return 0;
    }
    // 85.0 passes as 85, 85.5 gives 0.
    if (!std::isfinite(number) || number != std::trunc(number)) return 0;
    // Must come before the cast: converting a double outside the int range is undefined behaviour.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(number);
}

} // namespace

json PlatMsg::toJson() const
{
    // A null data is sent as "", so the envelope has the same four fields in each case.
    return {{"cls", cls}, {"func", func}, {"type", type}, {"data", data.is_null() ? json("") : data}};
}

json GameUserInfo::toJson() const
{
    json info = {{"action", action}, {"server", server},    {"serverName", serverName},
                 {"money", money},   {"level", level},      {"name", name},
                 {"vip", vip},       {"partName", partName}};
    // The optional fields are left out when unset, not sent as null, so the host sees just those
    // belonging to the report at hand.
    if (createTime) info["createTime"] = *createTime;
    if (uuid) info["uuid"] = *uuid;
    if (upgradeTime) info["upgradeTime"] = *upgradeTime;
    return info;
}

void postMsgToPlat(const PlatMsg& msg)
{
    // The result is dropped: a failed bridge call shows up in the log alone, and on desktop the
    // message vanishes without a line.
    sendAsync(msg);
}

void postMsgToPlat_pay(const std::string& orderText)
{
    postMsgToPlat({"", "pay", "pay", orderText});
}

void postMsgToPlat_user_login(int loginType)
{
    // The data is a JSON text, here {"loginType":1} for the default, not a nested object as in the
    // server and role reports below.
    postMsgToPlat(userMsg("login", JsonMsg_encode({{"loginType", loginType}})));
}

void postMsgToPlat_user_logout()
{
    postMsgToPlat(userMsg("logout", ""));
}

void postMsgToPlat_user_verify(const std::string& replyText)
{
    postMsgToPlat(userMsg("onAction_verify", replyText));
}

void postMsgToPlat_user_setServerInfo(int serverID, const std::string& serverName)
{
    postMsgToPlat(userMsg("onAction_setServerInfo",
                          {{"notifyURL", ""}, {"serverID", serverID}, {"serverName", serverName}}));
}

void postMsgToPlat_user_setGameUserInfo(const GameUserInfo& info)
{
    json data = info.toJson();
    // Logged before the send because the next line moves data away.
    engine::logInfo("setGameUserInfo: ", JsonMsg_encode(data));
    postMsgToPlat(userMsg("onAction_setGameUserInfo", std::move(data)));
}

PlatSyncResult callPlatSync(const PlatMsg& msg)
{
    // Tested before the host is used. The empty result stands for failure: success false, answer
    // "".
    if (road() != Road::Android) return {};
    auto r = engine::HostApplication::current()->callStaticString(kAndroidClass, kSyncMethod, kSyncSignature,
                                                                  JsonMsg_encode(msg.toJson()));
    if (!r.ok) {
        engine::logError(r.error);
        return {};
    }
    return {true, r.text};
}

PlatSyncResult postMsgToPlatSync(const std::string& key)
{
    // The answer is the host's raw text; androidSystemInfo takes the "value" out of it.
    return callPlatSync(systemMsg("getSystemInfo", JsonMsg_encode({{"key", key}})));
}

void postLoggerToPlatSync(const json& record)
{
    callPlatSync(systemMsg("logger", JsonMsg_encode({{"info", record}})));
}

// The form of data depends on the platform: Android gets it as a text through asText, iOS gets it
// as passed in, so an object arrives nested in the envelope. The iOS answer is empty even on
// success.
PlatSyncResult postSystemCmd(const std::string& func, const json& data)
{
    switch (road()) {
    case Road::Android:
        return callPlatSync(systemMsg(func, asText(data)));
    case Road::IOS:
        return {sendAsync(systemMsg(func, data)), ""};
    case Road::Desktop:
        break;
    }
    return {};
}

// The desktop has nothing to register and so reports success.
bool regist_recvMsgFromPlat()
{
    bool ok = true;
    auto host = engine::HostApplication::current();
    switch (road()) {
    case Road::Android: {
        int handle = host->registerGameCallback(recvMsgFromPlat);
        // The host already holds the callback by its handle; the static call only arms it.
        ok = handle != 0 && host->callStaticVoid(kAndroidClass, kRegisterMethod, kRegisterSignature, "").ok;
        break;
    }
    case Road::IOS: {
        // iOS is told the handle as "listener". A handle of 0 means the registration failed, and
        // the && then skips the host call.
        int handle = host->registerGameCallback(recvMsgFromPlat);
        ok = handle != 0 && host->callClassMethod(kIosClass, kRegisterMethod, {{"listener", handle}}).ok;
        break;
    }
    case Road::Desktop:
        break;
    }
    if (!ok) engine::logError("regist_recvMsgFromPlat error");
    return ok;
}

void recvMsgFromPlat(const std::string& text)
{
    // Host text that is not JSON gives a discarded value instead of an exception, and is ignored
    // by the next test.
    const json message = json::parse(text, nullptr, false);
    if (!message.is_object()) return;
    auto type = message.find("type");
    auto func = message.find("func");
    // The string tests guard get_ref below, which throws on a value of another type.
    if (type == message.end() || !type->is_string() || func == message.end() || !func->is_string()) return;
    if (func->get_ref<const std::string&>().empty()) return;
    // Uses find, not [], so that messages of unknown types do not add empty entries to the table.
    auto group = recvMsg_funcList.find(type->get<std::string>());
    if (group == recvMsg_funcList.end()) return;
    auto slot = group->second.find(func->get<std::string>());
    if (slot == group->second.end() || !slot->second) return;
    // A copy: the handler may replace or clear its own slot.
    PlatMsgHandler handler = slot->second;
    auto data = message.find("data");
    // A message without "data" still reaches its handler, with null, so handlers must accept null.
    handler(data == message.end() ? json() : *data);
}

void regist_recvMsgCb(const std::string& type, const std::string& func, PlatMsgHandler handler)
{
    if (type.empty()) return;
    // An empty handler must be handled apart: storing it would create a group and a slot for
    // nothing. Clearing a slot that does not exist does nothing.
    if (!handler) {
        auto group = recvMsg_funcList.find(type);
        if (group != recvMsg_funcList.end()) group->second.erase(func);
        return;
    }
    recvMsg_funcList[type][func] = std::move(handler);
}

void regist_recvMsgCb_lowMemory(PlatMsgHandler handler)
{
    regist_recvMsgCb("sys", "cb_lowMemory", std::move(handler));
}

void regist_recvMsgCb_user_login(PlatMsgHandler handler)
{
    regist_recvMsgCb("user", "cb_login", std::move(handler));
}

void regist_recvMsgCb_user_logout(PlatMsgHandler handler)
{
    regist_recvMsgCb("user", "cb_logout", std::move(handler));
}

std::optional<json> getSystemInfo(const std::string& key)
{
    switch (road()) {
    case Road::Android:
        return androidSystemInfo(key);
    case Road::IOS:
        return iosSystemInfo(key);
    case Road::Desktop:
        break;
    }
    return desktopSystemInfo(key);
}

std::string getPhoneID()
{
    auto value = getSystemInfo("phoneID");
    if (value && value->is_string()) return value->get<std::string>();
    // An integer becomes its digits, so 12345 gives "12345" and Android's 0 for a failed call
    // gives "0", the same text as no answer at all.
    if (value && value->is_number_integer()) return value->dump();
    return "0";
}

int getNetState()
{
    return wholeNumber(getSystemInfo("netState"));
}

int getBatteryLevel()
{
    return wholeNumber(getSystemInfo("batteryLevel"));
}

int getDeviceType()
{
    auto platform = engine::Application::getInstance().getTargetPlatform();
    // Windows counts as android here even though it has no host road and answers its device
    // queries locally.
    bool android = platform == engine::Platform::Android || platform == engine::Platform::Windows;
    return android ? DeviceType::android : DeviceType::ios;
}
