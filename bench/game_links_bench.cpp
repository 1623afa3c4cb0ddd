// The game servers on TCP against hostile clients, measured in this process: the
// backend's resident growth while one link never reads its replies, the time another
// player's login takes while one link floods storage tidies, and the cost of many
// login-server requests on one link.
#include "bench/Resident.h"
#include "core/wire/MessageIds.h"
#include "devserver/GameServers.h"
#include "devserver/GameWorld.h"
#include "devserver/Log.h"
#include "devserver/Store.h"
#include "devserver/TcpServers.h"
#include "devserver/wire_client.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

namespace id = tolv::wire::id;
using devtest::clientMessage;
using devtest::WireClient;
using Clock = std::chrono::steady_clock;

// The three game servers on free ports over a store of their own.
struct Servers {
    Servers()
    {
        devserver::setLogSink([](devserver::LogLevel, std::string_view) {});
        folder = std::filesystem::temp_directory_path() / ("game-links-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        store->open((folder / "store.db").string(), nullptr);
        for (int* port : {&gateway, &login, &game}) *port = tcp.bind(0, nullptr).value_or(0);
        world = std::make_shared<devserver::GameWorld>(
            store, devserver::GameAddresses{"127.0.0.1", login, game}, false);
        tcp.run({devserver::makeGateway(world), devserver::makeLoginServer(world),
                 devserver::makeGameServer(world)});
    }
    ~Servers()
    {
        tcp.stop();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Logged in and, with a name, in the game with a new character of that name.
    bool enter(WireClient& link, const std::string& device, const std::string& name = "")
    {
        auto account = store->guestAccount(device);
        if (!account) return false;
        WireClient area;
        if (!area.connect(login)) return false;
        area.send(clientMessage(id::CM_SELECT_SERVER, {{"AreaID", 1}}));
        auto selected = area.expect(id::SM_SELECT_AREA);
        if (!selected || !link.connect(game)) return false;
        link.send(clientMessage(id::CM_GAME_CONNECT, {{"SessionID", selected->field("SessionID")->asInt()}}));
        link.send(
            clientMessage(id::CM_LOGIN, {{"LoginInfo", store->issueToken(account->id) + "//b/0/1/2/0"}}));
        if (!link.expect(id::SM_LOGIN_ACK)) return false;
        if (name.empty()) return true;
        link.send(clientMessage(id::CM_DB_CREATECHR, {{"CreateCharInfo", name + "/1/1"}}));
        link.send(clientMessage(id::CM_SELECTCHR, {{"SelectCharInfo", name}}));
        return link.expect(id::SM_ENTERGAME).has_value();
    }

    std::filesystem::path folder;
    std::shared_ptr<devserver::Store> store = std::make_shared<devserver::Store>();
    std::shared_ptr<devserver::GameWorld> world;
    devserver::TcpServers tcp;
    int gateway = 0, login = 0, game = 0;
};

tolv::wire::Bytes frames(const tolv::wire::WireMessage& m, int n)
{
    const auto one = tolv::wire::encodeFrame(tolv::wire::Direction::ClientToServer, m).frame;
    tolv::wire::Bytes all;
    for (int i = 0; i < n; ++i) all.insert(all.end(), one.begin(), one.end());
    return all;
}

// A gateway link that asks for the server list for 5 s and reads nothing.
void BM_BackendMemoryUnderANonReadingLink(benchmark::State& state)
{
    for (auto _ : state) {
        Servers servers;
        const double before = residentMb();
        WireClient flood;
        flood.connect(servers.gateway);
        const auto batch = frames(clientMessage(id::CM_REQ_SERVERLIST), 1000);
        const auto end = Clock::now() + std::chrono::seconds(5);
        double peak = before;
        while (Clock::now() < end && flood.sendRaw(batch)) peak = std::max(peak, residentMb());
        state.counters["resident_mb_before"] = before;
        state.counters["resident_mb_peak"] = peak;
        state.counters["link_cut"] = flood.closedByServer(std::chrono::seconds(5)) ? 1 : 0;
    }
}
BENCHMARK(BM_BackendMemoryUnderANonReadingLink)->Unit(benchmark::kMillisecond)->Iterations(1);

// One player's 20,000 storage tidies in flight while another logs in.
void BM_LoginWhileALinkFloodsTidies(benchmark::State& state)
{
    for (auto _ : state) {
        Servers servers;
        WireClient flood;
        if (!servers.enter(flood, "bench-flood", "Tidy")) state.SkipWithError("no entry");
        const auto tidies = frames(clientMessage(id::CM_CORE_TIDY_STORAGE), 20000);
        std::thread sender([&] { flood.sendRaw(tidies); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto start = Clock::now();
        WireClient player;
        const bool in = servers.enter(player, "bench-player");
        state.counters["login_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.counters["logged_in"] = in ? 1 : 0;
        sender.join();
    }
}
BENCHMARK(BM_LoginWhileALinkFloodsTidies)->Unit(benchmark::kMillisecond)->Iterations(1);

// 40,000 area selections on one login-server link, each answered.
void BM_LoginServerRequests(benchmark::State& state)
{
    constexpr int kRequests = 40000;
    for (auto _ : state) {
        Servers servers;
        WireClient link;
        link.connect(servers.login);
        const auto all = frames(clientMessage(id::CM_SELECT_SERVER, {{"AreaID", 1}}), kRequests);
        const auto start = Clock::now();
        std::thread sender([&] { link.sendRaw(all); });
        int answered = 0;
        while (answered < kRequests && link.expect(id::SM_SELECT_AREA, std::chrono::seconds(10))) ++answered;
        sender.join();
        state.counters["seconds"] = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["answered"] = answered;
    }
}
BENCHMARK(BM_LoginServerRequests)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
