/*
 * Runs deferred jobs stored in the jobs table on one background thread. schedule inserts a row due
 * after a delay; the thread that start launches polls every 100 ms for up to 20 due rows, earliest
 * due first. Each job runs through PartnerBot::run inside a transaction that also deletes its row,
 * so the job's writes and its removal commit together. stop sets m_stopping under the mutex, wakes
 * the thread and joins it, and the destructor calls it.
 */
#include "jobs.h"

#include "clock.h"
#include "database.h"
#include "partner_bot.h"

#include <iostream>
#include <vector>

void Jobs::schedule(Database &db, const std::string &kind, int64_t subjectId, int delayMs)
{
    // One pending job per subject: a burst of messages gets one answer.
    db.run("INSERT OR IGNORE INTO jobs (due_at_ms, kind, subject_id) VALUES (?, ?, ?)",
           Clock::nowMs() + delayMs, kind, subjectId);
}

Jobs::Jobs(Database &db)
    : m_db(db)
{}

Jobs::~Jobs()
{
    stop();
}

void Jobs::start()
{
    m_thread = std::thread([this] { loop(); });
}

void Jobs::stop()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // Without a started thread there is nothing to join, so stop also works when start never ran
    // or stop already ran.
    if (m_thread.joinable())
        m_thread.join();
}

void Jobs::loop()
{
    std::unique_lock<std::mutex> guard(m_mutex);
    while (!m_stopping) {
        // The timeout is the poll interval; only stop's notify wakes the thread sooner.
        m_wake.wait_for(guard, std::chrono::milliseconds(100));
        if (m_stopping)
            break;
        // The mutex is released while jobs run, so stop can set the flag meanwhile; the loop ends
        // after the current batch.
        guard.unlock();
        runDue();
        guard.lock();
    }
}

void Jobs::runDue()
{
    struct Due
    {
        int64_t id;
        std::string kind;
        int64_t subject;
    };
    std::vector<Due> due;
    {
        // Rows are copied out first, so the read lock is gone before any job's transaction opens.
        ReadLock db(m_db);
        Query q = db->query("SELECT id, kind, subject_id FROM jobs WHERE due_at_ms <= ?"
                            " ORDER BY due_at_ms LIMIT 20",
                            Clock::nowMs());
        while (q.next())
            due.push_back({q.i64(0), q.text(1), q.i64(2)});
    }
    for (const Due &job : due) {
        try {
            Transaction tx(m_db);
            PartnerBot::run(tx.db(), job.kind, job.subject);
            tx->run("DELETE FROM jobs WHERE id = ?", job.id);
            tx.commit();
        } catch (const std::exception &e) {
            std::cerr << "job " << job.kind << " failed: " << e.what() << std::endl;
            Transaction tx(m_db);
            tx->run("DELETE FROM jobs WHERE id = ?", job.id);
            tx.commit();
        }
    }
}
