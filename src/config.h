#pragma once
// The build settings: fixed for a build, read from the one settings file of the
// project. The application settings are loaded once by the entry; the client
// settings every time the update screen's module is loaded.
#include "engine/base/Types.h"
#include "engine/network/HttpTransport.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct PackConfigInfo {
    std::string URL; // address of the split-package list
    int threadCount = 0;
};

// The application record that the parameter request reports.
struct ApplicationInfo {
    std::string bid;
    std::string packageName;
    std::string versionCode;
};

// Application settings.
extern int DEBUG;
extern bool GAME_SHOW_DEBUG_WINDOW;
extern std::string GAMEVERSION;
extern bool GAME_HAS_GUIDE;
extern bool GAME_OPEN_SWITCH;
extern int PACK_SPLIT_MODE;
extern PackConfigInfo PACK_CONFIG;

// Client settings.
extern std::string YAYA_APPID;
extern int LOGIN_SERVER_MODE;
extern int ClientPacketID;
extern int g_packageID;
extern std::string g_parametorRequestURL;
// Deciphers the parameter reply. Never log it.
extern std::string g_serverConfigDESKey;
extern ApplicationInfo ClientAppInfo;

namespace config {

// Resource name (through the search paths) or full path of the settings file.
inline constexpr const char* kDefaultSettingsFile = "settings/build.json";
// The path every parameter-service address ends in.
inline constexpr const char* kParametorPath = "/game/clientinfo2/?";

void setSettingsFile(std::string path);
const std::string& settingsFile();

// A whole parameter-service address to use in place of the one the server mode
// selects (development); "" drops it. It outlives reloads of the client settings.
void setParametorUrlOverride(std::string url);
// A gateway port in place of the fixed one (development: a backend on a free port);
// 0 drops it. It outlives reloads of the parameter defaults.
void setGatewayPortOverride(int port);
int gatewayPortOverride();
// The override as given to the setter, with the "?" or "&" it appended; "" when none.
const std::string& parametorUrlOverride();

// Application settings that are not shared names.
struct AppSettings {
    bool frameworkLayer = true;
    bool frameStatistics = false;
    bool implicitSharedNames = false;
    engine::Size designResolution{960, 640};
};
const AppSettings& appSettings();
// Bundle identifier that desktop builds report.
const std::string& desktopBundleId();

// Each loads its group from the settings file. On a missing file, bad JSON or a
// missing or ill-typed setting it logs what is wrong, changes nothing and returns false.
bool loadAppSettings();
bool loadClientSettings();
// The same from a settings document already read (tests, tools).
bool loadAppSettings(const nlohmann::json& doc);
bool loadClientSettings(const nlohmann::json& doc);

// The "links" group: how long each server link waits, in seconds (0 waits without
// end): connectTimeout and firstReplyTimeout, the spellings of the "http" group (the
// former connectTimeOutSeconds and firstReplyTimeOutSeconds are still read, with a
// warning). Handed to the network manager (NetManager::setTimeOuts); what the group
// lacks keeps the manager's default, and an ill-typed value changes nothing and
// returns false.
bool loadLinkSettings(const nlohmann::json& doc);

// Why an address is unusable as a service address: "" when it is an absolute address
// with one of the schemes, a host and at most a valid port, free of spaces and
// control characters. The reason never quotes the address's query.
std::string urlFault(const std::string& url, const std::vector<std::string>& schemes = {"http", "https"});

// The web payment page's settings ("payment" of the client group, optional): the hosts a
// page may come from, the download pages of the two payment apps by platform, and the
// package an "intent://" address must name to start the payment app.
struct PaymentSettings {
    std::vector<std::string> pageHosts;
    std::string alipayIos, weixinIos, alipayAndroid, weixinAndroid;
    std::string intentPackage;
};
const PaymentSettings& paymentSettings();

// Schemes the new-application address may have (setting "newAppUrlSchemes", default http and https).
const std::vector<std::string>& newAppUrlSchemes();

// Bounds of the web exchanges, by kind: the "http" group of the settings file.
// A missing group or field keeps its default here; an ill-typed one is logged
// and keeps its default too, so that a bad value never lifts a bound.
struct HttpSettings {
    engine::HttpLimits parameter{3, 8, 64u << 10};
    engine::HttpLimits account{3, 8, 16u << 10};
    engine::HttpLimits notice{3, 8, 256u << 10};
    engine::HttpLimits product{3, 8, 256u << 10};
    engine::HttpLimits packageList{3, 8, 256u << 10};
    // Sized for the largest package the list offers.
    engine::HttpLimits package{5, 900, 256ull << 20};
    uint64_t packageMaxUnpackedBytes = 1ull << 30;
    uint64_t packageMaxEntries = 50000;
};
const HttpSettings& httpSettings();
// Loaded with the client settings; a document without the group restores the defaults.
void loadHttpSettings(const nlohmann::json& doc);

// Resource folders that hold keys or service addresses: no update package may write there.
inline constexpr const char* kProtectedResourcePaths[] = {"settings"};

// Parameter-service base address for a server mode: the sandbox host for 1, the
// production host for 0, 2 and -1; "" for any other mode.
std::string parametorUrlForMode(int mode, const std::string& productionHost, const std::string& sandboxHost);

} // namespace config
