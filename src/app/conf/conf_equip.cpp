/*
 * Registers the help-text module under its path, with an empty function.
 */
#include "src/app/conf/conf_equip.h"

#include "src/app/ModuleRegistry.h"

namespace {
const ModuleRegistry::Registrar kModule("app/conf/conf_equip", [] {});
} // namespace
