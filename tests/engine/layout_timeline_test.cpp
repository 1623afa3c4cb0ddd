// Layout timelines under the virtual clock: frame timing, last-frame and frame-event
// callbacks, loops, and callbacks that change the play or remove the node.
#include "engine/layout/ChildLookup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "layout_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// The fixture file's "animation0" runs frames 0-30 and "loop" 40-49 at 60 fps; events
// "half" at 15, "lastFrame" at 30 and "mid" at 45; node/dot moves from x 0 to 300 over
// frames 0-30.
class Timelines : public layouttest::LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        root = LayoutLoader::createNode("csb/fixture/Anim.csb");
        timeline = LayoutLoader::createTimeline("csb/fixture/Anim.csb");
        ASSERT_TRUE(root && timeline) << allLogs();
        scene()->addChild(root.get());
        root->runAction(timeline.get());
        dot = seekChild(root, "dot");
        timeline->setLastFrameCallFunc(
            [this] { record("end@" + std::to_string(timeline->getCurrentFrame())); });
        timeline->setFrameEventCallFunc(
            [this](const std::string& name, int frame) { record(name + "@" + std::to_string(frame)); });
    }
    void record(const std::string& what) { events.push_back(what + " t" + std::to_string(ticks())); }
    long ticks() const { return static_cast<long>(Director::getInstance()->getTotalFrames()); }

    RefPtr<Node> root;
    RefPtr<Timeline> timeline;
    Node* dot = nullptr;
    std::vector<std::string> events;
};

TEST_F(Timelines, LastFrameCallbackComesExactlyAtTheLastFrame)
{
    const long start = ticks();
    ASSERT_TRUE(timeline->play("animation0", false));
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    EXPECT_EQ(dot->getPositionX(), 0);

    advanceFrames(29);
    EXPECT_EQ(timeline->getCurrentFrame(), 29);
    EXPECT_EQ(dot->getPositionX(), 290);
    EXPECT_EQ(events.size(), 1u); // only "half" so far

    advanceFrames(1);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_EQ(dot->getPositionX(), 300);
    // Events of a frame come before the last-frame callback; each exactly on its frame.
    EXPECT_EQ(events, (std::vector<std::string>{"half@15 t" + std::to_string(start + 15),
                                                "lastFrame@30 t" + std::to_string(start + 30),
                                                "end@30 t" + std::to_string(start + 30)}));
    EXPECT_FALSE(timeline->isPlaying());

    advanceFrames(30);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
}

TEST_F(Timelines, LoopingPlayCallsBackAtTheEndOfEachRound)
{
    const long start = ticks();
    timeline->play("loop", true);
    advanceFrames(9);
    EXPECT_EQ(timeline->getCurrentFrame(), 49);
    advanceFrames(1);
    EXPECT_EQ(timeline->getCurrentFrame(), 40); // back to the start one frame after the end
    advanceFrames(20);
    auto at = [&](const char* what, long tick) {
        return std::string(what) + " t" + std::to_string(start + tick);
    };
    EXPECT_EQ(events, (std::vector<std::string>{at("mid@45", 5), at("end@49", 9), at("mid@45", 15),
                                                at("end@49", 19), at("mid@45", 25), at("end@49", 29)}));
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(Timelines, StartFrameEventsComeWithTheFirstTick)
{
    timeline->gotoFrameAndPlay(15, 20, false);
    EXPECT_TRUE(events.empty()); // nothing runs inside the call
    advanceFrames(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].substr(0, 7), "half@15");
}

