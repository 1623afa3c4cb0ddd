#include "engine/platform/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace engine {
namespace {

std::unique_ptr<UserDefault>& instanceSlot()
{
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

// Type tags stored next to each value.
constexpr const char* kString = "s";
constexpr const char* kInteger = "i";
constexpr const char* kBool = "b";

} // namespace

struct UserDefault::Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    bool inTransaction = false;

    ~Db() { close(); }

    void close()
    {
        for (sqlite3_stmt* s : {get, put, del}) sqlite3_finalize(s);
        get = put = del = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
        inTransaction = false;
    }

    bool exec(const char* sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
        logError("key-value store: ", err ? err : "unknown error");
        sqlite3_free(err);
        return false;
    }

    // Returns the SQLite result code of the first step that failed.
    int open(const std::string& path)
    {
        close();
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, 500);
            rc = sqlite3_exec(db,
                              "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL,"
                              " kind TEXT NOT NULL, value) WITHOUT ROWID",
                              nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "SELECT kind, value FROM entries WHERE key = ?1", -1, &get, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)",
                                    -1, &put, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "DELETE FROM entries WHERE key = ?1", -1, &del, nullptr);
        if (rc != SQLITE_OK) {
            logError("key-value store: cannot open ", path, ": ", db ? sqlite3_errmsg(db) : "out of memory");
            close();
        }
        return rc;
    }

    void beginWrite()
    {
        if (!inTransaction) inTransaction = exec("BEGIN IMMEDIATE");
    }

    static void bindKey(sqlite3_stmt* s, const std::string& key)
    {
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

    // Runs a write statement whose parameters are bound; always leaves it reset.
    void step(sqlite3_stmt* s)
    {
        if (sqlite3_step(s) != SQLITE_DONE) logError("key-value store: write failed: ", sqlite3_errmsg(db));
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }

    void write(const std::string& key, const char* kind, auto bindValue)
    {
        if (!db) return;
        beginWrite();
        bindKey(put, key);
        sqlite3_bind_text(put, 2, kind, -1, SQLITE_STATIC);
        bindValue(put, 3);
        step(put);
    }

    // Calls read(statement, column) when the key holds a value of that kind.
    template <class T, class Read>
    std::optional<T> read(const std::string& key, const char* kind, Read readValue)
    {
        if (!db) return std::nullopt;
        bindKey(get, key);
        std::optional<T> result;
        if (sqlite3_step(get) == SQLITE_ROW) {
            auto stored = reinterpret_cast<const char*>(sqlite3_column_text(get, 0));
            if (stored && std::string_view(stored) == kind) result = readValue(get, 1);
        }
        sqlite3_reset(get);
        sqlite3_clear_bindings(get);
        return result;
    }
};

UserDefault& UserDefault::getInstance()
{
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new UserDefault(FileUtils::getInstance().getWritablePath() + kFileName));
    return *slot;
}

void UserDefault::destroyInstance()
{
    instanceSlot().reset();
}

UserDefault::UserDefault(std::string path) : path_(std::move(path)), db_(std::make_unique<Db>())
{
    int rc = db_->open(path_);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
        // Keep the damaged file for inspection and start a fresh one.
        std::string aside = path_ + ".bad-" + std::to_string(std::time(nullptr));
        std::error_code ec;
        std::filesystem::rename(path_, aside, ec);
        logError("key-value store: damaged file moved to ", aside);
        if (!ec) rc = db_->open(path_);
    }
    if (rc != SQLITE_OK) {
        // The game goes on; nothing written this run will persist.
        logError("key-value store: using memory only");
        db_->open(":memory:");
    }
}

UserDefault::~UserDefault()
{
    flush();
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value)
{
    db_->write(key, kString, [&](sqlite3_stmt* s, int col) {
        sqlite3_bind_text(s, col, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& fallback)
{
    auto v = db_->read<std::string>(key, kString, [](sqlite3_stmt* s, int col) {
        auto p = static_cast<const char*>(sqlite3_column_blob(s, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
    });
    return v.value_or(fallback);
}

void UserDefault::setIntegerForKey(const std::string& key, int value)
{
    db_->write(key, kInteger, [&](sqlite3_stmt* s, int col) { sqlite3_bind_int(s, col, value); });
}

int UserDefault::getIntegerForKey(const std::string& key, int fallback)
{
    auto v = db_->read<sqlite3_int64>(key, kInteger,
                                      [](sqlite3_stmt* s, int col) { return sqlite3_column_int64(s, col); });
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(*v);
}

void UserDefault::setBoolForKey(const std::string& key, bool value)
{
    db_->write(key, kBool, [&](sqlite3_stmt* s, int col) { sqlite3_bind_int(s, col, value ? 1 : 0); });
}

bool UserDefault::getBoolForKey(const std::string& key, bool fallback)
{
    auto v =
        db_->read<bool>(key, kBool, [](sqlite3_stmt* s, int col) { return sqlite3_column_int(s, col) != 0; });
    return v.value_or(fallback);
}

void UserDefault::deleteValueForKey(const std::string& key)
{
    if (!db_->db) return;
    db_->beginWrite();
    Db::bindKey(db_->del, key);
    db_->step(db_->del);
}

bool UserDefault::flush()
{
    if (!db_->db || !db_->inTransaction) return true;
    if (db_->exec("COMMIT")) {
        db_->inTransaction = false;
        return true;
    }
    // A refused commit may have rolled the transaction back; then it is over.
    if (sqlite3_get_autocommit(db_->db)) {
        db_->inTransaction = false;
        logError("key-value store: unflushed changes were lost");
    }
    return false;
}

} // namespace engine
