/*
 * Builds the request for the client parameters and turns its reply into the shared globals. A
 * reply passes from text to an outer object, then its data is deciphered into a second object,
 * whose keys are checked and gathered in a local record. Only a complete record is copied to the
 * globals, so a bad reply leaves them as they were. The package id ties both halves together:
 * building the address may replace it, and decoding copies it into the channel and application
 * ids.
 */
#include "src/ServerParametor.h"

#include "core/game/GameController.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/host/HostApplication.h"
#include "engine/platform/Application.h"

#include <charconv>

using nlohmann::json;

json g_serverParametors = json::object();
int PUBLISHER_ID = 0;
int CHANNEL_ID = 0;
bool THIRD_PARTY_SDK_ON = true;
std::string IAP_SERVER_URL;
std::string LOGIN_SERVER_URL;
std::string DNS_SERVER_IP;
int DNS_SERVER_PORT = 4300;
std::string PassWordMD5ExtStr;
std::string CreateOrderDataDESKey;
std::string CreateOrderSignCodeMD5Key;
std::string LoginSignCodeMD5Key;
int AppID = 0;
std::string AppSecret;
bool HOTUP = true;
std::string UPDATE_URL;
std::string UPDATE_VERSION;
std::string UPDATE_NEW_APP_URL;
int PAY_TYPE = 0;
int LOGIN_TYPE = 1;

