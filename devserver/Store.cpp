#include "devserver/Store.h"

#include "devserver/Crypto.h"
#include "devserver/Log.h"

#include <chrono>

namespace devserver {

namespace {

constexpr const char* kSchema = R"sql(
BEGIN;
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    user_name TEXT NOT NULL UNIQUE,
    guest INTEGER NOT NULL,
    device TEXT NOT NULL DEFAULT '',
    pass_salt TEXT NOT NULL DEFAULT '',
    pass_hash TEXT NOT NULL DEFAULT '',
    created INTEGER NOT NULL,
    last_login INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS guest_per_device ON accounts(device) WHERE guest = 1;
CREATE TABLE IF NOT EXISTS tokens (
    digest TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    issued INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS characters (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    area_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    level INTEGER NOT NULL,
    career INTEGER NOT NULL,
    sex INTEGER NOT NULL,
    created INTEGER NOT NULL,
    play_order INTEGER NOT NULL DEFAULT 0,
    UNIQUE (area_id, name)
);
CREATE TABLE IF NOT EXISTS character_state (
    character_id INTEGER PRIMARY KEY REFERENCES characters(id) ON DELETE CASCADE,
    exp INTEGER NOT NULL DEFAULT 0,
    attack_mode INTEGER NOT NULL DEFAULT 0,
    map_id INTEGER NOT NULL DEFAULT 0,
    pos_x INTEGER NOT NULL DEFAULT -1,
    pos_y INTEGER NOT NULL DEFAULT -1
);
CREATE TABLE IF NOT EXISTS redeemed_codes (
    character_id INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE,
    code TEXT NOT NULL,
    PRIMARY KEY (character_id, code)
);
CREATE TABLE IF NOT EXISTS installs (
    id INTEGER PRIMARY KEY,
    platform TEXT NOT NULL,
    market TEXT NOT NULL,
    mac TEXT NOT NULL,
    received INTEGER NOT NULL
);
COMMIT;
)sql";

std::int64_t nowSeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

constexpr int kGuestNameTries = 20;

// The tables (the features' among them) with a character_id column.
std::vector<std::string> characterTables(sql::Database& db)
{
    auto st = db.prepare("SELECT m.name FROM sqlite_master m JOIN pragma_table_info(m.name) c "
                         "WHERE m.type = 'table' AND c.name = 'character_id'");
    std::vector<std::string> out;
    while (st.step()) out.push_back(st.textAt(0));
    return out;
}

// A name from the schema as an SQL identifier.
std::string quoted(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Stores from before: characters numbered without AUTOINCREMENT (a new one could
// take a deleted one's number) and rows a deletion left behind.
bool mendCharacters(sql::Database& db)
{
    auto old = db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'characters' "
                          "AND sql NOT LIKE '%AUTOINCREMENT%'");
    if (old.step()) {
        old = {};
        const std::string schema = kSchema;
        const std::string head = "CREATE TABLE IF NOT EXISTS characters";
        const auto from = schema.find(head);
        const std::string create =
            "CREATE TABLE characters_new" +
            schema.substr(from + head.size(), schema.find(");", from) + 2 - from - head.size());
        // The copy must not cascade into the rows that point at the old table.
        db.exec("PRAGMA foreign_keys = OFF");
        const bool copied = db.atomically([&] {
            return db.exec(create.c_str()) &&
                   db.exec("INSERT INTO characters_new SELECT * FROM characters") &&
                   db.exec("DROP TABLE characters") &&
                   db.exec("ALTER TABLE characters_new RENAME TO characters");
        });
        db.exec("PRAGMA foreign_keys = ON");
        if (!copied) return false;
    }
    return db.atomically([&] {
        for (const std::string& table : characterTables(db))
            if (!db.prepare("DELETE FROM " + quoted(table) +
                            " WHERE character_id NOT IN (SELECT id FROM characters)")
                     .run())
                return false;
        return true;
    });
}

} // namespace

bool Store::open(const std::string& path, std::string* error)
{
    std::lock_guard lock(mutex_);
    if (!db_.open(path, error)) return false;
    if (!db_.exec(kSchema) || !mendCharacters(db_)) {
        if (error) *error = "cannot set up the tables of " + path;
        return false;
    }
    return true;
}

bool Store::ensureTables(const char* schema)
{
    std::lock_guard lock(mutex_);
    if (schemas_.count(schema)) return true;
    if (!db_.exec(schema)) return false;
    schemas_.insert(schema);
    return true;
}

std::optional<Account> Store::accountWhere(const char* sql, std::string_view value)
{
    auto st = db_.prepare(sql);
    st.bind(1, value);
    if (!st.step()) return std::nullopt;
    return Account{st.intAt(0), st.textAt(1), st.intAt(2) != 0};
}

std::optional<Account> Store::account(std::int64_t id)
{
    std::lock_guard lock(mutex_);
    auto st = db_.prepare("SELECT id, user_name, guest FROM accounts WHERE id = ?1");
    st.bind(1, id);
    if (!st.step()) return std::nullopt;
    return Account{st.intAt(0), st.textAt(1), st.intAt(2) != 0};
}

std::optional<Account> Store::guestAccount(const std::string& device)
{
    std::lock_guard lock(mutex_);
    if (auto found =
            accountWhere("SELECT id, user_name, guest FROM accounts WHERE guest = 1 AND device = ?1", device))
        return found;
    for (int attempt = 0; attempt < kGuestNameTries; ++attempt) {
        // Guest names have digits only after the prefix; a formal name may collide, so retry.
        std::string name = "guest" + std::to_string(10000000 + crypto::randomNumber() % 90000000);
        auto st =
            db_.prepare("INSERT INTO accounts (user_name, guest, device, created) VALUES (?1, 1, ?2, ?3)");
        st.bind(1, name).bind(2, device).bind(3, nowSeconds());
        if (st.run()) return Account{db_.lastInsertId(), name, true};
    }
    logError("accounts: no free guest name");
    return std::nullopt;
}

StoreResult Store::registerAccount(const std::string& userName, const std::string& passDigest)
{
    std::lock_guard lock(mutex_);
    if (accountWhere("SELECT id, user_name, guest FROM accounts WHERE user_name = ?1", userName))
        return StoreResult::NameTaken;
    std::string salt = crypto::randomHex(16);
    auto st = db_.prepare(
        "INSERT INTO accounts (user_name, guest, pass_salt, pass_hash, created) VALUES (?1, 0, ?2, ?3, ?4)");
    st.bind(1, userName).bind(2, salt).bind(3, crypto::passwordHash(passDigest, salt)).bind(4, nowSeconds());
    return st.run() ? StoreResult::Done : StoreResult::Failed;
}

std::optional<Account> Store::checkPassword(const std::string& userName, const std::string& passDigest)
{
    std::lock_guard lock(mutex_);
    auto st = db_.prepare(
        "SELECT id, user_name, pass_salt, pass_hash FROM accounts WHERE user_name = ?1 AND guest = 0");
    st.bind(1, userName);
    if (!st.step()) return std::nullopt;
    if (!crypto::equalConstantTime(crypto::passwordHash(passDigest, st.textAt(2)), st.textAt(3)))
        return std::nullopt;
    return Account{st.intAt(0), st.textAt(1), false};
}

StoreResult Store::bindGuest(std::int64_t accountId, const std::string& userName,
                             const std::string& passDigest)
{
    std::lock_guard lock(mutex_);
    if (accountWhere("SELECT id, user_name, guest FROM accounts WHERE user_name = ?1", userName))
        return StoreResult::NameTaken;
    std::string salt = crypto::randomHex(16);
    auto st = db_.prepare("UPDATE accounts SET user_name = ?1, guest = 0, pass_salt = ?2, pass_hash = ?3 "
                          "WHERE id = ?4 AND guest = 1");
    st.bind(1, userName).bind(2, salt).bind(3, crypto::passwordHash(passDigest, salt)).bind(4, accountId);
    if (!st.run()) return StoreResult::Failed;
    return db_.changes() == 1 ? StoreResult::Done : StoreResult::NotFound;
}

std::int64_t Store::touchLogin(std::int64_t accountId)
{
    std::lock_guard lock(mutex_);
    auto read = db_.prepare("SELECT last_login FROM accounts WHERE id = ?1");
    read.bind(1, accountId);
    std::int64_t before = read.step() ? read.intAt(0) : 0;
    auto write = db_.prepare("UPDATE accounts SET last_login = ?1 WHERE id = ?2");
    write.bind(1, nowSeconds()).bind(2, accountId).run();
    return before;
}

std::string Store::issueToken(std::int64_t accountId)
{
    std::lock_guard lock(mutex_);
    std::int64_t now = nowSeconds();
    db_.prepare("DELETE FROM tokens WHERE issued < ?1").bind(1, now - kTokenLifetimeSeconds).run();
    std::string token = crypto::randomHex(32);
    auto st = db_.prepare("INSERT INTO tokens (digest, account_id, issued) VALUES (?1, ?2, ?3)");
    st.bind(1, crypto::sha256Hex(token)).bind(2, accountId).bind(3, now);
    return st.run() ? token : std::string();
}

std::optional<std::int64_t> Store::tokenAccount(const std::string& token)
{
    if (token.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto st = db_.prepare("SELECT account_id FROM tokens WHERE digest = ?1 AND issued >= ?2");
    st.bind(1, crypto::sha256Hex(token)).bind(2, nowSeconds() - kTokenLifetimeSeconds);
    if (!st.step()) return std::nullopt;
    return st.intAt(0);
}

void Store::revokeTokens(std::int64_t accountId)
{
    std::lock_guard lock(mutex_);
    db_.prepare("DELETE FROM tokens WHERE account_id = ?1").bind(1, accountId).run();
}

std::vector<Character> Store::characters(std::int64_t accountId, int areaId)
{
    std::lock_guard lock(mutex_);
    auto st = db_.prepare("SELECT id, name, level, career, sex, created, play_order FROM characters "
                          "WHERE account_id = ?1 AND area_id = ?2 ORDER BY id");
    st.bind(1, accountId).bind(2, areaId);
    std::vector<Character> out;
    while (st.step()) {
        out.push_back({st.intAt(0), st.textAt(1), static_cast<int>(st.intAt(2)),
                       static_cast<int>(st.intAt(3)), static_cast<int>(st.intAt(4)), st.intAt(5),
                       st.intAt(6)});
    }
    return out;
}

StoreResult Store::createCharacter(std::int64_t accountId, int areaId, const std::string& name, int career,
                                   int sex, int level)
{
    std::lock_guard lock(mutex_);
    auto count = db_.prepare("SELECT COUNT(*) FROM characters WHERE account_id = ?1 AND area_id = ?2");
    count.bind(1, accountId).bind(2, areaId);
    if (count.step() && count.intAt(0) >= kCharactersPerArea) return StoreResult::Full;
    auto taken = db_.prepare("SELECT 1 FROM characters WHERE area_id = ?1 AND name = ?2");
    taken.bind(1, areaId).bind(2, name);
    if (taken.step()) return StoreResult::NameTaken;
    auto st = db_.prepare("INSERT INTO characters (account_id, area_id, name, level, career, sex, created) "
                          "VALUES (?1, ?2, ?3, ?7, ?4, ?5, ?6)");
    st.bind(1, accountId).bind(2, areaId).bind(3, name).bind(4, career).bind(5, sex).bind(6, nowSeconds());
    st.bind(7, std::int64_t{level});
    return st.run() ? StoreResult::Done : StoreResult::Failed;
}

StoreResult Store::deleteCharacter(std::int64_t accountId, int areaId, const std::string& name)
{
    std::lock_guard lock(mutex_);
    auto find = db_.prepare("SELECT id FROM characters WHERE account_id = ?1 AND area_id = ?2 AND name = ?3");
    find.bind(1, accountId).bind(2, areaId).bind(3, name);
    if (!find.step()) return StoreResult::NotFound;
    const std::int64_t id = find.intAt(0);
    const bool done = db_.atomically([&] {
        for (const std::string& table : characterTables(db_))
            if (!db_.prepare("DELETE FROM " + quoted(table) + " WHERE character_id = ?1").bind(1, id).run())
                return false;
        return db_.prepare("DELETE FROM characters WHERE id = ?1").bind(1, id).run();
    });
    return done ? StoreResult::Done : StoreResult::Failed;
}

std::optional<Character> Store::playCharacter(std::int64_t accountId, int areaId, const std::string& name)
{
    std::lock_guard lock(mutex_);
    // A running number rather than a time: two selections within a second keep their order.
    auto mark = db_.prepare("UPDATE characters SET play_order = (SELECT COALESCE(MAX(play_order), 0) + 1 "
                            "FROM characters WHERE account_id = ?1 AND area_id = ?2) "
                            "WHERE account_id = ?1 AND area_id = ?2 AND name = ?3");
    mark.bind(1, accountId).bind(2, areaId).bind(3, name);
    if (!mark.run() || db_.changes() != 1) return std::nullopt;
    auto st = db_.prepare("SELECT id, name, level, career, sex, created, play_order FROM characters "
                          "WHERE account_id = ?1 AND area_id = ?2 AND name = ?3");
    st.bind(1, accountId).bind(2, areaId).bind(3, name);
    if (!st.step()) return std::nullopt;
    return Character{st.intAt(0),
                     st.textAt(1),
                     static_cast<int>(st.intAt(2)),
                     static_cast<int>(st.intAt(3)),
                     static_cast<int>(st.intAt(4)),
                     st.intAt(5),
                     st.intAt(6)};
}

CharacterState Store::characterState(std::int64_t characterId)
{
    std::lock_guard lock(mutex_);
    auto st = db_.prepare("SELECT exp, attack_mode, map_id, pos_x, pos_y FROM character_state WHERE character_id = ?1");
    st.bind(1, characterId);
    CharacterState state;
    if (!st.step()) return state;
    state.exp = st.intAt(0);
    state.attackMode = static_cast<int>(st.intAt(1));
    state.mapId = static_cast<int>(st.intAt(2));
    state.posX = static_cast<int>(st.intAt(3));
    state.posY = static_cast<int>(st.intAt(4));
    return state;
}

bool Store::saveCharacterState(std::int64_t characterId, const CharacterState& state)
{
    std::lock_guard lock(mutex_);
    auto st = db_.prepare("INSERT INTO character_state (character_id, exp, attack_mode, map_id, pos_x, pos_y) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(character_id) DO UPDATE SET "
                          "exp = ?2, attack_mode = ?3, map_id = ?4, pos_x = ?5, pos_y = ?6");
    st.bind(1, characterId).bind(2, state.exp).bind(3, state.attackMode).bind(4, state.mapId);
    st.bind(5, state.posX).bind(6, state.posY);
    return st.run();
}

bool Store::setCharacterLevel(std::int64_t characterId, int level)
{
    std::lock_guard lock(mutex_);
    auto st = db_.prepare("UPDATE characters SET level = ?2 WHERE id = ?1");
    st.bind(1, characterId).bind(2, level);
    return st.run();
}

bool Store::redeemCode(std::int64_t characterId, const std::string& code)
{
    std::lock_guard lock(mutex_);
    auto st = db_.prepare("INSERT OR IGNORE INTO redeemed_codes (character_id, code) VALUES (?1, ?2)");
    st.bind(1, characterId).bind(2, code);
    return st.run() && db_.changes() == 1;
}

bool Store::recordInstall(const std::string& platform, const std::string& market, const std::string& mac)
{
    std::lock_guard lock(mutex_);
    auto st = db_.prepare("INSERT INTO installs (platform, market, mac, received) VALUES (?1, ?2, ?3, ?4)");
    st.bind(1, platform).bind(2, market).bind(3, mac).bind(4, nowSeconds());
    return st.run();
}

int Store::installCount()
{
    std::lock_guard lock(mutex_);
    auto st = db_.prepare("SELECT COUNT(*) FROM installs");
    return st.step() ? static_cast<int>(st.intAt(0)) : 0;
}

} // namespace devserver
