/*
 * Runs a child program with its two output streams sent to files, and lets the owner poll, read
 * and end it. The child is reaped in wait alone, which stores the exit status; stop and
 * waitForOutput go through it, so a status is collected once and later calls return the stored
 * one. Output is read from the files afresh on each call, which works while the child runs and
 * after it has ended.
 */
#include "Process.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {
namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

Process::Process(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& logBase)
    : outFile_(logBase.string() + ".out"), errFile_(logBase.string() + ".err")
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The program must be a path, since posix_spawn does not search PATH. On failure pid_ is set
    // to -1, the state that started, wait and stop test for.
    if (posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
}

Process::~Process() { stop(); }

std::optional<int> Process::wait(std::chrono::seconds timeout)
{
    if (status_ || pid_ <= 0) return status_;
    auto until = std::chrono::steady_clock::now() + timeout;
    // The check comes before the clock test, so a timeout of zero still looks once; waitForOutput
    // relies on that.
    do {
        int raw = 0;
        pid_t done = waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            // exit(2) gives 2; death by SIGKILL, signal 9, gives 128 + 9 = 137.
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return status_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
}

void Process::stop()
{
    if (pid_ <= 0 || status_) return;
    kill(pid_, SIGTERM);
    if (!wait(std::chrono::seconds(10))) {
        kill(pid_, SIGKILL);
        wait(std::chrono::seconds(10));
    }
}

std::string Process::out() const { return readFile(outFile_); }
std::string Process::err() const { return readFile(errFile_); }

bool Process::waitForOutput(const std::string& text, std::chrono::seconds timeout)
{
    auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        if (out().find(text) != std::string::npos) return true;
        // The child may have written the text between the read above and its exit, so the file is
        // read once more.
        if (wait(std::chrono::seconds(0))) return out().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int freePort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick one; getsockname then tells which.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

} // namespace e2e
