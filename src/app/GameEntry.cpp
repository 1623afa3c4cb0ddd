#include "src/app/GameEntry.h"

nlohmann::json g_gameConfCache = nlohmann::json::object();
nlohmann::json g_gameData = nlohmann::json::object();
nlohmann::json g_gameUiStyle = nlohmann::json::object();
