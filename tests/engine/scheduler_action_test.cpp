// Timers and actions under the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// Checks when timers, per-frame updates and actions run, and with what step, by moving a virtual
// clock by chosen amounts. A test usually puts a node on the running scene, starts something on
// it, steps the clock and then reads counters, recorded steps or the node's state. Callbacks write
// to the test's locals by reference, so they must not run once the body has returned. Two of the
// tests cover the rule that a node's timers and actions stand still while it is off stage.
class Timers : public testsupport::TestApp {};

TEST_F(Timers, RepeatingTimerCatchesUpOverALongFrameAndKeepsPhase)
{
    auto n = Node::create();
    scene()->addChild(n.get());
    std::vector<float> calls;
    n->schedule([&](float dt) { calls.push_back(dt); }, 1.f);

    advanceFrames(1, 0.5f);
    EXPECT_TRUE(calls.empty());
    // One frame of 2.75 s covers the marks at 1, 2 and 3 s: three calls of 1 s each.
    advanceFrames(1, 2.75f);
    EXPECT_EQ(calls, (std::vector<float>{1, 1, 1}));
    // Phase kept: the next mark is at 4 s (now 3.25 s).
    advanceFrames(1, 0.7f);
    // 3.25 + 0.7 is 3.95 s, just short of the mark, and the next 0.05 s reaches it. A timer that
    // restarted its interval at the end of the long frame would not fire before 4.25 s.
    EXPECT_EQ(calls.size(), 3u);
    advanceFrames(1, 0.05f);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(Timers, CatchUpIsBoundedAfterASuspend)
{
    auto n = Node::create();
    scene()->addChild(n.get());
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.1f);
    // An hour at 0.1 s an interval is 36,000 marks, far more than one frame should run.
    advanceFrames(1, 3600.f);
    EXPECT_LE(calls, Scheduler::kMaxCatchUp);
    int before = calls;
    advanceFrames(1, 0.1f);
    // Marks beyond the bound are dropped, not kept for later. A leftover backlog would give more
    // than one call here.
    EXPECT_EQ(calls, before + 1);
}

