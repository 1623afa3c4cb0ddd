// Frames are drawn only when something that shows has changed, and the loop
// knows how long it may sleep.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Fixture for the tests below: a stage with four widgets at known places, one frame of which has
// already been drawn when a test body starts. Tests count draws through HeadlessRenderer and move
// time with whole ticks.
class FrameDrawing : public uitest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        auto r = std::make_unique<HeadlessRenderer>();
        // The Director takes ownership on the next line, so this raw pointer lasts until another
        // renderer is set.
        renderer = r.get();
        Director::getInstance()->setRenderer(std::move(r));
        writePng("pic.png", 4, 4);
        writePng("other.png", 4, 4);
        box = place(Node::create(), 100, 100);
        box->setContentSize({50, 50});
        label = place(Text::create("hello", "", 20), 300, 300);
        image = place(ImageView::create("pic.png"), 400, 300);
        button = place(Button::create(), 600, 300);
        button->setContentSize({80, 40});
        // Draws the stage just built. Without this tick the pending first frame would be counted
        // in the first drawnOver of each test.
        advanceFrames(1);
    }
    // Frames drawn by `frames` more ticks.
    uint64_t drawnOver(int frames)
    {
        // framesDrawn is a running total, so the result is a difference: 1 before and 2 after
        // gives 1.
        const uint64_t before = renderer->framesDrawn();
        advanceFrames(frames);
        return renderer->framesDrawn() - before;
    }

    HeadlessRenderer* renderer = nullptr;
    Node* box = nullptr;
    Text* label = nullptr;
    ImageView* image = nullptr;
    Button* button = nullptr;
};

TEST_F(FrameDrawing, AStillScreenDrawsOnlyItsFirstFrame)
{
    EXPECT_GE(renderer->framesDrawn(), 1u);
    EXPECT_EQ(drawnOver(30), 0u);
    EXPECT_FALSE(Director::getInstance()->isDirty());
    // Setting what is already there changes nothing.
    box->setPosition(100, 100);
    box->setVisible(true);
    // 255 is the opacity the node already has. The setters have to compare with the current value,
    // or these three calls would cost a frame.
    box->setOpacity(255);
    EXPECT_EQ(drawnOver(5), 0u);
}

TEST_F(FrameDrawing, EachKindOfChangeDrawsOneFrame)
{
    // The entries run in this order on one shared stage and are not undone, so each must set a
    // value that differs from what is there, such as x going from 300 to 310.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a node added", [&] { scene()->addChild(Node::create().get()); }},
        {"a node removed", [&] { box->removeFromParent(); }},
        {"a node moved", [&] { label->setPosition(310, 300); }},
        {"a node scaled", [&] { label->setScale(2); }},
        {"a node turned", [&] { label->setRotation(30); }},
        {"opacity", [&] { label->setOpacity(100); }},
        {"colour", [&] { label->setColor({255, 0, 0}); }},
        {"z-order", [&] { label->setLocalZOrder(5); }},
        {"text", [&] { label->setString("world"); }},
        {"text colour", [&] { label->setTextColor({0, 255, 0, 255}); }},
        {"texture", [&] { image->loadTexture("other.png"); }},
        {"visibility", [&] { image->setVisible(false); }},
        {"input feedback", [&] { touchBegan(button->getWorldPosition()); }},
        {"resize", [&] { Director::getInstance()->setFrameSize({1024, 768}); }},
        {"an asked-for redraw (expose)", [] { Director::markDirty(); }},
    };
    for (auto& [name, change] : changes) {
        change();
        // One of the five ticks draws the change and the other four find nothing new. A count of 2
        // or more would mean the dirty mark outlives its frame.
        EXPECT_EQ(drawnOver(5), 1u) << name;
    }
}

TEST_F(FrameDrawing, ChangesOffStageDrawNothing)
{
    // A node without a parent is on no stage. The RefPtr keeps it alive until the scene takes it.
    RefPtr<Node> loose = Node::create();
    loose->setPosition(5, 5);
    loose->setVisible(false);
    RefPtr<Text> text = Text::create("off", "", 20);
    text->setString("still off");
    EXPECT_EQ(drawnOver(3), 0u);
    // The node is still set invisible from above, and joining the stage draws a frame all the
    // same.
    scene()->addChild(loose.get());
    EXPECT_EQ(drawnOver(3), 1u) << "joining the stage";
}

