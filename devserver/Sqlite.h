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

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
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
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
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

private:
    sqlite3* db_ = nullptr;
};

} // namespace devserver::sql
