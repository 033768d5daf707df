#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class Database;

// Deferred work kept in the database, so nothing scheduled is lost across a restart:
// a partner's answer, a selfie review, the first guests of a new profile.
class Jobs
{
public:
    static void schedule(Database &db, const std::string &kind, int64_t subjectId, int delayMs);

    explicit Jobs(Database &db);
    ~Jobs();
    void start();
    void stop();

private:
    void loop();
    void runDue();

    Database &m_db;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};
