// The TCP link against a small plain-socket server on 127.0.0.1.
#include "core/msg/CoreMsgIds.h"
#include "core/msg/NetMessages.h"
#include "core/wire/MessageIds.h"
#include "net_fixture.h"

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using ::testing::ElementsAre;
using namespace tolv;
namespace ev = tolv::NetEvent;

namespace {

// Listens on an ephemeral port; everything non-blocking, driven by the test.
class SocketServer {
public:
    // Port 0 lets the system pick a free port, and getsockname then reads back which one it was.
    // The listening socket is made non-blocking so that acceptIfWaiting returns at once when
    // nobody is connecting.
    SocketServer()
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 4);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::fcntl(listen_, F_SETFL, O_NONBLOCK);
    }
    ~SocketServer()
    {
        closeClient();
        if (listen_ >= 0) ::close(listen_);
    }

    int port() const { return port_; }
    bool hasClient() const { return client_ >= 0; }

    // Holds one client at a time. With nobody waiting, accept gives -1, which is also the mark for
    // "no client", so calling this on every poll does no harm.
    void acceptIfWaiting()
    {
        if (client_ >= 0) return;
        client_ = ::accept(listen_, nullptr, nullptr);
        if (client_ >= 0) ::fcntl(client_, F_SETFL, O_NONBLOCK);
    }

    // A short or failed send fails the test instead of being retried. MSG_NOSIGNAL turns a write
    // to a closed peer into an error return, where SIGPIPE would end the whole test program.
    void write(const wire::Bytes& bytes)
    {
        ASSERT_EQ(::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }

    // Frames decoded from what the client sent so far.
    std::vector<wire::WireMessage> readFrames()
    {
        std::uint8_t buf[4096];
        ssize_t n;
        // The loop stops at 0, when the client has closed, and at -1, when nothing more is there
        // to read. Bytes of an unfinished frame stay in decoder_ for the next call.
        while (client_ >= 0 && (n = ::recv(client_, buf, sizeof buf, 0)) > 0)
            decoder_.feed(std::span(buf, static_cast<std::size_t>(n)));
        std::vector<wire::WireMessage> out;
        while (auto f = decoder_.next())
            if (f->status == wire::FrameStatus::Message) out.push_back(f->message);
        return out;
    }

    void closeClient()
    {
        if (client_ >= 0) ::close(client_);
        // Back to -1, so that the next acceptIfWaiting can take a new client; the tests that
        // reconnect depend on this.
        client_ = -1;
    }

private:
    int listen_ = -1, client_ = -1, port_ = 0;
    wire::FrameDecoder decoder_{wire::Direction::ClientToServer};
};

// A port with nothing listening: bound once, then given up.
int closedPort()
{
    SocketServer s;
    // The port number is copied out before the destructor closes the listening socket, so the
    // caller gets a port that has just stopped listening.
    return s.port();
}

class NetTcp : public nettest::NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        listenNet({ev::GAME_SERVER_CONNECTED, ev::GAME_SERVER_DISCONNECTED, ev::GAME_SERVER_CONNECTFAILED});
    }

    // Real sockets need real time: poll in short steps, bounded.
    template <class Pred> bool pollUntil(Pred done)
    {
        // At most 2000 turns with a sleep of 1 ms, so a condition that never comes true costs a
        // little over two seconds. The predicate runs once a turn, which lets tests pass a counter
        // to poll a fixed number of times.
        for (int i = 0; i < 2000; ++i) {
            engine::io::pollAll();
            server.acceptIfWaiting();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // The result must come from a later poll and not from inside the call, hence the check that
    // heard is still empty. Both ends are awaited because the system can complete a connection
    // before the server accepts it, and write needs the accepted socket.
    void connect()
    {
        net()->connectGameServer("127.0.0.1", server.port());
        ASSERT_TRUE(heard.empty());
        ASSERT_TRUE(pollUntil([&] { return !heard.empty() && server.hasClient(); }));
        ASSERT_THAT(heard, ElementsAre("net 4"));
        heard.clear();
    }

    SocketServer server;
};

TEST_F(NetTcp, ConnectsSendsAndReceives)
{
    connect();
    auto login = CM_Login::create();
    login->setLoginInfo("token/ /phone/0/1/2/0");
    net()->sendMsgToGameServer(wire::id::CM_LOGIN, login);
    net()->sendMsgToGameServer(wire::id::CM_DB_QUERYCHR);
    std::vector<wire::WireMessage> got;
    ASSERT_TRUE(pollUntil([&] {
        // readFrames returns just the frames completed since its last call, so they are gathered
        // over several polls.
        for (auto& m : server.readFrames()) got.push_back(m);
        return got.size() == 2;
    }));
    EXPECT_EQ(CM_Login::fromWire(got[0])->getLoginInfo(), "token/ /phone/0/1/2/0");
    EXPECT_EQ(got[1].id, wire::id::CM_DB_QUERYCHR);
}

// The frame loop's sleep on an idle link lasts until the server writes.
TEST_F(NetTcp, ASleepingLoopWakesWhenTheServerWrites)
{
    std::vector<std::string> chars;
    center()->addNetMsgListener(wire::id::SM_DB_QUERYCHR_ACK, probe, [&](int, MsgObject* m) {
        chars.push_back(msgCast<SM_QueryCharAck>(m)->getCharInfo());
    });
    connect();
    // With no traffic the wait must run out. This shows that nothing left over from connecting
    // could cause the wake-up tested below.
    EXPECT_EQ(engine::io::wait(0.05), engine::io::Woken::Timeout);

    auto ack = SM_QueryCharAck::create();
    ack->setCharInfo("甲/10/1/1#0");
    const wire::Bytes frame = wire::encodeFrame(wire::Direction::ServerToClient, ack->toWire()).frame;
    const auto start = std::chrono::steady_clock::now();
    // The main thread leaves the server alone until join, so the two threads do not use it at the
    // same time.
    std::thread peer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        server.write(frame);
    });
    const engine::io::Woken woken = engine::io::wait(30);
    peer.join();
    EXPECT_EQ(woken, engine::io::Woken::Io);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The wait is checked for waking up; the message itself is collected by polling.
    ASSERT_TRUE(pollUntil([&] { return chars.size() == 1; }));
    EXPECT_EQ(chars[0], "甲/10/1/1#0");
}

