/*
 * Runs timed and per-frame callbacks from one call of update(dt) per frame, updates first, then
 * timers. While update walks the two main vectors, iterating_ is true: cancelling then just marks
 * an entry dead, and new entries wait in the pending lists. After the walk the pending entries are
 * merged and compact erases the dead ones. Queries therefore look at the main and pending lists
 * together.
 */
#include "engine/scene/Scheduler.h"
#include "engine/base/Guard.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Float time steps accumulate rounding; a timer due within this margin fires.
constexpr double kEpsilon = 1e-6;
} // namespace

Scheduler::Handle Scheduler::schedule(Callback cb, const void* target, float interval, unsigned times,
                                      float delay, const std::string& key)
{
    if (!key.empty()) unschedule(key, target);
    Timer t{nextId_++, target, key, std::move(cb), std::max(0.f, interval), std::max(0.f, delay), 0, times};
    // Without a delay the timer counts as started, so its first call comes after a whole interval,
    // or on the next pass when the interval is 0.
    t.started = t.delay <= 0;
    // The id is read before t is moved from. Pushing to timers_ during a walk could reallocate it
    // under the reference that runTimer holds, hence the pending list.
    Handle id = t.id;
    (iterating_ ? pendingTimers_ : timers_).push_back(std::move(t));
    return id;
}

Scheduler::Handle Scheduler::scheduleOnce(Callback cb, const void* target, float delay, const std::string& key)
{
    // A one-shot is a timer whose first call comes after `delay`.
    return schedule(std::move(cb), target, 0.f, 1, delay, key);
}

Scheduler::Handle Scheduler::performNextFrame(std::function<void()> fn, const void* target)
{
    return schedule([fn = std::move(fn)](float) { fn(); }, target, 0.f, 1, 0.f);
}

void Scheduler::unschedule(Handle h)
{
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.id == h) t.dead = true;
    // During a walk the timer being cancelled may be the one whose callback is running, so erasing
    // waits for the end of update.
    if (!iterating_) compact();
}

void Scheduler::unschedule(const std::string& key, const void* target)
{
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.target == target && t.key == key) t.dead = true;
    if (!iterating_) compact();
}

bool Scheduler::isScheduled(Handle h) const
{
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.id == h && !t.dead) return true;
    return false;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.target == target && t.key == key && !t.dead) return true;
    return false;
}

void Scheduler::scheduleUpdate(const void* target, int priority, Callback cb, UpdatePace pace)
{
    // A target has at most one live update; the newest call wins and gets a new order number,
    // which places it behind others of equal priority.
    unscheduleUpdate(target);
    Update u{target, priority, nextOrder_++, std::move(cb), pace};
    if (iterating_) {
        pendingUpdates_.push_back(std::move(u));
        return;
    }
    updates_.push_back(std::move(u));
    std::stable_sort(updates_.begin(), updates_.end(), [](const Update& a, const Update& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
}

void Scheduler::unscheduleUpdate(const void* target)
{
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& u : *list)
            if (u.target == target) u.dead = true;
    if (!iterating_) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.target == target) t.dead = true;
    unscheduleUpdate(target);
    // Forgets the pause too, so a later object at the same address does not start out paused.
    pausedTargets_.erase(target);
}

void Scheduler::pauseTarget(const void* target)
{
    if (target) pausedTargets_.insert(target);
}

void Scheduler::resumeTarget(const void* target) { pausedTargets_.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const
{
    return target && pausedTargets_.count(target) > 0;
}

void Scheduler::unscheduleAll()
{
    if (iterating_) {
        for (auto* list : {&timers_, &pendingTimers_})
            for (auto& t : *list) t.dead = true;
        for (auto* list : {&updates_, &pendingUpdates_})
            for (auto& u : *list) u.dead = true;
        pausedTargets_.clear();
        return;
    }
    timers_.clear();
    pendingTimers_.clear();
    updates_.clear();
    pendingUpdates_.clear();
    pausedTargets_.clear();
}

size_t Scheduler::timerCount() const
{
    size_t n = 0;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list) n += t.dead ? 0 : 1;
    return n;
}