// What cannot be seen raises nothing, yet keeps time: shown later, it shows where it got to.
TEST_F(FrameDrawing, ChangesInsideAHiddenSubtreeDrawNothing)
{
    auto panel = place(Node::create(), 0, 0);
    auto inner = Node::create();
    panel->addChild(inner.get());
    auto text = Text::create("inside", "", 20);
    inner->addChild(text.get());
    // Shows the new panel and text first, so that adding them is not counted in the first round.
    advanceFrames(1);
    // Each entry hides on true and shows on false. The first two act on the panel, two levels
    // above the text; the third acts on the text itself.
    const std::vector<std::pair<std::string, std::function<void(bool)>>> hiders = {
        {"hidden ancestor", [&](bool hide) { panel->setVisible(!hide); }},
        {"transparent ancestor", [&](bool hide) { panel->setOpacity(hide ? 0 : 255); }},
        {"hidden node", [&](bool hide) { text->setVisible(!hide); }},
    };
    // Expected x of the text, carried across the rounds: 1 then 51 after the move, 52 then 102,
    // 103 then 153.
    float x = 0;
    for (auto& [name, hide] : hiders) {
        hide(true);
        EXPECT_EQ(drawnOver(2), 1u) << name << ": hiding shows";
        text->setString(name);
        text->setPosition(++x, 0);
        text->runAction(MoveBy::create(0.1f, {50, 0}).get());
        EXPECT_EQ(drawnOver(3), 0u) << name;
        // Outlasts the 0.1 s move, so the action ends while the text is hidden and cannot add
        // frames once it is shown.
        advanceSeconds(0.2f);
        EXPECT_EQ(drawnOver(1), 0u) << name;
        hide(false);
        EXPECT_EQ(drawnOver(2), 1u) << name << ": showing again";
        x += 50;
        // Reading 51 in the first round proves that hiding stops the drawing but not the action.
        EXPECT_FLOAT_EQ(text->getPositionX(), x) << name << ": the action ran while hidden";
    }
}

TEST_F(FrameDrawing, RunningActionsAndScrollsDrawEveryFrameTheyRun)
{
    label->runAction(MoveBy::create(0.1f, {60, 0}).get());
    // All three ticks fall inside the 0.1 s move, so each draws.
    EXPECT_EQ(drawnOver(3), 3u);
    advanceSeconds(0.2f);
    EXPECT_EQ(drawnOver(3), 0u) << "the action is over";
    // An action that changes no property still draws while it runs (a timeline's frames).
    label->runAction(DelayTime::create(0.05f).get());
    EXPECT_EQ(drawnOver(2), 2u);
    // Lets the delay run out, so that its frames do not leak into the scroll counts below.
    advanceSeconds(0.1f);

    auto view = ScrollView::create();
    view->setContentSize({200, 200});
    // The content is 800 taller than the view. With nothing to scroll, jumpToBottom would change
    // nothing and draw nothing.
    view->setInnerContainerSize({200, 1000});
    place(view, 0, 0);
    advanceFrames(1);
    EXPECT_EQ(drawnOver(2), 0u);
    view->jumpToBottom();
    EXPECT_EQ(drawnOver(2), 1u) << "a scroll";
}

TEST_F(FrameDrawing, DrawingOnRequestOnly)
{
    Director* d = Director::getInstance();
    // Ticks go on but no longer draw by themselves; the label's change stays pending until
    // drawFrame.
    d->setDrawEveryFrame(false);
    label->setString("changed");
    EXPECT_EQ(drawnOver(3), 0u);
    d->drawFrame();
    // The total is 2: the frame drawn in SetUp and the one just requested.
    EXPECT_EQ(renderer->framesDrawn(), 2u) << "a frame on request";
    d->setDrawEveryFrame(true);
    EXPECT_EQ(drawnOver(3), 0u) << "the requested frame showed the change";
}

