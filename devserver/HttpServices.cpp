/*
 * Answers the client's HTTP requests: start-up parameters, account pages, voice clips, the notice,
 * the product list, install reports and update files. configureServer sets the socket, worker and
 * time-out rules, and install registers the handlers. Many of these capture this, so the
 * HttpServices object must outlive the server's use of them. Requests may run on several workers
 * at once, which is why VoiceClips takes a lock and the count of failed downloads is raised in one
 * atomic step.
 */
#include "devserver/HttpServices.h"

#include "core/wire/Cipher.h"
#include "devserver/Crypto.h"
#include "devserver/GameCatalog.h"
#include "devserver/Log.h"
#include "devserver/UrlText.h"

#include <algorithm>
#include <cctype>
#include <httplib.h>
#include <sys/socket.h>

namespace devserver {

using nlohmann::json;

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
// Every connection holds a worker while it is open, so none is kept open idle: one request
// per connection (the reply says "Connection: close"). Workers then serve requests only, and
// a stop waits for no client's idle connection. A connection that sends nothing is dropped
// after the read time-out.
constexpr time_t kFirstRequestSeconds = 2;
constexpr time_t kReadTimeoutSeconds = 2;

// Returns void so that a handler can answer and leave in one return statement. dump() throws on
// strings that are not valid UTF-8, so the body must hold none.
void replyJson(httplib::Response& res, const json& body, int status = 200)
{
    res.status = status;
    res.set_content(body.dump(), kJsonType);
}

// A {ret, msg} failure of the order and parameter services.
json failure(const std::string& message)
{
    return {{"ret", 0}, {"msg", message}};
}

// Checks presence only: a key sent with an empty value counts as there.
bool hasAll(const httplib::Request& req, std::initializer_list<const char*> keys)
{
    return std::all_of(keys.begin(), keys.end(), [&](const char* key) { return req.has_param(key); });
}

// "&lt;" and "&gt;" in place of the angle brackets, then URL-encoded, as the board decodes it.
std::string encodeNotice(const std::string& markup)
{
    std::string escaped;
    for (char c : markup) {
        if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped.push_back(c);
    }
    return url::percentEncode(escaped);
}

std::string lowerCase(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char above 127 can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

// The result holds keys in plain text; the parameter handler encrypts it before sending. With
// wrongSignKey set, only the copy handed out gets the "-wrong" ending while the server's own keys
// stay as they are, so the two sides no longer agree on the signing key.
json clientParameters(const HttpSettings& s, const ServiceKeys& keys)
{
    return {
        {"publishid", s.publisherId},
        {"thirdpartysdk", "false"},
        {"appstoreverifyurl", s.baseUrl},
        {"authurl", s.baseUrl},
        {"gamegateip", s.gatewayHost},
        {"loginpwdkey", keys.passwordSuffix},
        {"createorderdeskey", keys.orderDesKey},
        {"createordermd5key", keys.orderSignKey},
        {"authsignkey", s.wrongSignKey ? keys.signKey + "-wrong" : keys.signKey},
        {"authappkey", keys.appSecret},
        {"hotup", "true"},
        {"updateurl", s.baseUrl + "/update/"},
        {"version", s.updateVersion},
        {"installurl", s.baseUrl + "/install.html"},
        {"paytype", s.payType},
        {"authtype", s.authType},
    };
}

HttpServices::HttpServices(HttpSettings settings, Store& store, const ServiceKeys& keys)
    : settings_(std::move(settings)), store_(store), keys_(keys), accounts_(store, keys)
{}

void configureServer(httplib::Server& server, size_t workers)
{
    // The port alone: a second backend (another client's, embedded) must fail to bind it
    // rather than share it and answer this one's clients.
    server.set_socket_options([](int sock) {
        // This callback replaces the library's default socket options. SO_REUSEADDR still lets a
        // restarted server bind while old connections linger in TIME_WAIT.
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // The server takes ownership of the pool. A worker count of 0 is raised to 1, as a pool
    // without threads would serve nothing.
    server.new_task_queue = [workers] { return new httplib::ThreadPool(std::max<size_t>(1, workers)); };
    server.set_keep_alive_max_count(1);
    // The keep-alive time-out also covers the wait for a connection's first request, so it matters
    // even though no connection is reused.
    server.set_keep_alive_timeout(kFirstRequestSeconds);
    server.set_read_timeout(kReadTimeoutSeconds, 0);
}

std::optional<std::int64_t> VoiceClips::add(std::string clip)
{
    if (clip.empty() || clip.size() > kMaxClipBytes) return std::nullopt;
    std::lock_guard lock(mutex_);
    // Counted before the move below, which may empty clip. bytes_ stays the sum of the stored
    // sizes, as each clip dropped from the front is subtracted again.
    bytes_ += clip.size();
    clips_.emplace_back(next_, std::move(clip));
    while (clips_.size() > kMaxClips || bytes_ > kMaxTotalBytes) {
        bytes_ -= clips_.front().second.size();
        clips_.pop_front();
    }
    // Gives back the number stored with the clip and then steps on, so a number is not used twice
    // and a dropped clip's address never leads to another recording.
    return next_++;
}

// Returns a copy made under the lock, so a later add may drop the clip while the reply is still
// being sent.
std::optional<std::string> VoiceClips::get(std::int64_t number)
{
    std::lock_guard lock(mutex_);
    for (const auto& [n, clip] : clips_)
        if (n == number) return clip;
    return std::nullopt;
}

void HttpServices::install(httplib::Server& server)
{
    // Paths only: queries carry signatures, tokens and password digests.
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        logInfo("http: ", req.method, " ", req.path, " -> ", res.status);
    });

    auto parameters = [this](const httplib::Request& req, httplib::Response& res) {
        // Failures here keep HTTP status 200; the client tells them by ret being 0.
        if (!hasAll(req, {"version", "packageid"})) return replyJson(res, failure("缺少版本号或渠道号"));
        std::string data =
            tolv::cipher::encodeWithDesAndBase64(clientParameters(settings_, keys_).dump(), settings_.desKey);
        if (data.empty()) return replyJson(res, failure("参数服务配置错误"));
        replyJson(res, {{"ret", 1}, {"msg", "success"}, {"data", data}});
    };
    // Registered with and without the final slash because a pattern must match the whole path.
    server.Get("/game/clientinfo2/", parameters);
    server.Get("/game/clientinfo2", parameters);

    server.Get("/oauth/login.html", [this](const httplib::Request& req, httplib::Response& res) {
        res.set_content(accounts_.login(req.params), kJsonType);
    });
    server.Get("/oauth/register.html", [this](const httplib::Request& req, httplib::Response& res) {
        res.set_content(accounts_.registerAccount(req.params), kJsonType);
    });
    server.Get("/oauth/guestbind.html", [this](const httplib::Request& req, httplib::Response& res) {
        res.set_content(accounts_.bindGuest(req.params), kJsonType);
    });

    // The voice service: a recording in, its address out.
    server.Post("/voice/upload", [this](const httplib::Request& req, httplib::Response& res) {
        auto number = voice_.add(req.body);
        // An empty recording is refused with 413 too, since add gives no number for either case.
        // Here retCode 0 means success, the reverse of ret elsewhere.
        if (!number) return replyJson(res, {{"retCode", 1}}, 413);
        replyJson(res, {{"retCode", 0}, {"url", settings_.baseUrl + "/voice/clip/" + std::to_string(*number)}});
    });
    // At most 12 digits are matched, so std::stoll cannot overflow; a longer number finds no
    // route.
    server.Get(R"(/voice/clip/(\d{1,12}))", [this](const httplib::Request& req, httplib::Response& res) {
        auto clip = voice_.get(std::stoll(req.matches[1].str()));
        if (!clip) {
            res.status = 404;
            return;
        }
        res.set_content(*clip, "audio/amr");
    });

    server.Get("/game/getpackmessage", [](const httplib::Request& req, httplib::Response& res) {
        if (!req.has_param("pack_id")) return replyJson(res, failure("缺少渠道号"));
        replyJson(res, {{"ret", 1}, {"content", encodeNotice(noticeMarkup())}, {"msg", ""}});
    });

    server.Get("/game/getproductlist", [](const httplib::Request& req, httplib::Response& res) {
        if (!hasAll(req, {"packageid", "plattype"})) return replyJson(res, failure("缺少渠道号或平台"));
        // content is the list dumped to a string, not nested JSON, so the client has to parse it a
        // second time.
        replyJson(res, {{"ret", 1}, {"msg", ""}, {"content", productList().dump()}});
    });

    server.Get("/gametrack", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.get_param_value("method") != "installtrack" ||
            !hasAll(req, {"platform", "market", "mac", "check"}))
            return replyJson(res, failure("bad request"), 400);
        // The check is over the address as the client encoded it, so it is read undecoded.
        std::string rawMac = url::rawQueryValue(req.target, "mac").value_or("");
        std::string platform = req.get_param_value("platform");
        std::string market = req.get_param_value("market");
        // For a mac sent as "a%3Ab" the digest covers exactly that text, while the value recorded
        // below is the decoded "a:b". The order of the parts is fixed: market, platform, mac, key.
        std::string expected = tolv::cipher::md5Hex(market + platform + rawMac + settings_.installCheckKey);
        // Without a configured key every report is refused, because a digest over the request's
        // own fields would prove nothing.
        if (settings_.installCheckKey.empty() ||
            !crypto::equalConstantTime(expected, lowerCase(req.get_param_value("check")))) {
            logWarn("install report refused: bad check value");
            return replyJson(res, failure("check failed"), 403);
        }
        if (!store_.recordInstall(platform, market, req.get_param_value("mac")))
            return replyJson(res, failure("not recorded"), 500);
        replyJson(res, {{"ret", 1}, {"msg", ""}});
    });

    if (settings_.failPackageDownloads > 0) {
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            bool package = req.path.starts_with("/update/") && req.path.ends_with(".zip");
            // fetch_add gives the count before this request: with a limit of 2, package requests
            // see 0 and 1 and get 503, and the third sees 2 and is served. Other paths are tested
            // first and do not use up the count.
            if (!package || failedDownloads_.fetch_add(1) >= settings_.failPackageDownloads)
                return httplib::Server::HandlerResponse::Unhandled;
            res.status = 503;
            return httplib::Server::HandlerResponse::Handled;
        });
    }
    // A folder that cannot be mounted is only logged, and the other services stay available.
    if (!server.set_mount_point("/update", settings_.updateRoot))
        logError("http: cannot serve the update folder ", settings_.updateRoot);
}

} // namespace devserver