double Scheduler::timeUntilNextDue() const
{
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& u : *list)
            if (!u.dead && u.pace == UpdatePace::EveryFrame && !isTargetPaused(u.target)) return 0;
    double next = -1;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list) {
            if (t.dead || isTargetPaused(t.target)) continue;
            // Time left: the rest of the delay, nothing for an every-frame timer, or the rest of
            // the interval; interval 0.5 with 0.25 elapsed gives 0.25.
            const double due = !t.started ? t.delay - t.elapsed : t.interval <= 0 ? 0 : t.interval - t.elapsed;
            if (due <= 0) return 0;
            if (next < 0 || due < next) next = due;
        }
    return next;
}

void Scheduler::runTimer(Timer& t, double dt)
{
    t.elapsed += dt;
    if (!t.started) {
        if (t.elapsed + kEpsilon < t.delay) return;
        // What is left over counts toward the first interval: delay 1, interval 0.5 and one step
        // of 2.25 give a first call here, then two from the loop below, with 0.25 kept.
        t.elapsed -= t.delay;
        t.started = true;
        ++t.fired;
        // The first call reports the time since scheduling.
        guarded("timer", t.cb, static_cast<float>(t.delay > 0 ? t.delay : dt));
        // Checked after the callback, so the timer still counts as scheduled during its last call.
        if (t.times != kRepeatForever && t.fired >= t.times) t.dead = true;
        if (t.interval <= 0) t.elapsed = 0;
        if (t.dead || t.interval <= 0) return;
    }
    if (t.interval <= 0) {
        // Every-frame timer.
        ++t.fired;
        guarded("timer", t.cb, static_cast<float>(dt));
        if (t.times != kRepeatForever && t.fired >= t.times) t.dead = true;
        t.elapsed = 0;
        return;
    }
    int calls = 0;
    while (!t.dead && t.elapsed + kEpsilon >= t.interval) {
        t.elapsed -= t.interval;
        if (calls++ >= kMaxCatchUp) {
            // Past the cap just the phase survives: interval 1 and 250.25 elapsed make 100 calls,
            // then the rest reduces to 0.25.
            t.elapsed = std::fmod(std::max(0.0, t.elapsed), t.interval);
            break;
        }
        ++t.fired;
        guarded("timer", t.cb, static_cast<float>(t.interval));
        if (t.times != kRepeatForever && t.fired >= t.times) t.dead = true;
    }
    // Firing within kEpsilon of the due time can leave a tiny negative rest.
    if (t.elapsed < 0) t.elapsed = 0;
}

void Scheduler::update(float dtf)
{
    const double dt = std::max(0.f, dtf);
    iterating_ = true;
    // Per-frame updates first, by priority.
    for (size_t i = 0; i < updates_.size(); ++i) {
        // Tested at its turn, so an update cancelled or paused by an earlier callback is skipped
        // in this same frame.
        if (updates_[i].dead || isTargetPaused(updates_[i].target)) continue;
        auto cb = updates_[i].cb; // the callback may unschedule itself
        guarded("update", cb, static_cast<float>(dt));
    }
    // Timers in order of scheduling; ones added now start next frame.
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].dead || isTargetPaused(timers_[i].target)) continue;
        // Index access: callbacks may only append to pendingTimers_, so timers_ is stable.
        runTimer(timers_[i], dt);
    }
    // Must be cleared before the merge, or scheduleUpdate would append to pendingUpdates_ while it
    // is being walked.
    iterating_ = false;
    for (auto& t : pendingTimers_) timers_.push_back(std::move(t));
    pendingTimers_.clear();
    for (auto& u : pendingUpdates_) {
        if (u.dead) continue;
        auto cb = std::move(u.cb);
        scheduleUpdate(u.target, u.priority, std::move(cb), u.pace);
    }
    pendingUpdates_.clear();
    compact();
}

// Precondition: no walk is in progress, since erasing shifts the indexes and references update
// relies on. The pending lists need no pass here, as update empties them itself.
void Scheduler::compact()
{
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    std::erase_if(updates_, [](const Update& u) { return u.dead; });
}

} // namespace engine
