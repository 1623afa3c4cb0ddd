#pragma once
// The player's local settings: kept per character in the key-value store, applied the
// moment they are set (sounds to the audio manager; the show flags and the quick-use
// items are announced as local messages for the world view and the skill wheel).
#include "engine/base/Ref.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tolv {

// The settings' numbering.
namespace LocalSettingID {
inline constexpr int eLocalSetting_showPlayerName = 1;
inline constexpr int eLocalSetting_showOtherPlayer = 2;
inline constexpr int eLocalSetting_showMonsterName = 3;
inline constexpr int eLocalSetting_showDamageEffect = 4;
inline constexpr int eLocalSetting_openSoundEffect = 5;
inline constexpr int eLocalSetting_openMusic = 6;
inline constexpr int eLocalSetting_showTitle = 7;
inline constexpr int eLocalSetting_autoPickUpDrug = 8;
inline constexpr int eLocalSetting_autoPickUpEquip = 9;
inline constexpr int eLocalSetting_autoPickUpGold = 10;
inline constexpr int eLocalSetting_autoPickUpYB = 11;
inline constexpr int eLocalSetting_autoPickUpMaterial = 12;
inline constexpr int eLocalSetting_autoPickUpOther = 13;
inline constexpr int eLocalSetting_autoUseHPDrug = 14;
inline constexpr int eLocalSetting_autoUseMPDrug = 15;
inline constexpr int eLocalSetting_autoUseTeleportItem = 16;
inline constexpr int eLocalSetting_manualUseHPDrug = 17;
inline constexpr int eLocalSetting_showWing = 18;
inline constexpr int eLocalSetting_manualUseTeleportItem = 19;
} // namespace LocalSettingID

// The option list of a setting: texts in display order and their values.
class SettingConfig {
public:
    const std::vector<std::string>& getOptionDescVec() const { return desc_; }
    const std::vector<int>& getOptionValueVec() const { return values_; }

private:
    friend class LocalSettingMgr;
    std::vector<std::string> desc_;
    std::vector<int> values_;
};

// name, key, default. Percent settings are kept within 0..99.
// clang-format off
#define TOLV_BOOL_SETTINGS(X)                                           \
    X(IsShowPlayerName, "showPlayerName", true)                         \
    X(IsShowOtherPlayer, "showOtherPlayer", true)                       \
    X(IsShowMonsterName, "showMonsterName", true)                       \
    X(IsShowDamageLabel, "showDamageLabel", true)                       \
    X(IsOpenSoundEffect, "openSoundEffect", true)                       \
    X(IsOpenMusic, "openMusic", true)                                   \
    X(IsShowTitle, "showTitle", true)                                   \
    X(IsAllowTeamUp, "allowTeamUp", true)                               \
    X(IsAllowTrade, "allowTrade", true)                                 \
    X(IsShowWing, "showWing", true)                                     \
    X(IsAutoPickUpDrug, "autoPickUpDrug", true)                         \
    X(IsAutoPickUpGoldAndBindGold, "autoPickUpGold", true)              \
    X(IsAutoPickUpMaterial, "autoPickUpMaterial", true)                 \
    X(IsAutoPickUpEquip, "autoPickUpEquip", true)                       \
    X(IsAutoPickUpBindYB, "autoPickUpBindYB", true)                     \
    X(IsAutoPickUpOtherItem, "autoPickUpOther", false)                  \
    X(IsAutoUseHPDrug, "autoUseHPDrug", true)                           \
    X(IsAutoUseMPDrug, "autoUseMPDrug", true)                           \
    X(IsAutoUseTeleportItem, "autoUseTeleportItem", false)              \
    X(IsAutoFillInSecureAndLuckyItem, "autoFillInSecureAndLuckyItem", false)
