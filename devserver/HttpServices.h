#pragma once
// The web services the client calls: client parameters, resource update,
// accounts, notice board, store product list and install report.
#include "devserver/AccountService.h"
#include "devserver/ServiceKeys.h"
#include "devserver/Store.h"

#include <atomic>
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
void configureServer(httplib::Server& server);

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
};

} // namespace devserver
