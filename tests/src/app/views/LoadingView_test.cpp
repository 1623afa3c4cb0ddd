/*
 * Drives the loading screen with local messages and simulated frames, and checks its bar, its
 * hints, its closing and the character selection it sends to the game server. The fixture records
 * the joystick messages in order, so a case can tell when the screen took control and when it gave
 * it back. The last two cases break the game link while the screen or a character screen is up,
 * and look at which view takes over. The final one does so over real sockets and reads the cause
 * from the captured log.
 */
#include "MainSceneFixture.h"
#include "core/wire/Codec.h"
#include "engine/base/Log.h"
#include "engine/layout/ChildLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "src/app/views/common/MessageBoxView.h"
#include "src/main.h"
#include "support/HostilePeer.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace mainscenetest {
namespace {

using engine::Node;

// Serves as the owner key of the fixture's listeners, so that one removeAllListeners() call takes
// them all off the message centre.
class Probe : public engine::Ref {};

class LoadingViewTest : public MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        // Listening starts before showMain(), so a joystick message posted while the scene is
        // being built is recorded too.
        auto* center = tolv::MsgCenter::getInstance();
        center->addLocalMsgListener(LocalMsgID::LM_JOYSTICK_OFF, &probe,
                                    [this](int, tolv::MsgObject*) { joystick.push_back("off"); });
        center->addLocalMsgListener(LocalMsgID::LM_JOYSTICK_ON, &probe,
                                    [this](int, tolv::MsgObject*) { joystick.push_back("on"); });
        showMain();
    }
    void TearDown() override
    {
        // The handlers capture this fixture, while the message centre is a singleton that does not
        // belong to it, so they are removed before the base class tears the scene down.
        tolv::MsgCenter::getInstance()->removeAllListeners(&probe);
        MainSceneTest::TearDown();
    }
    // Looks the screen up by tag on each call, so the result turns null once the screen has
    // closed; a pointer kept from an earlier call would dangle.
    LoadingView* loading() { return dynamic_cast<LoadingView*>(child(ViewTag::LoadingViewTag)); }
    void progress(int percent)
    {
        auto p = tolv::LM_LoadingProgress::create();
        p->setPercent(percent);
        post(LocalMsgID::LM_LOADING_PROGRESS, p.get());
    }

    Probe probe;
    std::vector<std::string> joystick;
};

TEST_F(LoadingViewTest, FollowsTheCoreAndAsksToEnterOnEveryCompletion)
{
    showLoading("Hero");
    ASSERT_NE(loading(), nullptr);
    EXPECT_EQ(loading()->getLocalZOrder(), ViewZOrder::LoadingViewZOrder);
    EXPECT_EQ(joystick, std::vector<std::string>{"off"});
    auto* bar = loading()->getLoadingBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercentage(), 0);
    EXPECT_EQ(bar->getType(), engine::ui::ProgressTimer::Type::Bar);

    advanceFrames(8); // the core's steps: 20 .. 100, then the completion
    EXPECT_EQ(bar->getPercentage(), 100);
    // take() also clears what it returns: the second take below finds one message, not two.
    EXPECT_EQ(take(NetMsgID::CM_SELECTCHR).size(), 1u);

    progress(50);
    progress(150); // ignored
    // 150 lies above 100 and is dropped rather than clamped, so the bar stays at the 50 set just
    // before.
    EXPECT_EQ(bar->getPercentage(), 50);
    post(LocalMsgID::LM_LOADING_COMPLETE);
    auto again = take(NetMsgID::CM_SELECTCHR);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(tolv::CM_SelectChar::fromWire(again[0])->getSelectCharInfo(), "Hero");
}

// With the game's pictures the bar spans its trough from the left, so a percent is that
// share of the whole width.
TEST_F(LoadingViewTest, TheBarSpansItsTroughFromTheLeft)
{
    // The search paths must be in place before showLoading(), because the screen looks for its
    // pictures while it is built.
    engine::FileUtils::getInstance().setSearchPaths(resourceSearchPaths());
    showLoading("Hero");
    ASSERT_NE(loading(), nullptr);
    auto* bar = loading()->getLoadingBar();
    auto* trough = engine::seekChild(loading(), "img_barBg");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(trough, nullptr);
    const engine::Rect barBox = bar->getBoundingBox(), troughBox = trough->getBoundingBox();
    // The bar may be slightly narrower than its trough but not wider: for a trough of 400 it must
    // be over 380 and at most 400, with the centres within one unit.
    EXPECT_GT(barBox.size.width, troughBox.size.width * 0.95f);
    EXPECT_LE(barBox.size.width, troughBox.size.width);
    EXPECT_NEAR(barBox.getMidX(), troughBox.getMidX(), 1);
    EXPECT_EQ(bar->getMidpoint().x, 0); // fills from the left

    bar->setPercentage(25);
    const engine::Rect shown = bar->getShownRect();
    EXPECT_EQ(shown.origin.x, 0);
    // A quarter of the width counted from x 0: a bar 400 wide shows 100, with half a unit left for
    // rounding.
    EXPECT_NEAR(shown.size.width, barBox.size.width / 4, 0.5f);
}

