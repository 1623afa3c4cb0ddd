// The game servers' sockets against peers that misbehave: descriptors run out, a
// link never reads its replies or sends nothing at all.
#include "core/wire/MessageIds.h"
#include "devserver_fixture.h"
#include "wire_client.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

namespace id = tolv::wire::id;
using devtest::clientMessage;
using devtest::WireClient;
using namespace std::chrono_literals;

// SetUp does nothing here, so each test first picks its limits and then brings the backend up
// itself through start.
class GameLinksTest : public devtest::BackendTest {
protected:
    void SetUp() override {}

    void start(devserver::LinkLimits limits)
    {
        devserver::Options o = options();
        o.links = limits;
        startBackend(o);
    }

    bool logged(const std::string& part) const
    {
        for (const auto& line : log_.lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // A few gateway requests in one write.
    static tolv::wire::Bytes requests(int n)
    {
        // The request is encoded once and its bytes repeated, so one write carries n whole frames
        // back to back.
        auto one = tolv::wire::encodeFrame(tolv::wire::Direction::ClientToServer,
                                           clientMessage(id::CM_REQ_SERVERLIST))
                       .frame;
        tolv::wire::Bytes all;
        for (int i = 0; i < n; ++i) all.insert(all.end(), one.begin(), one.end());
        return all;
    }
};

TEST_F(GameLinksTest, AListenerTakesConnectionsAgainAfterRunningOutOfDescriptors)
{
    start({});
    // A socket made while descriptors remain, connected once none are left: the
    // server's accept of it fails.
    const int early = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(early, 0);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit tight = before;
    // The limit is one above the highest descriptor number allowed. A new socket takes the lowest
    // free number, so with early at 20 the limit is 84 and the loop below ends after about 63
    // opens. Only the soft limit changes, so it can be raised again afterwards.
    tight.rlim_cur = static_cast<rlim_t>(early + 64);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<int> fillers;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) fillers.push_back(fd);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(backend_.gatewayPort()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Connecting needs no new descriptor on this side, and the kernel completes it from the listen
    // queue before the server accepts, so it succeeds although the table is full.
    ASSERT_EQ(::connect(early, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Waits at most one second, 100 times 10 ms, for the server's thread to meet the failure.
    for (int i = 0; i < 100 && !logged("accept failed"); ++i) std::this_thread::sleep_for(10ms);
    // The descriptors are given back before any expectation that could end the test, and the fresh
    // client below needs one too.
    for (int fd : fillers) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_TRUE(logged("accept failed"));

    // The waiting connection is taken on the retry, and so are new ones.
    auto frame = requests(1);
    ASSERT_EQ(::send(early, frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
    WireClient fresh;
    ASSERT_TRUE(fresh.connect(backend_.gatewayPort()));
    ASSERT_TRUE(fresh.send(clientMessage(id::CM_REQ_SERVERLIST)));
    EXPECT_TRUE(fresh.expect(id::SM_ACK_SERVERLIST));
    std::uint8_t some[64];
    pollfd p{early, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 3000), 1);
    EXPECT_GT(::recv(early, some, sizeof some, 0), 0) << "the connection made during the failure is answered";
    ::close(early);
}

TEST_F(GameLinksTest, ALinkThatNeverReadsIsCutOffAtTheWriteCap)
{
    devserver::LinkLimits limits;
    limits.writeCap = 64 << 10;
    start(limits);
    WireClient flood;
    ASSERT_TRUE(flood.connect(backend_.gatewayPort()));
    // Far more replies than the socket buffers and the cap together hold.
    const auto batch = requests(1000);
    // Ends when a write fails, when the cut-off is logged, or after 200 batches, which is 200,000
    // requests; the replies are left unread throughout.
    for (int i = 0; i < 200 && flood.sendRaw(batch) && !logged("replies unread"); ++i) {}
    EXPECT_TRUE(flood.closedByServer(10s));
    EXPECT_TRUE(logged("replies unread"));

    // The others are served as before.
    WireClient other;
    ASSERT_TRUE(other.connect(backend_.gatewayPort()));
    other.send(clientMessage(id::CM_REQ_SERVERLIST));
    EXPECT_TRUE(other.expect(id::SM_ACK_SERVERLIST));
}

TEST_F(GameLinksTest, AnIdleLinkIsClosedAndABusyOneIsNot)
{
    devserver::LinkLimits limits;
    limits.idle = 300ms;
    start(limits);
    WireClient idle, busy;
    ASSERT_TRUE(idle.connect(backend_.loginPort()));
    ASSERT_TRUE(busy.connect(backend_.gatewayPort()));
    // Six rounds of 100 ms make 600 ms, twice the idle limit, while the pause between two requests
    // stays well under 300 ms.
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(busy.send(clientMessage(id::CM_REQ_SERVERLIST)));
        ASSERT_TRUE(busy.expect(id::SM_ACK_SERVERLIST));
    }
    EXPECT_TRUE(idle.closedByServer(3s));
    // The 100 ms wait is shorter than the idle limit, so the busy link must not run into it while
    // being watched.
    EXPECT_FALSE(busy.closedByServer(100ms));
}

} // namespace
