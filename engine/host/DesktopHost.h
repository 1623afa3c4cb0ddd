#pragma once
// The host of a desktop run: no shell behind it. Device queries, on either road, are
// answered from this machine and the settings. Of the commands, "pay" goes to a payment-SDK
// stand-in that pays the order at the development cashier the order names (loopback only)
// and posts its result as a host does; "startApp" is recorded; the others go nowhere.
#include "engine/host/HostApplication.h"

#include <memory>
#include <vector>

namespace engine {

class DesktopHost : public HostApplication {
public:
    static constexpr const char* kIdFileName = "host_phone_id";
    static constexpr int kNetStateWifi = 2; // the state a phone on wifi reports
    static constexpr int kBatteryFull = 100;
    // What the payment stand-in does with an order: pay it, refuse it, or never answer.
    enum class PayOutcome { Approve, Decline, Silent };
    static constexpr double kPayTimeoutSeconds = 10;

    struct Settings {
        std::string folder;                                  // holds the phone id; "" = the writable folder
        nlohmann::json appInfo;                              // application record; null = none
        nlohmann::json appConfig = nlohmann::json::object(); // mode -> key -> text value
        PayOutcome payOutcome = PayOutcome::Approve;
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

    void setPayOutcome(PayOutcome outcome) { settings_.payOutcome = outcome; }
    // The data of every "startApp" command, in arrival order.
    const std::vector<nlohmann::json>& startAppRequests() const { return startApps_; }

private:
    nlohmann::json systemInfo(const std::string& key);
    // A command envelope of either road; true when it was one this host acts on.
    bool command(const nlohmann::json& envelope);
    void pay(const nlohmann::json& order);
    void postPayResult(const std::string& orderNo, bool paid);

    Settings settings_;
    std::string phoneId_;
    std::vector<nlohmann::json> startApps_;
    // Cleared when the host goes: a payment answering later posts nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace engine
