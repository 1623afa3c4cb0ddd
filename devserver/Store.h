#pragma once
// Accounts, access tokens, characters and install reports in one SQLite
// file of the data folder, so that a second run finds them. Every call is
// safe from any thread (the HTTP pool, the socket thread, an embedding client).
#include "devserver/Sqlite.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devserver {

struct Account {
    std::int64_t id = 0;
    std::string userName;
    bool guest = false;
};

struct Character {
    std::int64_t id = 0;
    std::string name;
    int level = 1;
    int career = 1;
    int sex = 1;
    std::int64_t created = 0;    // seconds since the epoch
    std::int64_t lastPlayed = 0; // 0 until selected once
};

// What a character carries from one stay to the next.
struct CharacterState {
    std::int64_t exp = 0;
    int attackMode = 0;
    int mapId = 0;
    int posX = -1; // -1: the map's start cell
    int posY = -1;
};

enum class StoreResult { Done, NameTaken, Full, NotFound, Failed };

class Store {
public:
    static constexpr int kCharactersPerArea = 2;
    static constexpr std::int64_t kTokenLifetimeSeconds = 24 * 3600;

    bool open(const std::string& path, std::string* error);

    std::optional<Account> account(std::int64_t id);
    // The device's guest account, made on its first guest login.
    std::optional<Account> guestAccount(const std::string& device);
    StoreResult registerAccount(const std::string& userName, const std::string& passDigest);
    // A formal account whose password digest matches; none otherwise.
    std::optional<Account> checkPassword(const std::string& userName, const std::string& passDigest);
    // Turns a guest account into a formal one; its characters stay with it.
    StoreResult bindGuest(std::int64_t accountId, const std::string& userName, const std::string& passDigest);
    // Marks a game login now; gives the time of the one before (0 for the first).
    std::int64_t touchLogin(std::int64_t accountId);

    // A new random token; only its digest is kept. "" when it cannot be stored.
    std::string issueToken(std::int64_t accountId);
    std::optional<std::int64_t> tokenAccount(const std::string& token);
    void revokeTokens(std::int64_t accountId);

    // In creation order.
    std::vector<Character> characters(std::int64_t accountId, int areaId);
    StoreResult createCharacter(std::int64_t accountId, int areaId, const std::string& name, int career,
                                int sex, int level = 1);
    // Removes the character with its rows in every table that keeps something of it.
    StoreResult deleteCharacter(std::int64_t accountId, int areaId, const std::string& name);
    // Marks it played last and gives it; none when the account has no such character there.
    std::optional<Character> playCharacter(std::int64_t accountId, int areaId, const std::string& name);

    // The defaults for a character that never saved.
    CharacterState characterState(std::int64_t characterId);
    bool saveCharacterState(std::int64_t characterId, const CharacterState& state);
    bool setCharacterLevel(std::int64_t characterId, int level);
    // True the first time a character redeems the code; false after (or on failure).
    bool redeemCode(std::int64_t characterId, const std::string& code);

    // A feature's own tables ("CREATE TABLE IF NOT EXISTS ..."), set up once a run.
    bool ensureTables(const char* schema);
    // Runs `fn(db)` under the store's lock: a feature's statements on its own tables.
    template <typename Fn> auto withDb(Fn&& fn)
    {
        std::lock_guard lock(mutex_);
        return fn(db_);
    }
    // Runs `fn()` as one transaction under the store's lock: everything the store saves
    // meanwhile on this thread is kept together or not at all. A throw undoes it.
    template <typename Fn> void atomically(Fn&& fn)
    {
        std::lock_guard lock(mutex_);
        db_.atomically([&] {
            fn();
            return true;
        });
    }

    bool recordInstall(const std::string& platform, const std::string& market, const std::string& mac);
    int installCount();

private:
    std::optional<Account> accountWhere(const char* sql, std::string_view value);

    std::recursive_mutex mutex_; // re-entered by the saves inside atomically()
    sql::Database db_;
    std::set<const char*> schemas_; // the feature schemas already run
};

} // namespace devserver
