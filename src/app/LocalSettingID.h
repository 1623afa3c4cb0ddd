/*
 * Publishes the local setting numbers as plain int constants and as a table searched by name. Each
 * number is taken from the core's own definition, so a renumbering there reaches this table on the
 * next build and no value is kept twice. The list macro feeds NAMED_TABLE, which writes the
 * constants, the entries array and lookup, and is undefined once that is done. Code that knows a
 * setting at compile time uses the constant, while code that holds its name as text goes through
 * lookup.
 */
#pragma once
// The numbers of the player's local settings, as the core's settings manager keeps them.
#include "core/game/LocalSettingMgr.h"
#include "src/app/NamedTable.h"

// clang-format off
#define LOCAL_SETTING_ID_LIST(X)                                                              \
    X(eLocalSetting_showPlayerName, tolv::LocalSettingID::eLocalSetting_showPlayerName)       \
    X(eLocalSetting_showOtherPlayer, tolv::LocalSettingID::eLocalSetting_showOtherPlayer)     \
    X(eLocalSetting_showMonsterName, tolv::LocalSettingID::eLocalSetting_showMonsterName)     \
    X(eLocalSetting_showDamageEffect, tolv::LocalSettingID::eLocalSetting_showDamageEffect)   \
    X(eLocalSetting_openSoundEffect, tolv::LocalSettingID::eLocalSetting_openSoundEffect)     \
    X(eLocalSetting_openMusic, tolv::LocalSettingID::eLocalSetting_openMusic)                 \
    X(eLocalSetting_showTitle, tolv::LocalSettingID::eLocalSetting_showTitle)                 \
    X(eLocalSetting_autoPickUpDrug, tolv::LocalSettingID::eLocalSetting_autoPickUpDrug)       \
    X(eLocalSetting_autoPickUpEquip, tolv::LocalSettingID::eLocalSetting_autoPickUpEquip)     \
    X(eLocalSetting_autoPickUpGold, tolv::LocalSettingID::eLocalSetting_autoPickUpGold)       \
    X(eLocalSetting_autoPickUpYB, tolv::LocalSettingID::eLocalSetting_autoPickUpYB)           \
    X(eLocalSetting_autoPickUpMaterial, tolv::LocalSettingID::eLocalSetting_autoPickUpMaterial) \
    X(eLocalSetting_autoPickUpOther, tolv::LocalSettingID::eLocalSetting_autoPickUpOther)     \
    X(eLocalSetting_autoUseHPDrug, tolv::LocalSettingID::eLocalSetting_autoUseHPDrug)         \
    X(eLocalSetting_autoUseMPDrug, tolv::LocalSettingID::eLocalSetting_autoUseMPDrug)         \
    X(eLocalSetting_autoUseTeleportItem, tolv::LocalSettingID::eLocalSetting_autoUseTeleportItem) \
    X(eLocalSetting_manualUseHPDrug, tolv::LocalSettingID::eLocalSetting_manualUseHPDrug)     \
    X(eLocalSetting_showWing, tolv::LocalSettingID::eLocalSetting_showWing)                   \
    X(eLocalSetting_manualUseTeleportItem, tolv::LocalSettingID::eLocalSetting_manualUseTeleportItem)
// clang-format on
namespace LocalSettingID {
// The tolv:: prefix in the list is needed: inside this namespace a bare eLocalSetting_openMusic
// would name the constant being declared, not the core's value. Each core value must be a
// compile-time constant that converts to int without a cast and fits in it, or the brace
// initialisation does not compile. lookup compares the full, case-sensitive spelling, prefix
// included, so "openMusic" gives nullopt while "eLocalSetting_openMusic" gives the core's number.
NAMED_TABLE(int, LOCAL_SETTING_ID_LIST)
} // namespace LocalSettingID
#undef LOCAL_SETTING_ID_LIST
