// The client and the backend as two programs, over TCP and HTTP on loopback:
// the client plays its tour and its exit status says whether every step was reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Process.h"

#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// How often the text occurs in the whole.
int count(const std::string& whole, const std::string& text)
{
    // Matches do not overlap, as the search resumes after the last one: "aa" occurs once in "aaa".
    // The text must not be empty, or the search would not move forward.
    int n = 0;
    for (auto at = whole.find(text); at != std::string::npos; at = whole.find(text, at + text.size())) ++n;
    return n;
}

// Gives a test its own folder, a gateway port and at most one server and one client at a time.
// startServer fills in paramUrl_ and startClient passes it on, so the server comes first unless
// the test sets paramUrl_ itself.
class MainRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) / (std::string("e2e-") + info->name() + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Chosen before either program starts: a client may start before its backend.
        gatewayPort_ = e2e::freePort();
        // A fatal failure in SetUp keeps the test body from running, so no program is started with
        // port 0.
        ASSERT_GT(gatewayPort_, 0);
    }
    void TearDown() override
    {
        // Resetting a pointer stops its program and waits for it. The client goes first, while its
        // server is still up, and both are gone before their folder is removed. After a failure
        // the folder stays, with its logs and pictures.
        client_.reset();
        server_.reset();
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // The backend with its game servers on TCP, every port free (another backend may run).
    void startServer(std::vector<std::string> extra = {}, int httpPort = 0)
    {
        std::vector<std::string> args = {"--data",        (dir_ / "server").string(), "--http-port",
                                         std::to_string(httpPort), "--login-port", "0",
                                         "--game-port",   "0", "--gateway-port", std::to_string(gatewayPort_)};
        args.push_back("--storage-keeper"); // the tour opens the storage by the keeper's button
        // The tour waits for the treasure hunt's end, as the client's own backend does in a tour.
        args.insert(args.end(), {"--hunt-stay", "6"});
        args.insert(args.end(), extra.begin(), extra.end());
        // The counter gives each start its own log files, such as server1 and then client2.
        // Process truncates its files when it opens them, so a reused name would lose the earlier
        // log.
        server_ = std::make_unique<e2e::Process>(DEVSERVER_EXE, args, dir_ / ("server" + std::to_string(++runs_)));
        ASSERT_TRUE(server_->started());
        // The output is read only after this text has appeared, so the "parameters:" line has to
        // be printed no later than "game server:".
        ASSERT_TRUE(server_->waitForOutput("game server:", 20s)) << server_->err();
        std::smatch m;
        // Kept in a variable because the match results point into the string.
        std::string out = server_->out();
        ASSERT_TRUE(std::regex_search(out, m, std::regex("parameters: (\\S+)"))) << out;
        paramUrl_ = m[1];
    }

    void startClient(std::vector<std::string> extra = {})
    {
        // The writable folder is the same for each client of a test, so a second run finds what
        // the first one left there.
        std::vector<std::string> args = {"--tour", "--headless", "--param-url", paramUrl_,
                                         "--gateway-port", std::to_string(gatewayPort_),
                                         "--writable", (dir_ / "client").string() + "/", "--out",
                                         (dir_ / "shots").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        client_ = std::make_unique<e2e::Process>(CLIENT_EXE, args, dir_ / ("client" + std::to_string(++runs_)));
        ASSERT_TRUE(client_->started());
    }

    // The client's exit status; fails the test when it does not end in time.
    int clientStatus()
    {
        // A client that is still running gives -1, which differs from the statuses the tests
        // expect (0 and 1), so their own check fails too.
        auto status = client_->wait(180s);
        EXPECT_TRUE(status) << "the client did not end\n" << client_->out();
        return status.value_or(-1);
    }

    std::string report() const { return client_->out() + "\n--- client log\n" + client_->err(); }

    // Whether the tour pictured a sight on the way ("retry-dialog" for "03a-retry-dialog.png").
    bool pictured(const std::string& what) const
    {
        // With the error code, a missing picture folder gives an empty loop and the answer false,
        // not an exception.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir_ / "shots", ec)) {
            std::string name = entry.path().filename().string();
            // The leading dash makes the name match as a whole word: "03a-retry-dialog.png" ends
            // with "-retry-dialog.png". A file of 1000 bytes or less is not counted as a picture.
            if (name.ends_with("-" + what + ".png") && entry.file_size() > 1000) return true;
        }
        return false;
    }

    fs::path dir_;
    std::string paramUrl_;
    int gatewayPort_ = 0;
    std::unique_ptr<e2e::Process> server_, client_;
    int runs_ = 0;
};

