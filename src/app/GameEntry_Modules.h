#pragma once
// What the game's modules use of the game entry: the shared record tables and the
// loading of modules outside the order. It sits below the screens so that a panel
// can load what it needs without standing above the entry that builds the scene.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The game entry's shared record tables. Each is replaced by an empty object
// every time the game modules are loaded; g_gameConfCache is also emptied at
// every exit from the game.

// Records of the current stay that several panels share, one key per feature.
extern nlohmann::json g_gameConfCache;
// Run-time data of the player-action menu and the player-group views.
extern nlohmann::json g_gameData;
// Run-time style data of the same views and of the equipment bless tab.
extern nlohmann::json g_gameUiStyle;

namespace GameEntry {

// Modules outside the order, loaded by the module that first needs them.
extern const std::vector<std::string> kOnDemandModules;
// Modules of the order loaded anew each time their panel or tab opens.
extern const std::vector<std::string> kReloadOnOpenModules;

// A module's first need loads it; later needs find it loaded.
void needModule(const std::string& path);
// A panel or tab opening: a module of kReloadOnOpenModules loads anew every time,
// any other once.
void openModule(const std::string& path);

} // namespace GameEntry
