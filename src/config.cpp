#include "src/config.h"

#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <type_traits>

using nlohmann::json;

int DEBUG = 0;
bool GAME_SHOW_DEBUG_WINDOW = false;
std::string GAMEVERSION;
bool GAME_HAS_GUIDE = false;
bool GAME_OPEN_SWITCH = false;
int PACK_SPLIT_MODE = 0;
PackConfigInfo PACK_CONFIG;

std::string YAYA_APPID;
int LOGIN_SERVER_MODE = 0;
int ClientPacketID = 0;
int g_packageID = 0;
std::string g_parametorRequestURL;
std::string g_serverConfigDESKey;
ApplicationInfo ClientAppInfo;

namespace config {
namespace {

std::string g_settingsFile = kDefaultSettingsFile;
std::string g_parametorOverride;
int g_gatewayPortOverride = 0;
AppSettings g_appSettings;
HttpSettings g_httpSettings;
std::string g_desktopBundleId;
std::vector<std::string> g_newAppUrlSchemes{"http", "https"};

// Reads typed settings of one group and remembers the first problem, so that a
// group is taken whole or not at all.
class GroupReader {
public:
    GroupReader(const json& doc, const char* group) : GroupReader(&doc, group, group) {}

    const json* field(const char* key, json::value_t type, const char* expected)
    {
        if (!obj_) return nullptr;
        auto it = obj_->find(key);
        bool fits = it != obj_->end() &&
                    (it->type() == type ||
                     (type == json::value_t::number_integer && it->type() == json::value_t::number_unsigned));
        if (!fits) {
            fail(key, std::string("is missing or not ") + expected);
            return nullptr;
        }
        return &*it;
    }
    int integer(const char* key)
    {
        const json* v = field(key, json::value_t::number_integer, "an integer");
        return v ? v->get<int>() : 0;
    }
    bool boolean(const char* key)
    {
        const json* v = field(key, json::value_t::boolean, "true or false");
        return v && v->get<bool>();
    }
    std::string text(const char* key)
    {
        const json* v = field(key, json::value_t::string, "a text");
        return v ? v->get<std::string>() : std::string();
    }
    // A text that must be a web address.
    std::string address(const char* key)
    {
        std::string url = text(key);
        if (ok())
            if (std::string why = urlFault(url); !why.empty()) fail(key, "is not a web address (" + why + ")");
        return url;
    }
    GroupReader sub(const char* key) { return GroupReader(obj_, key, group_ + "." + key); }
    void absorb(const GroupReader& other)
    {
        if (ok() && !other.ok()) error_ = other.error_;
    }
    void fail(const std::string& key, const std::string& why)
    {
        if (ok()) error_ = "setting " + group_ + (key.empty() ? "" : "." + key) + " " + why;
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    GroupReader(const json* parent, const char* key, std::string name) : group_(std::move(name))
    {
        auto it = parent ? parent->find(key) : json::const_iterator();
        if (parent && it != parent->end() && it->is_object())
            obj_ = &*it;
        else
            fail("", "is missing or not an object");
    }

    std::string group_;
    const json* obj_ = nullptr;
    std::string error_;
};

std::optional<json> readSettingsFile()
{
    auto& files = engine::FileUtils::getInstance();
    std::string path = files.fullPathForFilename(g_settingsFile);
    std::string text = path.empty() ? std::string() : files.getStringFromFile(path);
    if (text.empty()) {
        engine::logError("config: settings file '", g_settingsFile, "' is missing or empty");
        return std::nullopt;
    }
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        engine::logError("config: settings file '", g_settingsFile, "' is not a JSON object");
        return std::nullopt;
    }
    return doc;
}

bool report(const GroupReader& r)
{
    if (!r.ok()) engine::logError("config: ", r.error(), " in '", g_settingsFile, "'");
    return r.ok();
}

} // namespace

void setSettingsFile(std::string path)
{
    g_settingsFile = path.empty() ? kDefaultSettingsFile : std::move(path);
}
const std::string& settingsFile()
{
    return g_settingsFile;
}
void setParametorUrlOverride(std::string url)
{
    // The query is appended to the address as it stands.
    if (!url.empty() && url.find('?') == std::string::npos)
        url += '?';
    else if (!url.empty() && url.back() != '?' && url.back() != '&')
        url += '&';
    g_parametorOverride = std::move(url);
}
void setGatewayPortOverride(int port)
{
    g_gatewayPortOverride = port > 0 && port <= 65535 ? port : 0;
}
int gatewayPortOverride()
{
    return g_gatewayPortOverride;
}
const std::string& parametorUrlOverride()
{
    return g_parametorOverride;
}
const AppSettings& appSettings()
{
    return g_appSettings;
}
const std::string& desktopBundleId()
{
    return g_desktopBundleId;
}

const std::vector<std::string>& newAppUrlSchemes()
{
    return g_newAppUrlSchemes;
}

std::string urlFault(const std::string& url, const std::vector<std::string>& schemes)
{
    if (url.empty()) return "empty";
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
        return "holds spaces or control characters";
    size_t colon = url.find("://");
    if (colon == std::string::npos) return "no scheme";
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) return "scheme '" + scheme + "' not allowed";
    size_t hostStart = colon + 3;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (authority.find('@') != std::string::npos) return "carries user information";
    std::string host = authority;
    size_t portAt = authority.rfind(':');
    size_t bracket = authority.rfind(']'); // an IPv6 literal holds colons of its own
    if (portAt != std::string::npos && (bracket == std::string::npos || portAt > bracket)) {
        std::string port = authority.substr(portAt + 1);
        host = authority.substr(0, portAt);
        bool digits = !port.empty() && port.size() <= 5 &&
                      std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); });
        if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535) return "bad port";
    }
    if (host.empty()) return "no host";
    return {};
}