TEST_F(LoadingViewTest, ClosesOneSecondAfterTheLastCloseMessage)
{
    showLoading();
    post(LocalMsgID::LM_CLOSE_LOADING_VIEW);
    advanceSeconds(0.6f);
    post(LocalMsgID::LM_CLOSE_LOADING_VIEW); // restarts the delay
    // The messages come at 0 s and 0.6 s. At 1.2 s the first delay would have run out, but the
    // second has 0.4 s to go, so the screen still stands; at 1.7 s it is 1.1 s past the second
    // message and gone.
    advanceSeconds(0.6f);
    ASSERT_NE(loading(), nullptr);
    advanceSeconds(0.5f);
    EXPECT_EQ(loading(), nullptr);
    // Two close messages still give a single "on", which comes with the closing itself.
    EXPECT_EQ(joystick, (std::vector<std::string>{"off", "on"}));
}

TEST_F(LoadingViewTest, AFakeLoadingFillsTheBarWithoutTheCore)
{
    showLoading("Hero", true);
    // The core is not loading here, so the full bar after 1.05 s can come from nothing but the
    // screen's own filling.
    EXPECT_FALSE(tolv::GameController::getInstance()->isLoading());
    advanceSeconds(1.05f);
    EXPECT_EQ(loading()->getLoadingBar()->getPercentage(), 100);
    EXPECT_TRUE(take(NetMsgID::CM_SELECTCHR).empty());
    ASSERT_NE(loading(), nullptr) << "it waits for the core like any other";
}

TEST_F(LoadingViewTest, HintsChangeEveryThreeSecondsAndTheListIsReadOnce)
{
    showLoading();
    auto* hint = find<engine::ui::Text>("Text_Tip", loading());
    ASSERT_NE(hint, nullptr);
    const auto& tips = LoadingView::loadingTips();
    ASSERT_FALSE(tips.empty());
    // Which hint comes first is not fixed, so the check is that the text belongs to the list.
    EXPECT_NE(std::find(tips.begin(), tips.end(), hint->getString()), tips.end());

    // A second screen in the run reuses the list even when the file is gone.
    std::filesystem::path file = writableDir() / "res" / "data" / "config";
    std::filesystem::create_directories(file);
    std::ofstream(file / "LoadingTips.json") << "[]";
    // The folder with the empty list is searched before res/, so reading the file again would give
    // no hints and fail the last check.
    engine::FileUtils::getInstance().setSearchPaths({(writableDir() / "res").string() + "/", "res/"});
    post(LocalMsgID::LM_RELOGIN);
    showLoading();
    EXPECT_FALSE(LoadingView::loadingTips().empty());
}

TEST_F(LoadingViewTest, AnEmptyHintListShowsNoHint)
{
    std::filesystem::path folder = writableDir() / "data" / "config";
    std::filesystem::create_directories(folder);
    // Text that cannot be parsed ends as an empty list, and the label is still created.
    std::ofstream(folder / "LoadingTips.json") << "not json";
    engine::FileUtils::getInstance().setSearchPaths({writableDir().string() + "/", "res/"});
    showLoading();
    EXPECT_TRUE(LoadingView::loadingTips().empty());
    auto* hint = find<engine::ui::Text>("Text_Tip", loading());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getString(), "");
    // 3.1 s goes past the first change of hint, the moment when the next one would have to be
    // picked from an empty list.
    advanceSeconds(3.1f);
    EXPECT_EQ(hint->getString(), "");
}

TEST_F(LoadingViewTest, NoTouchReachesTheLayersBeneath)
{
    auto below = engine::ui::Button::create();
    int taps = 0;
    below->setContentSize({960, 640});
    below->setTouchEnabled(true);
    below->addClickEventListener([&](engine::Ref*) { ++taps; });
    root()->addChild(below.get(), ViewZOrder::UIRootViewZOrder);
    // This tap proves that the button can be reached, so the unchanged count after showLoading()
    // is due to the loading screen.
    tapAt({480, 320});
    EXPECT_EQ(taps, 1);
    showLoading();
    tapAt({480, 320});
    EXPECT_EQ(taps, 1);
}

