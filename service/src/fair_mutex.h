#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

// A mutex that hands itself to waiters in arrival order. Under load hundreds of HTTP workers
// wait for the one database connection; a plain mutex lets some of them starve.
class FairMutex
{
public:
    void lock()
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        if (!m_held && m_waiters.empty()) {
            m_held = true;
            return;
        }
        Waiter self;
        m_waiters.push_back(&self);
        self.wake.wait(guard, [&] { return self.granted; });
    }

    void unlock()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_waiters.empty()) {
            m_held = false;
            return;
        }
        // The lock passes straight to the longest waiter; it stays held.
        Waiter *next = m_waiters.front();
        m_waiters.pop_front();
        next->granted = true;
        next->wake.notify_one();
    }

private:
    struct Waiter
    {
        std::condition_variable wake;
        bool granted = false;
    };
    std::mutex m_mutex;
    std::deque<Waiter *> m_waiters;
    bool m_held = false;
};
