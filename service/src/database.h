#pragma once

#include <sqlite3.h>

#include "fair_mutex.h"
#include <cstdint>
#include <map>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Database;

// One prepared statement, borrowed from the connection's cache. Values are always bound,
// never spliced into the SQL text.
class Query
{
public:
    Query(Database &db, sqlite3_stmt *stmt);
    Query(Query &&other) noexcept;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    ~Query();

    Query &bind(int index, int64_t value);
    Query &bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    Query &bind(int index, bool value) { return bind(index, static_cast<int64_t>(value ? 1 : 0)); }
    Query &bind(int index, double value);
    Query &bind(int index, std::string_view value);
    Query &bind(int index, const std::string &value)
    {
        return bind(index, std::string_view(value));
    }
    Query &bind(int index, const char *value) { return bind(index, std::string_view(value)); }
    Query &bind(int index, std::nullopt_t);
    template<typename T>
    Query &bind(int index, const std::optional<T> &value)
    {
        return value ? bind(index, *value) : bind(index, std::nullopt);
    }

    // Steps to the next row; false when there is none.
    bool next();
    // Runs a statement that returns no rows.
    void run();

    bool isNull(int column) const;
    int64_t i64(int column) const;
    int i32(int column) const { return static_cast<int>(i64(column)); }
    double real(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optText(int column) const;
    std::optional<int64_t> optI64(int column) const;

private:
    Database *m_db;
    sqlite3_stmt *m_stmt;
};

// The single SQLite connection. Every use happens under lock(): the HTTP workers and the
// job runner take turns, which is what SQLite does with writers anyway.
class Database
{
public:
    explicit Database(const std::string &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    std::unique_lock<FairMutex> lock() { return std::unique_lock<FairMutex>(m_mutex); }

    template<typename... Args>
    Query query(std::string_view sql, const Args &...args)
    {
        Query q(*this, prepare(sql));
        int index = 1;
        (q.bind(index++, args), ...);
        return q;
    }
    template<typename... Args>
    void run(std::string_view sql, const Args &...args)
    {
        query(sql, args...).run();
    }
    // First column of the first row, if any.
    template<typename... Args>
    std::optional<int64_t> scalar(std::string_view sql, const Args &...args)
    {
        Query q = query(sql, args...);
        if (!q.next() || q.isNull(0))
            return std::nullopt;
        return q.i64(0);
    }

    // The first column of every row, as integers (ids, mostly).
    template<typename... Args>
    std::vector<int64_t> column(std::string_view sql, const Args &...args)
    {
        std::vector<int64_t> values;
        Query q = query(sql, args...);
        while (q.next())
            values.push_back(q.i64(0));
        return values;
    }

    void exec(const std::string &script);
    int64_t lastInsertId() const;
    int changes() const;
    [[noreturn]] void fail(const char *what) const;

private:
    sqlite3_stmt *prepare(std::string_view sql);

    sqlite3 *m_db = nullptr;
    FairMutex m_mutex;
    std::map<std::string, sqlite3_stmt *, std::less<>> m_cache;
};

// A write transaction on a locked connection; rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    void commit();
    Database &db() { return m_db; }
    Database *operator->() { return &m_db; }

private:
    Database &m_db;
    std::unique_lock<FairMutex> m_lock;
    bool m_done = false;
};

// Read access on a locked connection (no transaction needed for a single statement set).
class ReadLock
{
public:
    explicit ReadLock(Database &db)
        : m_db(db)
        , m_lock(db.lock())
    {}
    Database *operator->() { return &m_db; }
    Database &db() { return m_db; }

private:
    Database &m_db;
    std::unique_lock<FairMutex> m_lock;
};
