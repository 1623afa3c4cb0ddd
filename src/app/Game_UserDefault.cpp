/*
 * Keeps a character's display flags and blacklist as JSON texts in the key-value store, with a
 * working copy in g_gameConfCache. Reads of flags go through loaded(), which fills the cache from
 * the store once; changes alter the cached object and write it back whole through writeStored. A
 * flag can be set only after a get has loaded the character's flags. The blacklist is read
 * straight from the store when it is listed or checked, and removals rebuild store and cache
 * together in rewriteBlackList.
 */
#include "src/app/Game_UserDefault.h"

#include "core/game/MainPlayerModel.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "src/app/GameEntry_Modules.h"
#include "src/app/Game_Helper.h"

#include <optional>

using nlohmann::json;

namespace {

constexpr const char* kFlagsCache = "userStore";
constexpr const char* kBlackListCache = "blackList";

// An empty name counts as no character; otherwise the bare prefixes would become keys shared by
// nameless characters.
std::optional<std::string> currentCharacterName()
{
    const auto* player = tolv::MainPlayerModel::getInstance();
    if (!player || player->getName().empty()) return std::nullopt;
    return player->getName();
}

// An absent key reads as "{}"; a text that is not an object counts as an empty one.
json readStored(const std::string& key)
{
    // The parse throws nothing: damaged text gives a discarded value, which the next line turns
    // into an empty object.
    json value = json::parse(engine::UserDefault::getInstance().getStringForKey(key, "{}"), nullptr, false);
    return value.is_object() ? value : json::object();
}

// A refused flush is logged and not reported to the caller; the cached object keeps the new value.
void writeStored(const std::string& key, const json& object)
{
    auto& store = engine::UserDefault::getInstance();
    store.setStringForKey(key, JsonMsg_encode(object));
    if (!store.flush()) engine::logWarn("per-character store: the key-value store refused the write");
}

// The object a stay has cached for the character, or none.
json* cached(const char* member, const std::string& name)
{
    // Each level is tested because a missing table, a missing character or a value of another type
    // all mean "not loaded". Looking up with find keeps this from creating entries. The pointer
    // leads into g_gameConfCache and must not be held across a change that drops or replaces the
    // table.
    if (!g_gameConfCache.is_object()) return nullptr;
    auto table = g_gameConfCache.find(member);
    if (table == g_gameConfCache.end() || !table->is_object()) return nullptr;
    auto entry = table->find(name);
    if (entry == table->end() || !entry->is_object()) return nullptr;
    return &*entry;
}

// The cached object, loaded from the store on the first use of the stay.
json& loaded(const char* member, const std::string& name, const std::string& key)
{
    if (json* object = cached(member, name)) return *object;
    // Using [] on a JSON value that is neither null nor an object throws, so other values are
    // replaced first.
    if (!g_gameConfCache.is_object()) g_gameConfCache = json::object();
    json& table = g_gameConfCache[member];
    if (!table.is_object()) table = json::object();
    // A character with nothing stored gets an empty object cached, which is enough for a later set
    // to work. The reference returned is to the cached object, so changes through it stay in the
    // cache.
    return table[name] = readStored(key);
}

} // namespace

std::string Game_UserDefault::playerInfoKey(const std::string& characterName)
{
    return kPlayerInfoPrefix + characterName;
}

std::string Game_UserDefault::blackListKey(const std::string& characterName)
{
    return kBlackListPrefix + characterName;
}

json Game_UserDefault::get(const std::string& key, const json& fallback)
{
    auto name = currentCharacterName();
    if (key.empty() || !name) return fallback;
    // This load is also what enables set for the character.
    const json& flags = loaded(kFlagsCache, *name, playerInfoKey(*name));
    auto it = flags.find(key);
    // A stored null reads as absent, in line with set, where null removes the flag.
    return it == flags.end() || it->is_null() ? fallback : *it;
}

