#pragma once
// Small records of one character that outlive logins and restarts: its display flags
// and its blacklist of other players. Each is one JSON object stored as text in the
// key-value store under a prefix and the character's name; the name is only ever part
// of an opaque key. During a stay the objects are cached in g_gameConfCache ("userStore"
// and "blackList", by character name), loaded on first use and written back whole, with
// a flush, on every change.
//
// The character is the core's current main player, read at each call. Without one (or
// with a nameless one) reads give the default and writes change nothing.
#include <nlohmann/json.hpp>
#include <string>

class Game_UserDefault {
public:
    static constexpr const char* kPlayerInfoPrefix = "playerInfo_";
    static constexpr const char* kBlackListPrefix = "blackList_";
    // The most players a blacklist may hold (the blacklist tab's maxBlackListCount).
    static constexpr int kBlackListCapacity = 100;

    static std::string playerInfoKey(const std::string& characterName);
    static std::string blackListKey(const std::string& characterName);

    // The flag under key, or fallback when it is not stored. The first call of a stay
    // for a character loads its flags.
    static nlohmann::json get(const std::string& key, const nlohmann::json& fallback);
    // Changes a flag whose object a get of this stay has loaded; null removes it. Writes
    // and flushes only when the value differs from the cached one.
    static void set(const std::string& key, const nlohmann::json& value);

    // Puts a brief (an object) under the player's name in the own blacklist, loading the
    // stored list first on the first change of a stay. Writes and flushes when it differs.
    static void setBlackList(const std::string& playerName, const nlohmann::json& brief);

    // The own blacklist as stored: an object of briefs by name; empty when there is none
    // or the stored text is not an object.
    static nlohmann::json getStoredBlackList();

    // Takes the player out of the own blacklist as stored now (entries stored since a
    // reader last looked stay). The blacklist cache of every character is dropped, the
    // key deleted and what remains written back, so that store and cache agree.
    static void removeFromBlackList(const std::string& playerName);
    // Empties the own blacklist the same way.
    static void clearBlackList();

    enum class BlackListAdd {
        Added,
        AlreadyListed, // the name is on the list
        Full,          // the list holds kBlackListCapacity or more
        Refused,       // no character, or the brief is not an object with a "name" text
    };
    // Adds the brief of a role-brief reply under its "name", unless listed or full.
    static BlackListAdd addToBlackList(const nlohmann::json& brief);
};
