#pragma once
// The director owns the running scene and the per-frame services, and runs a
// frame: poll I/O, pending scene change, timers and updates, actions, queued
// input, then drawing.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll, FixedWidth, FixedHeight };

class Director {
public:
    static Director* getInstance();
    // Tears everything down and starts afresh (tests, and the client's restart).
    static void reset();

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actions_; }
    EventDispatcher& getEventDispatcher() { return *events_; }

    // The first scene runs at once; a replacement takes effect at the start of the next tick.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }

    void tick(float dt);

    // Draws the running scene as it stands now.
    void drawFrame();
    // Off: tick() draws nothing, and frames are drawn only on request (a run that
    // nobody watches and that only needs some pictures).
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }

    void setRenderer(std::unique_ptr<Renderer> r);
    Renderer* getRenderer() const { return renderer_.get(); }

    // Frame size is the window in pixels; the design resolution is what the game lays out in.
    void setFrameSize(const Size& s);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The design area the player sees after the policy.
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return visibleOrigin_; }
    // Pixels per design unit on each axis.
    Vec2 getFrameScale() const { return frameScale_; }

    float getDeltaTime() const { return lastDt_; }
    double getTotalTime() const { return totalTime_; }
    uint64_t getTotalFrames() const { return frames_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    ~Director();

private:
    Director();
    void updateViewport();
    void setNextScene();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<Renderer> renderer_;
    bool drawEveryFrame_ = true;
    RefPtr<Scene> running_, next_;
    Size frameSize_{960, 640};
    Size designSize_{960, 640};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    Size winSize_{960, 640}, visibleSize_{960, 640};
    Vec2 visibleOrigin_;
    Vec2 frameScale_{1, 1};
    float lastDt_ = 0;
    double totalTime_ = 0;
    uint64_t frames_ = 0;
    bool displayStats_ = false;
    bool ended_ = false;
};

} // namespace engine
