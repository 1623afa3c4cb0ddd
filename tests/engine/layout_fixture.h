#pragma once
// Shared set-up of the layout tests: layouts are looked up in tests/data, and log lines
// are kept so that tests can check what was reported.
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "support/TestApp.h"

#include <string>
#include <vector>

namespace layouttest {

inline const std::string kDataDir = std::string(TEST_RES_DIR) + "/../tests/data/";

class LayoutTest : public testsupport::TestApp {
protected:
    void SetUp() override
    {
        TestApp::SetUp();
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance().setSearchPaths({kDataDir});
        previousSink_ = engine::logging::setSink(
            [this](engine::LogLevel, const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override
    {
        engine::logging::setSink(previousSink_);
        engine::FileUtils::destroyInstance();
        TestApp::TearDown();
    }

    // True when a log line holds every one of the parts.
    bool logged(std::initializer_list<std::string> parts) const
    {
        for (auto& line : logs_) {
            bool all = true;
            for (auto& p : parts) all = all && line.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    std::string allLogs() const
    {
        std::string s;
        for (auto& l : logs_) s += l + "\n";
        return s;
    }

    std::vector<std::string> logs_;

private:
    engine::logging::Sink previousSink_;
};

} // namespace layouttest