TEST_F(FrameDrawing, TheLoopMaySleepUntilTheNextTimer)
{
    Director* d = Director::getInstance();
    // timeUntilWork has three kinds of answer: negative when nothing is due, 0 when the next tick
    // has work, and otherwise the seconds until the nearest timer.
    EXPECT_LT(d->timeUntilWork(), 0) << "nothing is due";
    Scheduler::Handle h = d->getScheduler().schedule([](float) {}, nullptr, 0.5f);
    advanceSeconds(0.2f);
    // 0.5 s less the 0.2 s already run leaves 0.3; the tolerance absorbs rounding of the steps.
    EXPECT_NEAR(d->timeUntilWork(), 0.3, 1e-3);
    label->setString("x");
    // Work for the next frame wins over the timer, which is still about 0.3 s away.
    EXPECT_EQ(d->timeUntilWork(), 0) << "a change to draw";
    advanceFrames(1);
    label->setString("x");
    EXPECT_GT(d->timeUntilWork(), 0) << "the same text again changes nothing";
    label->runAction(DelayTime::create(1).get());
    EXPECT_EQ(d->timeUntilWork(), 0) << "an action to step";
    // Each cause of a 0 is removed before the next is tried, so the per-frame update below is
    // tested alone.
    label->stopAllActions();
    box->scheduleUpdate();
    EXPECT_EQ(d->timeUntilWork(), 0) << "a per-frame update";
    box->unscheduleUpdate();
    d->getScheduler().unschedule(h);
    // Bookkeeping that rides along: it runs on every frame made, and makes none.
    int runs = 0;
    // The address of runs is the key of this update as well as its counter, so it must be
    // unscheduled while the variable still exists.
    d->getScheduler().scheduleUpdate(&runs, 0, [&runs](float) { ++runs; }, Scheduler::UpdatePace::AlongOtherWork);
    // The 0.5 s timer is gone by now, so a negative answer shows that an AlongOtherWork update
    // does not count as work.
    EXPECT_LT(d->timeUntilWork(), 0);
    advanceFrames(2);
    EXPECT_EQ(runs, 2);
    d->getScheduler().unscheduleUpdate(&runs);
    // A paused target's timer waits with it.
    RefPtr<Node> off = Node::create();
    // The node has no parent and so is not running. Its 0.1 s timer must not wake the loop.
    off->scheduleOnce([](float) {}, 0.1f);
    EXPECT_LT(d->timeUntilWork(), 0);
}

TEST_F(FrameDrawing, ALongFrameUpToATimerFiresItOnItsFrame)
{
    // A loop that slept 29 frames and runs the 30th as one frame sees the timer as
    // a loop that ran every frame does.
    Director* d = Director::getInstance();
    int fired = 0;
    d->getScheduler().schedule([&](float) { ++fired; }, nullptr, 0.5f);
    // One long tick stops a frame short of the timer; 29 frames and the one below together make up
    // the 0.5 s.
    d->tick(29 * kFrame);
    EXPECT_EQ(fired, 0);
    d->tick(kFrame);
    EXPECT_EQ(fired, 1);
}

// Records where a node draws.
class Marker : public Node {
public:
    static RefPtr<Marker> create() { return createNode<Marker>(); }
    // Takes the node's own origin through the transform handed down by the visit. The value stays
    // from the last drawn frame, so a test has to advance a frame before reading it.
    void draw(Renderer&, const AffineTransform& world, float) override { drawnAt = world.apply({0, 0}); }
    Vec2 drawnAt;
};

TEST_F(FrameDrawing, KeptTransformsFollowEveryAncestor)
{
    RefPtr<Node> outer = Node::create();
    RefPtr<Node> inner = Node::create();
    RefPtr<Marker> leaf = Marker::create();
    outer->addChild(inner.get());
    inner->addChild(leaf.get());
    scene()->addChild(outer.get());
    // The leaf's own position stays (1, 2) from here on; what follows moves only its ancestors, so
    // a transform kept from an earlier frame would show as a stale drawnAt.
    leaf->setPosition(1, 2);
    advanceFrames(1);
    EXPECT_FLOAT_EQ(leaf->drawnAt.x, 1);
    outer->setPosition(100, 0);
    advanceFrames(1);
    // 100 from outer plus the leaf's own 1.
    EXPECT_FLOAT_EQ(leaf->drawnAt.x, 101);
    inner->setScale(2);
    advanceFrames(1);
    // The scale of inner doubles the leaf's offset (1, 2) to (2, 4), and outer then adds 100 to x,
    // giving (102, 4).
    EXPECT_FLOAT_EQ(leaf->drawnAt.x, 102);
    EXPECT_FLOAT_EQ(leaf->drawnAt.y, 4);
    // The transform worked out on request must agree with the one used for drawing.
    EXPECT_FLOAT_EQ(leaf->getNodeToWorldTransform().apply({0, 0}).x, 102);
}

} // namespace