TEST_F(MainRoad, EveryStepIsReachedAndPicturedAndASecondRunFindsTheCharacter)
{
    // A failed ASSERT inside a helper returns from the helper only; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(startClient());
    ASSERT_EQ(clientStatus(), 0) << report();
    // A copy, since client_ is replaced by the second run below.
    const std::string first = client_->out();
    // The road to the game is fixed; the in-game steps grow with the features, so they are
    // read from the tour's own report: each one reached and pictured.
    const std::vector<std::string> road = {"start",  "login screen",  "guest login", "server picker",
                                           "character creation", "loading", "in game", "leave",
                                           "login", "character selection", "loading", "in game"};
    std::vector<std::string> steps;
    // Takes the number and the name without the round: "tour: step 3 guest login (round 2):
    // reached" gives 3 and "guest login".
    const std::regex stepLine(R"(tour: step (\d+) (.+?)(?: \(round \d+\))?: reached)");
    // Only the next number in turn is taken. With two steps in the list, a line for step 3 is
    // added, while a repeated line for step 2 is passed over.
    for (auto it = std::sregex_iterator(first.begin(), first.end(), stepLine); it != std::sregex_iterator(); ++it)
        if (std::stoul((*it)[1].str()) == steps.size() + 1) steps.push_back((*it)[2].str());
    // Also guards the loop over the road below, which indexes steps up to the road's length.
    ASSERT_GT(steps.size(), road.size()) << first;
    EXPECT_NE(first.find("tour: all " + std::to_string(steps.size()) + " steps reached"), std::string::npos)
        << first;
    for (std::size_t i = 0; i < road.size(); ++i) EXPECT_EQ(steps[i], road[i]) << "step " << i + 1;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        char name[64];
        // Step numbers start at 1 and the list at 0: steps[2], "guest login", is looked for as
        // "03-guest-login.png".
        std::snprintf(name, sizeof name, "%02zu-", i + 1);
        std::string file = name + std::regex_replace(steps[i], std::regex(" "), "-") + ".png";
        // file_size throws for a missing file, so absence is turned into size 0 and fails the
        // comparison instead.
        EXPECT_GT(fs::exists(dir_ / "shots" / file) ? fs::file_size(dir_ / "shots" / file) : 0u, 1000u) << file;
    }

    for (const char* what : {"download-progress", "update-shown-again"}) EXPECT_TRUE(pictured(what)) << what;
    if (first.find("the notice board was shown") != std::string::npos) {
        EXPECT_TRUE(pictured("notice-board"));
    }

    // Same device, same backend: the package is in place and the account and character are found.
    ASSERT_NO_FATAL_FAILURE(startClient());
    ASSERT_EQ(clientStatus(), 0) << report();
    // The same server process serves both runs, so its log covers both. A second line with 200
    // would mean the package was fetched again.
    EXPECT_EQ(count(server_->err(), "res_1.2.1.zip -> 200"), 1) << "one download in two runs";
    EXPECT_NE(client_->out().find("character selection"), std::string::npos);
}

// Refused before a frame runs, with the cause on the terminal.
TEST_F(MainRoad, AMalformedStartOptionIsRefusedWithExitCodeTwo)
{
    // In order: an address without a scheme, a scheme other than http, a port above 65535, and a
    // settings file that does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {"--param-url", "127.0.0.1:8080/game/clientinfo2/?"},
        {"--param-url", "ftp://127.0.0.1/game/clientinfo2/?"},
        {"--gateway-port", "70000"},
        {"--settings", (dir_ / "absent.json").string()},
    };
    for (const auto& args : cases) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--headless", "--seconds", "1", "--no-backend", "--writable",
                               (dir_ / "client").string() + "/"});
        client_ = std::make_unique<e2e::Process>(CLIENT_EXE, all, dir_ / ("client" + std::to_string(++runs_)));
        ASSERT_TRUE(client_->started());
        // A client that does not end in time gives -1, so it cannot pass for the expected 2.
        EXPECT_EQ(client_->wait(20s).value_or(-1), 2) << args[0] << " " << args[1] << "\n" << report();
        EXPECT_NE(client_->err().find("client: "), std::string::npos) << report();
    }
}

TEST_F(MainRoad, TheParameterServiceDownAtFirstIsRetriedUntilItAnswers)
{
    // Nothing listens on this port yet. The client gets the address now, and the server is started
    // on the same port later.
    const int port = e2e::freePort();
    ASSERT_GT(port, 0);
    paramUrl_ = "http://127.0.0.1:" + std::to_string(port) + "/game/clientinfo2/?";
    ASSERT_NO_FATAL_FAILURE(startClient());
    // Waiting for this line proves that the first attempt failed before the server came up;
    // without it the client might succeed at once and the retry would go untested.
    ASSERT_TRUE(client_->waitForOutput("asks to try again", 60s)) << report();
    ASSERT_NO_FATAL_FAILURE(startServer({}, port));
    ASSERT_EQ(clientStatus(), 0) << report();
    EXPECT_TRUE(std::regex_search(client_->out(), std::regex("tour: all [0-9]+ steps reached"))) << report();
    EXPECT_TRUE(pictured("retry-dialog"));
}

