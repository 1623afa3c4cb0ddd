#pragma once
// Small persistent key-value store: one SQLite file in the writable folder.
// Writes are collected in one transaction and reach the disk on flush(); a crash loses
// at most what was written since the last flush. Closing the store flushes it.
// Each key holds one typed value; reading it as another type gives the default.
#include <memory>
#include <string>

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.sqlite";

    // Opens the file in the writable path of FileUtils on first use.
    static UserDefault& getInstance();
    // Flushes and closes; the next getInstance reopens (tests, simulated restarts).
    static void destroyInstance();

    void setStringForKey(const std::string& key, const std::string& value);
    std::string getStringForKey(const std::string& key, const std::string& fallback = "");
    void setIntegerForKey(const std::string& key, int value);
    int getIntegerForKey(const std::string& key, int fallback = 0);
    void setBoolForKey(const std::string& key, bool value);
    bool getBoolForKey(const std::string& key, bool fallback = false);
    void deleteValueForKey(const std::string& key);
    // Commits what was written since the last flush; false when the disk refused it.
    bool flush();

    const std::string& getFilePath() const { return path_; }

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    explicit UserDefault(std::string path);
    struct Db;

    std::string path_;
    std::unique_ptr<Db> db_;
};

} // namespace engine
