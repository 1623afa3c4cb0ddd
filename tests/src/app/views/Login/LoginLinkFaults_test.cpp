// Each link of the road before the game against a misbehaving server over real TCP:
// every case ends, within its time-out, on a screen with a way on, and the log says why.
#include "LoginFixture.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "src/app/views/Login/LoginHandshake.h"
#include "support/HostilePeer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace logintest {
namespace {

using testsupport::HostilePeer;
using Fault = HostilePeer::Fault;

enum class Link { Gateway, Login, Game };

const char* linkName(Link link)
{
    switch (link) {
    case Link::Gateway:
        return "gateway";
    case Link::Login:
        return "login";
    case Link::Game:
        return "game";
    }
    return "";
}

class LoginLinkFaultTest : public LoginTest {
protected:
    static constexpr double kTimeOut = 0.5;
    // The virtual clock also runs while the real sockets connect.
    static constexpr double kSlack = 1.5;

    void SetUp() override
    {
        LoginTest::SetUp();
        tolv::NetManager::setClock([] { return engine::Director::getInstance()->getTotalTime(); });
        tolv::NetManager::setTimeOuts({kTimeOut, kTimeOut});
        previousSink_ = engine::logging::setSink([this](engine::LogLevel level, const std::string& text) {
            if (level >= engine::LogLevel::Warn) logs.push_back(text);
        });
    }
    void TearDown() override
    {
        engine::logging::setSink(previousSink_);
        LoginTest::TearDown();
    }

    // Frames on the virtual clock, with a little real time for the sockets; the virtual
    // seconds until the condition held (bounded in real time).
    double runUntil(const std::function<bool()>& done)
    {
        const double start = now();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done() && std::chrono::steady_clock::now() < until) {
            advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return now() - start;
    }

    bool logged(const std::string& part) const { return loggedTimes(part) > 0; }
    int loggedTimes(const std::string& part) const
    {
        int n = 0;
        for (const auto& line : logs)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }

    static tolv::ServerEntry tcpEntry(int port)
    {
        tolv::ServerEntry e = entry(1, 1);
        e.setLoginGateIP("127.0.0.1");
        e.setLoginGatePort(port);
        return e;
    }

    // Walks the road up to the link under test, which goes to the peer.
    void walkTo(Link link, int port)
    {
        answer(AccountService::kLoginPath, granted("tok", "g"));
        DNS_SERVER_IP = link == Link::Gateway ? "127.0.0.1" : "dns.test";
        DNS_SERVER_PORT = link == Link::Gateway ? port : 9000;
        showMain();
        tap("Button_QuickLogin");
        settle();
        if (link == Link::Gateway) return;
        pushServerList({link == Link::Login ? tcpEntry(port) : entry(1, 1)});
        tap("Button_EnterGame");
        settle();
        if (link == Link::Login) return;
        auto area = tolv::SM_SelectArea::create();
        area->setGateIP("127.0.0.1");
        area->setPort(port);
        ASSERT_TRUE(login->push(*area));
        settle();
    }

    std::vector<std::string> logs;

private:
    engine::logging::Sink previousSink_;
};

TEST_F(LoginLinkFaultTest, EveryFaultOnEveryLinkEndsOnAScreenWithAWayOn)
{
    for (Link link : {Link::Gateway, Link::Login, Link::Game}) {
        for (Fault fault : HostilePeer::allFaults()) {
            SCOPED_TRACE(std::string(linkName(link)) + " " + HostilePeer::name(fault));
            // Nothing of the last case may reach this one.
            engine::Director::reset();
            for (auto kind : {tolv::LinkKind::DNS, tolv::LinkKind::Login, tolv::LinkKind::Game})
                tolv::NetManager::getInstance()->disconnect(kind);
            logs.clear();
            HostilePeer peer(fault);
            walkTo(link, peer.port());
            ASSERT_NE(loginView(), nullptr);
            const std::string cause =
                std::string(linkName(link)) + " " + HostilePeer::clientCause(fault, "0.5 s");

            if (fault == Fault::NoAccept) {
                // A connection that never comes up fails like a refused one.
                runUntil([&] { return logged(cause); });
                EXPECT_TRUE(logged(cause)) << ::testing::PrintToString(logs);
                EXPECT_EQ(loginView()->getTouchBlockPanel(), nullptr);
                EXPECT_EQ(loginView()->getLinkLostBox(), nullptr);
                if (link == Link::Gateway) {
                    // Tried again after the pause, as a refused gateway is; the same cause
                    // again is not logged again at once.
                    const auto& failure = tolv::NetManager::getInstance()->lastFailure(tolv::LinkKind::DNS);
                    const int failures = failure.inARow;
                    const double waited = runUntil([&] { return failure.inARow > failures; });
                    EXPECT_GT(failure.inARow, failures);
                    EXPECT_LE(waited, ServerRoad::kRetryPauseSeconds + kTimeOut + kSlack);
                } else {
                    EXPECT_NE(find("Button_EnterGame", loginView()), nullptr);
                }
                continue;
            }

            const double waited = runUntil([&] { return loginView()->getLinkLostBox() != nullptr; });
            ASSERT_NE(loginView()->getLinkLostBox(), nullptr) << ::testing::PrintToString(logs);
            EXPECT_LE(waited, kTimeOut + kSlack);
            EXPECT_TRUE(logged(cause)) << ::testing::PrintToString(logs);
            EXPECT_EQ(loginView()->getTouchBlockPanel(), nullptr);
            EXPECT_EQ(messageBoxes(), std::vector<std::string>{ServerRoad::kLinkLostText});
            auto* box = dynamic_cast<MessageBoxView*>(loginView()->getLinkLostBox());
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box->button1, nullptr);
            EXPECT_EQ(box->button1->getTitleText(), ServerRoad::kRetryText);

            // The button tries the step again: a new connection to the same server.
            const int accepted = peer.accepted();
            const std::size_t selects = sent(*login, NetMsgID::CM_SELECT_SERVER).size();
            tap(box->button1);
            EXPECT_EQ(loginView()->getLinkLostBox(), nullptr);
            if (link != Link::Gateway) {
                EXPECT_NE(loginView()->getTouchBlockPanel(), nullptr);
            }
            if (link != Link::Game) {
                runUntil([&] { return peer.accepted() > accepted; });
                EXPECT_GT(peer.accepted(), accepted);
            } else {
                // The game server is reached again through the login server.
                EXPECT_EQ(sent(*login, NetMsgID::CM_SELECT_SERVER).size(), selects + 1);
            }
        }
    }
}

