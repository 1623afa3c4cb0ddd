#pragma once
// The director owns the running scene and the per-frame services, and runs a
// frame: poll I/O, pending scene change, timers and updates, actions, queued
// input, then drawing.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/DrawRequest.h"
#include "engine/scene/FrameStats.h"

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

    // Draws at its end only when something changed since the last frame drawn.
    void tick(float dt);

    // Draws the running scene as it stands now.
    void drawFrame();
    // Off: tick() draws nothing, and frames are drawn only on request (a run that
    // nobody watches and that only needs some pictures).
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }

    // The dirty flag: raised by any change that can alter a pixel (nodes raise it
    // themselves), cleared by drawing. A tick with it down draws nothing and the
    // window keeps its last picture.
    static void markDirty() { requestRedrawAll(); }
    bool isDirty() const { return DrawRequest::pending; }
    // How long the loop may sleep before a tick has work: 0 when the next frame
    // has (a change to draw, a running action, a per-frame update, a scene to
    // change), the time to the next timer, or negative when nothing is due and
    // only input or I/O can change anything.
    double timeUntilWork() const;

    // Timings and counts of each tick, collected while on.
    void setCollectFrameStats(bool on) { collectStats_ = on; }
    FrameStats& getFrameStats() { return stats_; }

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
    bool collectStats_ = false;
    FrameStats stats_;
    RefPtr<Scene> running_, next_;
    Size frameSize_{960, 640};
    Size designSize_{960, 640};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    Size winSize_{960, 640}, visibleSize_{960, 640};
    Vec2 visibleOrigin_;
    Vec2 frameScale_{1, 1};
    float lastDt_ = 0;
    double totalTime_ = 0;
    // When freed memory goes back to the system next.
    double releaseAt_ = 0;
    uint64_t frames_ = 0;
    bool displayStats_ = false;
    bool ended_ = false;
};

} // namespace engine
