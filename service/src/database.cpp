#include "database.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {
// Reading connections open at most; past them readers wait for one in turn. There is one per
// request being read at the moment, so the pool's threads rarely need more.
constexpr size_t kMaxReaders = 64;
// The log is folded into the file once it holds this many pages, as SQLite does by default.
constexpr int kCheckpointPages = 1000;

void configureOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // SQLite counts its memory under one lock for the whole process, which readers on several
        // threads would queue for; nothing here reads the counts.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    });
}
} // namespace

Query::Query(Database &db, sqlite3_stmt *stmt)
    : m_db(&db)
    , m_stmt(stmt)
{}

Query::Query(Query &&other) noexcept
    : m_db(other.m_db)
    , m_stmt(other.m_stmt)
{
    other.m_stmt = nullptr;
}

Query::~Query()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

Query &Query::bind(int index, int64_t value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        m_db->fail("bind");
    return *this;
}

Query &Query::bind(int index, double value)
{
    if (sqlite3_bind_double(m_stmt, index, value) != SQLITE_OK)
        m_db->fail("bind");
    return *this;
}

Query &Query::bind(int index, std::string_view value)
{
    if (sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT)
        != SQLITE_OK)
        m_db->fail("bind");
    return *this;
}

Query &Query::bind(int index, std::nullopt_t)
{
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        m_db->fail("bind");
    return *this;
}

bool Query::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db->fail("step");
}

void Query::run()
{
    while (next()) {
    }
}

bool Query::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

int64_t Query::i64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Query::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

std::string Query::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? std::string(data, static_cast<size_t>(size)) : std::string();
}

std::string_view Query::view(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? std::string_view(data, static_cast<size_t>(size)) : std::string_view();
}

std::optional<std::string> Query::optText(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

std::optional<int64_t> Query::optI64(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return i64(column);
}

Database::Database(const std::string &path)
    : m_path(path)
{
    // One process owns the data: a second service on the same folder is turned away at once.
    m_lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd < 0)
        throw std::runtime_error("cannot open database " + path + ": " + std::strerror(errno));
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lockFd);
        throw std::runtime_error("database " + path + " is in use by another process");
    }
    try {
        open(path);
        // Committed writes survive the process on every exit (the log is synced at checkpoints,
        // which is enough for everything short of a power cut).
        exec("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
        // Readers beside the writer need the write-ahead log in shared memory. Where the file
        // system has none, everything goes through the one connection in turn.
        std::string mode;
        {
            Query q = query("PRAGMA journal_mode=WAL");
            if (q.next())
                mode = q.text(0);
        }
        m_separateReaders = mode == "wal";
        sqlite3_update_hook(m_db, &Database::changed, this);
        // Replaces the default hook, whose checkpoints it keeps doing.
        sqlite3_wal_hook(m_db, &Database::committed, this);
    } catch (...) {
        close();
        ::close(m_lockFd);
        throw;
    }
}

Database::Database(const std::string &path, ReaderTag)
{
    open(path);
    try {
        // Readers never write; their pages come straight from the mapped file.
        exec("PRAGMA query_only=ON; PRAGMA mmap_size=268435456; PRAGMA cache_size=-1024;");
    } catch (...) {
        close();
        throw;
    }
}

void Database::changed(void *self, int, const char *, const char *table, sqlite3_int64 row)
{
    auto *writer = static_cast<Database *>(self);
    if (std::strcmp(table, "messages") == 0) {
        writer->m_messagesChanged.push_back(row);
        return;
    }
    static const char *const kPeopleTables[] = {"users", "photos", "user_interests", "interests"};
    for (const char *name : kPeopleTables) {
        if (std::strcmp(table, name) == 0) {
            writer->m_peopleChanged = true;
            return;
        }
    }
}

