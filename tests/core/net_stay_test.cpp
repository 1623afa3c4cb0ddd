// The stay in the game as the core runs it: what follows SM_ENTERGAME, and
// when a lost game link asks for an automatic reconnection.
#include "core/msg/CoreMsgIds.h"
#include "core/msg/NetMessages.h"
#include "core/net/LoopbackRecorder.h"
#include "core/wire/MessageIds.h"
#include "net_fixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using namespace tolv;
namespace lm = tolv::CoreLocalMsg;

namespace {

// Everything the tests check goes through heard, which lists events in arrival order: "net 5" is
// the lost game link and "local 401" the request to reconnect.
class NetStay : public nettest::NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        // The recorder must be in place before connectGame, which dials the same host name,
        // "game.test".
        game = LoopbackRecorder::install("game.test");
        listenNet({NetEvent::GAME_SERVER_DISCONNECTED});
        listenLocal({lm::LM_SHOW_UIROOT_VIEW, lm::LM_CLOSE_LOADING_VIEW, lm::LM_START_AUTORECONNECT});
    }

    void connectGame()
    {
        net()->connectGameServer("game.test", 7002);
        pollTimes(1);
        ASSERT_TRUE(net()->isConnected(LinkKind::Game));
    }

    void enterGame()
    {
        game->push(*SM_EnterGame::create());
        pollTimes(1);
        // Entering posts local messages of its own (12 and 3), so they are cleared here and a test
        // sees just what follows the entry.
        heard.clear();
    }

    std::shared_ptr<LoopbackRecorder> game;
};

TEST_F(NetStay, EnterGameReachesItsListenersThenTheUiRootThenTheLoadingClose)
{
    auto other = engine::makeRef<nettest::Probe>();
    listenNet({wire::id::SM_ENTERGAME}, probe, "A");
    listenNet({wire::id::SM_ENTERGAME}, other, "B");
    connectGame();
    game->push(*SM_EnterGame::create());
    pollTimes(1);
    // The order matters: both listeners of message 251 run first, in the order they registered,
    // and then come the two local messages.
    EXPECT_THAT(heard, ElementsAre("net 251 A", "net 251 B", "local 12", "local 3"));
    EXPECT_TRUE(net()->isInGameStay());
}

TEST_F(NetStay, LostGameLinkDuringAStayAsksForReconnection)
{
    connectGame();
    enterGame();
    game->dropLink();
    pollTimes(1);
    EXPECT_THAT(heard, ElementsAre("net 5", "local 401"));
    EXPECT_FALSE(net()->isInGameStay());

    // The reconnection's new stay works the same.
    heard.clear();
    connectGame();
    enterGame();
    game->pushRaw({0x7F, 0xFF, 0xFF, 0xFF}); // a broken stream loses the link too
    pollTimes(1);
    EXPECT_THAT(heard, ElementsAre("net 5", "local 401"));
}

TEST_F(NetStay, LossOutsideAStayIsOnlyTheDisconnectEvent)
{
    auto login = LoopbackRecorder::install("login.test");
    // The first case has no branch below: the link is connected and then lost with no stay begun.
    for (const char* when : {"before SM_ENTERGAME", "after LM_EXIT_GAME", "SM_ENTERGAME on the login link"}) {
        SCOPED_TRACE(when);
        connectGame();
        if (std::string(when) == "after LM_EXIT_GAME") {
            enterGame();
            center()->postLocalMsg(lm::LM_EXIT_GAME);
        } else if (std::string(when) == "SM_ENTERGAME on the login link") {
            net()->connectLoginServer("login.test", 7001);
            pollTimes(1);
            // The message is the right one but comes over the login link, so it must not mark the
            // game link as being in a stay.
            login->push(*SM_EnterGame::create());
            pollTimes(1);
        }
        heard.clear();
        game->dropLink();
        pollTimes(1);
        EXPECT_THAT(heard, ElementsAre("net 5"));
    }
}

TEST_F(NetStay, DisconnectAskedForDuringAStayPostsNothing)
{
    connectGame();
    enterGame();
    net()->disconnectGameServer();
    // Two polls give an event queued by the disconnect a chance to show up before heard is
    // checked.
    pollTimes(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(net()->isInGameStay());
}

TEST_F(NetStay, KickOffListenerThatDisconnectsEndsTheStay)
{
    // The handler disconnects while SM_KICKOFF is still being delivered, so the manager must cope
    // with losing the link inside its own dispatch.
    center()->addNetMsgListener(wire::id::SM_KICKOFF, probe, [](int, MsgObject*) {
        NetStay::net()->disconnectGameServer();
        NetStay::center()->postLocalMsg(lm::LM_EXIT_GAME);
    });
    connectGame();
    enterGame();
    game->push(*SM_KickOff::create());
    pollTimes(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(net()->isInGameStay());
}

} // namespace
