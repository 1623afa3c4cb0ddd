#include "engine/host/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/network/HttpRequest.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <random>

namespace engine {
namespace {

using nlohmann::json;

constexpr size_t kIdLength = 32;

bool isPhoneId(const std::string& text)
{
    if (text.size() != kIdLength) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string newPhoneId()
{
    std::random_device rd;
    std::string id;
    char buf[9];
    while (id.size() < kIdLength) {
        std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(rd()));
        id += buf;
    }
    return id;
}

// Reads the id kept in the folder, making and keeping a new one when there is none or
// the file does not hold a valid one.
std::string loadPhoneId(std::string folder)
{
    auto& files = FileUtils::getInstance();
    if (folder.empty()) folder = files.getWritablePath();
    if (folder.back() != '/') folder += '/';
    std::string path = folder + DesktopHost::kIdFileName;
    if (files.isFileExist(path)) {
        std::string kept = files.getStringFromFile(path);
        while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r' || kept.back() == ' '))
            kept.pop_back();
        if (isPhoneId(kept)) return kept;
        logWarn("desktop host: the kept phone id is not valid; making a new one");
    }
    std::string id = newPhoneId();
    if (!files.writeStringToFile(id + "\n", path))
        logWarn("desktop host: cannot keep the phone id; it lasts for this run only");
    return id;
}

std::string textField(const json& object, const std::string& key)
{
    if (!object.is_object()) return "";
    auto it = object.find(key);
    if (it == object.end()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// The envelope's "data" comes as a JSON text or as a nested object.
json envelopeData(const json& envelope)
{
    auto it = envelope.find("data");
    if (it == envelope.end()) return json::object();
    if (it->is_string()) return json::parse(it->get<std::string>(), nullptr, false);
    return *it;
}

// The development cashier is reached on this machine only.
bool isLoopbackAddress(const std::string& url)
{
    return url.rfind("http://127.0.0.1:", 0) == 0;
}

bool isPlainId(const std::string& text)
{
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

} // namespace

DesktopHost::DesktopHost() : DesktopHost(Settings{}) {}

bool DesktopHost::command(const json& envelope)
{
    if (!envelope.is_object()) return false;
    const std::string func = textField(envelope, "func");
    if (func == "pay") {
        pay(envelopeData(envelope));
        return true;
    }
    if (func == "startApp") {
        startApps_.push_back(envelopeData(envelope));
        return true;
    }
    return false;
}

void DesktopHost::postPayResult(const std::string& orderNo, bool paid)
{
    postToGame(json{{"type", "pay"}, {"func", "onPayResult"}, {"data", {{"OrderNo", orderNo}, {"result", paid ? "success" : "fail"}}}}
                   .dump());
}

void DesktopHost::pay(const json& order)
{
    const std::string orderNo = textField(order, "OrderNo");
    const std::string cashier = textField(order, "devpay");
    const json money = order.is_object() ? order.value("Money", json()) : json();
    if (!isPlainId(orderNo) || !isLoopbackAddress(cashier) || !money.is_number_integer() || money.get<long long>() <= 0) {
        logWarn("desktop host: a payment without a usable order or cashier is declined");
        return postPayResult(isPlainId(orderNo) ? orderNo : "", false);
    }
    logInfo("desktop host: payment of order ", orderNo, " (", static_cast<int>(settings_.payOutcome), ")");
    if (settings_.payOutcome == PayOutcome::Silent) return;
    if (settings_.payOutcome == PayOutcome::Decline) return postPayResult(orderNo, false);
    auto request = HttpRequest::create();
    if (!request->open("POST", cashier)) return postPayResult(orderNo, false);
    request->setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    request->setTimeout(kPayTimeoutSeconds);
    std::weak_ptr<bool> alive = alive_;
    request->setOnReadyStateChange([this, alive, orderNo](HttpRequest& done) {
        if (alive.expired()) return;
        postPayResult(orderNo, done.getStatus() == 200);
    });
    request->send("order_no=" + orderNo + "&amount=" + std::to_string(money.get<long long>()));
}

DesktopHost::DesktopHost(Settings settings) : settings_(std::move(settings))
{
    phoneId_ = loadPhoneId(settings_.folder);
}

HostCallResult DesktopHost::callStaticVoid(const std::string&, const std::string& method, const std::string&,
                                           const std::string& arg)
{
    if (!command(json::parse(arg, nullptr, false))) logDebug("desktop host: ", method, " is not sent anywhere");
    return {true, "", ""};
}

HostCallResult DesktopHost::callStaticString(const std::string&, const std::string&, const std::string&,
                                             const std::string& arg)
{
    json envelope = json::parse(arg, nullptr, false);
    if (!envelope.is_object()) return {false, "", "malformed message"};
    std::string func = textField(envelope, "func");
    json data = envelopeData(envelope);
    json answer = json::object();
    if (func == "getSystemInfo") {
        json value = systemInfo(textField(data, "key"));
        if (!value.is_null()) answer["value"] = value;
    } else if (func == "getAppConfig") {
        answer["value"] =
            getAppConfig(textField(data, "mode"), textField(data, "key"), textField(data, "value"));
    } else {
        command(envelope);
    }
    return {true, answer.dump(), ""};
}

HostValueResult DesktopHost::callClassMethod(const std::string&, const std::string& method, const json& args)
{
    // The iOS road's envelope comes as the argument table's "info" text.
    if (args.is_object() && args.contains("info") && command(json::parse(textField(args, "info"), nullptr, false)))
        return {true, nullptr, ""};
    if (method == "getPhoneID") return {true, getPhoneId(), ""};
    if (method == "getNetState") return {true, getNetState(), ""};
    if (method == "getBatteryLevel") return {true, getBatteryLevel(), ""};
    if (method == "getAppInfo") {
        json info = getApplicationInfo();
        if (info.is_null()) return {false, nullptr, "no application info"};
        return {true, info.dump(), ""};
    }
    logDebug("desktop host: ", method, " is not sent anywhere");
    return {true, nullptr, ""};
}

json DesktopHost::systemInfo(const std::string& key)
{
    if (key == "phoneID") return getPhoneId();
    if (key == "netState") return getNetState();
    if (key == "batteryLevel") return getBatteryLevel();
    if (key == "macAddress") return getDeviceAddress();
    return nullptr;
}

std::string DesktopHost::getDeviceAddress()
{
    unsigned bytes[6];
    for (int i = 0; i < 6; ++i)
        bytes[i] = static_cast<unsigned>(std::stoul(phoneId_.substr(i * 2, 2), nullptr, 16));
    bytes[0] = (bytes[0] & 0xFEu) | 0x02u; // unicast, locally administered
    char buf[18];
    std::snprintf(buf, sizeof buf, "%02x:%02x:%02x:%02x:%02x:%02x", bytes[0], bytes[1], bytes[2], bytes[3],
                  bytes[4], bytes[5]);
    return buf;
}

std::string DesktopHost::getAppConfig(const std::string& mode, const std::string& key,
                                      const std::string& fallback)
{
    const json& config = settings_.appConfig;
    if (!config.is_object()) return fallback;
    auto group = config.find(mode);
    if (group == config.end() || !group->is_object() || !group->contains(key)) return fallback;
    return textField(*group, key);
}

} // namespace engine
