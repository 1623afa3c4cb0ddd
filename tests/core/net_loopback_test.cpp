/*
 * Drives the network manager against an in-process server, without sockets. Requests, replies and
 * connection outcomes are queued and move only when the test polls, so each test acts, polls a set
 * number of times and compares what the listeners heard with the expected order. In `heard`, "net
 * 1", "net 2" and "net 3" stand for the login link being connected, lost and failed. The server's
 * handler, its switch for refusing connections and its raw pushes produce the replies and the
 * faults.
 */
#include "core/msg/CoreMsgIds.h"
#include "core/msg/NetMessages.h"
#include "core/net/LoopbackRecorder.h"
#include "core/wire/MessageIds.h"
#include "net_fixture.h"

#include <algorithm>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using namespace tolv;
namespace ev = tolv::NetEvent;

namespace {

class NetLoopback : public nettest::NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        // Must follow the base SetUp, which clears the loopback endpoints and would remove this
        // one.
        server = LoopbackRecorder::install("login.test", 7001);
        listenNet(
            {ev::LOGIN_SERVER_CONNECTED, ev::LOGIN_SERVER_DISCONNECTED, ev::LOGIN_SERVER_CONNECTFAILED});
    }

    void connectLogin()
    {
        // Expects `heard` to be empty beforehand, and empties it again so that tests see just what
        // follows. A failed ASSERT in here leaves this helper but not the calling test.
        net()->connectLoginServer("login.test", 7001);
        pollTimes(1);
        ASSERT_THAT(heard, ElementsAre("net 1"));
        heard.clear();
    }

    std::shared_ptr<LoopbackRecorder> server;
};

TEST_F(NetLoopback, ConnectOutcomeArrivesAtTheNextPollNeverInsideTheCall)
{
    net()->connectLoginServer("login.test", 7001);
    // The call only queues its outcome, so a caller can finish its own setup before any listener
    // runs.
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(net()->isConnected(LinkKind::Login));
    pollTimes(1);
    EXPECT_THAT(heard, ElementsAre("net 1"));
    EXPECT_TRUE(net()->isConnected(LinkKind::Login));

    // The second connect gives up the live link. No "net 2" is heard for the old one, only the
    // failure of the new one.
    server->refuseConnections = true;
    net()->connectLoginServer("login.test", 7001);
    pollTimes(1);
    EXPECT_THAT(heard, ElementsAre("net 1", "net 3"));
    EXPECT_FALSE(net()->isConnected(LinkKind::Login));
}

TEST_F(NetLoopback, RequestsReachTheServerAndRepliesTheListenersInOrder)
{
    listenNet({wire::id::SM_SELECT_AREA, wire::id::SM_OPENWINDOW});
    std::vector<std::string> replies;
    // A second target is needed: adding this listener for `probe` would replace the recording one
    // that listenNet set for the same number.
    auto reader = engine::makeRef<nettest::Probe>();
    center()->addNetMsgListener(wire::id::SM_SELECT_AREA, reader, [&](int, MsgObject* m) {
        auto* area = msgCast<SM_SelectArea>(m);
        ASSERT_NE(area, nullptr);
        replies.push_back(area->getGateIP() + ":" + std::to_string(area->getPort()));
    });
    // Answers the area choice alone, with the window first and the area second, so that the test
    // can tell whether the order is kept.
    server->onReceive = [](LoopbackPeer& peer, const wire::WireMessage& m) {
        if (m.id != wire::id::CM_SELECT_SERVER) return;
        auto window = SM_OpenWindow::create();
        window->setInfo("规则");
        peer.send(*window);
        auto area = SM_SelectArea::create();
        area->setSessionID(77);
        area->setGateIP("game.test");
        area->setPort(7002);
        peer.send(*area);
    };
    connectLogin();

    auto select = CM_SelectServer::create();
    select->setAreaID(12);
    net()->sendMsgToLoginServer(wire::id::CM_SELECT_SERVER, select);
    // One poll carries the request to the server, runs its handler and delivers both replies.
    pollTimes(1);
    ASSERT_EQ(server->received().size(), 1u);
    EXPECT_EQ(CM_SelectServer::fromWire(server->received()[0])->getAreaID(), 12);
    EXPECT_THAT(heard, ElementsAre("net 1601", "net 110"));
    EXPECT_THAT(replies, ElementsAre("game.test:7002"));
}

// The frame loop sleeps while no link has anything queued on either side.
TEST_F(NetLoopback, ALinkAsksForAPollOnlyWhileSomethingIsQueued)
{
    engine::io::Readiness r;
    // seconds() is below zero when no poll is wanted and 0 when one is due at once. The object is
    // reused, so it is cleared before each question.
    auto due = [&] {
        r.clear();
        net()->readiness(r);
        return r.seconds();
    };
    EXPECT_LT(due(), 0);
    net()->connectLoginServer("login.test", 7001);
    EXPECT_EQ(due(), 0);
    pollTimes(1);
    EXPECT_LT(due(), 0);

    server->onReceive = [](LoopbackPeer& peer, const wire::WireMessage&) { peer.send(*SM_OpenWindow::create()); };
    net()->sendMsgToLoginServer(wire::id::CM_SELECT_SERVER);
    EXPECT_EQ(due(), 0);
    pollTimes(1); // the request, and the reply queued while it was handled
    EXPECT_EQ(server->received().size(), 1u);
    EXPECT_LT(due(), 0);

    server->push(*SM_OpenWindow::create());
    EXPECT_EQ(due(), 0);
    pollTimes(1);
    EXPECT_LT(due(), 0);
    // A loopback link has no socket, so it gives the frame loop nothing to watch and must ask by
    // time alone.
    EXPECT_TRUE(r.watches().empty());
}