TEST_F(NetTcp, FramesSplitAcrossReadsArriveWholeAndInOrder)
{
    std::vector<std::string> chars;
    center()->addNetMsgListener(wire::id::SM_DB_QUERYCHR_ACK, probe, [&](int, MsgObject* m) {
        chars.push_back(msgCast<SM_QueryCharAck>(m)->getCharInfo());
    });
    connect();
    wire::Bytes stream;
    for (const char* text : {"甲/10/1/1#0", "乙/20/2/2#1"}) {
        auto ack = SM_QueryCharAck::create();
        ack->setCharInfo(text);
        wire::Bytes f = wire::encodeFrame(wire::Direction::ServerToClient, ack->toWire()).frame;
        stream.insert(stream.end(), f.begin(), f.end());
    }
    // The first piece ends inside the length prefix, the second inside the first text.
    // Pauses between the pieces let the client read each on its own.
    std::size_t cuts[] = {0, 2, 12, stream.size()};
    for (int i = 0; i < 3; ++i) {
        server.write(wire::Bytes(stream.begin() + static_cast<std::ptrdiff_t>(cuts[i]),
                                 stream.begin() + static_cast<std::ptrdiff_t>(cuts[i + 1])));
        int polls = 0;
        // Ends after 20 polls, or sooner once both texts are in. The result is ignored, since for
        // the first two pieces running out of polls is the expected end.
        pollUntil([&] { return ++polls == 20 || chars.size() == 2; });
        if (i < 2) {
            EXPECT_TRUE(chars.empty());
        }
    }
    ASSERT_TRUE(pollUntil([&] { return chars.size() == 2; }));
    EXPECT_THAT(chars, ElementsAre("甲/10/1/1#0", "乙/20/2/2#1"));
}

TEST_F(NetTcp, PeerClosingIsADisconnect)
{
    connect();
    server.closeClient();
    ASSERT_TRUE(pollUntil([&] { return !heard.empty(); }));
    EXPECT_THAT(heard, ElementsAre("net 5"));
    EXPECT_FALSE(net()->isConnected(LinkKind::Game));
}

TEST_F(NetTcp, ClosedPortIsAConnectFailure)
{
    net()->connectGameServer("127.0.0.1", closedPort());
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(pollUntil([&] { return !heard.empty(); }));
    EXPECT_THAT(heard, ElementsAre("net 6"));
}

TEST_F(NetTcp, OversizedFrameClosesTheLink)
{
    connect();
    // The prefix announces 2147483647 bytes and one byte follows. The link has to close on the
    // length alone, without waiting for the rest.
    server.write({0x7F, 0xFF, 0xFF, 0xFF, 0x01});
    ASSERT_TRUE(pollUntil([&] { return !heard.empty(); }));
    EXPECT_THAT(heard, ElementsAre("net 5"));
}