int Database::committed(void *self, sqlite3 *db, const char *database, int walPages)
{
    // Called once the commit has taken place: readers starting now see the change.
    auto *writer = static_cast<Database *>(self);
    if (writer->m_peopleChanged) {
        writer->m_peopleChanged = false;
        writer->m_peopleGeneration.fetch_add(1, std::memory_order_release);
    }
    if (!writer->m_messagesChanged.empty()) {
        const uint64_t generation
            = writer->m_messagesGeneration.fetch_add(1, std::memory_order_release) + 1;
        if (writer->m_messagesListener)
            writer->m_messagesListener(writer->m_messagesChanged, generation);
        writer->m_messagesChanged.clear();
    }
    if (walPages >= kCheckpointPages)
        sqlite3_wal_checkpoint(db, database);
    return SQLITE_OK;
}

void Database::open(const std::string &path)
{
    configureOnce();
    if (sqlite3_open_v2(path.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        const std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error("cannot open database " + path + ": " + why);
    }
    sqlite3_busy_timeout(m_db, 5000);
}

Database::~Database()
{
    // The readers first: the last connection to close may fold the log into the file.
    m_idleReaders.clear();
    m_readers.clear();
    if (m_lockFd >= 0) {
        // Folds the write-ahead log back into the main file so a stopped service leaves one file.
        sqlite3_exec(m_db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
    }
    close();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void Database::close()
{
    for (auto &[sql, stmt] : m_cache)
        sqlite3_finalize(stmt);
    m_cache.clear();
    sqlite3_close(m_db);
    m_db = nullptr;
}

Database *Database::borrowReader()
{
    std::unique_lock<std::mutex> guard(m_readersMutex);
    if (!m_idleReaders.empty() && m_readerWaits.empty()) {
        Database *reader = m_idleReaders.back();
        m_idleReaders.pop_back();
        return reader;
    }
    if (m_readers.size() < kMaxReaders) {
        // Opened under the guard: rare, and it keeps the count honest.
        m_readers.push_back(std::unique_ptr<Database>(new Database(m_path, ReaderTag{})));
        return m_readers.back().get();
    }
    ReaderWait self;
    m_readerWaits.push_back(&self);
    self.wake.wait(guard, [&] { return self.reader != nullptr; });
    return self.reader;
}

void Database::returnReader(Database *reader)
{
    std::lock_guard<std::mutex> guard(m_readersMutex);
    if (m_readerWaits.empty()) {
        m_idleReaders.push_back(reader);
        return;
    }
    // Straight to the longest waiter.
    ReaderWait *next = m_readerWaits.front();
    m_readerWaits.pop_front();
    next->reader = reader;
    next->wake.notify_one();
}

sqlite3_stmt *Database::prepare(std::string_view sql)
{
    auto it = m_cache.find(sql);
    if (it != m_cache.end())
        return it->second;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt, nullptr)
        != SQLITE_OK)
        fail("prepare");
    m_cache.emplace(std::string(sql), stmt);
    return stmt;
}

void Database::exec(const std::string &script)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sqlite: " + why);
    }
}

int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

void Database::fail(const char *what) const
{
    throw std::runtime_error(std::string("sqlite ") + what + ": " + sqlite3_errmsg(m_db));
}

Transaction::Transaction(Database &db)
    : m_db(db)
    , m_lock(db.lock())
{
    m_db.run("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.run("ROLLBACK");
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    m_db.run("COMMIT");
    m_done = true;
}

ReadLock::ReadLock(Database &db)
    : m_store(db)
{
    if (!db.m_separateReaders) {
        m_lock = db.lock();
        m_reader = &db;
        return;
    }
    m_reader = db.borrowReader();
    // Taken before the view: a change counted later may be in the view too, never the reverse.
    m_reader->m_viewGenerations = db.generations();
    try {
        m_reader->run("BEGIN");
    } catch (...) {
        m_reader->m_viewGenerations.reset();
        m_store.returnReader(m_reader);
        throw;
    }
}

ReadLock::~ReadLock()
{
    if (m_lock.owns_lock())
        return;
    try {
        m_reader->run("COMMIT");
    } catch (...) {
        try {
            m_reader->run("ROLLBACK");
        } catch (...) {
        }
    }
    m_reader->m_viewGenerations.reset();
    m_store.returnReader(m_reader);
}