TEST_F(NetLoopback, SendingWithoutObjectSendsEmptyFieldsAndBadSendsSendNothing)
{
    connectLogin();
    // With no object given, the request goes out with zero numbers and empty strings, which the
    // checks on CM_CloseWindow below confirm.
    net()->sendMsgToLoginServer(wire::id::CM_DB_QUERYCHR);
    net()->sendMsgToLoginServer(wire::id::CM_CLOSE_WINDOW);
    net()->sendMsgToLoginServer(9999);                                          // no such request
    net()->sendMsgToLoginServer(wire::id::CM_LOGIN, CM_SelectServer::create()); // object of another number
    net()->sendMsgToGameServer(wire::id::CM_DB_QUERYCHR);                       // no game link
    pollTimes(1);
    EXPECT_THAT(server->receivedIds(), ElementsAre(wire::id::CM_DB_QUERYCHR, wire::id::CM_CLOSE_WINDOW));
    auto window = CM_CloseWindow::fromWire(server->received()[1]);
    EXPECT_EQ(window->getObj(), 0);
    EXPECT_EQ(window->getInfo(), "");
    // One log line for each of the three refused sends; none of them reaches the server or drops
    // the link.
    EXPECT_EQ(logs.size(), 3u);
}

TEST_F(NetLoopback, ConnectingAgainReplacesTheLinkSilently)
{
    net()->connectLoginServer("login.test", 7001);
    net()->connectLoginServer("login.test", 7001); // before the first outcome
    pollTimes(2);
    // The first attempt was replaced before any poll, so it gave no event and the server counted
    // one connection, not two.
    EXPECT_THAT(heard, ElementsAre("net 1"));
    EXPECT_EQ(server->connectionCount(), 1);

    net()->connectLoginServer("login.test", 7001);
    pollTimes(1);
    // This time a live link is replaced. The server counts a second connection, yet no "net 2" is
    // heard for the first.
    EXPECT_EQ(server->connectionCount(), 2);
    EXPECT_THAT(heard, ElementsAre("net 1", "net 1"));
}

TEST_F(NetLoopback, ReconnectTriesTheLastAddressAndFailsWithoutOne)
{
    // No address has been used yet. The caller still gets a failed event at the next poll, so it
    // need not handle this case apart.
    net()->reconnectLoginServer(false);
    pollTimes(1);
    EXPECT_THAT(heard, ElementsAre("net 3"));

    server->refuseConnections = true;
    net()->connectLoginServer("login.test", 7001);
    pollTimes(1);
    server->refuseConnections = false;
    // The refused attempt above left its address behind, so this reconnect succeeds without naming
    // one.
    net()->reconnectLoginServer(false);
    pollTimes(1);
    EXPECT_THAT(heard, ElementsAre("net 3", "net 3", "net 1"));
}

