#include "engine/base/IoPoll.h"
#include "engine/base/Guard.h"

#include <map>
#include <vector>

namespace engine::io {
namespace {
struct Registry {
    std::map<PollerId, std::function<void()>> pollers;
    PollerId next = 1;
};
Registry& reg()
{
    static Registry r;
    return r;
}
} // namespace

PollerId addPoller(std::function<void()> poll)
{
    PollerId id = reg().next++;
    reg().pollers.emplace(id, std::move(poll));
    return id;
}

void removePoller(PollerId id) { reg().pollers.erase(id); }

bool hasPollers() { return !reg().pollers.empty(); }

void pollAll()
{
    // Ids are taken first so that pollers may add or remove pollers while running.
    std::vector<PollerId> ids;
    ids.reserve(reg().pollers.size());
    for (auto& [id, fn] : reg().pollers) ids.push_back(id);
    for (PollerId id : ids) {
        auto it = reg().pollers.find(id);
        if (it == reg().pollers.end()) continue;
        auto fn = it->second; // copy: the poller may remove itself
        guarded("I/O poll", fn);
    }
}

} // namespace engine::io
