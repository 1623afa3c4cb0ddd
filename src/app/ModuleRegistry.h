#pragma once
// Game modules by path ("app/views/Game_Common"), each with a load hook that sets up
// its module-level state. The game entry loads them in its fixed order; a module that
// is loaded again re-runs its hook, which resets that state.
//
// A module registers itself from its own source file:
//     static const ModuleRegistry::Registrar kModule("app/views/Foo", [] { resetFooState(); });
// A path that nothing registered loads as an empty module, so load orders hold before
// every module is written.
#include <functional>
#include <string>
#include <vector>

namespace ModuleRegistry {

using LoadHook = std::function<void()>;

// A later registration of the same path replaces the hook.
void add(const std::string& path, LoadHook hook);
bool isRegistered(const std::string& path);

// Loads a module unless it is loaded already; true when it was loaded now.
bool require(const std::string& path);
// Loads a module again (or for the first time).
void reload(const std::string& path);
bool isLoaded(const std::string& path);

// Every load of this process, reloads included, oldest first.
const std::vector<std::string>& loadHistory();
// Forgets which modules are loaded and the history; the hooks stay (tests, restarts).
void resetLoaded();

struct Registrar {
    Registrar(const char* path, LoadHook hook) { add(path, std::move(hook)); }
};

} // namespace ModuleRegistry
