/*
 * Loads the build settings from one JSON file into global variables and file-level objects that
 * the rest of the program reads through accessors. Two styles of reading exist side by side. The
 * application and client groups go through a reader that remembers the first problem, and they are
 * stored only when the whole group is good. The web bounds and link time-outs are optional
 * numbers, where an absent one keeps its default. Overrides set by the setters are kept apart from
 * the loaded values, so a reload doesn't lose them.
 */
#include "src/config.h"

#include "core/net/NetManager.h"
#include "engine/base/Log.h"
#include "engine/network/Url.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <type_traits>

using nlohmann::json;

// These globals hold the values given here until a load of their group succeeds as a whole.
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
PaymentSettings g_paymentSettings;

// Reads typed settings of one group and remembers the first problem, so that a
// group is taken whole or not at all.
class GroupReader {
public:
    GroupReader(const json& doc, const char* group) : GroupReader(&doc, group, group) {}

    // On a problem this records it and returns null, and the typed readers below then give 0,
    // false or an empty text. Reading may therefore go on to the end of a group, but the values
    // count only if ok() still holds.
    const json* field(const char* key, json::value_t type, const char* expected)
    {
        if (!obj_) return nullptr;
        auto it = obj_->find(key);
        // The parser stores a written 5 as unsigned and -1 as signed, so an integer setting must
        // accept both kinds; with the type comparison alone, 5 would be refused. 5.0 is a float
        // and doesn't fit.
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
        // Checked only while nothing has failed, since a missing text would come back empty and
        // has already been recorded.
        if (ok())
            if (std::string why = urlFault(url); !why.empty()) fail(key, "is not a web address (" + why + ")");
        return url;
    }
    // The sub-reader has its own error. The caller must hand it back with absorb(), or a problem
    // in the nested group goes unnoticed.
    GroupReader sub(const char* key) { return GroupReader(obj_, key, group_ + "." + key); }
    void absorb(const GroupReader& other)
    {
        if (ok() && !other.ok()) error_ = other.error_;
    }
    // Only the first problem is kept. A missing URL in the group "app.PACK_CONFIG" reads "setting
    // app.PACK_CONFIG.URL is missing or not a text"; an empty key names the group itself.
    void fail(const std::string& key, const std::string& why)
    {
        if (ok()) error_ = "setting " + group_ + (key.empty() ? "" : "." + key) + " " + why;
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    GroupReader(const json* parent, const char* key, std::string name) : group_(std::move(name))
    {
        // A null parent occurs when the enclosing group was itself missing. No iterator is
        // compared then, and this reader fails like any other with a missing group.
        auto it = parent ? parent->find(key) : json::const_iterator();
        if (parent && it != parent->end() && it->is_object())
            obj_ = &*it;
        else
            fail("", "is missing or not an object");
    }

    std::string group_;
    // Points into the document given to the constructor, which must outlive the reader.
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
    // With exceptions switched off, bad JSON yields a discarded value. That is no object either,
    // so the one test below covers both broken text and a list or plain value at the top.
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

// Takes effect at the next load; an empty path brings back the default file.
void setSettingsFile(std::string path)
{
    g_settingsFile = path.empty() ? kDefaultSettingsFile : std::move(path);
}
const std::string& settingsFile()
{
    return g_settingsFile;
}
// An address without a query gets "?", one ending in "?a=1" gets "&", and one already ending in
// "?" or "&" stays as it is. The next load of the client settings copies the result into
// g_parametorRequestURL, so set it before that load.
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
    // A port outside 1 to 65535, such as 70000, counts as 0 and so drops the override.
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

const PaymentSettings& paymentSettings()
{
    return g_paymentSettings;
}

// A reload assigns over this list, so a kept reference shows the new schemes, while iterators or
// pointers to its elements may no longer be valid.
const std::vector<std::string>& newAppUrlSchemes()
{
    return g_newAppUrlSchemes;
}

// The checks run from the cheapest to the most specific and the first that fails gives the reason.
std::string urlFault(const std::string& url, const std::vector<std::string>& schemes)
{
    if (url.empty()) return "empty";
    // Taken as unsigned char, bytes above 0x7f count as large values and pass. As a signed char
    // they would be negative and be refused as control characters.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
        return "holds spaces or control characters";
    const engine::UrlParts parts = engine::splitUrl(url);
    if (!parts.hasScheme) return "no scheme";
    std::string scheme(parts.scheme);
    // Lowered so that "HTTPS" matches "https"; the entries of the list are compared as they stand
    // and must be in lower case.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) return "scheme '" + scheme + "' not allowed";
    if (parts.authority.find('@') != std::string_view::npos) return "carries user information";
    if (parts.hasPort) {
        const std::string_view digits = parts.port;
        // At most five digits keep stoi within int. 99999 still gets through here and is refused
        // by the range test; an empty or non-numeric port becomes 0 and is refused there too.
        const bool number =
            !digits.empty() && digits.size() <= 5 &&
            std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); });
        const int port = number ? std::stoi(std::string(digits)) : 0;
        if (port < 1 || port > 65535) return "bad port";
    }
    if (parts.host.empty()) return "no host";
    return {};
}

