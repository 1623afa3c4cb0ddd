#pragma once
// The game entry's shared record tables. Each is replaced by an empty object
// every time the game modules are loaded; g_gameConfCache is also emptied at
// every exit from the game.
#include <nlohmann/json.hpp>

// Records of the current stay that several panels share, one key per feature.
extern nlohmann::json g_gameConfCache;
// Run-time data of the player-action menu and the player-group views.
extern nlohmann::json g_gameData;
// Run-time style data of the same views and of the equipment bless tab.
extern nlohmann::json g_gameUiStyle;