std::string parametorUrlForMode(int mode, const std::string& productionHost, const std::string& sandboxHost)
{
    switch (mode) {
    case 1:
        return sandboxHost + kParametorPath;
    case -1:
    case 0:
    case 2:
        return productionHost + kParametorPath;
    default:
        return {};
    }
}

namespace {

// Reads one field into `out` when it is there and fits; logs and keeps `out` otherwise.
template <typename T> void readBound(const json& group, const std::string& where, const char* key, T& out)
{
    auto it = group.find(key);
    if (it == group.end()) return;
    bool fits = std::is_floating_point_v<T> ? it->is_number() && it->get<double>() > 0
                                            : it->is_number_integer() && it->get<int64_t>() > 0;
    if (!fits) {
        engine::logError("config: setting ", where, ".", key, " is not a positive number; the default ",
                         out, " stays");
        return;
    }
    out = it->get<T>();
}

void readLimits(const json& http, const char* kind, engine::HttpLimits& out)
{
    auto it = http.find(kind);
    if (it == http.end()) return;
    std::string where = std::string("http.") + kind;
    if (!it->is_object()) {
        engine::logError("config: setting ", where, " is not an object; its defaults stay");
        return;
    }
    readBound(*it, where, "connectTimeout", out.connectTimeoutSeconds);
    readBound(*it, where, "timeout", out.timeoutSeconds);
    readBound(*it, where, "maxBytes", out.maxBodyBytes);
}

} // namespace

const HttpSettings& httpSettings()
{
    return g_httpSettings;
}

void loadHttpSettings(const json& doc)
{
    HttpSettings s;
    auto http = doc.is_object() ? doc.find("http") : json::const_iterator();
    if (doc.is_object() && http != doc.end()) {
        if (http->is_object()) {
            readLimits(*http, "parameter", s.parameter);
            readLimits(*http, "account", s.account);
            readLimits(*http, "notice", s.notice);
            readLimits(*http, "product", s.product);
            readLimits(*http, "packageList", s.packageList);
            readLimits(*http, "package", s.package);
            readBound(*http, "http", "packageMaxUnpackedBytes", s.packageMaxUnpackedBytes);
            readBound(*http, "http", "packageMaxEntries", s.packageMaxEntries);
        } else {
            engine::logError("config: setting http is not an object; the defaults stay");
        }
    }
    g_httpSettings = s;
}

