/*
 * Holds what the links share: characters in the game, account claims, pending session numbers, a
 * movable calendar and a timer thread. One mutex guards the maps and the clock shift, and the
 * timer queue has its own. Callbacks are called after those locks are released, so they may call
 * back into the world. Stays and claims carry an owner pointer that must match when they are
 * dropped, which keeps an old link's late exit from removing its successor's entry.
 */
#include "devserver/GameWorld.h"

#include "devserver/Crypto.h"
#include "devserver/Log.h"

#include <queue>
#include <tuple>
#include <vector>

namespace devserver {

// Due callbacks in time order on one thread, started with the first.
struct GameWorld::Timers {
    using Clock = std::chrono::steady_clock;
    struct Due {
        Clock::time_point at;
        std::uint64_t order; // the earlier of two at one time runs first
        std::function<void()> fn;
        bool operator>(const Due& other) const
        {
            return std::tie(at, order) > std::tie(other.at, other.order);
        }
    };
    std::mutex mutex;
    std::condition_variable wake;
    // std::greater turns the heap round so that the smallest (at, order) is on top: two entries
    // due at the same instant with orders 3 and 4 run as 3, then 4.
    std::priority_queue<Due, std::vector<Due>, std::greater<>> queue;
    std::uint64_t added = 0;
    bool stopping = false;
    std::thread thread;

