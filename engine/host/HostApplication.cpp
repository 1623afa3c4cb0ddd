#include "engine/host/HostApplication.h"

#include "engine/base/Guard.h"
#include "engine/base/Log.h"
#include "engine/host/DesktopHost.h"

#include <deque>
#include <exception>
#include <mutex>

namespace engine {
namespace {

std::shared_ptr<HostApplication>& currentSlot()
{
    static std::shared_ptr<HostApplication> host;
    return host;
}

} // namespace

// Shared with the poll function, so that a host destroyed by one of its own messages'
// handlers leaves the rest of the delivery safe.
struct HostApplication::Inbox {
    std::mutex lock; // hosts may post from their own threads
    std::deque<std::string> pending;
    GameCallback callback;
    int lastHandle = 0;
    bool closed = false;

    void deliver()
    {
        std::deque<std::string> batch;
        {
            std::lock_guard<std::mutex> guard(lock);
            batch.swap(pending);
        }
        // Messages posted while these run wait for the next poll.
        for (auto& message : batch) {
            if (closed) return;
            GameCallback cb = callback; // the callback may replace itself
            if (!cb) {
                logDebug("host message dropped: no game callback");
                continue;
            }
            guarded("host callback", cb, message);
        }
    }
};

HostApplication::HostApplication() : inbox_(std::make_shared<Inbox>())
{
    poller_ = io::addPoller([inbox = inbox_] { inbox->deliver(); },
                            [inbox = inbox_](io::Readiness& r) {
                                std::lock_guard<std::mutex> guard(inbox->lock);
                                if (!inbox->pending.empty()) r.within(0);
                            });
}

HostApplication::~HostApplication()
{
    inbox_->closed = true;
    io::removePoller(poller_);
}

int HostApplication::registerGameCallback(GameCallback callback)
{
    inbox_->callback = std::move(callback);
    return ++inbox_->lastHandle;
}

bool HostApplication::hasGameCallback() const
{
    return static_cast<bool>(inbox_->callback);
}

void HostApplication::postToGame(std::string message)
{
    {
        std::lock_guard<std::mutex> guard(inbox_->lock);
        inbox_->pending.push_back(std::move(message));
    }
    io::wake(); // the host may post from its own thread while the frame loop sleeps
}

std::shared_ptr<HostApplication> HostApplication::current()
{
    auto& host = currentSlot();
    if (!host) host = std::make_shared<DesktopHost>();
    return host;
}

void HostApplication::setCurrent(std::shared_ptr<HostApplication> host)
{
    currentSlot() = std::move(host);
}

} // namespace engine