bool loadAppSettings(const json& doc)
{
    GroupReader r(doc, "app");
    AppSettings extras;
    int debug = r.integer("DEBUG");
    extras.frameworkLayer = r.boolean("frameworkLayer");
    extras.frameStatistics = r.boolean("frameStatistics");
    extras.implicitSharedNames = r.boolean("implicitSharedNames");
    if (const json* res = r.field("designResolution", json::value_t::array, "[width, height]")) {
        if (res->size() == 2 && (*res)[0].is_number() && (*res)[1].is_number() &&
            (*res)[0].get<float>() > 0 && (*res)[1].get<float>() > 0)
            extras.designResolution = {(*res)[0].get<float>(), (*res)[1].get<float>()};
        else
            r.fail("designResolution", "is not two positive numbers");
    }
    bool showDebug = r.boolean("GAME_SHOW_DEBUG_WINDOW");
    std::string version = r.text("GAMEVERSION");
    bool hasGuide = r.boolean("GAME_HAS_GUIDE");
    bool openSwitch = r.boolean("GAME_OPEN_SWITCH");
    int splitMode = r.integer("PACK_SPLIT_MODE");
    GroupReader pack = r.sub("PACK_CONFIG");
    PackConfigInfo packConfig{pack.address("URL"), pack.integer("threadCount")};
    r.absorb(pack);
    if (!report(r)) return false;

    DEBUG = debug;
    g_appSettings = extras;
    GAME_SHOW_DEBUG_WINDOW = showDebug;
    GAMEVERSION = version;
    GAME_HAS_GUIDE = hasGuide;
    GAME_OPEN_SWITCH = openSwitch;
    PACK_SPLIT_MODE = splitMode;
    PACK_CONFIG = packConfig;
    return true;
}

bool loadClientSettings(const json& doc)
{
    loadHttpSettings(doc);
    GroupReader r(doc, "client");
    std::string voiceId = r.text("YAYA_APPID");
    int mode = r.integer("LOGIN_SERVER_MODE");
    int packetId = r.integer("ClientPacketID");
    GroupReader hosts = r.sub("parameterHosts");
    std::string production = hosts.address("production");
    std::string sandbox = hosts.address("sandbox");
    r.absorb(hosts);
    std::string desKey = r.text("g_serverConfigDESKey");
    if (r.ok() && desKey.size() != 8) r.fail("g_serverConfigDESKey", "is not 8 characters");
    GroupReader app = r.sub("ClientAppInfo");
    ApplicationInfo appInfo{app.text("bid"), app.text("packageName"), app.text("versionCode")};
    r.absorb(app);
    std::string bundleId = r.text("desktopBundleId");
    std::vector<std::string> schemes{"http", "https"};
    if (auto it = doc.find("client"); it != doc.end() && it->is_object() && it->contains("newAppUrlSchemes")) {
        const json& list = (*it)["newAppUrlSchemes"];
        bool texts = list.is_array() && std::all_of(list.begin(), list.end(), [](const json& s) {
                         return s.is_string() && !s.get<std::string>().empty();
                     });
        if (texts)
            schemes = list.get<std::vector<std::string>>();
        else
            r.fail("newAppUrlSchemes", "is not a list of scheme names");
    }
    std::string url = parametorUrlForMode(mode, production, sandbox);
    if (r.ok() && url.empty()) r.fail("LOGIN_SERVER_MODE", "is not one of -1, 0, 1, 2");
    if (!report(r)) return false;

    YAYA_APPID = voiceId;
    LOGIN_SERVER_MODE = mode;
    ClientPacketID = packetId;
    g_packageID = packetId;
    g_parametorRequestURL = g_parametorOverride.empty() ? url : g_parametorOverride;
    g_serverConfigDESKey = desKey;
    ClientAppInfo = appInfo;
    g_desktopBundleId = bundleId;
    g_newAppUrlSchemes = std::move(schemes);
    return true;
}

bool loadLinkSettings(const json& doc)
{
    tolv::LinkTimeOuts links;
    auto group = doc.find("links");
    if (group != doc.end()) {
        if (!group->is_object()) {
            engine::logError("config: setting links is not an object in '", g_settingsFile, "'");
            return false;
        }
        for (auto [key, value] : {std::pair{"connectTimeOutSeconds", &links.connectSeconds},
                                  std::pair{"firstReplyTimeOutSeconds", &links.firstReplySeconds}}) {
            auto it = group->find(key);
            if (it == group->end()) continue;
            if (!it->is_number() || it->get<double>() < 0) {
                engine::logError("config: setting links.", key, " is not a number of seconds in '",
                                 g_settingsFile, "'");
                return false;
            }
            *value = it->get<double>();
        }
    }
    tolv::NetManager::setTimeOuts(links);
    return true;
}

bool loadAppSettings()
{
    auto doc = readSettingsFile();
    return doc && loadAppSettings(*doc) && loadLinkSettings(*doc);
}

bool loadClientSettings()
{
    auto doc = readSettingsFile();
    return doc && loadClientSettings(*doc);
}

} // namespace config
