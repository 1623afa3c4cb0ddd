// Leaving the client ends cleanly as every platform, with and without the backend inside it:
// the host, the I/O pollers and the backend go down in one order, before static destruction.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Process.h"

#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ClientExit, EveryPlatformWithAndWithoutTheEmbeddedBackendExitsCleanly)
{
    fs::path dir = fs::path(::testing::TempDir()) / ("e2e-exit-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Run {
        std::string name;
        std::unique_ptr<e2e::Process> process;
    };
    std::vector<Run> runs;
    for (const char* platform : {"android", "ios", "windows", "mac", "linux"}) {
        for (bool embedded : {true, false}) {
            std::string name = std::string(platform) + (embedded ? "-backend" : "-no-backend");
            std::vector<std::string> args = {"--headless", "--seconds", "0.5", "--platform", platform,
                                             "--writable", (dir / name).string()};
            // Without the backend, a parameter address where nothing answers: nobody else's backend.
            if (!embedded)
                args.insert(args.end(), {"--param-url", "http://127.0.0.1:" + std::to_string(e2e::freePort()) + "/"});
            runs.push_back({name, std::make_unique<e2e::Process>(CLIENT_EXE, args, dir / name)});
        }
    }
    bool clean = true;
    for (auto& run : runs) {
        SCOPED_TRACE(run.name);
        ASSERT_TRUE(run.process->started());
        auto status = run.process->wait(30s);
        ASSERT_TRUE(status.has_value()) << "still running";
        EXPECT_EQ(*status, 0) << run.process->err();
        std::string err = run.process->err();
        for (const char* fault : {"double free", "AddressSanitizer", "runtime error", "LeakSanitizer"})
            EXPECT_EQ(err.find(fault), std::string::npos) << err;
        EXPECT_NE(err.find("client: ran"), std::string::npos) << err;
        clean = clean && !::testing::Test::HasFailure();
    }
    if (clean) fs::remove_all(dir);
}
