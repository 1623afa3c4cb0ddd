// Each link of the road before the game against a misbehaving server over real TCP:
// every case ends, within its time-out, on a screen with a way on, and the log says why.
#include "LoginFixture.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "src/app/views/Login/LoginHandshake.h"
#include "support/HostilePeer.h"

#include <chrono>
#include <thread>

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

    bool logged(const std::string& part) const
    {
        for (const auto& line : logs)
            if (line.find(part) != std::string::npos) return true;
        return false;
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
                    // Tried again after the pause, as a refused gateway is.
                    logs.clear();
                    const double waited = runUntil([&] { return logged(cause); });
                    EXPECT_TRUE(logged(cause));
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

} // namespace
} // namespace logintest