#define TOLV_INT_SETTINGS(X)                                            \
    X(AutoPickUpEquipLevel, "autoPickUpEquipLevel", 0)                  \
    X(AutoPickUpEquipDropDownListIndex, "autoPickUpEquipIndex", 0)      \
    X(AutoUseHPDrugDropDownListIndex, "autoUseHPDrugIndex", 0)          \
    X(AutoUseHPDrugItemID, "autoUseHPDrugItem", 0)                      \
    X(AutoUseMPDrugDropDownListIndex, "autoUseMPDrugIndex", 0)          \
    X(AutoUseMPDrugItemID, "autoUseMPDrugItem", 0)                      \
    X(AutoUseTeleportItemDropDownListIndex, "autoUseTeleportIndex", 0)  \
    X(AutoUseTeleportItemID, "autoUseTeleportItemID", 0)                \
    X(ManualUseHPDrugDropDownListIndex, "manualUseHPDrugIndex", 0)      \
    X(ManualUseHPDrugItemID, "manualUseHPDrugItem", 0)                  \
    X(ManualUseTeleportItemDropDownListIndex, "manualUseTeleportIndex", 0) \
    X(ManualUseTeleportItemID, "manualUseTeleportItem", 0)
#define TOLV_PERCENT_SETTINGS(X)                                        \
    X(AutoUseHPDrugHPPercent, "autoUseHPDrugPercent", 50)               \
    X(AutoUseMPDrugMPPercent, "autoUseMPDrugPercent", 30)               \
    X(AutoUseTeleportItemHPPercent, "autoUseTeleportPercent", 20)
// clang-format on

class LocalSettingMgr {
public:
    static constexpr int kMaxPercent = 99;
    // The option lists; "config/LocalSettingConfig.json" below the data folder.
    static constexpr const char* kConfigFile = "data/config/LocalSettingConfig.json";

    static LocalSettingMgr* getInstance();
    static void destroyInstance();

    // Reads the option lists; a missing or bad file leaves them empty (logged).
    void loadConfig(const std::string& dataFolder);
    // None for a setting without a list.
    const SettingConfig* getSettingConfig(int settingID) const;

    // The character whose settings are read and written; "" keeps defaults unsaved.
    void loadForCharacter(const std::string& characterName);

#define TOLV_DECLARE_BOOL(Name, Key, Default)                                                                      \
    bool get##Name() const { return getBool(Key, Default); }                                                       \
    void set##Name(bool on);
#define TOLV_DECLARE_INT(Name, Key, Default)                                                                       \
    int get##Name() const { return getInt(Key, Default); }                                                         \
    void set##Name(int value);
    TOLV_BOOL_SETTINGS(TOLV_DECLARE_BOOL)
    TOLV_INT_SETTINGS(TOLV_DECLARE_INT)
#define TOLV_DECLARE_PERCENT(Name, Key, Default)                                                                   \
    int get##Name() const { return std::clamp(getInt(Key, Default), 0, kMaxPercent); }                           \
    void set##Name(int value);
    TOLV_PERCENT_SETTINGS(TOLV_DECLARE_PERCENT)
#undef TOLV_DECLARE_PERCENT
#undef TOLV_DECLARE_BOOL
#undef TOLV_DECLARE_INT

    // Whether a skill may be used by auto fight; on until the player switches it off.
    bool getIsMagicAutoUse(int magicID) const { return getBool(magicAutoUseKey(magicID).c_str(), true); }
    void setIsMagicAutoUse(int magicID, bool on) { store(magicAutoUseKey(magicID).c_str(), on ? 1 : 0); }

private:
    static std::string magicAutoUseKey(int magicID) { return "magicAutoUse_" + std::to_string(magicID); }
    LocalSettingMgr() = default;
    bool getBool(const char* key, bool fallback) const;
    int getInt(const char* key, int fallback) const;
    void store(const char* key, int value);
    // Applies what the settings steer outside themselves.
    void apply();

    std::string character_;
    std::map<std::string, int> values_;
    std::map<int, SettingConfig> configs_;
};

} // namespace tolv