namespace {

// The whole text must be the number: "42" and "-5" pass, while "", "12a", " 7", "+7" and values
// too large for an int give none.
std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A number as sent, or a text holding a whole number.
std::optional<int> numberOf(const json& v)
{
    // Only integers count here: 5 passes, 5.0 is a floating value and gives none, and 3000000000
    // is refused by the range check instead of being cut down to an int.
    if (v.is_number_integer()) {
        auto n = v.get<long long>();
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
        return std::nullopt;
    }
    if (v.is_string()) return wholeNumber(v.get_ref<const std::string&>());
    return std::nullopt;
}

// Only the text "true" switches a flag on; a JSON true is not a string and reads as false, as does
// "True" or "1".
bool isTrueText(const json& v)
{
    return v.is_string() && v.get_ref<const std::string&>() == "true";
}

// Accepts the record as an object or as JSON text holding one. The version is required because the
// request address needs it; a missing bid or package name just becomes empty.
std::optional<ApplicationInfo> recordOf(const json& v)
{
    json rec = v.is_string() ? engine::parseJsonText(v.get<std::string>()) : v;
    if (!rec.is_object()) return std::nullopt;
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = rec.find(key);
        if (it == rec.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    auto version = text("versionCode");
    if (!version) return std::nullopt;
    return ApplicationInfo{text("bid").value_or(""), text("packageName").value_or(""), *version};
}

// The values of one reply before any global takes them.
struct Parametors {
    int publisherId = 0;
    bool thirdPartySdk = false;
    std::string iapUrl, loginUrl, gateIp, pwdKey, orderDesKey, orderMd5Key, authSignKey, appSecret;
    bool hotUp = false;
    std::string updateUrl, updateVersion;
    // Optional because the reply may omit these two keys; an unset value later leaves its global
    // untouched.
    std::optional<std::string> installUrl;
    int payType = 0;
    std::optional<int> loginType;
};

// The first key that is missing or unusable, or none.
std::optional<std::string> read(const json& p, Parametors& out)
{
    // The pointer returned refers into p, so it is good only while p lives unchanged.
    auto find = [&](const char* key) -> const json* {
        auto it = p.find(key);
        return it == p.end() ? nullptr : &*it;
    };
    auto text = [&](const char* key, std::string& to) {
        const json* v = find(key);
        if (!v || !v->is_string()) return false;
        to = v->get<std::string>();
        return true;
    };
    auto number = [&](const char* key, int& to) {
        const json* v = find(key);
        auto n = v ? numberOf(*v) : std::nullopt;
        if (n) to = *n;
        return n.has_value();
    };
    // Fails only when the key is absent; a value of another type or wording is accepted and means
    // off.
    auto flag = [&](const char* key, bool& to) {
        const json* v = find(key);
        if (v) to = isTrueText(*v);
        return v != nullptr;
    };
    // The checks run in turn and stop at the first failure, so out may be partly filled when a key
    // is returned and must then be dropped.
    if (!number("publishid", out.publisherId)) return "publishid";
    if (!flag("thirdpartysdk", out.thirdPartySdk)) return "thirdpartysdk";
    if (!text("appstoreverifyurl", out.iapUrl)) return "appstoreverifyurl";
    if (!text("authurl", out.loginUrl)) return "authurl";
    if (!text("gamegateip", out.gateIp)) return "gamegateip";
    if (!text("loginpwdkey", out.pwdKey)) return "loginpwdkey";
    if (!text("createorderdeskey", out.orderDesKey)) return "createorderdeskey";
    if (!text("createordermd5key", out.orderMd5Key)) return "createordermd5key";
    if (!text("authsignkey", out.authSignKey)) return "authsignkey";
    if (!text("authappkey", out.appSecret)) return "authappkey";
    if (!flag("hotup", out.hotUp)) return "hotup";
    if (!text("updateurl", out.updateUrl)) return "updateurl";
    // Packages come from there: with hot update on, it must be a web address.
    if (out.hotUp && !config::urlFault(out.updateUrl).empty()) return "updateurl";
    if (!text("version", out.updateVersion)) return "version";
    if (!number("paytype", out.payType)) return "paytype";
    // Absence is fine for this key and the next, but a present value of the wrong type fails the
    // whole read.
    if (const json* v = find("installurl")) {
        if (!v->is_string()) return "installurl";
        out.installUrl = v->get<std::string>();
    }
    if (const json* v = find("authtype")) {
        out.loginType = numberOf(*v);
        if (!out.loginType) return "authtype";
    }
    return std::nullopt;
}

} // namespace

// The two ids copy g_packageID as it stands at this call; if the id changes afterwards, they
// follow only at the next successful decode.
void loadServerParametorDefaults()
{
    g_serverParametors = json::object();
    PUBLISHER_ID = 0;
    CHANNEL_ID = g_packageID;
    THIRD_PARTY_SDK_ON = true;
    IAP_SERVER_URL.clear();
    LOGIN_SERVER_URL.clear();
    DNS_SERVER_IP.clear();
    // An override of 0 counts as none. Decoding a reply does not touch the port, so the value
    // chosen here outlasts it.
    DNS_SERVER_PORT = config::gatewayPortOverride() ? config::gatewayPortOverride() : 4300;
    PassWordMD5ExtStr.clear();
    CreateOrderDataDESKey.clear();
    CreateOrderSignCodeMD5Key.clear();
    LoginSignCodeMD5Key.clear();
    AppID = g_packageID;
    AppSecret.clear();
    HOTUP = true;
    UPDATE_URL.clear();
    UPDATE_VERSION.clear();
    UPDATE_NEW_APP_URL.clear();
    PAY_TYPE = 0;
    LOGIN_TYPE = 1;
}

std::optional<ApplicationInfo> getApplicationInfo()
{
    using engine::Platform;
    switch (engine::Application::getInstance().getTargetPlatform()) {
    case Platform::Android:
        return ClientAppInfo;
    case Platform::IOS: {
        auto result = engine::HostApplication::current()->callClassMethod("AppController", "getAppInfo",
                                                                          json::object());
        // A failed call and an unusable record end the same way: a warning and no record, which in
        // turn stops the request address from being built.
        auto record = result.ok ? recordOf(result.value) : std::nullopt;
        if (!record) engine::logWarn("ServerParametor: the host gave no application record");
        return record;
    }
    // The development desktop build acts like the other desktops.
    case Platform::Windows:
    case Platform::Mac:
    case Platform::Linux:
        return ApplicationInfo{config::desktopBundleId(), "", "1.2.0"};
    case Platform::Other:
        break;
    }
    return std::nullopt;
}

std::string getAppConfig(const std::string& mode, const std::string& key, const std::string& fallback)
{
    if (engine::Application::getInstance().getTargetPlatform() != engine::Platform::Android) return fallback;
    return engine::HostApplication::current()->getAppConfig(mode, key, fallback);
}

std::optional<std::string> buildParametorRequestURL()
{
    auto info = getApplicationInfo();
    if (!info) return std::nullopt;
    // The current id is the fallback, so where no host setting exists it is parsed back to the
    // same number and nothing changes.
    std::string answer = getAppConfig("app", "game_packageID", std::to_string(g_packageID));
    if (auto id = wholeNumber(answer))
        g_packageID = *id;
    else
        engine::logWarn("ServerParametor: host package id is not a number; keeping ", g_packageID);
    // The base address must already end where a parameter can begin. With version 1.2.0 and
    // package id 7, "version=1.2.0&packageid=7" is added to it.
    return g_parametorRequestURL + "version=" + info->versionCode +
           "&packageid=" + std::to_string(g_packageID);
}

ParametorOutcome decodeServerParametor(const json& params)
{
    if (!params.is_object()) return ParametorOutcome::Unchanged;
    Parametors p;
    // Reading goes into the local record first; returning here keeps all globals at their former
    // values.
    if (auto missing = read(params, p)) {
        engine::logError("ServerParametor: the parameters lack a usable '", *missing, "'");
        return ParametorOutcome::Failed;
    }
    g_serverParametors = params;
    PUBLISHER_ID = p.publisherId;
    THIRD_PARTY_SDK_ON = p.thirdPartySdk;
    IAP_SERVER_URL = p.iapUrl;
    LOGIN_SERVER_URL = p.loginUrl;
    DNS_SERVER_IP = p.gateIp;
    PassWordMD5ExtStr = p.pwdKey;
    CreateOrderDataDESKey = p.orderDesKey;
    CreateOrderSignCodeMD5Key = p.orderMd5Key;
    LoginSignCodeMD5Key = p.authSignKey;
    AppSecret = p.appSecret;
    HOTUP = p.hotUp;
    UPDATE_URL = p.updateUrl;
    UPDATE_VERSION = p.updateVersion;
    // Without the key, the address from an earlier reply or from the defaults stays; the login
    // type below behaves alike.
    if (p.installUrl) UPDATE_NEW_APP_URL = *p.installUrl;
    PAY_TYPE = p.payType;
    if (p.loginType) LOGIN_TYPE = *p.loginType;
    // Both ids come from the client's own package id, not from the reply.
    CHANNEL_ID = g_packageID;
    AppID = g_packageID;
    return ParametorOutcome::Decoded;
}

ParametorOutcome decodeParametorReply(const std::string& replyText)
{
    // Turns each "\/" into "/": in "http:\/\/a" the first match at 5 loses its backslash, and the
    // search from 6 finds the second.
    std::string text = replyText;
    for (size_t at = text.find("\\/"); at != std::string::npos; at = text.find("\\/", at + 1))
        text.erase(at, 1);
    json reply = engine::parseJsonText(text);
    if (!reply.is_object() || !reply.contains("data")) {
        engine::logError("ServerParametor: the reply is not an object with data");
        return ParametorOutcome::Failed;
    }
    const json& data = reply["data"];
    // Data that is not a string skips deciphering and leaves this text empty.
    std::string plain =
        data.is_string()
            ? tolv::GameController::decodeWithBase64AndDes(data.get<std::string>(), g_serverConfigDESKey)
            : std::string();
    json params = engine::parseJsonText(plain);
    // Checked here so that a reply cannot end as Unchanged, which decodeServerParametor returns
    // for anything but an object.
    if (!params.is_object()) {
        // Going on with the defaults would leave the player a retry that never asks again.
        engine::logError("ServerParametor: the reply's data cannot be deciphered into a parameter object");
        return ParametorOutcome::Failed;
    }
    return decodeServerParametor(params);
}
