/*
 * Keeps the load hooks, the set of loaded paths and the load history in one registry shared by the
 * whole process. Registering stores a hook without running it. Both require and reload end in the
 * same load step, which marks the path, records it and then runs its hook; require first checks
 * the mark and skips a path that has it. Hooks may call back into these functions, so the
 * bookkeeping is finished before a hook starts.
 */
#include "src/app/ModuleRegistry.h"

#include <map>
#include <set>

namespace ModuleRegistry {
namespace {

// The three members are independent: a path can have a hook and not be loaded, or be loaded
// without a hook.
struct Registry {
    std::map<std::string, LoadHook> hooks;
    std::set<std::string> loaded;
    // Keeps duplicates, unlike loaded: a require followed by a reload of the same path leaves one
    // entry in loaded and two here.
    std::vector<std::string> history;
};

// Built on first use: modules register during static initialisation, in any order.
Registry& registry()
{
    static Registry r;
    return r;
}

void load(const std::string& path)
{
    Registry& r = registry();
    // Marked before the hook runs, so modules that require each other do not recurse: if A's hook
    // requires B and B's hook requires A, the second require of A returns false and B's hook
    // carries on. The mark also stays if the hook throws, and a later require then skips the path.
    r.loaded.insert(path);
    // Recorded before the hook too, so an outer module precedes those its hook loads: A requiring
    // B gives A, B.
    r.history.push_back(path);
    auto it = r.hooks.find(path);
    // A path can be registered with an empty std::function, and calling one throws
    // std::bad_function_call, so it is treated like a path without a hook.
    if (it != r.hooks.end() && it->second) {
        // Calling through the copy matters when a hook registers its own path again: add would
        // then assign over the stored function while it is still running.
        LoadHook hook = it->second; // the hook may register or load other modules
        hook();
    }
}

} // namespace

void add(const std::string& path, LoadHook hook)
{
    // Replacing a hook leaves loaded alone, so a module that is already loaded runs the new hook
    // only on a reload.
    registry().hooks[path] = std::move(hook);
}

bool isRegistered(const std::string& path)
{
    return registry().hooks.count(path) != 0;
}

bool require(const std::string& path)
{
    // False means the path was already marked, which includes a module whose hook is still running
    // further up the call stack.
    if (isLoaded(path)) return false;
    load(path);
    return true;
}

void reload(const std::string& path)
{
    load(path);
}

bool isLoaded(const std::string& path)
{
    return registry().loaded.count(path) != 0;
}

const std::vector<std::string>& loadHistory()
{
    // This is the live vector, not a snapshot: later loads append to it and may invalidate
    // iterators or element references, and resetLoaded empties it. Copy it to compare states
    // across loads.
    return registry().history;
}

void resetLoaded()
{
    // Both are cleared together so that the history again starts with the first load after the
    // reset. With the marks gone, the next require of a path runs its hook again.
    registry().loaded.clear();
    registry().history.clear();
}

} // namespace ModuleRegistry