TEST_F(MainRoad, AFailedPackageDownloadIsRetriedAndInstalled)
{
    ASSERT_NO_FATAL_FAILURE(startServer({"--fail-downloads", "1"}));
    ASSERT_NO_FATAL_FAILURE(startClient());
    ASSERT_EQ(clientStatus(), 0) << report();
    // The server's log must show exactly one refusal and then one delivery, and the client's
    // output exactly one request to try again.
    EXPECT_EQ(count(server_->err(), "res_1.2.1.zip -> 503"), 1);
    EXPECT_EQ(count(server_->err(), "res_1.2.1.zip -> 200"), 1);
    EXPECT_EQ(count(client_->out(), "the update screen asks to try again"), 1) << report();
    EXPECT_TRUE(pictured("retry-dialog"));
    EXPECT_TRUE(fs::exists(dir_ / "client" / "update"));
}

TEST_F(MainRoad, AGameLinkCutInTheGameReconnectsIntoTheGame)
{
    ASSERT_NO_FATAL_FAILURE(startServer({"--cut-game-link", "1"}));
    ASSERT_NO_FATAL_FAILURE(startClient({"--expect-reconnect"}));
    ASSERT_EQ(clientStatus(), 0) << report();
    const std::string out = client_->out();
    EXPECT_NE(out.find("link cut"), std::string::npos) << out;
    EXPECT_NE(out.find("back in game"), std::string::npos) << out;
    EXPECT_NE(server_->err().find("cutting the game link"), std::string::npos);
}

TEST_F(MainRoad, ABadAccountSignatureIsRefusedAndTheRefusalShown)
{
    ASSERT_NO_FATAL_FAILURE(startServer({"--wrong-sign-key"}));
    ASSERT_NO_FATAL_FAILURE(startClient({"--step-timeout", "5"}));
    // Status 1 is a tour that missed a step, distinct from 0 for a full tour and 2 for a refused
    // option.
    EXPECT_EQ(clientStatus(), 1) << report();
    const std::string out = client_->out();
    EXPECT_NE(out.find("guest login: not reached"), std::string::npos) << out;
    EXPECT_NE(out.find("签名校验失败"), std::string::npos) << "the service's answer is shown\n" << out;
    EXPECT_NE(server_->err().find("login refused, bad sign"), std::string::npos);
}

// At full verbosity the logs of both programs carry no key, token, signature,
// digest or query of the run. Digests, tokens and signatures are long hex runs.
TEST_F(MainRoad, NoSecretOfTheRunReachesTheLogsAtDebugLevel)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(startClient({"--log-level", "debug", "--no-pictures"}));
    ASSERT_EQ(clientStatus(), 0) << report();
    // Without debug lines in the log, the search below would pass without having tested that
    // level.
    EXPECT_NE(client_->err().find("[D] "), std::string::npos) << "debug lines are written";

    // Text that does not parse gives a discarded value, not an exception. For the key file this
    // leaves the list empty, and the count check below stops the test.
    auto readJson = [](const fs::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in, nullptr, false);
    };
    std::vector<std::string> secrets;
    const auto keys = readJson(dir_ / "server" / "service-keys.json");
    for (const auto& [name, value] : keys.items())
        if (value.is_string()) secrets.push_back(value.get<std::string>());
    ASSERT_GE(secrets.size(), 4u) << "the backend's keys";
    const fs::path settings = fs::path(SOURCE_ROOT_DIR) / "res" / "settings";
    secrets.push_back(readJson(settings / "build.json")["client"]["g_serverConfigDESKey"].get<std::string>());
    secrets.push_back(readJson(settings / "installtrack.json")["checkKey"].get<std::string>());

    // The first pattern finds 32 or more hex digits in a row, the length of an MD5 digest in hex.
    // The second finds a named query parameter, as in "/path?sign=1" at "?sign=".
    const std::regex hexRun("[0-9a-fA-F]{32,}"), query("[?&][A-Za-z_][A-Za-z0-9_]*=");
    const std::vector<std::pair<std::string, std::string>> logs = {
        {"client log", client_->err()}, {"client output", client_->out()},
        {"backend log", server_->err()}, {"backend output", server_->out()}};
    for (const auto& [what, text] : logs) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            bool secret = false;
            // Values under six characters are not searched for, since they could turn up in
            // ordinary log text by chance.
            for (const auto& s : secrets) secret = secret || (s.size() >= 6 && line.find(s) != std::string::npos);
            EXPECT_FALSE(secret) << what << " holds a key: " << line;
            EXPECT_FALSE(std::regex_search(line, hexRun)) << what << " holds a digest or token: " << line;
            EXPECT_FALSE(std::regex_search(line, query)) << what << " holds a query: " << line;
        }
    }
}

} // namespace