// The path begins with a slash and is simply appended, so the hosts are given without one at the
// end. The empty result for an unknown mode is what loadClientSettings turns into a failure.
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

// A key of a number setting; `former` is a spelling that settings files written
// before may still carry.
struct NumberKey {
    const char* name;
    const char* former = nullptr;
};

// Zero itself allowed: a time-out of 0 waits without end.
enum class Least { Positive, Zero };

// The group of that key (`where` names it in the log): null when absent, and null
// with `bad` set (logged) when it is not an object.
const json* groupOf(const json& parent, const char* key, const std::string& where, bool& bad)
{
    // A parent that is no object counts as having no such group and leaves `bad` alone.
    if (!parent.is_object()) return nullptr;
    auto it = parent.find(key);
    if (it == parent.end()) return nullptr;
    if (it->is_object()) return &*it;
    engine::logError("config: setting ", where, " is not an object in '", g_settingsFile,
                     "'; it is not read");
    // Only ever set, never cleared, so one flag can gather the outcome of several calls.
    bad = true;
    return nullptr;
}

// Every number of the "http" and "links" groups goes through here: one field into
// `out` when it is there and fits; false, logged, and `out` kept otherwise.
template <typename T>
bool readNumber(const json& group, const std::string& where, NumberKey key, T& out,
                Least least = Least::Positive)
{
    const char* spelled = key.name;
    auto it = group.find(key.name);
    // The former spelling is tried only when the present one is absent, so with both in the file
    // the present one wins.
    if (it == group.end() && key.former) {
        it = group.find(key.former);
        if (it != group.end()) {
            spelled = key.former;
            engine::logWarn("config: setting ", where, ".", key.former, " is read as ", where, ".", key.name,
                            ", its spelling now, in '", g_settingsFile, "'");
        }
    }
    // An absent number is no error: `out` keeps the default it came with.
    if (it == group.end()) return true;
    // A floating-point target also takes a whole number like 3, while a whole-number target
    // refuses 3.5.
    const bool number = std::is_floating_point_v<T> ? it->is_number() : it->is_number_integer();
    const double value = number ? it->get<double>() : 0;
    // The sign is tested on the double, before the conversion to T. Converted first, -1 would turn
    // into a huge bound in an unsigned target.
    if (!number || value < 0 || (value == 0 && least == Least::Positive)) {
        engine::logError("config: setting ", where, ".", spelled, " is not a ",
                         least == Least::Zero ? "number of 0 or more" : "positive number", " in '",
                         g_settingsFile, "'; ", out, " stays");
        return false;
    }
    out = it->get<T>();
    return true;
}

// The results of the reads are dropped on purpose, so that each field stands alone: with a timeout
// of 20 and a maxBytes of -1, the time-out becomes 20 and the other bounds keep their defaults.
void readLimits(const json& http, const char* kind, engine::HttpLimits& out)
{
    bool bad = false;
    const std::string where = std::string("http.") + kind;
    const json* group = groupOf(http, kind, where, bad);
    if (!group) return;
    readNumber(*group, where, {"connectTimeout"}, out.connectTimeoutSeconds);
    readNumber(*group, where, {"timeout"}, out.timeoutSeconds);
    readNumber(*group, where, {"maxBytes"}, out.maxBodyBytes);
}

} // namespace

const HttpSettings& httpSettings()
{
    return g_httpSettings;
}

void loadHttpSettings(const json& doc)
{
    // Starts from fresh defaults and not from the bounds in force, so a number removed from the
    // file falls back to its default on reload.
    HttpSettings s;
    bool bad = false;
    if (const json* http = groupOf(doc, "http", "http", bad)) {
        readLimits(*http, "parameter", s.parameter);
        readLimits(*http, "account", s.account);
        readLimits(*http, "notice", s.notice);
        readLimits(*http, "product", s.product);
        readLimits(*http, "packageList", s.packageList);
        readLimits(*http, "package", s.package);
        readNumber(*http, "http", {"packageMaxUnpackedBytes"}, s.packageMaxUnpackedBytes);
        readNumber(*http, "http", {"packageMaxEntries"}, s.packageMaxEntries);
    }
    g_httpSettings = s;
}

