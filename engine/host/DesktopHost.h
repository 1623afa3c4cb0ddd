#pragma once
// The host of a desktop run: no shell and no SDK behind it. Commands go nowhere; device
// queries, on either road, are answered from this machine and the settings.
#include "engine/host/HostApplication.h"

namespace engine {

class DesktopHost : public HostApplication {
public:
    static constexpr const char* kIdFileName = "host_phone_id";
    static constexpr int kNetStateWifi = 2; // the state a phone on wifi reports
    static constexpr int kBatteryFull = 100;

    struct Settings {
        std::string folder;                                  // holds the phone id; "" = the writable folder
        nlohmann::json appInfo;                              // application record; null = none
        nlohmann::json appConfig = nlohmann::json::object(); // mode -> key -> text value
    };

    DesktopHost();
    explicit DesktopHost(Settings settings);

    HostCallResult callStaticVoid(const std::string& classPath, const std::string& method,
                                  const std::string& signature, const std::string& arg) override;
    // Understands the game's synchronous envelope for "getSystemInfo" and "getAppConfig"
    // and answers {"value": ...}; other calls get "{}".
    HostCallResult callStaticString(const std::string& classPath, const std::string& method,
                                    const std::string& signature, const std::string& arg) override;
    // Answers "getPhoneID", "getNetState", "getBatteryLevel" and "getAppInfo"; other
    // methods are commands and return nothing.
    HostValueResult callClassMethod(const std::string& className, const std::string& method,
                                    const nlohmann::json& args) override;

    // A random id made once per writable folder and kept there.
    std::string getPhoneId() override { return phoneId_; }
    int getNetState() override { return kNetStateWifi; }
    int getBatteryLevel() override { return kBatteryFull; }
    // A locally administered hardware address derived from the phone id.
    std::string getDeviceAddress() override;
    nlohmann::json getApplicationInfo() override { return settings_.appInfo; }
    std::string getAppConfig(const std::string& mode, const std::string& key,
                             const std::string& fallback) override;

private:
    nlohmann::json systemInfo(const std::string& key);

    Settings settings_;
    std::string phoneId_;
};

} // namespace engine
