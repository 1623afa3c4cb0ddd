#pragma once
// The web services the client calls: client parameters, resource update,
// accounts, notice board, store product list and install report.
#include "devserver/AccountService.h"
#include "devserver/ServiceKeys.h"
#include "devserver/Store.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>

namespace httplib {
class Server;
}

namespace devserver {

struct HttpSettings {
    std::string baseUrl;         // "http://127.0.0.1:<port>", without a final "/"
    std::string gatewayHost;     // "gamegateip" of the parameters
    std::string desKey;          // enciphers the parameter reply
    std::string installCheckKey; // "" refuses every install report
    std::string updateVersion;   // the resource version the parameters name
    std::string updateRoot;      // folder served under /update/
    int publisherId = 1;
    int payType = 1;
    int authType = 1;
    int failPackageDownloads = 0; // the first N package downloads answer 503
    bool wrongSignKey = false;    // hand out a sign key that the account service refuses
};

// The parameter object that the parameter reply carries enciphered: every key the client reads.
nlohmann::json clientParameters(const HttpSettings& settings, const ServiceKeys& keys);

// Workers, time-outs and socket options of the server the services run on; before it binds.
// `workers` requests are served at once; more wait their turn.
void configureServer(httplib::Server& server, size_t workers);

// Voice clips kept in memory for the voice service stand-in: each upload gets an
// address; the oldest clips go once the count or the bytes pass their caps.
class VoiceClips {
public:
    static constexpr std::size_t kMaxClipBytes = 64 * 1024;
    static constexpr std::size_t kMaxClips = 256;
    static constexpr std::size_t kMaxTotalBytes = 4 * 1024 * 1024;

    // The new clip's number; none for an empty or oversized clip.
    std::optional<std::int64_t> add(std::string clip);
    std::optional<std::string> get(std::int64_t number);

private:
    std::mutex mutex_;
    std::deque<std::pair<std::int64_t, std::string>> clips_;
    std::size_t bytes_ = 0;
    std::int64_t next_ = 1;
};

class HttpServices {
public:
    HttpServices(HttpSettings settings, Store& store, const ServiceKeys& keys);
    void install(httplib::Server& server);

private:
    HttpSettings settings_;
    Store& store_;
    const ServiceKeys& keys_;
    AccountService accounts_;
    std::atomic<int> failedDownloads_{0};
    VoiceClips voice_;
};

} // namespace devserver
