/*
 * Assembles the backend from its options and keeps the result in one Running object. Starting goes
 * from the folder, keys, store and update files to the ports, then to the game world with its
 * three handlers, and ends with the web services. Ports are bound before the world and the web
 * settings are made, because both carry the port numbers. Stopping is nothing more than destroying
 * the Running object, and the accessors give 0, null or empty values while there is none.
 */
#include "devserver/Backend.h"

#include "devserver/GameServers.h"
#include "devserver/HttpServices.h"
#include "devserver/PayServices.h"
#include "devserver/PaymentHold.h"
#include "devserver/Log.h"
#include "devserver/Store.h"
#include "devserver/TcpServers.h"
#include "devserver/UpdatePackage.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <httplib.h>
#include <thread>

namespace devserver {

namespace fs = std::filesystem;

namespace {

// The longest that startHttp waits for the web loop to come up.
constexpr auto kListenWait = std::chrono::seconds(5);

// Lets a failing step of start be a single return statement. Logging comes first, because the
// reason is moved into the caller's string afterwards; error may be null.
bool fail(std::string* error, std::string reason)
{
    logError("backend: ", reason);
    if (error) *error = std::move(reason);
    return false;
}

} // namespace

// What exists between a start and a stop. The destructor body ends the server threads before the
// members are destroyed, so handlers still at work find the services, keys and world whole.
struct Backend::Running {
    explicit Running(const LinkLimits& links) : tcp(links) {}

    ServiceKeys keys;
    std::shared_ptr<GameServerHandler> gateway, login, game;
    std::shared_ptr<GameWorld> world;
    int httpPort = 0, gatewayPort = 0, loginPort = 0, gamePort = 0;
    TcpServers tcp;
    httplib::Server http;
    std::unique_ptr<HttpServices> services;
    std::unique_ptr<PayServices> pay;
    std::thread httpThread;
    // Set by the web thread when listening returns, so that a listen that fails at once does not
    // cost the full wait. It is atomic because the starting thread polls it.
    std::atomic<bool> listenEnded{false};

    // Held payment replies are released first: a request waiting in one would keep the web loop
    // from finishing and the join from returning. world is null when start failed before making
    // it.
    ~Running()
    {
        // A held order reply lets its server thread go.
        if (world) world->shared<PaymentHold>().shutDown();
        // Joinable only once startHttp has created the thread. The join cannot be left out, as
        // destroying a joinable std::thread terminates the program.
        if (httpThread.joinable()) {
            http.stop();
            httpThread.join();
        }
        tcp.stop();
    }

