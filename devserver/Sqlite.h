#pragma once
// A thin owner of an SQLite connection and its prepared statements. Values
// only ever enter SQL through bound parameters.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace devserver::sql {

class Database;

class Statement {
public:
    Statement() = default;
    Statement(Database* owner, sqlite3_stmt* stmt) : owner_(owner), stmt_(stmt) {}
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool valid() const { return stmt_ != nullptr; }

    // Parameters count from 1, as in SQL's "?1".
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view value);

    // One step: true while a row is ready. A failure is logged and ends the rows.
    bool step();
    // Runs to the end; false when a step failed (a broken constraint among others).
    bool run();

    std::int64_t intAt(int column) const;
    std::string textAt(int column) const;
    // The columns of each row (0 for an invalid statement).
    int columnCount() const;

private:
    Database* owner_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
    bool started_ = false;
};

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens or creates the file; false with the reason on failure.
    bool open(const std::string& path, std::string* error);
    bool isOpen() const { return db_ != nullptr; }

    // Fixed statements without values, e.g. the schema.
    bool exec(const char* sql);
    // An invalid statement (logged) when the text does not compile.
    Statement prepare(std::string_view sql);

    std::int64_t lastInsertId() const;
    int changes() const;

    // Runs `fn()` (true: keep its changes) as one unit under a savepoint: on its
    // own it is a transaction, inside another it commits with that one. False
    // when `fn` gave false or the unit could not be kept.
    template <typename Fn> bool atomically(Fn&& fn)
    {
        if (!exec("SAVEPOINT unit")) return false;
        bool ok = false;
        try {
            ok = fn();
        } catch (...) {
            undoUnit();
            throw;
        }
        if (ok && exec("RELEASE unit")) return true;
        undoUnit();
        return false;
    }

    // For tests: the process is as good as killed at the n-th point (from 1) where a
    // statement would write or a transaction commit: an open transaction is rolled
    // back, as the journal would do on the next start, and every later statement fails.
    void killAtWritePoint(int n) { killCountdown_ = n; }
    // True once such a kill has happened.
    bool killed() const { return killed_; }

private:
    friend class Statement;
    // A write or a commit is about to run; false when the kill falls here.
    bool writePoint();
    void undoUnit();

    sqlite3* db_ = nullptr;
    int killCountdown_ = 0;
    bool killed_ = false;
};

} // namespace devserver::sql