TEST_F(Timers, OneShotNextFrameAndCancel)
{
    auto n = Node::create();
    scene()->addChild(n.get());
    int once = 0, nextFrame = 0, cancelled = 0;
    n->scheduleOnce([&](float) { ++once; }, 1.f);
    n->scheduleOnce([&](float) { ++nextFrame; }, 0.f);
    auto h = n->schedule([&](float) { ++cancelled; }, 0.5f);
    advanceFrames(1);
    EXPECT_EQ(nextFrame, 1);
    // Cancelled after a single frame, before its first mark at 0.5 s. The 2 s that follow would
    // otherwise have fired it several times.
    n->unschedule(h);
    advanceSeconds(2.f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(nextFrame, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(Timers, NodeTimersStopOffStageAndEndWithCleanup)
{
    auto n = Node::create();
    int calls = 0;
    // An interval of 0 means one call a frame, hence three calls for three frames on stage.
    n->schedule([&](float) { ++calls; }, 0.f);
    advanceFrames(3);
    EXPECT_EQ(calls, 0) << "not running yet";
    scene()->addChild(n.get());
    advanceFrames(3);
    EXPECT_EQ(calls, 3);
    // The timer stays with the node and resumes when it is added again, which takes the count from
    // 3 to 4. Removal with cleanup ends it for good, even if the node returns.
    n->removeFromParent(false); // leaves without cleanup: paused
    advanceFrames(3);
    EXPECT_EQ(calls, 3);
    scene()->addChild(n.get());
    advanceFrames(1);
    EXPECT_EQ(calls, 4);
    n->removeFromParent(true);
    scene()->addChild(n.get());
    advanceFrames(3);
    EXPECT_EQ(calls, 4) << "cleanup cancelled the timer";
}

TEST_F(Timers, UpdatesRunByPriorityWithTheFrameStep)
{
    auto& s = Director::getInstance()->getScheduler();
    std::vector<std::pair<int, float>> order;
    // Only the addresses are used, as keys for the scheduler. The values are never set or read.
    int a, b, c;
    s.scheduleUpdate(&a, 5, [&](float dt) { order.push_back({5, dt}); });
    s.scheduleUpdate(&b, -1, [&](float dt) { order.push_back({-1, dt}); });
    s.scheduleUpdate(&c, 0, [&](float dt) {
        order.push_back({0, dt});
        // Lower priorities run first: -1, 0, then 5. The update at 5 is still to come in this
        // frame when it is removed, so it leaves no entry in the order.
        s.unscheduleUpdate(&a); // removing a later one takes effect at once
    });
    advanceFrames(1, 0.25f);
    EXPECT_EQ(order, (std::vector<std::pair<int, float>>{{-1, 0.25f}, {0, 0.25f}}));
}

class Actions : public testsupport::TestApp {};

TEST_F(Actions, SequencesEndExactlyOnTime)
{
    auto n = Node::create();
    scene()->addChild(n.get());
    double endedAt = -1;
    // Tips rise 100 px in 1.2 s, then go.
    n->runAction(Sequence::create(MoveBy::create(1.2f, {0, 100}), DelayTime::create(0.3f),
                                  CallFunc::create([&] { endedAt = now(); })));
    // 72 frames make 1.2 s, and the 18 below another 0.3 s, only with a default step of 1/60 s.
    // Changing that default breaks both counts.
    advanceFrames(72);
    EXPECT_FLOAT_EQ(n->getPositionY(), 100.f);
    // Still at its starting value of -1, so the callback has not run.
    EXPECT_LT(endedAt, 0);
    advanceFrames(18);
    EXPECT_NEAR(endedAt, 1.5, 1e-6);
}

TEST_F(Actions, LeftoverTimeFlowsIntoTheNextAction)
{
    auto n = Node::create();
    scene()->addChild(n.get());
    n->runAction(Sequence::create(MoveTo::create(0.5f, {10, 0}), MoveTo::create(1.f, {20, 0})));
    advanceFrames(1, 1.0f); // 0.5 s finishes the first, 0.5 s goes to the second
    // Half of the second move is done: 10 + 0.5 * (20 - 10) = 15. That move has to take its start
    // from where the first one ended, not from where the node stood when the sequence was created.
    EXPECT_FLOAT_EQ(n->getPositionX(), 15.f);
}

TEST_F(Actions, TableOfEndStates)
{
    struct Case {
        const char* name;
        RefPtr<Action> action;
        std::function<bool(Node&)> check;
    };
    // Most checks compare exactly, so an action's last step must land on its end value. The repeat
    // case adds up five relative moves and therefore allows a small rounding error.
    std::vector<Case> cases;
    cases.push_back({"fade out", FadeOut::create(0.4f), [](Node& n) { return n.getOpacity() == 0; }});
    cases.push_back({"fade to", FadeTo::create(0.4f, 100), [](Node& n) { return n.getOpacity() == 100; }});
    cases.push_back({"rotate by", RotateBy::create(1.f, 360), [](Node& n) { return n.getRotation() == 360; }});
    cases.push_back({"scale to", ScaleTo::create(0.2f, 2.f), [](Node& n) { return n.getScale() == 2.f; }});
    cases.push_back({"scale by", ScaleBy::create(0.2f, 0.5f), [](Node& n) { return n.getScale() == 0.5f; }});
    cases.push_back({"tint", TintTo::create(0.3f, Color3B::RED), [](Node& n) { return n.getColor() == Color3B::RED; }});
    cases.push_back({"hide", Hide::create(), [](Node& n) { return !n.isVisible(); }});
    cases.push_back({"repeat", Repeat::create(MoveBy::create(0.1f, {1, 0}).get(), 5),
                     [](Node& n) { return std::abs(n.getPositionX() - 5) < 1e-4; }});
    // The parts run side by side, so the whole lasts as long as the longer one, 1 s.
    cases.push_back({"spawn", Spawn::create(MoveTo::create(0.5f, {3, 3}), FadeOut::create(1.f)),
                     [](Node& n) { return n.getPosition() == Vec2(3, 3) && n.getOpacity() == 0; }});
    cases.push_back({"ease", EaseInOut::create(MoveTo::create(1.f, {8, 0}).get(), 2.f),
                     [](Node& n) { return n.getPositionX() == 8; }});
    for (auto& c : cases) {
        auto n = Node::create();
        scene()->addChild(n.get());
        n->runAction(c.action.get());
        // Just over the longest action in the table, so each has finished and must no longer be
        // counted as running.
        advanceSeconds(1.01f);
        EXPECT_TRUE(c.check(*n)) << c.name;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.name;
        n->removeFromParent();
    }
}

TEST_F(Actions, RepeatForeverSpinsUntilStoppedAndRemoveSelfEnds)
{
    auto spinner = Node::create();
    scene()->addChild(spinner.get());
    spinner->runAction(RepeatForever::create(RotateBy::create(1.f, 360).get()));
    advanceSeconds(2.5f);
    // 2.5 turns are 900 degrees, which leaves 180. At this speed 1/60 s is 6 degrees, well outside
    // the tolerance.
    EXPECT_NEAR(std::fmod(spinner->getRotation(), 360.f), 180.f, 0.5f);
    spinner->stopAllActions();
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 0u);

    auto tip = Node::create();
    scene()->addChild(tip.get());
    // The node leaves the scene from inside its own action. The test's RefPtr keeps it alive for
    // the parent check below.
    tip->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create()));
    advanceSeconds(0.5f);
    EXPECT_EQ(tip->getParent(), nullptr);
}

TEST_F(Actions, ActionsWaitWhileTheNodeIsOffStage)
{
    auto n = Node::create();
    n->runAction(MoveBy::create(1.f, {10, 0}));
    advanceSeconds(1.f);
    // The second spent off stage does not count towards the action, so the full move is still
    // ahead once the node is added.
    EXPECT_EQ(n->getPositionX(), 0.f);
    scene()->addChild(n.get());
    advanceSeconds(1.f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);
}

} // namespace
