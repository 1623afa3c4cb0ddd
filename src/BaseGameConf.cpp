/*
 * Holds the one shared configuration object, empty until a loader fills it.
 */
#include "src/BaseGameConf.h"

nlohmann::json g_BaseGameConf = nlohmann::json::object();
