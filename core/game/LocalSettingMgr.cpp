/*
 * Holds one character's settings in a map from key to integer and mirrors that map as a single
 * JSON text in UserDefault. loadForCharacter picks the character and fills the map; from then on
 * getters read the map alone, with the defaults of the header's tables, and setters go through
 * store, which rewrites the text. Some setters then reach the audio manager or post a local
 * message, after storing, so that receivers read the new value. The option lists of loadConfig
 * belong to no character.
 */
#include "core/game/LocalSettingMgr.h"

#include "core/game/AudioManager.h"
#include "core/msg/CoreMsgIds.h"
#include "core/msg/LocalMessages.h"
#include "core/msg/MsgCenter.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

namespace tolv {

// The option lists file:
//   {"9": {"desc": ["全部", "10级以上"], "value": [0, 10]}, "14": {...}, ...}
// Keys are setting ids; "desc" texts and "value" integers pair up by position. A list
// whose two arrays differ in length, or that holds a non-text or non-integer, is skipped.

namespace {

using Json = nlohmann::json;

std::unique_ptr<LocalSettingMgr>& current()
{
    static std::unique_ptr<LocalSettingMgr> instance;
    return instance;
}

std::string storeKey(const std::string& character)
{
    return "localSetting_" + character;
}

// Lists longer than this are not settings any player chooses from.
constexpr std::size_t kMaxOptions = 64;

} // namespace

LocalSettingMgr* LocalSettingMgr::getInstance()
{
    auto& instance = current();
    if (!instance) instance.reset(new LocalSettingMgr());
    return instance.get();
}

void LocalSettingMgr::destroyInstance()
{
    current().reset();
}

// Starts from an empty table, so a reload drops lists that are gone from the file; pointers from
// getSettingConfig do not survive it.
void LocalSettingMgr::loadConfig(const std::string& dataFolder)
{
    configs_.clear();
    std::ifstream in(dataFolder + "/" + kConfigFile);
    // With exceptions off, malformed text gives a discarded value and an unopened file a null one;
    // neither is an object, so one test catches both.
    const Json doc = in ? Json::parse(in, nullptr, false) : Json();
    if (!doc.is_object()) {
        engine::logWarn("settings: no option lists in ", dataFolder, "/", kConfigFile);
        return;
    }
    for (const auto& [key, entry] : doc.items()) {
        int id = 0;
        try {
            id = std::stoi(key);
        } catch (...) {
            engine::logWarn("settings: option list key '", key, "' is not a setting id");
            continue;
        }
        // Json::value throws on anything but an object, hence the check; a missing array becomes
        // null and fails the is_array test below.
        const Json desc = entry.is_object() ? entry.value("desc", Json()) : Json();
        const Json values = entry.is_object() ? entry.value("value", Json()) : Json();
        SettingConfig config;
        bool ok = desc.is_array() && values.is_array() && desc.size() == values.size() && desc.size() <= kMaxOptions;
        for (std::size_t i = 0; ok && i < desc.size(); ++i) {
            // The type is tested before the get, and the range in 64 bits before narrowing to int;
            // 3000000000 fails here instead of wrapping.
            ok = desc[i].is_string() && values[i].is_number_integer() && values[i].get<long long>() >= INT_MIN &&
                 values[i].get<long long>() <= INT_MAX;
            if (ok) {
                config.desc_.push_back(desc[i].get<std::string>());
                config.values_.push_back(values[i].get<int>());
            }
        }
        // One bad element rejects the whole list, so the half-filled config is dropped and the two
        // vectors of a kept list have equal length.
        if (!ok) {
            engine::logWarn("settings: option list ", key, " skipped");
            continue;
        }
        configs_[id] = std::move(config);
    }
}

const SettingConfig* LocalSettingMgr::getSettingConfig(int settingID) const
{
    auto it = configs_.find(settingID);
    return it != configs_.end() ? &it->second : nullptr;
}

void LocalSettingMgr::loadForCharacter(const std::string& characterName)
{
    character_ = characterName;
    // Without this the previous character's values would show through wherever the new one has
    // none saved.
    values_.clear();
    const std::string text =
        character_.empty() ? std::string() : engine::UserDefault::getInstance().getStringForKey(storeKey(character_));
    if (!text.empty()) {
        Json saved = Json::parse(text, nullptr, false);
        if (!saved.is_object()) {
            engine::logWarn("settings: the saved settings are unreadable, defaults used");
            saved = Json::object();
        }
        for (const auto& item : saved.items()) {
            const Json& v = item.value();
            // Other values are dropped and their keys read as defaults; the next store writes only
            // what is in the map, so they also leave the saved text.
            if (v.is_number_integer() && v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX)
                values_[item.key()] = v.get<int>();
        }
    }
    // Runs even when nothing was saved, so the audio manager gets the defaults rather than the
    // last character's choice.
    apply();
}

bool LocalSettingMgr::getBool(const char* key, bool fallback) const
{
    auto it = values_.find(key);
    return it != values_.end() ? it->second != 0 : fallback;
}

int LocalSettingMgr::getInt(const char* key, int fallback) const
{
    auto it = values_.find(key);
    return it != values_.end() ? it->second : fallback;
}

// The key is copied into the map, so a caller may pass a temporary's c_str, as setIsMagicAutoUse
// does. With no character chosen the value lives in memory until the next loadForCharacter.
void LocalSettingMgr::store(const char* key, int value)
{
    values_[key] = value;
    if (character_.empty()) return;
    Json doc = Json::object();
    for (const auto& [k, v] : values_) doc[k] = v;
    engine::UserDefault::getInstance().setStringForKey(storeKey(character_), doc.dump());
}

void LocalSettingMgr::apply()
{
    AudioManager::getInstance()->setEffectsEnabled(getIsOpenSoundEffect());
    AudioManager::getInstance()->setMusicEnabled(getIsOpenMusic());
}

namespace {
void postSwitch(int msgId, bool on)
{
    auto m = LM_SettingSwitch::create();
    m->setIsOpen(on);
    MsgCenter::getInstance()->postLocalMsg(msgId, m.get());
}
void postManualUse(int msgId, int itemID)
{
    auto m = LM_ManualUseChanged::create();
    m->setItemID(itemID);
    MsgCenter::getInstance()->postLocalMsg(msgId, m.get());
}
} // namespace

// Each key is spelled once, in the setting tables.
namespace key {
// Turns a table row into a constant, so key::IsOpenMusic is "openMusic"; percent rows are not
// expanded here, as their setters take the key straight from the row.
#define TOLV_KEY(Name, Key, Default) inline constexpr const char* Name = Key;
TOLV_BOOL_SETTINGS(TOLV_KEY)
TOLV_INT_SETTINGS(TOLV_KEY)
#undef TOLV_KEY
} // namespace key

// Plain settings: stored, nothing else.
#define TOLV_PLAIN_BOOL(Name)                                                                                      \
    void LocalSettingMgr::set##Name(bool on) { store(key::Name, on ? 1 : 0); }
#define TOLV_PLAIN_INT(Name)                                                                                       \
    void LocalSettingMgr::set##Name(int value) { store(key::Name, value); }

void LocalSettingMgr::setIsShowPlayerName(bool on)
{
    store(key::IsShowPlayerName, on);
    postSwitch(CoreLocalMsg::LM_SHOW_PLAYER_NAME_SWITCH, on);
}
void LocalSettingMgr::setIsShowOtherPlayer(bool on)
{
    store(key::IsShowOtherPlayer, on);
    postSwitch(CoreLocalMsg::LM_SHOW_OTHER_PLAYER_SWITCH, on);
}
void LocalSettingMgr::setIsShowMonsterName(bool on)
{
    store(key::IsShowMonsterName, on);
    postSwitch(CoreLocalMsg::LM_SHOW_MOSNTER_NAME_SWITCH, on);
}
// Reaches the audio manager alone; no local message goes out, unlike the music switch.
void LocalSettingMgr::setIsOpenSoundEffect(bool on)
{
    store(key::IsOpenSoundEffect, on);
    apply();
}
void LocalSettingMgr::setIsOpenMusic(bool on)
{
    store(key::IsOpenMusic, on);
    apply();
    postSwitch(CoreLocalMsg::LM_OPEN_MUSIC_SWITCH, on);
}
// Each name needs a row in the header's tables, which declares the setter and gives the key.
// Settings with a hand-written setter must stay off this list, or the setter would be defined
// twice.
TOLV_PLAIN_BOOL(IsShowDamageLabel)
TOLV_PLAIN_BOOL(IsShowTitle)
TOLV_PLAIN_BOOL(IsAllowTeamUp)
TOLV_PLAIN_BOOL(IsAllowTrade)
TOLV_PLAIN_BOOL(IsShowWing)
TOLV_PLAIN_BOOL(IsAutoPickUpDrug)
TOLV_PLAIN_BOOL(IsAutoPickUpGoldAndBindGold)
TOLV_PLAIN_BOOL(IsAutoPickUpMaterial)
TOLV_PLAIN_BOOL(IsAutoPickUpEquip)
TOLV_PLAIN_BOOL(IsAutoPickUpBindYB)
TOLV_PLAIN_BOOL(IsAutoPickUpOtherItem)
TOLV_PLAIN_BOOL(IsAutoUseHPDrug)
TOLV_PLAIN_BOOL(IsAutoUseMPDrug)
TOLV_PLAIN_BOOL(IsAutoUseTeleportItem)
TOLV_PLAIN_BOOL(IsAutoFillInSecureAndLuckyItem)
TOLV_PLAIN_INT(AutoPickUpEquipLevel)
TOLV_PLAIN_INT(AutoPickUpEquipDropDownListIndex)
TOLV_PLAIN_INT(AutoUseHPDrugDropDownListIndex)
TOLV_PLAIN_INT(AutoUseHPDrugItemID)
TOLV_PLAIN_INT(AutoUseMPDrugDropDownListIndex)
TOLV_PLAIN_INT(AutoUseMPDrugItemID)
TOLV_PLAIN_INT(AutoUseTeleportItemDropDownListIndex)
TOLV_PLAIN_INT(AutoUseTeleportItemID)
TOLV_PLAIN_INT(ManualUseHPDrugDropDownListIndex)
TOLV_PLAIN_INT(ManualUseTeleportItemDropDownListIndex)
#undef TOLV_PLAIN_BOOL
#undef TOLV_PLAIN_INT

void LocalSettingMgr::setManualUseHPDrugItemID(int itemID)
{
    store(key::ManualUseHPDrugItemID, itemID);
    postManualUse(CoreLocalMsg::LM_MANUAL_USE_DRUG_CHANGED, itemID);
}

void LocalSettingMgr::setManualUseTeleportItemID(int itemID)
{
    store(key::ManualUseTeleportItemID, itemID);
    postManualUse(CoreLocalMsg::LM_MANUAL_USE_TELEPORT_ITEM_CHANGED, itemID);
}

// A stored percent outside 0..99 is kept within it.
#define TOLV_PERCENT(Name, Key, Default)                                                                           \
    void LocalSettingMgr::set##Name(int value) { store(Key, std::clamp(value, 0, kMaxPercent)); }
// 150 is saved as 99 and -5 as 0. The getters clamp again, since loadForCharacter takes over any
// int found in the saved text.
TOLV_PERCENT_SETTINGS(TOLV_PERCENT)
#undef TOLV_PERCENT

} // namespace tolv
