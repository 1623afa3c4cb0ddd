#pragma once
// The decoded "game.conf", below the update screen that loads it, so that the login
// road can read it without standing above the hand-over.
#include <nlohmann/json.hpp>

// An empty object when that file is missing, empty or not JSON.
extern nlohmann::json g_BaseGameConf;
