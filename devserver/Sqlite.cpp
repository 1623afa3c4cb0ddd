#include "devserver/Sqlite.h"

#include "devserver/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace devserver::sql {

Statement::Statement(Statement&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)),
      failed_(other.failed_), started_(other.started_)
{}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        if (stmt_) sqlite3_finalize(stmt_);
        owner_ = std::exchange(other.owner_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        failed_ = other.failed_;
        started_ = other.started_;
    }
    return *this;
}

Statement::~Statement()
{
    if (stmt_) sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, std::int64_t value)
{
    if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) failed_ = true;
    return *this;
}

Statement& Statement::bind(int index, std::string_view value)
{
    if (stmt_ && sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                                   SQLITE_TRANSIENT) != SQLITE_OK)
        failed_ = true;
    return *this;
}

bool Statement::step()
{
    if (!stmt_ || failed_) return false;
    if (!started_) {
        started_ = true;
        if (!sqlite3_stmt_readonly(stmt_) && !owner_->writePoint()) {
            failed_ = true;
            return false;
        }
    }
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        failed_ = true;
        // A broken constraint is an expected answer of the caller's; the text names no value.
        if ((rc & 0xFF) != SQLITE_CONSTRAINT) logError("database: ", sqlite3_errmsg(owner_->db_));
    }
    return false;
}

bool Statement::run()
{
    while (step()) {}
    return stmt_ && !failed_;
}

std::int64_t Statement::intAt(int column) const
{
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

int Statement::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

std::string Statement::textAt(int column) const
{
    if (!stmt_) return {};
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

Database::~Database()
{
    if (db_) sqlite3_close(db_);
}

namespace {

// The store holds password digests and keys: its file and the side files SQLite makes
// beside it are the owner's only. SQLite gives the side files the main file's rights,
// so the main file is made (or put right) before SQLite opens it.
bool makeOwnerOnly(const std::string& path, std::string* error)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        if (fd >= 0) ::close(fd);
        if (error) *error = "cannot make the database file owner-only";
        return false;
    }
    ::close(fd);
    return true;
}

void sideFilesOwnerOnly(const std::string& path)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"}) ::chmod((path + suffix).c_str(), 0600);
}

bool onDisk(const std::string& path)
{
    return !path.empty() && path != ":memory:" && !path.starts_with("file:");
}

} // namespace

bool Database::open(const std::string& path, std::string* error)
{
    if (onDisk(path) && !makeOwnerOnly(path, error)) return false;
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        if (error) *error = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // WAL with normal syncing: a committed row survives a crash of the backend, and
    // opening a fresh file stays quick.
    bool ok = exec("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
    // Side files left by an earlier run keep whatever rights they had.
    if (onDisk(path)) sideFilesOwnerOnly(path);
    return ok;
}

bool Database::writePoint()
{
    if (killed_) return false;
    if (killCountdown_ <= 0) return true;
    if (--killCountdown_ > 0) return true;
    killed_ = true;
    if (!sqlite3_get_autocommit(db_)) {
        char* ignored = nullptr;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, &ignored);
        sqlite3_free(ignored);
    }
    logWarn("database: killed at a write point, as asked");
    return false;
}

void Database::undoUnit()
{
    if (killed_) return;
    exec("ROLLBACK TO unit");
    exec("RELEASE unit");
}

bool Database::exec(const char* sql)
{
    if (!writePoint()) return false;
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        logError("database: ", message ? message : "statement failed");
        sqlite3_free(message);
        return false;
    }
    return true;
}

Statement Database::prepare(std::string_view sql)
{
    if (killed_) return {};
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        logError("database: ", sqlite3_errmsg(db_));
        return {};
    }
    return Statement(this, stmt);
}

std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const
{
    return sqlite3_changes(db_);
}

} // namespace devserver::sql