    // The HTTP loop is only stoppable once it runs, so starting waits for it.
    bool startHttp()
    {
        // The captured this stays valid because the Running object never changes its address;
        // start moves only the unique_ptr that owns it.
        httpThread = std::thread([this] {
            http.listen_after_bind();
            listenEnded = true;
        });
        auto deadline = std::chrono::steady_clock::now() + kListenWait;
        while (!http.is_running() && !listenEnded && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The wait ends when the loop runs, when listening has ended or when the time is up; only
        // the first counts as success.
        return http.is_running();
    }
};

Backend::Backend() = default;

Backend::~Backend()
{
    stop();
}

bool Backend::start(const Options& options, std::string* error)
{
    if (running_) return fail(error, "already running");
    if (options.dataDir.empty()) return fail(error, "no data folder given");
    if (options.desKey.size() != 8) return fail(error, "the parameter key must be 8 characters");

    std::error_code ec;
    // A folder that already exists is no error here, so the backend can start again on its earlier
    // data.
    fs::create_directories(options.dataDir, ec);
    if (ec) return fail(error, "cannot make " + options.dataDir + ": " + ec.message());
    // Password digests and keys live here: owner-only, whoever made the folder. A shared
    // folder (sticky, as a system temporary folder) is left as it is; the files are owner-only.
    auto status = fs::status(options.dataDir, ec);
    // replace sets the mode to exactly 0700, dropping the rights of group and others. If reading
    // the status failed, both branches are skipped and the check after them reports it.
    if (!ec && (status.permissions() & fs::perms::sticky_bit) == fs::perms::none)
        fs::permissions(options.dataDir, fs::perms::owner_all, fs::perm_options::replace, ec);
    else if (!ec)
        logWarn("backend: ", options.dataDir, " is a shared folder; its rights are left as they are");
    if (ec) return fail(error, "cannot make " + options.dataDir + " owner-only: " + ec.message());

    // Owned by this function until the start has succeeded, so a failing return below destroys it
    // and runs the same shutdown as stop().
    auto run = std::make_unique<Running>(options.links);
    std::string reason;
    auto keys = loadServiceKeys(options.dataDir, &reason);
    if (!keys) return fail(error, reason);
    run->keys = *keys;

    auto store = std::make_shared<Store>();
    if (!store->open((fs::path(options.dataDir) / "devserver.db").string(), &reason))
        return fail(error, reason);

    std::string resDir =
        options.resDir.empty() ? (fs::path(options.dataDir) / "update").string() : options.resDir;
    if (!writeUpdateService(resDir, {developmentRelease(options.updateVersion)}, &reason))
        return fail(error, reason);

    configureServer(run->http, options.httpWorkers);
    // Port 0 takes whatever port the system gives; a fixed port gives itself or -1, so 18080
    // becomes 18080 or -1. bind_to_any_port also answers -1 on failure, which lets one test cover
    // both cases. No request is served until startHttp.
    run->httpPort = options.httpPort == 0
                        ? run->http.bind_to_any_port(host())
                        : (run->http.bind_to_port(host(), options.httpPort) ? options.httpPort : -1);
    if (run->httpPort <= 0)
        return fail(error, "cannot listen on " + host() + ":" + std::to_string(options.httpPort));

    // Without TCP game servers these numbers stay as given and are merely handed out. Otherwise
    // the loop writes the bound port over each one, so a 0 is replaced before the world receives
    // the addresses.
    run->gatewayPort = options.gatewayPort;
    run->loginPort = options.loginPort;
    run->gamePort = options.gamePort;
    if (options.tcpGameServers) {
        for (int* port : {&run->gatewayPort, &run->loginPort, &run->gamePort}) {
            auto bound = run->tcp.bind(*port, &reason);
            if (!bound) return fail(error, reason);
            *port = *bound;
        }
    }

    auto world = std::make_shared<GameWorld>(store, GameAddresses{host(), run->loginPort, run->gamePort},
                                             options.warRuleWindow);
    // Seconds become whole milliseconds, cut off and not rounded: 1.5 gives 1500 and 0.0004 gives
    // 0. A negative value leaves the world's own setting untouched.
    if (options.cutFirstGameLink >= 0)
        world->setCutFirstGameLink(std::chrono::milliseconds(static_cast<long long>(options.cutFirstGameLink * 1000)));
    world->setDevEventsAtEntry(options.devEventsAtEntry);
    world->setStorageKeeper(options.storageKeeper);
    world->setHuntStay(std::chrono::milliseconds(static_cast<long long>(options.huntStay * 1000)));
    world->setDevRecharge(options.devRecharge);
    world->setStoreReceiptKey(run->keys.storeReceiptKey);
    run->world = world;
    run->gateway = makeGateway(world);
    run->login = makeLoginServer(world);
    run->game = makeGameServer(world);
    // The handlers are listed in the order in which the ports were bound: gateway, login, game.
    if (options.tcpGameServers) run->tcp.run({run->gateway, run->login, run->game});

    HttpSettings settings;
    // Uses the bound port, not the option, so the address is right for port 0 too.
    settings.baseUrl = "http://" + host() + ":" + std::to_string(run->httpPort);
    settings.gatewayHost = host();
    settings.desKey = options.desKey;
    settings.installCheckKey = options.installCheckKey;
    settings.updateVersion = options.updateVersion;
    settings.updateRoot = resDir;
    settings.failPackageDownloads = options.failPackageDownloads;
    settings.wrongSignKey = options.wrongSignKey;
    settings.payType = options.payType;
    // The keys are passed from run and not from the local optional, which is gone when start
    // returns.
    run->services = std::make_unique<HttpServices>(settings, *store, run->keys);
    run->services->install(run->http);
    run->pay = std::make_unique<PayServices>(world, run->keys, settings.baseUrl, options.payType);
    run->pay->install(run->http);
    // Listening starts after both installs, so no request meets a server with half of its routes.
    if (!run->startHttp()) return fail(error, "the web services did not start");

    // The store lives on with the world for in-process sessions that outlast a stop.
    running_ = std::move(run);
    logInfo("backend: web services at ", baseUrl(), ", gateway ", running_->gatewayPort, ", login server ",
            running_->loginPort, ", game server ", running_->gamePort,
            options.tcpGameServers ? "" : " (in-process only)");
    return true;
}

// Returns after the threads have ended, and does nothing when the backend is not running. A new
// start is possible afterwards.
void Backend::stop()
{
    running_.reset();
}

bool Backend::isRunning() const
{
    return running_ != nullptr;
}

int Backend::httpPort() const
{
    return running_ ? running_->httpPort : 0;
}

int Backend::gatewayPort() const
{
    return running_ ? running_->gatewayPort : 0;
}

int Backend::loginPort() const
{
    return running_ ? running_->loginPort : 0;
}

int Backend::gamePort() const
{
    return running_ ? running_->gamePort : 0;
}

std::string Backend::baseUrl() const
{
    return running_ ? "http://" + host() + ":" + std::to_string(running_->httpPort) : std::string();
}

std::string Backend::parameterUrl() const
{
    return running_ ? baseUrl() + "/game/clientinfo2/?" : std::string();
}

// Handing out a shared_ptr is what keeps the handler alive for a session after Running is gone;
// the same goes for the accessors below that return one.
std::shared_ptr<GameServerHandler> Backend::gateway() const
{
    return running_ ? running_->gateway : nullptr;
}

std::shared_ptr<GameServerHandler> Backend::loginServer() const
{
    return running_ ? running_->login : nullptr;
}

std::shared_ptr<GameServerHandler> Backend::gameServer() const
{
    return running_ ? running_->game : nullptr;
}

std::shared_ptr<GameWorld> Backend::world() const
{
    return running_ ? running_->world : nullptr;
}

const ServiceKeys& Backend::keys() const
{
    // The returned reference needs a target while stopped. While running it points into the
    // Running object, so it must not be kept across stop().
    static const ServiceKeys none;
    return running_ ? running_->keys : none;
}

} // namespace devserver
