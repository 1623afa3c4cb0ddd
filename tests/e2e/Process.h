#pragma once
// A child program for the end-to-end tests: started with its output in files,
// read while it runs, stopped with SIGTERM (then SIGKILL) when the test ends.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace e2e {

class Process {
public:
    // Output goes to <logBase>.out and <logBase>.err.
    Process(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& logBase);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return pid_ > 0; }
    // The exit status, once it has exited within the time; 128+N for signal N.
    std::optional<int> wait(std::chrono::seconds timeout);
    void stop();

    std::string out() const;
    std::string err() const;
    // Waits until the standard output holds the text; false after the timeout or when it exited.
    bool waitForOutput(const std::string& text, std::chrono::seconds timeout);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path outFile_, errFile_;
};

// A TCP port on 127.0.0.1 that was free a moment ago.
int freePort();

} // namespace e2e
