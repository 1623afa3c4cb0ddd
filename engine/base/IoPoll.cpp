#include "engine/base/IoPoll.h"
#include "engine/base/Guard.h"

#include <map>
#include <vector>

namespace engine::io {
namespace {
struct Registry {
    std::map<PollerId, std::function<void()>> pollers;
    PollerId next = 1;
    bool closed = false;
};
Registry& reg()
{
    // Immortal on purpose: see the header.
    static Registry* r = new Registry;
    return *r;
}
} // namespace

PollerId addPoller(std::function<void()> poll)
{
    Registry& r = reg();
    PollerId id = r.next++;
    if (!r.closed) r.pollers.emplace(id, std::move(poll));
    return id;
}

void removePoller(PollerId id)
{
    Registry& r = reg();
    auto it = r.pollers.find(id);
    if (it == r.pollers.end()) return;
    // The poll function's captures may unregister other pollers when destroyed.
    auto fn = std::move(it->second);
    r.pollers.erase(it);
}

bool hasPollers() { return !reg().pollers.empty(); }

void pollAll()
{
    Registry& r = reg();
    // Ids are taken first so that pollers may add or remove pollers while running.
    std::vector<PollerId> ids;
    ids.reserve(r.pollers.size());
    for (auto& [id, fn] : r.pollers) ids.push_back(id);
    for (PollerId id : ids) {
        auto it = r.pollers.find(id);
        if (it == r.pollers.end()) continue;
        auto fn = it->second; // copy: the poller may remove itself
        guarded("I/O poll", fn);
    }
}

void shutdown()
{
    Registry& r = reg();
    r.closed = true;
    // One at a time: a released capture may remove further pollers.
    while (!r.pollers.empty()) removePoller(r.pollers.begin()->first);
}

} // namespace engine::io
