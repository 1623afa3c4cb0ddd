#include "engine/base/IoPoll.h"
#include "engine/base/Guard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace engine::io {
namespace {
struct Poller {
    std::function<void()> poll;
    ReadinessFn readiness;
};

// A pipe to ourselves: wake() writes a byte, wait() watches the read end.
struct WakePipe {
    int read = -1, write = -1;
    WakePipe()
    {
        int fds[2];
        if (::pipe(fds) != 0) return;
        for (int fd : fds) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        read = fds[0];
        write = fds[1];
    }
    void drain() const
    {
        char buf[64];
        while (read >= 0 && ::read(read, buf, sizeof buf) > 0) {}
    }
};

struct Registry {
    std::map<PollerId, Poller> pollers;
    PollerId next = 1;
    bool closed = false;
    WakePipe wake;
    Readiness scratch; // reused by every wait
};
Registry& reg()
{
    // Immortal on purpose: see the header.
    static Registry* r = new Registry;
    return *r;
}

// Asks every source; the soonest time any of them named, negative for none.
double gather(Registry& r)
{
    r.scratch.clear();
    Readiness own;
    for (auto& [id, p] : r.pollers) {
        if (!p.readiness) return 0; // polled every frame
        own.clear();
        guarded("I/O readiness", p.readiness, own);
        for (const auto& w : own.watches())
            w.write ? r.scratch.watchWrite(w.fd) : r.scratch.watchRead(w.fd);
        if (own.seconds() >= 0) r.scratch.within(own.seconds());
    }
    return r.scratch.seconds();
}
} // namespace

void Readiness::within(double seconds)
{
    seconds = std::max(0.0, seconds);
    seconds_ = seconds_ < 0 ? seconds : std::min(seconds_, seconds);
}

void Readiness::watch(int fd, bool write)
{
    if (fd >= 0) watches_.push_back({fd, write});
}

void Readiness::clear()
{
    watches_.clear();
    seconds_ = -1;
}

PollerId addPoller(std::function<void()> poll, ReadinessFn readiness)
{
    Registry& r = reg();
    PollerId id = r.next++;
    if (!r.closed) r.pollers.emplace(id, Poller{std::move(poll), std::move(readiness)});
    return id;
}

void removePoller(PollerId id)
{
    Registry& r = reg();
    auto it = r.pollers.find(id);
    if (it == r.pollers.end()) return;
    // The poll function's captures may unregister other pollers when destroyed.
    Poller p = std::move(it->second);
    r.pollers.erase(it);
}

bool hasPollers() { return !reg().pollers.empty(); }

void pollAll()
{
    Registry& r = reg();
    // Ids are taken first so that pollers may add or remove pollers while running.
    std::vector<PollerId> ids;
    ids.reserve(r.pollers.size());
    for (auto& [id, p] : r.pollers) ids.push_back(id);
    for (PollerId id : ids) {
        auto it = r.pollers.find(id);
        if (it == r.pollers.end()) continue;
        auto fn = it->second.poll; // copy: the poller may remove itself
        guarded("I/O poll", fn);
    }
}

void shutdown()
{
    Registry& r = reg();
    r.closed = true;
    // One at a time: a released capture may remove further pollers.
    while (!r.pollers.empty()) removePoller(r.pollers.begin()->first);
}

double timeUntilDue() { return gather(reg()); }

Woken wait(double seconds, int inputFd)
{
    using Clock = std::chrono::steady_clock;
    Registry& r = reg();
    const double due = gather(r);
    if (due == 0) return Woken::Io;
    if (due > 0) seconds = std::min(seconds, due);
    const Woken timeUp = due >= 0 && due <= seconds ? Woken::Io : Woken::Timeout;

    std::vector<pollfd> fds;
    fds.reserve(r.scratch.watches().size() + 2);
    if (r.wake.read >= 0) fds.push_back({r.wake.read, POLLIN, 0});
    const std::size_t firstSource = fds.size();
    for (const auto& w : r.scratch.watches()) fds.push_back({w.fd, short(w.write ? POLLOUT : POLLIN), 0});
    const std::size_t input = fds.size();
    if (inputFd >= 0) fds.push_back({inputFd, POLLIN, 0});

    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(std::max(0.0, seconds)));
    for (;;) {
        // Rounded up: waking a little late costs a frame's slack, early costs a spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        const int n = ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(left, 0, 1 << 30)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return timeUp;
        if (firstSource > 0 && fds[0].revents) r.wake.drain();
        if (inputFd >= 0 && fds[input].revents) return Woken::Input;
        return Woken::Io;
    }
}

void wake()
{
    // A full pipe already holds a wake-up: the failed write changes nothing.
    const int fd = reg().wake.write;
    if (fd >= 0 && ::write(fd, "", 1) < 0) return;
}

} // namespace engine::io