TEST_F(NetLoopback, DisconnectAskedForGivesNoEventButALostLinkDoes)
{
    connectLogin();
    net()->disconnectLoginServer();
    // Two polls, so that an event arriving late would show as well.
    pollTimes(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(server->peer(), nullptr);

    connectLogin();
    // Here the server ends the link, and the client hears "net 2" because it did not ask for this.
    server->dropLink();
    pollTimes(1);
    EXPECT_THAT(heard, ElementsAre("net 2"));
    EXPECT_FALSE(net()->isConnected(LinkKind::Login));
}

TEST_F(NetLoopback, MalformedFrameIsDroppedWithALogLineAndTheLinkStays)
{
    listenNet({wire::id::SM_DEL_TRAN});
    connectLogin();
    server->pushRaw({0x00, 0x00, 0x00, 0x04, 0x03, 0x08, 0xA0, 0x07}); // bad kind tag
    server->pushRaw({0x00, 0x00, 0x00, 0x03, 0x03, 0x00, 0x05});       // unknown number
    auto del = SM_DelTran::create();
    del->setTranID(5);
    // A good frame after two bad ones shows that the reader still finds where the next frame
    // starts. Each bad frame costs one log line and no event.
    server->push(*del);
    pollTimes(1);
    EXPECT_THAT(heard, ElementsAre("net 2208"));
    EXPECT_EQ(logs.size(), 2u);
    EXPECT_TRUE(net()->isConnected(LinkKind::Login));
}

TEST_F(NetLoopback, OversizedFrameClosesTheLinkAsLost)
{
    listenNet({wire::id::SM_DEL_TRAN});
    connectLogin();
    // Sent ahead of the broken frame, so it is still delivered, and the loss is reported after it.
    server->push(*SM_DelTran::create());
    server->pushRaw({0x7F, 0xFF, 0xFF, 0xFF});
    server->push(*SM_DelTran::create()); // after the broken frame: never read
    pollTimes(2);
    EXPECT_THAT(heard, ElementsAre("net 2208", "net 2"));
    EXPECT_FALSE(net()->isConnected(LinkKind::Login));
}

TEST_F(NetLoopback, ListenerThatDisconnectsStopsTheRestOfThatLinksFrames)
{
    // Both frames are already queued when the first one is handled. Disconnecting from the
    // listener must discard the second, and as the client asked for it, no "net 2" follows.
    center()->addNetMsgListener(wire::id::SM_DEL_TRAN, probe, [&](int, MsgObject*) {
        heard.push_back("del");
        net()->disconnectLoginServer();
    });
    connectLogin();
    server->push(*SM_DelTran::create());
    server->push(*SM_DelTran::create());
    pollTimes(2);
    EXPECT_THAT(heard, ElementsAre("del"));
}

TEST_F(NetLoopback, FramesSplitAcrossReadsAreJoined)
{
    listenNet({wire::id::SM_ACK_JSONFUNCTION});
    std::string json;
    auto reader = engine::makeRef<nettest::Probe>();
    center()->addNetMsgListener(wire::id::SM_ACK_JSONFUNCTION, reader, [&](int, MsgObject* m) {
        json = msgCast<SM_AckJsonFunction>(m)->getJsonData();
    });
    connectLogin();
    auto reply = SM_AckJsonFunction::create();
    reply->setModuleID(3);
    reply->setJsonData(R"({"name":"张三"})");
    // Encoded by hand because push() takes whole messages, while this test has to cut the frame
    // apart.
    wire::Bytes frame = wire::encodeFrame(wire::Direction::ServerToClient, reply->toWire()).frame;
    // One byte per poll splits the frame at every possible point, also inside the multi-byte
    // characters of the name. The listener must hear it once, after the last byte.
    for (std::uint8_t b : frame) {
        server->pushRaw({b});
        pollTimes(1);
    }
    EXPECT_THAT(heard, ElementsAre("net 2200"));
    EXPECT_EQ(json, R"({"name":"张三"})");
}

} // namespace

namespace {

// A flood waits for the next polls rather than holding one: each poll stops once its budget
// is spent (at least one frame per poll), frames keep their order, and a loss after them
// still comes after them.
TEST_F(NetLoopback, AFloodIsHandledOverPollsWithinTheBudgetInOrder)
{
    double clock = 0;
    // A power of two, so the sums stay exact and rounding cannot change how many frames fit into
    // the budget.
    constexpr double kStep = 1.0 / 1024; // each read of the clock, exact in binary
    // Time advances only when the manager reads the clock, so the budget is spent by the number of
    // reads and the result does not depend on the speed of the machine.
    NetManager::setClock([&] { return clock += kStep; });
    NetManager::setDrainBudget(5 * kStep);
    std::vector<long long> ids;
    center()->addNetMsgListener(wire::id::SM_DEL_TRAN, probe, [&](int, MsgObject* m) {
        ids.push_back(msgCast<SM_DelTran>(m)->getTranID());
    });
    connectLogin();
    constexpr int kFrames = 100;
    for (int i = 0; i < kFrames; ++i) {
        auto del = SM_DelTran::create();
        del->setTranID(i);
        server->push(*del);
    }
    // Queued behind the 100 frames, so reporting it early would mean it had overtaken them.
    server->dropLink();

    std::vector<std::size_t> perPoll;
    // At least one frame per poll means 100 polls are enough; the bound keeps a stalled queue from
    // looping without end.
    for (int polls = 0; polls < kFrames && ids.size() < kFrames; ++polls) {
        const std::size_t before = ids.size();
        pollTimes(1);
        perPoll.push_back(ids.size() - before);
        if (ids.size() < kFrames) {
            EXPECT_TRUE(net()->hasBacklog());
        }
        EXPECT_TRUE(heard.empty()) << "the loss came before the frames ahead of it";
    }
    // The lambda refers to a local variable, so it is removed here, before the ASSERT below can
    // leave the test early.
    NetManager::setClock({});
    ASSERT_EQ(ids.size(), std::size_t(kFrames));
    for (int i = 0; i < kFrames; ++i) EXPECT_EQ(ids[std::size_t(i)], i);
    // The fullest poll handled exactly 5 frames: the budget of 5 steps was used up and not
    // exceeded, so the 100 frames took at least 20 polls.
    EXPECT_EQ(*std::max_element(perPoll.begin(), perPoll.end()), 5u);
    // The loss was still waiting when the last frame was handled; this further poll delivers it
    // and empties the backlog.
    pollTimes(1);
    EXPECT_THAT(heard, ElementsAre("net 2"));
    EXPECT_FALSE(net()->hasBacklog());
}

} // namespace