// The reply waits on a virtual clock: a frame ends the first wait; entering waits
// for SM_ENTERGAME alone, and a stay has no wait.
class NetTcpWaits : public NetTcp {
protected:
    void SetUp() override
    {
        // The base SetUp does not connect, so the virtual clock is in place before a test opens
        // its link and a wait begins.
        NetTcp::SetUp();
        NetManager::setClock([this] { return clock; });
        NetManager::setTimeOuts({1, 1});
    }
    void TearDown() override
    {
        // The installed clock captures this fixture, so it has to be replaced before the fixture
        // is destroyed.
        NetManager::setClock({});
        NetManager::setTimeOuts({});
        NetTcp::TearDown();
    }
    void push(const NetMsgObject& message)
    {
        server.write(wire::encodeFrame(wire::Direction::ServerToClient, message.toWire()).frame);
        // These polls take real time but leave the virtual clock alone, so delivering a message
        // uses up none of the wait.
        int polls = 0;
        pollUntil([&] { return ++polls == 30; });
    }
    double clock = 50;
};

TEST_F(NetTcpWaits, AFrameEndsTheFirstWaitAndEnteringWaitsForEnterGameOnly)
{
    connect();
    clock += 0.9;
    push(*SM_OpenWindow::create());
    clock += 5;
    pollTimes(2);
    EXPECT_TRUE(heard.empty()) << "the first frame came in time";

    net()->sendMsgToGameServer(wire::id::CM_SELECTCHR, CM_SelectChar::create());
    clock += 0.5;
    push(*SM_QueryCharAck::create()); // not the awaited reply
    // 0.5 + 0.6 makes 1.1 since the request, over the limit of 1. Had the other message restarted
    // the wait, just 0.6 would have passed and the link would still be up.
    clock += 0.6;
    pollTimes(2);
    EXPECT_THAT(heard, ElementsAre("net 5"));
    // "net 5" also stands for other losses, so the log line is what proves that the wait ran out.
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) {
        return l.find("game link lost: no reply within 1 s") != std::string::npos;
    }));
}

// Each request of the road before the stay waits for its own reply: another message
// does not end the wait, the reply does.
TEST_F(NetTcpWaits, EachRequestOfTheRoadWaitsForItsReply)
{
    const std::vector<std::pair<int, engine::RefPtr<NetMsgObject>>> road = {
        {wire::id::CM_REQ_SERVERLIST, SM_AckServerList::create()},
        {wire::id::CM_SELECT_SERVER, SM_SelectArea::create()},
        {wire::id::CM_GAME_CONNECT, SM_OpenWindow::create()},
        {wire::id::CM_LOGIN, SM_LoginAck::create()},
        {wire::id::CM_DB_QUERYCHR, SM_QueryCharAck::create()},
    };
    for (const auto& [request, reply] : road) {
        SCOPED_TRACE(request);
        // In later rounds the client has already given up its link; closing the server's end frees
        // the slot for the new connection. In the first round there is no client and this does
        // nothing.
        server.closeClient();
        connect();
        push(*SM_OpenWindow::create()); // the first wait is over
        net()->sendMsgToGameServer(request);
        clock += 0.6;
        push(*reply);
        // Far beyond the limit: if the reply at 0.6 had not ended the wait, the link would be lost
        // here.
        clock += 5;
        pollTimes(2);
        EXPECT_TRUE(heard.empty()) << "answered in time";

        net()->sendMsgToGameServer(request);
        clock += 0.6;
        push(*SM_TitleAdd::create()); // not the reply
        clock += 0.5;
        pollTimes(2);
        EXPECT_THAT(heard, ElementsAre("net 5"));
        heard.clear();
    }
}

TEST_F(NetTcpWaits, AFrameTheClientDropsIsNoReply)
{
    connect();
    server.write({0x00, 0x00, 0x00, 0x03, 0x03, 0x7F, 0xFE}); // message 32766 is in no table
    int polls = 0;
    pollUntil([&] { return ++polls == 30; });
    EXPECT_TRUE(heard.empty());
    // The dropped frame left the link up but did not count as the first frame, so the wait that
    // began at the connection runs out at 1.1.
    clock += 1.1;
    pollTimes(2);
    EXPECT_THAT(heard, ElementsAre("net 5"));
}

TEST_F(NetTcpWaits, EnterGameInTimeStartsAStayWithoutWaits)
{
    connect();
    push(*SM_OpenWindow::create());
    net()->sendMsgToGameServer(wire::id::CM_SELECTCHR, CM_SelectChar::create());
    clock += 0.5;
    push(*SM_EnterGame::create());
    EXPECT_TRUE(net()->isInGameStay());
    // An hour without a message would exceed both limits of 1 many times over, so a wait still
    // running would show.
    clock += 3600;
    pollTimes(2);
    EXPECT_TRUE(net()->isConnected(LinkKind::Game));
    EXPECT_TRUE(heard.empty());
}

} // namespace
