#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/base/IoPoll.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Action.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
Director* g_director = nullptr;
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
    d->running_.reset();
    d->next_.reset();
    d->events_->removeAllEventListeners();
    d->actions_->clear();
    d->scheduler_->unscheduleAll();
    g_director = nullptr;
    delete d;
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
    next_ = scene;
}

void Director::setNextScene()
{
    if (!next_) return;
    events_->cancelAllTouches();
    RefPtr<Scene> old = running_;
    running_ = std::move(next_);
    next_.reset();
    if (old) {
        old->exitTree();
        old->cleanup();
    }
    running_->enterTree();
}

void Director::tick(float dt)
{
    dt = std::max(0.f, dt);
    lastDt_ = dt;
    totalTime_ += dt;
    ++frames_;
    io::pollAll();
    setNextScene();
    scheduler_->update(dt);
    actions_->update(dt);
    if (drawEveryFrame_) drawFrame();
}

void Director::drawFrame()
{
    if (!renderer_ || !running_) return;
    renderer_->beginFrame({0, 0, 0, 255});
    RefPtr<Scene> s = running_;
    AffineTransform base;
    s->visit(*renderer_, base, 1.f);
    renderer_->endFrame();
}

void Director::setRenderer(std::unique_ptr<Renderer> r) { renderer_ = std::move(r); }

void Director::setFrameSize(const Size& s)
{
    frameSize_ = s;
    updateViewport();
}

void Director::setDesignResolutionSize(float w, float h, ResolutionPolicy policy)
{
    designSize_ = {w, h};
    policy_ = policy;
    updateViewport();
}

void Director::updateViewport()
{
    const float fw = std::max(1.f, frameSize_.width), fh = std::max(1.f, frameSize_.height);
    float sx = fw / designSize_.width, sy = fh / designSize_.height;
    winSize_ = designSize_;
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
    if (policy_ == ResolutionPolicy::NoBorder) {
        visibleSize_ = {fw / sx, fh / sy};
        visibleOrigin_ = {(designSize_.width - visibleSize_.width) / 2, (designSize_.height - visibleSize_.height) / 2};
    } else {
        visibleSize_ = winSize_;
        visibleOrigin_ = {};
    }
}

} // namespace engine