    static void run(std::shared_ptr<Timers> self)
    {
        std::unique_lock lock(self->mutex);
        while (!self->stopping) {
            if (self->queue.empty()) {
                self->wake.wait(lock);
                continue;
            }
            // A copy: a push while waiting may move the queue's elements.
            const Clock::time_point due = self->queue.top().at;
            // Being woken early starts the loop over, since the reason may be a stop or a new
            // entry due sooner; only a time-out goes on to run something.
            if (self->wake.wait_until(lock, due) == std::cv_status::no_timeout) continue;
            if (self->stopping || self->queue.empty() || self->queue.top().at > Clock::now()) continue;
            // top() is const, so the cast lets the function be moved out instead of copied. The
            // heap compares at and order alone, so the emptied fn does not disturb the pop.
            auto fn = std::move(const_cast<Due&>(self->queue.top()).fn);
            self->queue.pop();
            lock.unlock();
            fn();
            fn = nullptr; // what it held may be the world itself: let it go outside the lock
            lock.lock();
        }
    }
};

GameWorld::~GameWorld()
{
    if (!timers_) return;
    {
        std::lock_guard lock(timers_->mutex);
        // Set under the mutex so that the timer thread cannot miss it between its check and its
        // wait. Callbacks still queued are dropped without running.
        timers_->stopping = true;
    }
    timers_->wake.notify_all();
    // The last hold on the world may be a callback's on the timer thread itself.
    if (timers_->thread.get_id() == std::this_thread::get_id())
        timers_->thread.detach();
    else if (timers_->thread.joinable())
        timers_->thread.join();
}

void GameWorld::after(std::chrono::milliseconds delay, std::function<void()> fn)
{
    std::lock_guard lock(mutex_);
    if (!timers_) {
        timers_ = std::make_shared<Timers>();
        timers_->thread = std::thread(Timers::run, timers_);
    }
    {
        std::lock_guard queued(timers_->mutex);
        timers_->queue.push({Timers::Clock::now() + delay, timers_->added++, std::move(fn)});
    }
    timers_->wake.notify_all();
}

GameWorld::WallClock::time_point GameWorld::now()
{
    std::lock_guard lock(mutex_);
    return WallClock::now() + clockShift_;
}

void GameWorld::advanceClock(std::chrono::seconds by)
{
    std::lock_guard lock(mutex_);
    clockShift_ += by;
}

void GameWorld::setTimeOfDay(std::chrono::seconds sinceMidnight)
{
    std::lock_guard lock(mutex_);
    const auto shifted = WallClock::now() + clockShift_;
    const auto midnight = std::chrono::floor<std::chrono::days>(shifted);
    // The shift can go backwards: at a shifted 15:30, asking for 08:00 takes seven and a half
    // hours off it.
    clockShift_ += std::chrono::duration_cast<std::chrono::seconds>(midnight + sinceMidnight - shifted);
}

std::int64_t GameWorld::today()
{
    // now() locks the mutex itself and the mutex is not recursive, so it must not be held here.
    return std::chrono::floor<std::chrono::days>(now()).time_since_epoch().count();
}

void GameWorld::enterStay(std::int64_t roleId, const std::string& name, const void* owner, Deliver deliver)
{
    std::lock_guard lock(mutex_);
    stays_[roleId] = {name, owner, std::move(deliver)};
}

void GameWorld::leaveStay(std::int64_t roleId, const void* owner)
{
    std::lock_guard lock(mutex_);
    auto it = stays_.find(roleId);
    if (it != stays_.end() && it->second.owner == owner) stays_.erase(it);
}

bool GameWorld::deliverTo(std::int64_t roleId, Turn fn)
{
    Deliver deliver;
    {
        std::lock_guard lock(mutex_);
        auto it = stays_.find(roleId);
        if (it == stays_.end()) return false;
        deliver = it->second.deliver;
    }
    // Called on a copy and without the lock, so the stay may have ended since the lookup; true
    // means the turn was handed over, not that it has run.
    deliver(std::move(fn));
    return true;
}

std::optional<std::int64_t> GameWorld::onlineRoleId(const std::string& name)
{
    std::lock_guard lock(mutex_);
    for (const auto& [roleId, stay] : stays_)
        if (stay.name == name) return roleId;
    return std::nullopt;
}

std::vector<std::int64_t> GameWorld::onlineRoles()
{
    std::lock_guard lock(mutex_);
    std::vector<std::int64_t> roles;
    roles.reserve(stays_.size());
    for (const auto& entry : stays_) roles.push_back(entry.first);
    return roles;
}

std::int64_t GameWorld::issueSession(int areaId)
{
    std::lock_guard lock(mutex_);
    auto now = std::chrono::steady_clock::now();
    // Oldest first, so each number is looked at once whatever the rate of requests;
    // past the cap the oldest unused one goes.
    while (!issued_.empty() &&
           (now - issued_.front().second > kSessionLifetime || issued_.size() >= kMaxPendingSessions)) {
        auto it = sessions_.find(issued_.front().first);
        // takeSession leaves its entry in issued_, so a number here may be gone or issued anew.
        // The matching time keeps an old entry from erasing a newer session with the same number.
        if (it != sessions_.end() && it->second.issued == issued_.front().second) sessions_.erase(it);
        issued_.pop_front();
    }
    std::int64_t id = 0;
    // Numbers are random so that one cannot be guessed from another.
    while (id == 0 || sessions_.count(id)) id = crypto::randomNumber() & 0x7FFFFFFF;
    sessions_[id] = {areaId, now};
    issued_.emplace_back(id, now);
    return id;
}

std::optional<int> GameWorld::takeSession(std::int64_t sessionId)
{
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(sessionId);
    if (it == sessions_.end()) return std::nullopt;
    PendingSession found = it->second;
    sessions_.erase(it);
    if (std::chrono::steady_clock::now() - found.issued > kSessionLifetime) return std::nullopt;
    return found.areaId;
}

void GameWorld::claimAccount(std::int64_t accountId, const void* owner, Kick kick)
{
    Kick older;
    {
        std::lock_guard lock(mutex_);
        auto it = online_.find(accountId);
        if (it != online_.end() && it->second.owner != owner) older = std::move(it->second.kick);
        online_[accountId] = {owner, std::move(kick)};
    }
    // By now the claim names the new owner, so a releaseAccount made for the older one leaves it
    // in place.
    if (older) older();
}

void GameWorld::releaseAccount(std::int64_t accountId, const void* owner)
{
    std::lock_guard lock(mutex_);
    auto it = online_.find(accountId);
    if (it != online_.end() && it->second.owner == owner) online_.erase(it);
}

void GameWorld::onEnteredGame(std::weak_ptr<SessionLink> link)
{
    std::lock_guard lock(mutex_);
    if (cutAfter_.count() < 0 || cutDone_) return;
    cutDone_ = true;
    // The weak link does not keep the session alive: if it is gone when the wait ends, nothing is
    // closed.
    cutter_ = std::jthread([this, link = std::move(link), after = cutAfter_](std::stop_token stop) {
        std::mutex m;
        std::unique_lock wait(m);
        // Wakes early only when the world goes away.
        if (cutWait_.wait_for(wait, stop, after, [&stop] { return stop.stop_requested(); })) return;
        if (auto l = link.lock()) {
            logInfo("game server: cutting the game link as asked");
            l->close();
        }
    });
}

} // namespace devserver