namespace {

TEST_F(FrameDrawing, TheFrameReportCountsDrawnAndSkippedFramesAndTheirTimes)
{
    Director* d = Director::getInstance();
    FrameStats& stats = d->getFrameStats();
    d->setCollectFrameStats(true);
    // Clears earlier samples, so the report covers just the four ticks below.
    stats.reset();
    label->setString("counted");
    advanceFrames(4);
    d->setCollectFrameStats(false);
    // The new text is drawn by one of the four ticks, and the other three are skipped.
    EXPECT_EQ(stats.drawn(), 1u);
    EXPECT_EQ(stats.skipped(), 3u);
    EXPECT_GE(stats.nodesVisited(), 5u) << "the scene and its four widgets";
    const std::string line = stats.report(1);
    EXPECT_NE(line.find("1 drawn, 3 skipped"), std::string::npos) << line;
    // With no lookups there is no share to work out, so the report prints a dash instead of a
    // percentage.
    EXPECT_NE(line.find("cache hits -"), std::string::npos) << "no text backend fed the counters: " << line;
}

// A game at rest lets the renderer release what it can make again (decoded sheets),
// now and again, without drawing a frame for it.
TEST_F(FrameDrawing, AGameAtRestReleasesWhatCanBeMadeAgain)
{
    struct Counting : HeadlessRenderer {
        int releases = 0;
        void releaseUnused() override { ++releases; }
    };
    auto r = std::make_unique<Counting>();
    Counting* counting = r.get();
    Director::getInstance()->setRenderer(std::move(r));
    // Draws what the change of renderer calls for, so that the count taken next is a settled one.
    advanceFrames(1);
    const uint64_t drawn = counting->framesDrawn();
    // 1260 ticks, about 21 s of game time, long enough for at least two releases.
    advanceFrames(21 * 60);
    EXPECT_GE(counting->releases, 2);
    EXPECT_EQ(counting->framesDrawn(), drawn);
    renderer = nullptr; // the fixture's went with setRenderer
}

TEST(FrameReport, GivesMediansTailsAndTheTextCacheShare)
{
    FrameStats s;
    // Samples of 1 to 100 microseconds. The report gives milliseconds, so the median reads 0.051
    // and the tail 0.099.
    for (int i = 1; i <= 100; ++i) s.addUpdate(i * 1e-6);
    s.frameDrawn(10);
    // 10 and 20 make 30 nodes visited, or 15 for each of the two drawn frames; the skipped frame
    // does not enter the average.
    s.frameDrawn(20);
    s.frameSkipped();
    // The counters are shared, not part of s. Three hits in four lookups give the 75.0 %.
    textCounters() = {3, 1, 1};
    const std::string line = s.report(2);
    for (const char* want : {"2.0 s: 2 drawn, 1 skipped", "update 0.051/0.099", "visit -", "nodes visited 30 (15 a drawn frame)",
                             "texts rendered 1, cache hits 75.0 %"})
        EXPECT_NE(line.find(want), std::string::npos) << want << " in " << line;
    s.reset();
    EXPECT_NE(s.report(1).find("0 drawn, 0 skipped"), std::string::npos);
    // reset clears the shared text counters too, not just the samples held in s.
    EXPECT_EQ(textCounters().hits, 0u);
    // Samples beyond the bound are dropped, not kept.
    for (size_t i = 0; i < FrameStats::kMaxSamples + 10; ++i) s.addVisit(1e-3);
    // Each sample is 1e-3 s, which reads as 1.000 ms for both the median and the tail.
    EXPECT_NE(s.report(1).find("visit 1.000/1.000"), std::string::npos);
}

} // namespace
