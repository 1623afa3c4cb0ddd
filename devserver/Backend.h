#pragma once
// The development backend: every web service the client calls and the
// gateway, login and game servers, on 127.0.0.1 only. Started and stopped
// by this object; it runs on its own threads.
//
//   devserver::Backend backend;
//   devserver::Options options;
//   options.dataDir = "/tmp/dev";
//   options.httpPort = 0;                        // any free port; read it back
//   if (!backend.start(options, &error)) ...
//   backend.parameterUrl();                      // where the client fetches its parameters
#include "devserver/GameServerHandler.h"
#include "devserver/GameWorld.h"
#include "devserver/ServiceKeys.h"
#include "devserver/TcpServers.h"

#include <memory>
#include <string>

namespace devserver {

// The development builds' value of the client's parameter-reply key.
inline constexpr const char* kDevelopmentDesKey = "Tq7LmeRb";
// The development builds' value of the install report's 20-character check key;
// it equals the client's (res/settings/installtrack.json).
inline constexpr const char* kDevelopmentInstallCheckKey = "tolvInstallTrack2026";

struct Options {
    std::string dataDir;  // accounts, characters and keys; made when missing
    std::string resDir;   // files of the resource update service; "" is <dataDir>/update
    int httpPort = 18080; // each port: 0 takes any free one
    // Web requests served at once: enough for the soak's hundred clients asking together.
    size_t httpWorkers = 64;
    int gatewayPort = 4300;
    int loginPort = 4301;
    int gamePort = 4302;
    // False: the game servers open no socket and serve only in-process
    // sessions; the ports above are then only the addresses handed out.
    bool tcpGameServers = true;
    LinkLimits links; // idle time-out, write cap and turns of each game link on TCP
    std::string desKey = kDevelopmentDesKey;
    std::string installCheckKey = kDevelopmentInstallCheckKey;
    std::string updateVersion = "1.2.1"; // the resource version offered as a package
    bool warRuleWindow = true;           // the login server opens its rules window
    // Every event a development button brings (challenge, boss, collection bar, arena
    // countdown, warning, prize) is sent right after each entry, for tests.
    bool devEventsAtEntry = false;
    // A development button ("仓库") on the in-game screen opens the storage window, as
    // a storage keeper's dialogue would.
    bool storageKeeper = false;
    // Seconds a stay in the treasure hunt lasts, on the game's calendar.
    double huntStay = 180;
    // Function 10 of the recharge module credits a recharge at once, without payment.
    bool devRecharge = false;
    // The road the order service names (1 the host's payment SDK, 3 the app store,
    // 4 and 5 the vendor's web page);
    // also the client's "paytype" parameter.
    int payType = 1;

    // Faults, for the end-to-end tests of the client.
    int failPackageDownloads = 0;  // the first N package downloads answer 503
    double cutFirstGameLink = -1;  // seconds after its entry, the first game link is closed; <0 never
    bool wrongSignKey = false;     // the parameters hand out a sign key the account service refuses
};

class Backend {
public:
    Backend();
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // False, with the reason, when a folder, the database or a port cannot be had;
    // nothing is left running then.
    bool start(const Options& options, std::string* error = nullptr);
    void stop();
    bool isRunning() const;

    // The bound ports (the handed-out ones for in-process game servers); 0 when stopped.
    int httpPort() const;
    int gatewayPort() const;
    int loginPort() const;
    int gamePort() const;
    std::string host() const { return "127.0.0.1"; }
    // "http://127.0.0.1:<httpPort>"
    std::string baseUrl() const;
    // The parameter-service address the client appends its query to (ends in "?").
    std::string parameterUrl() const;

    // For in-process sessions; null when stopped. They stay usable by sessions
    // already open after stop().
    std::shared_ptr<GameServerHandler> gateway() const;
    std::shared_ptr<GameServerHandler> loginServer() const;
    std::shared_ptr<GameServerHandler> gameServer() const;
    // What the game servers share: for tests that move the calendar or reach a stay.
    std::shared_ptr<GameWorld> world() const;

    // The keys handed out with the parameters (empty when stopped).
    const ServiceKeys& keys() const;

private:
    struct Running;
    std::unique_ptr<Running> running_;
};

} // namespace devserver