TEST_F(Timelines, FrameRatesOtherThanTheTickRateLandOnTime)
{
    auto data = std::make_shared<AnimationData>();
    data->frameRate = 24;
    data->duration = 48;
    auto t = Timeline::create(data);
    t->attach(root);
    int ends = 0;
    t->setLastFrameCallFunc([&] { ++ends; });
    t->gotoFrameAndPlay(0, false);
    EXPECT_FLOAT_EQ(t->getDuration(), 2.f);
    EXPECT_EQ(t->getDurationFrames(), 48);
    // Frame n shows at n/24 s: frame 1 at the 3rd tick (2.5 ticks), the end after 2 s.
    advanceFrames(2);
    EXPECT_EQ(t->getCurrentFrame(), 0);
    advanceFrames(1);
    EXPECT_EQ(t->getCurrentFrame(), 1);
    advanceFrames(116);
    EXPECT_EQ(ends, 0);
    advanceFrames(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(Timelines, LoopsBelowTheTickRateDrawOnlyTheirFramesOnOneGridAndLetTheLoopSleep)
{
    // Two 20 fps loops moving the dot and its parent, started a tick apart: between
    // the grid's frames (every third tick) nothing is drawn and the loop may sleep.
    auto moving = [](const char* target) {
        auto data = std::make_shared<AnimationData>();
        data->frameRate = 20;
        data->duration = 4;
        data->tracks.push_back({target, TrackProperty::Position, {{0, KeyEase::Linear, {0, 0}}, {4, KeyEase::Linear, {40, 0}}}});
        return data;
    };
    auto r = std::make_unique<HeadlessRenderer>();
    HeadlessRenderer* renderer = r.get();
    Director* d = Director::getInstance();
    d->setRenderer(std::move(r));
    auto a = Timeline::create(moving("node/dot")), b = Timeline::create(moving("node"));
    a->attach(root);
    b->attach(root);
    a->gotoFrameAndPlay(0, true);
    advanceFrames(1);
    b->gotoFrameAndPlay(0, true);
    advanceFrames(1);
    auto gridFrame = [d] { return static_cast<long>(std::floor(d->getTotalTime() * 20 + 1e-4)); };
    for (int i = 0; i < 12; ++i) {
        const long before = gridFrame();
        const uint64_t drawn = renderer->framesDrawn();
        advanceFrames(1);
        const bool onGrid = gridFrame() != before;
        EXPECT_EQ(renderer->framesDrawn() - drawn, onGrid ? 1u : 0u) << "tick " << i;
        const double due = d->timeUntilWork();
        EXPECT_GT(due, kFrame / 2) << "tick " << i;
        EXPECT_LT(due, 3 * kFrame + 1e-3) << "tick " << i;
        if (onGrid) EXPECT_NEAR(due, 3 * kFrame, 1e-3) << "tick " << i;
    }
    EXPECT_EQ(a->getCurrentFrame(), b->getCurrentFrame()) << "the later one caught up at its first frame";
    a->pause();
    b->pause();
    EXPECT_LT(d->timeUntilWork(), 0) << "paused timelines are not due";

    // Frames that show what the last one showed wait for the round's end, or an event.
    auto still = moving("node/dot");
    still->duration = 8;
    still->tracks[0].keys = {{0, KeyEase::Linear, {5, 0}}, {8, KeyEase::Linear, {5, 0}}};
    auto held = Timeline::create(still);
    held->attach(root);
    held->gotoFrameAndPlay(0, true);
    advanceFrames(1);
    EXPECT_GT(d->timeUntilWork(), 7 / 20.f - 2 * kFrame);
    EXPECT_LT(d->timeUntilWork(), 8 / 20.f);
    still->events.push_back({3, "cue"});
    EXPECT_GT(d->timeUntilWork(), 2 / 20.f - 2 * kFrame);
    EXPECT_LT(d->timeUntilWork(), 3 / 20.f);
}

TEST_F(Timelines, AHiddenPlayIsDueOnlyAtARoundsEndAndKeepsItsPlace)
{
    auto data = std::make_shared<AnimationData>();
    data->frameRate = 20;
    data->duration = 8;
    data->tracks.push_back({"node/dot", TrackProperty::Position, {{0, KeyEase::Linear, {0, 0}}, {8, KeyEase::Linear, {80, 0}}}});
    Director* d = Director::getInstance();
    timeline->pause();
    auto play = Timeline::create(data);
    play->attach(root);
    play->gotoFrameAndPlay(0, true);
    advanceFrames(1);
    EXPECT_LT(d->timeUntilWork(), 1 / 20.f) << "every frame moves the dot";
    root->setVisible(false);
    advanceFrames(1);
    EXPECT_GT(d->timeUntilWork(), 7 / 20.f - 3 * kFrame) << "nothing of it shows";
    advanceSeconds(0.2f);
    root->setVisible(true);
    EXPECT_EQ(play->getCurrentFrame(), 4) << "it went on while hidden";
    EXPECT_LT(d->timeUntilWork(), 1 / 20.f);
}

TEST_F(Timelines, ALongTickRunsOneRoundOfCallbacksAtMost)
{
    int ends = 0;
    timeline->setLastFrameCallFunc([&] { ++ends; });
    timeline->play("loop", true);
    advanceFrames(1, 10.f); // 600 frames: 60 rounds
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(timeline->getCurrentFrame(), 40);
}

TEST_F(Timelines, ACallbackMayRemoveTheNode)
{
    // The self-removing effect: at the last frame the node leaves its parent.
    Node* raw = root.get();
    timeline->setLastFrameCallFunc([raw] { raw->removeFromParent(); });
    root.reset(); // the scene holds the only reference
    timeline->play("animation0", false);
    advanceFrames(30);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(timeline->getTarget(), nullptr); // stopped with the node's cleanup
    EXPECT_TRUE(timeline->play("animation0", false));
    advanceFrames(5);
    EXPECT_EQ(timeline->getTarget(), nullptr);
}

TEST_F(Timelines, ACallbackMayStartAnotherPlay)
{
    int rounds = 0;
    timeline->setLastFrameCallFunc([&] {
        if (++rounds < 3) timeline->play("animation0", false);
    });
    timeline->play("animation0", false);
    advanceFrames(30);
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    advanceFrames(60);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(timeline->isPlaying());
    // A callback may also clear itself while it runs.
    timeline->setLastFrameCallFunc([&] {
        timeline->setLastFrameCallFunc(nullptr);
        ++rounds;
    });
    timeline->play("animation0", false);
    advanceFrames(30);
    EXPECT_EQ(rounds, 4);
}

TEST_F(Timelines, PausesAndWaitsWhileTheNodeIsOffStage)
{
    timeline->play("animation0", false);
    advanceFrames(5);
    timeline->pause();
    advanceFrames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    timeline->resume();
    advanceFrames(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 10);

    root->removeFromParent(false);
    advanceFrames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    scene()->addChild(root.get());
    advanceFrames(1);
    EXPECT_EQ(timeline->getCurrentFrame(), 11);
}

TEST_F(Timelines, GotoFrameAndPauseShowsThatFrame)
{
    Node* star = childOf(root, "star");
    timeline->gotoFrameAndPause(20);
    EXPECT_TRUE(star->isVisible());
    EXPECT_EQ(dot->getPositionX(), 200);
    EXPECT_EQ(childOf(root, "node")->getOpacity(), 255);
    // The root's rotation holds its first key ("constant") until frame 30.
    EXPECT_EQ(root->getRotation(), 0);
    timeline->gotoFrameAndPause(5);
    EXPECT_FALSE(star->isVisible());
    EXPECT_EQ(childOf(root, "node")->getOpacity(), 128);
    timeline->gotoFrameAndPause(999); // clamped to the last frame
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
    EXPECT_EQ(root->getRotation(), 90);
    advanceFrames(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
    EXPECT_TRUE(events.empty());
}

TEST_F(Timelines, ATimelineMayRunOnAChildOfTheLayout)
{
    // The game lets the layout's child "node" play the file's timeline.
    root->stopAllActions();
    Node* child = childOf(root, "node");
    auto t = LayoutLoader::createTimeline("fixture/Anim.csb");
    child->runAction(t.get());
    t->play("animation0", false);
    advanceFrames(15);
    EXPECT_EQ(dot->getPositionX(), 150);
    EXPECT_EQ(child->getOpacity(), 255);
    // Tracks of nodes outside the child are skipped: the star would be hidden until frame 20.
    EXPECT_TRUE(childOf(root, "star")->isVisible());
}

TEST_F(Timelines, UnknownAnimationIsRefusedWithALogLine)
{
    EXPECT_TRUE(timeline->hasAnimation("animation0"));
    EXPECT_TRUE(timeline->hasAnimation("loop"));
    EXPECT_FALSE(timeline->hasAnimation("open"));
    EXPECT_FALSE(timeline->play("open", true));
    EXPECT_TRUE(logged({"open"})) << allLogs();
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(Timelines, AttachMovesTheTimelineToAnotherNode)
{
    auto other = Node::create();
    scene()->addChild(other.get());
    timeline->attach(other);
    EXPECT_EQ(timeline->getTarget(), other.get());
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    other->cleanup();
    EXPECT_EQ(timeline->getTarget(), nullptr);
}

} // namespace