void Game_UserDefault::set(const std::string& key, const json& value)
{
    auto name = currentCharacterName();
    if (key.empty() || !name) return;
    // Every caller reads a flag before it writes it; an unread object is left alone.
    json* flags = cached(kFlagsCache, *name);
    if (!flags) return;
    auto it = flags->find(key);
    if (value.is_null()) {
        // Removing a flag that is not there changes nothing, so the store is not written or
        // flushed.
        if (it == flags->end()) return;
        flags->erase(it);
    } else {
        // Equality is by JSON value, so numbers compare across types: setting 1.0 over a stored 1
        // writes nothing.
        if (it != flags->end() && *it == value) return;
        (*flags)[key] = value;
    }
    writeStored(playerInfoKey(*name), *flags);
}

void Game_UserDefault::setBlackList(const std::string& playerName, const json& brief)
{
    auto name = currentCharacterName();
    if (playerName.empty() || !brief.is_object() || !name) return;
    // The stored list must be loaded before the change, since the object is written back whole and
    // would otherwise replace the earlier entries.
    json& list = loaded(kBlackListCache, *name, blackListKey(*name));
    auto it = list.find(playerName);
    if (it != list.end() && *it == brief) return;
    list[playerName] = brief;
    writeStored(blackListKey(*name), list);
}

json Game_UserDefault::getStoredBlackList()
{
    auto name = currentCharacterName();
    // Reads the store, not the cache, and returns a separate copy that callers may change freely.
    return name ? readStored(blackListKey(*name)) : json::object();
}

namespace {
// Drops every character's cached blacklist and the own key, then stores `remaining`.
void rewriteBlackList(const std::string& name, const json& remaining)
{
    // The cache goes first, or loaded() below would return the old list. `remaining` must not
    // refer into the cache, since this destroys it; both callers pass an object of their own.
    if (g_gameConfCache.is_object()) g_gameConfCache.erase(kBlackListCache);
    const std::string key = Game_UserDefault::blackListKey(name);
    auto& store = engine::UserDefault::getInstance();
    // Deleted before the reload, so that loaded() finds no text and caches a fresh empty object to
    // fill.
    store.deleteValueForKey(key);
    json& list = loaded(kBlackListCache, name, key);
    // What setBlackList would keep, written back in one go.
    for (const auto& [player, brief] : remaining.items())
        if (!player.empty() && brief.is_object()) list[player] = brief;
    // An empty list is not written as "{}": the key stays deleted, and just the deletion needs a
    // flush. writeStored does its own flush in the other case.
    if (list.empty()) {
        if (!store.flush()) engine::logWarn("per-character store: the key-value store refused the write");
    } else {
        writeStored(key, list);
    }
}
} // namespace

void Game_UserDefault::removeFromBlackList(const std::string& playerName)
{
    auto name = currentCharacterName();
    if (!name) return;
    json remaining = getStoredBlackList();
    // Erasing by name needs an object, which getStoredBlackList guarantees. A name that is not
    // listed is no error; the list is then rewritten with the same valid entries.
    remaining.erase(playerName);
    rewriteBlackList(*name, remaining);
}

void Game_UserDefault::clearBlackList()
{
    if (auto name = currentCharacterName()) rewriteBlackList(*name, json::object());
}

Game_UserDefault::BlackListAdd Game_UserDefault::addToBlackList(const json& brief)
{
    // Tested before the name lookup; the result is Refused, and neither cache nor store is
    // touched.
    if (!currentCharacterName() || !brief.is_object()) return BlackListAdd::Refused;
    auto nameField = brief.find("name");
    if (nameField == brief.end() || !nameField->is_string() ||
        nameField->get_ref<const std::string&>().empty())
        return BlackListAdd::Refused;
    const std::string& player = nameField->get_ref<const std::string&>();

    const json stored = getStoredBlackList();
    for (const auto& [listedName, entry] : stored.items()) {
        // A player counts as listed by the entry's key or by the "name" inside it, so an entry
        // whose key and name differ blocks both names. This runs before the capacity test: a
        // listed player on a full list gives AlreadyListed, not Full.
        if (listedName == player) return BlackListAdd::AlreadyListed;
        if (!entry.is_object()) continue;
        auto entryName = entry.find("name");
        if (entryName != entry.end() && *entryName == player) return BlackListAdd::AlreadyListed;
    }
    // Full at the limit or beyond: a list that grew past it elsewhere must not grow further.
    if (stored.size() >= static_cast<std::size_t>(kBlackListCapacity))
        return BlackListAdd::Full;
    setBlackList(player, brief);
    return BlackListAdd::Added;
}