// Everything is read into locals first and stored only after the report, so a bad setting at the
// end can't leave a mixture of old and new values. All settings of the group are required,
// including those whose struct has defaults.
bool loadAppSettings(const json& doc)
{
    GroupReader r(doc, "app");
    AppSettings extras;
    int debug = r.integer("DEBUG");
    extras.frameworkLayer = r.boolean("frameworkLayer");
    extras.frameStatistics = r.boolean("frameStatistics");
    extras.implicitSharedNames = r.boolean("implicitSharedNames");
    if (const json* res = r.field("designResolution", json::value_t::array, "[width, height]")) {
        // The size is tested first, because indexing a constant JSON list past its end is
        // undefined.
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
    // A braced list is evaluated left to right, so a bad URL is recorded ahead of a bad
    // threadCount.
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
    // The web bounds have no part in the result: they are replaced before the client group is
    // looked at, whether or not that group is then accepted.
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
    // DES takes a key of 8 bytes, and size() counts bytes, not characters of a multi-byte text.
    if (r.ok() && desKey.size() != 8) r.fail("g_serverConfigDESKey", "is not 8 characters");
    GroupReader app = r.sub("ClientAppInfo");
    ApplicationInfo appInfo{app.text("bid"), app.text("packageName"), app.text("versionCode")};
    r.absorb(app);
    std::string bundleId = r.text("desktopBundleId");
    std::vector<std::string> schemes{"http", "https"};
    // Looked up by hand because the reader treats every absent setting as a problem, while this
    // one is optional and then leaves http and https.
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
    // Stays empty when the file has no payment group. A group that is there must be complete, or
    // the whole client load fails.
    PaymentSettings payment;
    if (auto it = doc.find("client"); it != doc.end() && it->is_object() && it->contains("payment")) {
        const json& p = (*it)["payment"];
        auto text = [](const json& o, const char* a, const char* b) -> std::optional<std::string> {
            // The order matters: indexing a constant object by a key it lacks is undefined, so
            // each level is tested with contains() before it is entered.
            if (!o.is_object() || !o.contains(a) || !o[a].is_object() || !o[a].contains(b) || !o[a][b].is_string())
                return std::nullopt;
            return o[a][b].get<std::string>();
        };
        // value() throws on anything but an object, hence the test. Otherwise both become null and
        // the checks below refuse the group.
        const json hosts = p.is_object() ? p.value("pageHosts", json()) : json();
        const json pages = p.is_object() ? p.value("downloadPages", json()) : json();
        auto ai = text(pages, "ios", "alipay"), wi = text(pages, "ios", "weixin");
        auto aa = text(pages, "android", "alipay"), wa = text(pages, "android", "weixin");
        const bool hostsOk = hosts.is_array() && std::all_of(hosts.begin(), hosts.end(), [](const json& h) {
                                 return h.is_string() && !h.get<std::string>().empty();
                             });
        // The call of value() on p is reached only when hostsOk holds, which requires p to be an
        // object; keep hostsOk first in the chain.
        if (!hostsOk || !ai || !wi || !aa || !wa || !p.value("intentPackage", json()).is_string())
            r.fail("payment", "needs pageHosts, the four downloadPages and intentPackage");
        else
            payment = {hosts.get<std::vector<std::string>>(), *ai, *wi, *aa, *wa, p["intentPackage"].get<std::string>()};
    }
    std::string url = parametorUrlForMode(mode, production, sandbox);
    // The path is never empty, so an empty address can only mean an unknown mode, such as 3.
    if (r.ok() && url.empty()) r.fail("LOGIN_SERVER_MODE", "is not one of -1, 0, 1, 2");
    if (!report(r)) return false;

    YAYA_APPID = voiceId;
    LOGIN_SERVER_MODE = mode;
    ClientPacketID = packetId;
    g_packageID = packetId;
    // The override replaces only the resulting address. The mode and both hosts in the file must
    // still be valid for the load to get this far.
    g_parametorRequestURL = g_parametorOverride.empty() ? url : g_parametorOverride;
    g_serverConfigDESKey = desKey;
    ClientAppInfo = appInfo;
    g_desktopBundleId = bundleId;
    g_newAppUrlSchemes = std::move(schemes);
    g_paymentSettings = std::move(payment);
    return true;
}

bool loadLinkSettings(const json& doc)
{
    tolv::LinkTimeOuts links;
    bool bad = false;
    if (const json* group = groupOf(doc, "links", "links", bad)) {
        // The call stands on the right of |= and so runs in any case; both numbers are read and
        // each problem is logged. With a connectTimeout of 5 and a firstReplyTimeout of -1, the 5
        // reaches only the local record and the manager keeps what it had.
        bad |= !readNumber(*group, "links", {"connectTimeout", "connectTimeOutSeconds"}, links.connectSeconds,
                           Least::Zero);
        bad |= !readNumber(*group, "links", {"firstReplyTimeout", "firstReplyTimeOutSeconds"},
                           links.firstReplySeconds, Least::Zero);
    }
    if (bad) return false;
    // Also reached without a "links" group, which hands the manager its defaults again.
    tolv::NetManager::setTimeOuts(links);
    return true;
}

bool loadAppSettings()
{
    auto doc = readSettingsFile();
    // The link settings are tried only after the application group was accepted; that group stays
    // stored even if the links then fail.
    return doc && loadAppSettings(*doc) && loadLinkSettings(*doc);
}

bool loadClientSettings()
{
    // The file is read anew on each call, so a changed file or a new path from setSettingsFile
    // shows at the next load.
    auto doc = readSettingsFile();
    return doc && loadClientSettings(*doc);
}

} // namespace config