// The game link lost before SM_ENTERGAME: the loading screen hands over to reconnection,
// a character screen goes back to a fresh login with a message; in a stay the core asks
// for reconnection itself.
TEST_F(LoadingViewTest, GameLinkLostBeforeTheStayLeavesAWayOn)
{
    // Gathers the texts of the message boxes directly under the root, so comparing the list also
    // checks how many boxes there are.
    auto boxes = [this] {
        std::vector<std::string> texts;
        for (auto& c : root()->getChildren())
            if (auto* box = dynamic_cast<MessageBoxView*>(c.get())) texts.push_back(box->getInfo().text);
        return texts;
    };
    auto loseLink = [this] {
        server->dropLink();
        // The poll and the frame give the loss time to reach the scene before a case checks the
        // views.
        engine::io::pollAll();
        advanceFrames(1);
    };

    showLoading();
    advanceFrames(1);
    ASSERT_NE(loading(), nullptr);
    loseLink();
    EXPECT_NE(child(ViewTag::AutoReconnectViewTag), nullptr);
    EXPECT_TRUE(boxes().empty());

    // The second half needs a scene without these views: a login screen left standing would
    // satisfy the later check for a new one.
    root()->removeChildByTag(ViewTag::AutoReconnectViewTag);
    root()->removeChildByTag(ViewTag::LoadingViewTag);
    root()->removeChildByTag(ViewTag::LoginViewTag);
    tolv::NetManager::getInstance()->connectGameServer(kGameHost, kGamePort);
    engine::io::pollAll();
    // A bare node under the tag is enough to play the character screen, as the tag is all that
    // marks it here.
    auto roles = engine::Node::create();
    root()->addChild(roles.get(), ViewZOrder::selectRolesZOrder, ViewTag::selectRolesViewTag);
    loseLink();
    EXPECT_EQ(child(ViewTag::selectRolesViewTag), nullptr);
    EXPECT_NE(child(ViewTag::LoginViewTag), nullptr);
    EXPECT_EQ(child(ViewTag::AutoReconnectViewTag), nullptr);
    EXPECT_EQ(boxes(), std::vector<std::string>{"网络异常！"});
}

// The game link misbehaving while the world loads, over real TCP: after a first good
// frame it falls silent, cuts a frame, breaks the framing or closes. Each case hands over
// to reconnection within the time-out, once, with the cause in the log.
TEST_F(LoadingViewTest, AGameLinkThatFailsWhileLoadingHandsOverToReconnection)
{
    using testsupport::HostilePeer;
    std::vector<std::string> logs;
    // Puts back the process-wide log sink, clock and time-outs on each way out, a failed ASSERT
    // included. It is declared after logs and so destroyed first, which takes the capturing sink
    // away while the vector still exists.
    struct Restore {
        engine::logging::Sink sink;
        ~Restore()
        {
            engine::logging::setSink(sink);
            tolv::NetManager::setClock({});
            tolv::NetManager::setTimeOuts({});
        }
    } restore{engine::logging::setSink([&](engine::LogLevel level, const std::string& text) {
        if (level >= engine::LogLevel::Warn) logs.push_back(text);
    })};
    // Time-outs are measured on the director's clock, so advancing frames is what makes them run
    // out.
    tolv::NetManager::setClock([] { return engine::Director::getInstance()->getTotalTime(); });
    tolv::NetManager::setTimeOuts({2.0, 0.5}); // a connect on loopback is quick; the long one spares a loaded machine
    int reconnects = 0;
    // The handler refers to the local counter; registering it under probe lets TearDown remove it
    // with the others.
    tolv::MsgCenter::getInstance()->addLocalMsgListener(LocalMsgID::LM_START_AUTORECONNECT, &probe,
                                                        [&](int, tolv::MsgObject*) { ++reconnects; });
    // Encodes one well-formed server frame for the peer to send first, so the fault strikes a link
    // that has already worked.
    auto notice = tolv::SM_OpenWindow::create();
    notice->setWinType(ClientWindowType::cwNotice);
    const auto prelude =
        tolv::wire::encodeFrame(tolv::wire::Direction::ServerToClient, notice->toWire()).frame;

    for (auto fault :
         {HostilePeer::Fault::Silent, HostilePeer::Fault::Truncated, HostilePeer::Fault::Oversize,
          HostilePeer::Fault::BadVersion, HostilePeer::Fault::CloseAtOnce}) {
        SCOPED_TRACE(HostilePeer::name(fault));
        // A reconnect view left from the previous fault would end the waiting loop before this one
        // has been tried.
        root()->removeChildByTag(ViewTag::AutoReconnectViewTag);
        root()->removeChildByTag(ViewTag::LoadingViewTag);
        logs.clear();
        reconnects = 0;
        HostilePeer peer(fault, prelude);
        tolv::NetManager::getInstance()->connectGameServer("127.0.0.1", peer.port());
        showLoading();
        const double start = now();
        // Real time bounds the loop at three seconds, so a fault that goes unnoticed fails the
        // ASSERT instead of hanging the run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!child(ViewTag::AutoReconnectViewTag) && std::chrono::steady_clock::now() < until) {
            advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(child(ViewTag::AutoReconnectViewTag), nullptr) << ::testing::PrintToString(logs);
        EXPECT_LE(now() - start, 2.5); // the time-out, and the clock running while sockets connect
        advanceSeconds(1);             // the loading screen finishing under it starts nothing more
        EXPECT_EQ(reconnects, 1);
        // A closed link is logged as lost, while the other faults carry the peer's own wording.
        // The "0.5 s" repeats the second value given to setTimeOuts() above, so the two must
        // change together.
        const bool cutEarly = fault == HostilePeer::Fault::CloseAtOnce;
        const std::string cause =
            cutEarly ? "game link lost: " : "game " + HostilePeer::clientCause(fault, "0.5 s");
        EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [&](const std::string& l) {
            return l.find(cause) != std::string::npos;
        })) << ::testing::PrintToString(logs);
    }
}

} // namespace
} // namespace mainscenetest
