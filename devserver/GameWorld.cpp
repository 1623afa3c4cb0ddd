#include "devserver/GameWorld.h"

#include "devserver/Crypto.h"
#include "devserver/Log.h"

namespace devserver {

std::int64_t GameWorld::issueSession(int areaId)
{
    std::lock_guard lock(mutex_);
    auto now = std::chrono::steady_clock::now();
    std::erase_if(sessions_, [&](const auto& item) { return now - item.second.issued > kSessionLifetime; });
    std::int64_t id = 0;
    // Numbers are random so that one cannot be guessed from another.
    while (id == 0 || sessions_.count(id)) id = crypto::randomNumber() & 0x7FFFFFFF;
    sessions_[id] = {areaId, now};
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
