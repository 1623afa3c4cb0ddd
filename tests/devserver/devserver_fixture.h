#pragma once
// A running backend on free ports over a fresh data folder, with a quiet log
// and helpers to speak to its web services and game servers.
#include "devserver/Backend.h"
#include "devserver/Log.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devtest {

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Log lines kept for assertions instead of printed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    devserver::Options options() const;
    void startBackend(const devserver::Options& options);
    void restartBackend();

    // A GET of the path (with its query) on the web services.
    httplib::Result get(const std::string& pathAndQuery);
    nlohmann::json getJson(const std::string& pathAndQuery);

    // A guest login's access token for the device, through the account service.
    std::string guestToken(const std::string& device);

    TempDir data_;
    LogCapture log_;
    devserver::Backend backend_;
};

// The value percent-encoded as the client writes query values.
std::string encode(const std::string& value);
// "key=value&..." with encoded values, then "&sign=" and the MD5 of the plain
// values in order followed by the key.
std::string signedQuery(const std::vector<std::pair<std::string, std::string>>& items,
                        const std::string& signKey);

} // namespace devtest
