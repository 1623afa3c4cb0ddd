/*
 * Records what the game asks of its host and answers from responders stored per class and method.
 * The Android and iOS calls meet in run(), which notes the call, looks up its responder and runs
 * it. Device queries and registrations pass the script by but go into the same list, so calls()
 * shows one order over all roads. In the other direction, sendToGame() wraps a message as JSON
 * text and hands it to postToGame().
 */
#include "support/ScriptedHost.h"

using nlohmann::json;

namespace testsupport {

// The responder keeps the value and copies it into each result, so the answer holds for any number
// of calls.
void ScriptedHost::answer(const std::string& cls, const std::string& method, json value)
{
    respond(cls, method, [value = std::move(value)](const Call&) {
        return engine::HostValueResult{true, value, ""};
    });
}

void ScriptedHost::fail(const std::string& cls, const std::string& method, std::string error)
{
    respond(cls, method, [error = std::move(error)](const Call&) {
        return engine::HostValueResult{false, nullptr, error};
    });
}

void ScriptedHost::respond(const std::string& cls, const std::string& method, Responder responder)
{
    // Assignment replaces an earlier script for the pair, so the latest of answer(), fail() and
    // respond() counts, and a test can change an answer midway.
    script_[{cls, method}] = std::move(responder);
}

// Matches the method name alone, whatever the class or road, in the order of the calls. The result
// holds copies, which outlast clearCalls().
std::vector<ScriptedHost::Call> ScriptedHost::callsTo(const std::string& method) const
{
    std::vector<Call> found;
    for (const auto& c : calls_)
        if (c.method == method) found.push_back(c);
    return found;
}

engine::HostValueResult ScriptedHost::run(Call call)
{
    // Recorded before the lookup, so calls without a script and failing ones are listed too, and a
    // responder already finds its own call in calls().
    calls_.push_back(call);
    auto it = script_.find({call.cls, call.method});
    if (it == script_.end()) return {true, nullptr, ""};
    // The responder gets the local call, not the entry in calls_, so further calls made from
    // inside it may grow the list without leaving it a dangling reference.
    return it->second(call);
}

engine::HostCallResult ScriptedHost::runAsText(Call call)
{
    engine::HostValueResult r = run(std::move(call));
    // A string is passed on bare, since dump() would put quotes round it; null becomes an empty
    // text instead of "null". Other values turn into JSON, so true arrives as "true".
    std::string text = r.value.is_string() ? r.value.get<std::string>()
                       : r.value.is_null() ? ""
                                           : r.value.dump();
    return {r.ok, text, r.error};
}

engine::HostCallResult ScriptedHost::callStaticVoid(const std::string& classPath, const std::string& method,
                                                    const std::string& signature, const std::string& arg)
{
    engine::HostCallResult r = runAsText({Road::StaticVoid, classPath, method, signature, arg, nullptr});
    r.text.clear(); // a void method returns nothing
    return r;
}

engine::HostCallResult ScriptedHost::callStaticString(const std::string& classPath, const std::string& method,
                                                      const std::string& signature, const std::string& arg)
{
    return runAsText({Road::StaticString, classPath, method, signature, arg, nullptr});
}

engine::HostValueResult ScriptedHost::callClassMethod(const std::string& className, const std::string& method,
                                                      const json& args)
{
    return run({Road::ClassMethod, className, method, "", "", args});
}

int ScriptedHost::registerGameCallback(GameCallback callback)
{
    // Noted before the refusal, so a test can count refused attempts; those return 0 and the
    // callback is not kept.
    calls_.push_back({Road::Registration, "", "registerGameCallback", "", "", nullptr});
    if (refuseRegistration_) return 0;
    return HostApplication::registerGameCallback(std::move(callback));
}

void ScriptedHost::recordQuery(const char* name, json args)
{
    calls_.push_back({Road::Query, "", name, "", "", std::move(args)});
}

std::string ScriptedHost::getPhoneId()
{
    recordQuery("getPhoneId");
    return device.phoneId;
}

int ScriptedHost::getNetState()
{
    recordQuery("getNetState");
    return device.netState;
}

int ScriptedHost::getBatteryLevel()
{
    recordQuery("getBatteryLevel");
    return device.batteryLevel;
}

std::string ScriptedHost::getDeviceAddress()
{
    recordQuery("getDeviceAddress");
    return device.deviceAddress;
}

json ScriptedHost::getApplicationInfo()
{
    recordQuery("getApplicationInfo");
    return device.appInfo;
}

std::string ScriptedHost::getAppConfig(const std::string& mode, const std::string& key,
                                       const std::string& fallback)
{
    recordQuery("getAppConfig", {{"mode", mode}, {"key", key}, {"value", fallback}});
    auto it = device.appConfig.find({mode, key});
    // A configured value wins even when it is empty; the fallback serves only a missing (mode,
    // key) pair.
    return it == device.appConfig.end() ? fallback : it->second;
}

// The default data is an empty object, so the "data" key is present in messages without content
// too: sendSdkInitResult() posts {"data":{},"func":"cb_sdkInit","type":"sdk"}.
void ScriptedHost::sendToGame(const std::string& type, const std::string& func, json data)
{
    postToGame(json{{"type", type}, {"func", func}, {"data", std::move(data)}}.dump());
}

void ScriptedHost::sendSdkLoginResult(const std::string& sessionId, const std::string& uuid, bool success)
{
    sendToGame("user", "cb_login", {{"sessionID", sessionId}, {"uuid", uuid}, {"isSuccess", success}});
}

void ScriptedHost::sendSdkLogoutResult(bool success)
{
    sendToGame("user", "cb_logout", {{"isSuccess", success}});
}

void ScriptedHost::sendSdkInitResult()
{
    sendToGame("sdk", "cb_sdkInit");
}

void ScriptedHost::sendPaymentResult(json data)
{
    sendToGame("pay", "cb_pay", std::move(data));
}

void ScriptedHost::sendLowMemoryWarning()
{
    sendToGame("sys", "cb_lowMemory");
}

} // namespace testsupport
