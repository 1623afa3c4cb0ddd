/*
 * Runs the program frame by frame around one director made on first use. A tick advances the
 * clock, switches to the scene waiting in next_, updates the timers and then the actions, and
 * draws only when a redraw is pending or the renderer wants a frame. A new scene, renderer, window
 * size or design resolution raises the shared DrawRequest flag, and drawFrame() lowers it.
 */
#include "engine/scene/Director.h"

#include <algorithm>
#include <chrono>

#include "engine/base/IoPoll.h"
#include "engine/base/Memory.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Action.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
Director* g_director = nullptr;

// Freed memory goes back to the system this long after a screen change (its
// first seconds load pictures and data and free what the loading needed), and
// then at this interval: panels opened and closed leave holes too.
constexpr double kReleaseAfterScreenChange = 3;
constexpr double kReleaseInterval = 10;

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

Director* Director::getInstance()
{
    if (!g_director) g_director = new Director();
    return g_director;
}

void Director::reset()
{
    if (!g_director) return;
    Director* d = g_director;
    // Exit hooks and destructors still reach the director while the tree goes.
    if (d->running_) {
        RefPtr<Scene> s = d->running_;
        if (s->isRunning()) s->exitTree();
        s->cleanup();
    }
    // g_director is still set while the scenes are let go: a getInstance() call made by them after
    // clearing it would build a second director.
    d->running_.reset();
    d->next_.reset();
    d->events_->removeAllEventListeners();
    d->actions_->clear();
    d->scheduler_->unscheduleAll();
    g_director = nullptr;
    delete d;
    requestRedrawAll(); // a new director has drawn nothing yet
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()), renderer_(std::make_unique<HeadlessRenderer>())
{
    updateViewport();
}

Director::~Director() = default;

void Director::runWithScene(Scene* scene)
{
    if (!running_) {
        running_ = scene;
        if (running_) running_->enterTree();
        requestRedrawAll();
        return;
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // A second request before the next tick replaces the first, and a null scene withdraws it.
    next_ = scene;
}

void Director::setNextScene()
{
    if (!next_) return;
    // Needs the old scene still on stage: listeners of nodes that are not running are left out of
    // a dispatch and would miss the cancel.
    events_->cancelAllTouches();
    RefPtr<Scene> old = running_;
    running_ = std::move(next_);
    // Emptied before enterTree(), so a replaceScene() call from an enter hook is kept for the next
    // tick.
    next_.reset();
    if (old) {
        old->exitTree();
        old->cleanup();
        if (renderer_) renderer_->screenReplaced();
    }
    running_->enterTree();
    requestRedrawAll();
    releaseAt_ = totalTime_ + kReleaseAfterScreenChange;
}

void Director::tick(float dt)
{
    const double start = collectStats_ ? now() : 0;
    dt = std::max(0.f, dt);
    lastDt_ = dt;
    totalTime_ += dt;
    ++frames_;
    io::pollAll();
    // After polling, so a scene requested there is entered in this same tick; one requested by a
    // timer or an action waits for the next.
    setNextScene();
    scheduler_->update(dt);
    actions_->update(dt);
    // A scene change at 20 s makes this due at 23 s, then about every 10 s.
    if (totalTime_ >= releaseAt_) {
        releaseAt_ = totalTime_ + kReleaseInterval;
        if (renderer_) renderer_->releaseUnused();
        releaseFreeMemory();
    }
    // What an action does between its setters (a timeline, a custom step) is drawn too.
    if (actions_->steppedLastUpdate() > 0) requestDraw();
    if (collectStats_) stats_.addUpdate(now() - start);
    // A raised flag is kept while drawing is off, so the first tick after it is turned on again
    // draws.
    if (!drawEveryFrame_) return;
    if (DrawRequest::pending || (renderer_ && renderer_->wantsFrame()))
        drawFrame();
    else if (collectStats_)
        stats_.frameSkipped();
}

double Director::timeUntilWork() const
{
    if (next_) return 0;
    if (drawEveryFrame_ && (DrawRequest::pending || (renderer_ && renderer_->wantsFrame()))) return 0;
    // Releasing memory is no reason to wake: it waits for the next tick.
    const double timer = scheduler_->timeUntilNextDue(), action = actions_->timeUntilChange();
    // Negative means nothing is due: timer -1 and action 0.5 give 0.5, 2 and -1 give 2, and two
    // negatives stay negative.
    if (timer < 0) return action;
    return action < 0 ? timer : std::min(timer, action);
}

void Director::drawFrame()
{
    if (!renderer_ || !running_) return;
    // Cleared first: a change made while drawing is drawn by the next frame.
    DrawRequest::pending = false;
    const uint64_t visitedBefore = DrawRequest::nodesVisited;
    const double start = collectStats_ ? now() : 0;
    renderer_->beginFrame({0, 0, 0, 255});
    RefPtr<Scene> s = running_;
    AffineTransform base;
    s->visit(*renderer_, base, 1.f);
    const double visited = collectStats_ ? now() : 0;
    renderer_->endFrame();
    if (collectStats_) {
        stats_.addVisit(visited - start);
        stats_.addPresent(now() - visited);
        stats_.frameDrawn(DrawRequest::nodesVisited - visitedBefore);
    }
}

void Director::setRenderer(std::unique_ptr<Renderer> r)
{
    renderer_ = std::move(r);
    requestRedrawAll();
}

void Director::setFrameSize(const Size& s)
{
    frameSize_ = s;
    updateViewport();
    requestRedrawAll();
}

void Director::setDesignResolutionSize(float w, float h, ResolutionPolicy policy)
{
    designSize_ = {w, h};
    policy_ = policy;
    updateViewport();
    requestRedrawAll();
}

void Director::updateViewport()
{
    // At least 1 pixel, so a window of zero size gives no zero scale to divide by below. The
    // design sides are divisors as well and must be above zero.
    const float fw = std::max(1.f, frameSize_.width), fh = std::max(1.f, frameSize_.height);
    float sx = fw / designSize_.width, sy = fh / designSize_.height;
    winSize_ = designSize_;
    // With a 960x640 design in a 1920x1080 window, sx is 2 and sy 1.6875. ShowAll takes 1.6875 for
    // both and keeps 960x640; FixedWidth takes 2 and lays out 960x540; FixedHeight takes 1.6875
    // and widens to about 1138x640.
    switch (policy_) {
    case ResolutionPolicy::ExactFit: break;
    case ResolutionPolicy::NoBorder: sx = sy = std::max(sx, sy); break;
    case ResolutionPolicy::ShowAll: sx = sy = std::min(sx, sy); break;
    case ResolutionPolicy::FixedWidth:
        sy = sx;
        winSize_.height = fh / sx;
        break;
    case ResolutionPolicy::FixedHeight:
        sx = sy;
        winSize_.width = fw / sy;
        break;
    }
    frameScale_ = {sx, sy};
    // The larger scale can push part of the design off screen. In the same window it is 2, so
    // 960x540 is visible from (0, 50), with 50 units cut at top and bottom.
    if (policy_ == ResolutionPolicy::NoBorder) {
        visibleSize_ = {fw / sx, fh / sy};
        visibleOrigin_ = {(designSize_.width - visibleSize_.width) / 2, (designSize_.height - visibleSize_.height) / 2};
    } else {
        visibleSize_ = winSize_;
        visibleOrigin_ = {};
    }
}

} // namespace engine