// A box already up is not stacked with a second one, and the screen's exit takes it and
// the screen's listeners away.
TEST_F(LoginLinkFaultTest, OneBoxAtATimeAndItLeavesWithTheScreen)
{
    HostilePeer peer(Fault::CloseAtOnce);
    walkTo(Link::Login, peer.port());
    runUntil([&] { return loginView()->getLinkLostBox() != nullptr; });
    ASSERT_NE(loginView()->getLinkLostBox(), nullptr);
    tolv::MsgCenter::getInstance()->dispatchNetMsg(NetMsgID::GAME_SERVER_DISCONNECTED, nullptr);
    EXPECT_EQ(messageBoxes().size(), 1u);
    const std::size_t listeners = tolv::MsgCenter::getInstance()->listenerCount();
    post(LocalMsgID::LM_RELOGIN);
    EXPECT_TRUE(messageBoxes().empty());
    // The new screen listens as the old one did; nothing of the old one is left.
    EXPECT_EQ(tolv::MsgCenter::getInstance()->listenerCount(), listeners);
}

// A local port with nothing listening: bound once, then given up.
int closedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A refused link says in the log where it went, the system's reason and what comes next;
// the gateway, retried every second, says it once and not at every attempt.
TEST_F(LoginLinkFaultTest, RefusedLinksLogTheirCauseAndTheNextStep)
{
    struct Case {
        Link link;
        std::string next;
    };
    const Case cases[] = {
        {Link::Gateway, "); retrying in 1 s"},
        {Link::Login, "); back to the enter-game panel"},
        {Link::Game, "); back to the enter-game panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(linkName(c.link));
        engine::Director::reset();
        for (auto kind : {tolv::LinkKind::DNS, tolv::LinkKind::Login, tolv::LinkKind::Game})
            tolv::NetManager::getInstance()->disconnect(kind);
        logs.clear();
        const int port = closedPort();
        walkTo(c.link, port);
        const std::string what = c.link == Link::Gateway ? "gateway "
                                 : c.link == Link::Login ? "login server "
                                                         : "game server ";
        const std::string line =
            what + "127.0.0.1:" + std::to_string(port) + " unreachable (cannot connect: ";
        runUntil([&] { return logged(line); });
        ASSERT_TRUE(logged(line)) << ::testing::PrintToString(logs);
        EXPECT_TRUE(logged("Connection refused" + c.next)) << ::testing::PrintToString(logs);
        if (c.link != Link::Gateway) continue;
        const auto& failure = tolv::NetManager::getInstance()->lastFailure(tolv::LinkKind::DNS);
        runUntil([&] { return failure.inARow >= 4; });
        ASSERT_GE(failure.inARow, 4);
        EXPECT_EQ(loggedTimes(line), 1) << ::testing::PrintToString(logs);
    }
}

TEST_F(LoginLinkFaultTest, EmptyServerListIsLogged)
{
    answer(AccountService::kLoginPath, granted("tok", "g"));
    showMain();
    tap("Button_QuickLogin");
    settle();
    pushServerList({});
    EXPECT_TRUE(logged("the gateway dns.test:9000 sent an empty server list; waiting on the gateway link"))
        << ::testing::PrintToString(logs);
}

} // namespace
} // namespace logintest
