#pragma once

#include <sqlite3.h>

#include "fair_mutex.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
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
    // The text of a column, valid until the next step or the end of the query.
    std::string_view view(int column) const;
    std::optional<std::string> optText(int column) const;
    std::optional<int64_t> optI64(int column) const;

private:
    Database *m_db;
    sqlite3_stmt *m_stmt;
};

// The database: one connection that writes, taken in turns under lock() (the HTTP workers and the
// job runner; SQLite has one writer at a time anyway), and connections that only read, one per
// reader at a time, which read side by side without waiting for each other or for the writer.
// Each connection is a Database of its own with its cache of prepared statements.
class Database
{
    friend class ReadLock;

public:
    // Opens the file and keeps any other process off it while this one runs.
    explicit Database(const std::string &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    std::unique_lock<FairMutex> lock() { return std::unique_lock<FairMutex>(m_mutex); }

    // A reading connection of this database for the caller alone, until handed back.
    Database *borrowReader();
    void returnReader(Database *reader);

    // Counts of the committed writes that changed the people's tables (users, photos, interests)
    // and the messages: what was read from them is still true while its count stays the same.
    struct Generations
    {
        uint64_t people = 0;
        uint64_t messages = 0;
    };
    Generations generations() const
    {
        return {m_peopleGeneration.load(std::memory_order_acquire),
                m_messagesGeneration.load(std::memory_order_acquire)};
    }
    // On a reading connection lent to a ReadLock: the counts when its view was taken, which holds
    // every change counted up to them. Nothing on the writing connection, whose reads may see
    // what is not committed yet.
    std::optional<Generations> viewGenerations() const { return m_viewGenerations; }
    // Told, on the writer's thread right after each commit that touched messages, which rows it
    // touched and the messages' new count.
    using MessagesListener
        = std::function<void(const std::vector<int64_t> &rows, uint64_t generation)>;
    void setMessagesListener(MessagesListener listener)
    {
        m_messagesListener = std::move(listener);
    }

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
    struct ReaderTag
    {
    };
    Database(const std::string &path, ReaderTag);
    void open(const std::string &path);
    // Finalizes the prepared statements and closes the connection.
    void close();
    sqlite3_stmt *prepare(std::string_view sql);

    static void changed(void *self, int operation, const char *database, const char *table,
                        sqlite3_int64 row);
    static int committed(void *self, sqlite3 *db, const char *database, int walPages);

    sqlite3 *m_db = nullptr;
    FairMutex m_mutex;
    std::map<std::string, sqlite3_stmt *, std::less<>> m_cache;
    std::optional<Generations> m_viewGenerations; // a reader's, while lent

    // The writer's own: the lock on the file and the reading connections.
    struct ReaderWait
    {
        std::condition_variable wake;
        Database *reader = nullptr;
    };
    std::string m_path;
    int m_lockFd = -1;
    std::mutex m_readersMutex;
    std::vector<std::unique_ptr<Database>> m_readers; // every one opened
    std::vector<Database *> m_idleReaders;
    std::deque<ReaderWait *> m_readerWaits; // served in arrival order
    bool m_separateReaders = false;
    std::atomic<uint64_t> m_peopleGeneration{0};
    std::atomic<uint64_t> m_messagesGeneration{0};
    // What the writing transaction under way changed.
    bool m_peopleChanged = false;
    std::vector<int64_t> m_messagesChanged;
    MessagesListener m_messagesListener;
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

// A consistent view of the database for reading, on a connection of the caller's own: what was
// committed when the first statement ran, and nothing committed later.
class ReadLock
{
public:
    explicit ReadLock(Database &db);
    ~ReadLock();
    ReadLock(const ReadLock &) = delete;
    ReadLock &operator=(const ReadLock &) = delete;
    Database *operator->() { return m_reader; }
    Database &db() { return *m_reader; }

private:
    Database &m_store;
    Database *m_reader = nullptr;
    std::unique_lock<FairMutex> m_lock; // when there are no separate readers
};
