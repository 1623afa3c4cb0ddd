/*
 * Both helpers work by scope: the constructor takes hold of something outside the test, a
 * directory or the global log sink, and the destructor gives it back. Neither can be copied, as a
 * copy would remove the folder or restore the sink a second time.
 */
#pragma once
// A fresh folder per test, removed afterwards, and a log catcher.
#include "engine/base/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform_test {

class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the X's in place, so it needs a writable string. If it fails, path_
        // stays empty and the destructor removes nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "platform-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    }
    ~TempFolder()
    {
        // With an error code, remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Ends with "/".
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    void write(const std::string& name, const std::string& text) const
    {
        std::filesystem::path p(path_ + name);
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file when
        // write returns.
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    std::string path_;
};

class LogCatcher {
public:
    LogCatcher()
    {
        // The sink holds this, so the catcher must stay alive while installed. Nested catchers
        // have to end in reverse order to put the right sink back.
        previous_ =
            engine::logging::setSink([this](engine::LogLevel, const std::string& t) { lines.push_back(t); });
    }
    ~LogCatcher() { engine::logging::setSink(previous_); }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    bool contains(const std::string& part) const
    {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;

private:
    engine::logging::Sink previous_;
};

} // namespace platform_test
