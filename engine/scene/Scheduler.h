#pragma once
// Per-frame updates and timers. Everything runs on the screen thread inside
// Director::tick; callbacks may schedule or cancel anything, themselves included.
//
// Long frames: a repeating timer fires once for every whole interval that the
// frame covered (each call gets dt = interval), so countdowns stay exact and the
// timer keeps its phase. At most kMaxCatchUp calls are made in one frame; the
// intervals beyond that are dropped, phase still kept (a suspended app should not
// replay minutes of ticks).
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Handle = uint64_t;
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0;
    static constexpr int kMaxCatchUp = 100;

    // Calls cb every `interval` seconds (0 = every frame) after `delay`;
    // `times` is the total number of calls, kRepeatForever for no end.
    // A timer with a target pauses and resumes with it; a target-less timer is global.
    // A non-empty key replaces an existing timer of the same (target, key).
    Handle schedule(Callback cb, const void* target, float interval, unsigned times = kRepeatForever,
                    float delay = 0.f, const std::string& key = {});
    Handle scheduleOnce(Callback cb, const void* target, float delay, const std::string& key = {});
    // Runs fn at the start of the next frame's timer pass.
    Handle performNextFrame(std::function<void()> fn, const void* target = nullptr);

    void unschedule(Handle h);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(Handle h) const;
    bool isScheduled(const std::string& key, const void* target) const;

    // How a per-frame update paces the loop. AlongOtherWork runs on every frame the
    // loop makes for another reason (a timer, an action, input, a draw) but is no
    // reason to make one: bookkeeping that can wait lets a still screen sleep.
    enum class UpdatePace { EveryFrame, AlongOtherWork };
    // Per-frame update, lower priority first, then in order of scheduling.
    void scheduleUpdate(const void* target, int priority, Callback cb, UpdatePace pace = UpdatePace::EveryFrame);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);
    void unscheduleAll();

    size_t timerCount() const;
    // Seconds until the next timer of a target that is not paused is due; 0 while
    // an EveryFrame update or every-frame timer runs; negative when none is scheduled.
    double timeUntilNextDue() const;

private:
    struct Timer {
        Handle id;
        const void* target;
        std::string key;
        Callback cb;
        double interval;
        double delay;
        double elapsed = 0;
        unsigned times;
        unsigned fired = 0;
        bool dead = false;
        bool started = false; // past the delay
    };
    struct Update {
        const void* target;
        int priority;
        uint64_t order;
        Callback cb;
        UpdatePace pace;
        bool dead = false;
    };

    void runTimer(Timer& t, double dt);
    void compact();

    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    std::vector<Timer> pendingTimers_; // added while iterating
    std::vector<Update> pendingUpdates_;
    std::unordered_set<const void*> pausedTargets_;
    bool iterating_ = false;
    Handle nextId_ = 1;
    uint64_t nextOrder_ = 1;
};

} // namespace engine
