#pragma once
// A host application for tests: records every call, answers from a script kept per
// class and method, and lets the test send the host's messages to the game. Those are
// delivered by engine::io::pollAll(), as a real host's would be, never inline.
#include "engine/host/HostApplication.h"

#include <map>
#include <utility>
#include <vector>

namespace testsupport {

class ScriptedHost : public engine::HostApplication {
public:
    enum class Road { StaticVoid, StaticString, ClassMethod, Registration, Query };

    struct Call {
        Road road;
        std::string cls;       // class path or class name; "" for registrations and queries
        std::string method;    // method name, or the query's name ("getPhoneId", ...)
        std::string signature; // Android calls
        std::string arg;       // Android calls: the text argument
        nlohmann::json args;   // iOS calls and queries: the argument table
    };
    using Responder = std::function<engine::HostValueResult(const Call&)>;

    // What the device queries answer.
    struct Device {
        std::string phoneId = "scripted-phone-id";
        int netState = 2;
        int batteryLevel = 100;
        std::string deviceAddress = "02:00:00:00:00:01";
        nlohmann::json appInfo;                                               // null = none
        std::map<std::pair<std::string, std::string>, std::string> appConfig; // (mode, key) -> value
    } device;

    // Script, per class and method. A call without a script succeeds with no value.
    // On the Android road a text value is the answer text and any other value its JSON.
    void answer(const std::string& cls, const std::string& method, nlohmann::json value);
    void fail(const std::string& cls, const std::string& method, std::string error);
    void respond(const std::string& cls, const std::string& method, Responder responder);
    void refuseRegistration(bool refuse = true) { refuseRegistration_ = refuse; }

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsTo(const std::string& method) const;
    void clearCalls() { calls_.clear(); }

    // Host -> game messages {"type", "func", "data"}.
    void sendToGame(const std::string& type, const std::string& func,
                    nlohmann::json data = nlohmann::json::object());
    void sendRawToGame(std::string text) { postToGame(std::move(text)); }
    void sendSdkLoginResult(const std::string& sessionId, const std::string& uuid, bool success = true);
    void sendSdkLogoutResult(bool success = true);
    void sendSdkInitResult();
    void sendPaymentResult(nlohmann::json data);
    void sendLowMemoryWarning();

    engine::HostCallResult callStaticVoid(const std::string& classPath, const std::string& method,
                                          const std::string& signature, const std::string& arg) override;
    engine::HostCallResult callStaticString(const std::string& classPath, const std::string& method,
                                            const std::string& signature, const std::string& arg) override;
    engine::HostValueResult callClassMethod(const std::string& className, const std::string& method,
                                            const nlohmann::json& args) override;
    int registerGameCallback(GameCallback callback) override;

    std::string getPhoneId() override;
    int getNetState() override;
    int getBatteryLevel() override;
    std::string getDeviceAddress() override;
    nlohmann::json getApplicationInfo() override;
    std::string getAppConfig(const std::string& mode, const std::string& key,
                             const std::string& fallback) override;

private:
    engine::HostValueResult run(Call call);
    engine::HostCallResult runAsText(Call call);
    void recordQuery(const char* name, nlohmann::json args = nlohmann::json::object());

    std::map<std::pair<std::string, std::string>, Responder> script_;
    std::vector<Call> calls_;
    bool refuseRegistration_ = false;
};

} // namespace testsupport
