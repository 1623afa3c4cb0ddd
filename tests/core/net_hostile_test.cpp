// Each link against a server that misbehaves: every case ends with the link's
// failed or disconnected event within its time-out, and the log says why.
#include "core/msg/CoreMsgIds.h"
#include "core/msg/NetMessages.h"
#include "net_fixture.h"
#include "support/HostilePeer.h"

#include <chrono>
#include <gmock/gmock.h>
#include <thread>

using namespace tolv;
using testsupport::HostilePeer;
using Fault = HostilePeer::Fault;
namespace ev = tolv::NetEvent;

namespace {

// The event numbers of one link, so that a single test body can run over every link. The name must
// be the one the link uses in its log lines, because the test searches for it there.
struct LinkCase {
    LinkKind kind;
    const char* name;
    int connected, disconnected, failed;
};

const LinkCase kLinks[] = {
    {LinkKind::DNS, "gateway", ev::DNS_SERVER_CONNECTED, ev::DNS_SERVER_DISCONNECTED,
     ev::DNS_SERVER_CONNECTFAILED},
    {LinkKind::Login, "login", ev::LOGIN_SERVER_CONNECTED, ev::LOGIN_SERVER_DISCONNECTED,
     ev::LOGIN_SERVER_CONNECTFAILED},
    {LinkKind::Game, "game", ev::GAME_SERVER_CONNECTED, ev::GAME_SERVER_DISCONNECTED,
     ev::GAME_SERVER_CONNECTFAILED},
};

// Replaces the manager's clock with one that the test moves by hand, so time-outs are reached by
// polling and not by real waiting.
class HostileLinkTest : public nettest::NetFixture {
protected:
    static constexpr double kTimeOut = 0.5;
    static constexpr double kStep = 0.01;
    // Allows 0.5 + 1.5 = 2 virtual seconds in all, which is about 200 polls of 0.01 s.
    static constexpr double kSlack = 1.5;

    void SetUp() override
    {
        NetFixture::SetUp();
        NetManager::setClock([this] { return clock; });
        NetManager::setTimeOuts({kTimeOut, kTimeOut});
    }
    void TearDown() override
    {
        // The clock lambda reads a member of this fixture, so it has to be taken out before the
        // fixture is destroyed.
        NetManager::setClock({});
        NetManager::setTimeOuts({});
        NetFixture::TearDown();
    }

    // Polls with the clock moving a step per poll until the condition holds or the real wait
    // ends; the virtual seconds that passed.
    double pumpUntil(const std::function<bool()>& done)
    {
        const double start = clock;
        // This limit is in real time and stops the loop if the event never comes. The caller must
        // then check the condition itself, since the return value does not tell the two endings
        // apart.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done() && std::chrono::steady_clock::now() < until) {
            engine::io::pollAll();
            clock += kStep;
            // Gives the real sockets time to act; without it the virtual clock would run far ahead
            // of them.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return clock - start;
    }

    bool heardNet(int id) const
    {
        // Matches whole entries as listenNet writes them without a tag, so 1 is not found in "net
        // 12".
        return std::find(heard.begin(), heard.end(), "net " + std::to_string(id)) != heard.end();
    }

    bool logged(const std::string& part) const
    {
        for (const auto& line : logs)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    double clock = 1000;
};

} // namespace

TEST_F(HostileLinkTest, EveryFaultOnEveryLinkEndsInAnEventWithItsCause)
{
    for (const LinkCase& link : kLinks) {
        for (Fault fault : HostilePeer::allFaults()) {
            SCOPED_TRACE(std::string(link.name) + " " + HostilePeer::name(fault));
            HostilePeer peer(fault);
            heard.clear();
            logs.clear();
            listenNet({link.connected, link.disconnected, link.failed});
            net()->connect(link.kind, "127.0.0.1", peer.port());
            // A peer that does not accept never gets as far as a connection, so that link ends as
            // failed. With the other faults the link first connects and is then lost.
            const int ending = fault == Fault::NoAccept ? link.failed : link.disconnected;
            const double waited = pumpUntil([&] { return heardNet(ending); });
            ASSERT_TRUE(heardNet(ending));
            EXPECT_EQ(heardNet(link.connected), fault != Fault::NoAccept);
            EXPECT_FALSE(net()->isConnected(link.kind));
            // The "0.5 s" is kTimeOut in words; change the two together.
            EXPECT_TRUE(logged(std::string(link.name) + " " + HostilePeer::clientCause(fault, "0.5 s")))
                << ::testing::PrintToString(logs);
            // Within its time-out; the clock also runs while the real socket connects.
            EXPECT_LE(waited, kTimeOut + kSlack);
            // The next link has other numbers, so listeners left here would go on recording late
            // events of this one.
            center()->removeNetMsgListener(link.connected, probe.get());
            center()->removeNetMsgListener(link.disconnected, probe.get());
            center()->removeNetMsgListener(link.failed, probe.get());
        }
    }
}

TEST_F(HostileLinkTest, TimeOutsOfZeroWaitWithoutEnd)
{
    // Overrides the 0.5 s from SetUp: zero switches the limit off.
    NetManager::setTimeOuts({0, 0});
    HostilePeer silent(Fault::Silent);
    listenNet({ev::DNS_SERVER_CONNECTED, ev::DNS_SERVER_DISCONNECTED});
    net()->connectDNSServer("127.0.0.1", silent.port());
    pumpUntil([&] { return heardNet(ev::DNS_SERVER_CONNECTED); });
    // An hour passes at once, far beyond any limit used here, and the polls after it give a
    // time-out the chance to fire.
    clock += 3600;
    pollTimes(3);
    EXPECT_TRUE(net()->isConnected(LinkKind::DNS));
    EXPECT_FALSE(heardNet(ev::DNS_SERVER_DISCONNECTED));
}
