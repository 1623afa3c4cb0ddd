// The frame loop's sleep: it ends on a watched descriptor, a wake-up, the input
// descriptor or a source's time, and otherwise lasts as long as it was asked to.
#include "engine/base/IoPoll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A connected pair of local sockets: the test watches one end and writes the other.
struct SocketPair {
    int fd[2] = {-1, -1};
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0); }
    ~SocketPair()
    {
        for (int f : fd)
            if (f >= 0) ::close(f);
    }
    void write() const { ASSERT_EQ(::write(fd[1], "x", 1), 1); }
    void read() const
    {
        char c;
        ASSERT_EQ(::read(fd[0], &c, 1), 1);
    }
};

class IoWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What earlier tests left queued (a host's messages) is taken first.
        io::pollAll();
        ASSERT_LT(io::timeUntilDue(), 0) << "a source of an earlier test still wants polling";
        io::wait(0); // and the wake-ups they left
    }
    void TearDown() override
    {
        for (io::PollerId id : ids) io::removePoller(id);
    }
    io::PollerId add(io::ReadinessFn readiness)
    {
        ids.push_back(io::addPoller([] {}, std::move(readiness)));
        return ids.back();
    }
    std::vector<io::PollerId> ids;
};

TEST_F(IoWait, WakesOnAWatchedSocketWithinAMillisecondAndSleepsOtherwise)
{
    SocketPair pair;
    add([&](io::Readiness& r) { r.watchRead(pair.fd[0]); });

    const auto quiet = Clock::now();
    EXPECT_EQ(io::wait(0.05), io::Woken::Timeout);
    EXPECT_GE(since(quiet), 0.05);

    // The best of a few tries: a loaded machine may be slow to run either thread.
    double best = 1e9;
    for (int i = 0; i < 10 && best > 0.001; ++i) {
        Clock::time_point written;
        std::thread peer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            written = Clock::now();
            pair.write();
        });
        const io::Woken woken = io::wait(10);
        const auto woke = Clock::now();
        peer.join();
        EXPECT_EQ(woken, io::Woken::Io);
        best = std::min(best, std::chrono::duration<double>(woke - written).count());
        pair.read();
    }
    EXPECT_LT(best, 0.001);
}

TEST_F(IoWait, AWakeUpFromAnotherThreadEndsTheWaitAndIsNotLostWhenEarly)
{
    add([](io::Readiness&) {});
    const auto start = Clock::now();
    std::thread waker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        io::wake();
    });
    EXPECT_EQ(io::wait(10), io::Woken::Io);
    waker.join();
    EXPECT_LT(since(start), 5.0);

    io::wake(); // before the wait: the wait returns at once, and only that one
    io::wake();
    EXPECT_EQ(io::wait(10), io::Woken::Io);
    EXPECT_EQ(io::wait(0.01), io::Woken::Timeout);
}

TEST_F(IoWait, TheSoonestSourceTimeEndsTheWait)
{
    add([](io::Readiness& r) { r.within(0.5); });
    add([](io::Readiness& r) { r.within(0.03); });
    EXPECT_DOUBLE_EQ(io::timeUntilDue(), 0.03);
    const auto start = Clock::now();
    EXPECT_EQ(io::wait(10), io::Woken::Io);
    EXPECT_GE(since(start), 0.03);
    EXPECT_LT(since(start), 0.5);
    // A shorter sleep asked for by the loop is a time-out, not work.
    EXPECT_EQ(io::wait(0.01), io::Woken::Timeout);
}

TEST_F(IoWait, ASourceWithoutReadinessIsPolledEveryFrame)
{
    add([](io::Readiness&) {});
    EXPECT_LT(io::timeUntilDue(), 0);
    ids.push_back(io::addPoller([] {}));
    EXPECT_EQ(io::timeUntilDue(), 0);
    const auto start = Clock::now();
    EXPECT_EQ(io::wait(10), io::Woken::Io);
    EXPECT_LT(since(start), 1.0);
}

TEST_F(IoWait, TheInputDescriptorIsTold)
{
    SocketPair sources, input;
    add([&](io::Readiness& r) { r.watchRead(sources.fd[0]); });
    input.write();
    EXPECT_EQ(io::wait(10, input.fd[0]), io::Woken::Input);
    input.read();
    sources.write();
    EXPECT_EQ(io::wait(10, input.fd[0]), io::Woken::Io);
}

} // namespace
