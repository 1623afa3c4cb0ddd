#pragma once
// I/O sources (sockets, HTTP transfers, downloads) register a poll function
// that the director runs first in every tick, on the screen thread.
//
// Between ticks the frame loop may sleep in wait(). A source tells it what
// would give the next poll work through its readiness function: descriptors
// to watch and the longest it may go unpolled. A source without one is polled
// every frame. Work queued from another thread ends a wait through wake().
//
// The registry is built on first use and never destroyed, so sources that
// unregister from destructors running during static destruction (a host held
// by a function-local static) find it still there. The program ends its use
// with shutdown(), after its sources are gone.
#include <cstddef>
#include <functional>
#include <vector>

namespace engine::io {

using PollerId = int;

// What a source waits for, filled in by its readiness function just before a wait.
class Readiness {
public:
    void watchRead(int fd) { watch(fd, false); }
    void watchWrite(int fd) { watch(fd, true); }
    // The source wants a poll within this many seconds (0: at the next frame).
    void within(double seconds);
    // Negative when the source named no time.
    double seconds() const { return seconds_; }

    struct Watch {
        int fd;
        bool write;
    };
    const std::vector<Watch>& watches() const { return watches_; }
    void clear();

private:
    void watch(int fd, bool write);
    std::vector<Watch> watches_;
    double seconds_ = -1;
};
using ReadinessFn = std::function<void(Readiness&)>;

// After shutdown() a new poller is not kept (its id is still unique) and never runs.
PollerId addPoller(std::function<void()> poll, ReadinessFn readiness = {});
// Safe to call from inside a poll function, including for itself, and at any time
// during or after shutdown. Unknown ids are ignored.
void removePoller(PollerId id);
void pollAll();

// Drops every poller still registered (their captures are released here, in a
// known order, not at static destruction) and refuses new ones.
void shutdown();
// Whether any source is registered.
bool hasPollers();

// Seconds until some source wants a poll: 0 when one wants it at the next frame,
// negative when none named a time (only a descriptor or a wake() can bring work).
double timeUntilDue();

enum class Woken {
    Timeout, // the time given ran out
    Io,      // a source has work: poll
    Input,   // the input descriptor is readable
};
// Sleeps on the screen thread until a source's descriptor is ready, wake() is
// called, `inputFd` (when not negative) is readable or `seconds` have passed,
// whichever comes first. Returns Io at once when a source wants a poll sooner.
Woken wait(double seconds, int inputFd = -1);
// From any thread: ends the current wait, or the next one if none runs.
void wake();

} // namespace engine::io
