#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// The HTTP server with limits on slow peers: a request has to arrive in full within a fixed
// time from its first byte, an idle kept-alive connection is closed after a few seconds, and an
// answer has to be taken by the peer within a fixed time. Without them a peer that sends one byte
// every few seconds holds a worker for as long as it likes. One client address holds at most a
// fixed number of connections: each one waiting on its peer takes a worker, and past the pool's
// size the connections of everyone else would queue behind them.
class GuardedServer : public httplib::Server
{
public:
    struct Limits
    {
        std::chrono::milliseconds requestRead{10000};
        std::chrono::milliseconds idle{5000};
        std::chrono::milliseconds responseWrite{30000};
        // The desktop client keeps a handful; further ones are answered 429 and closed at once.
        size_t connectionsPerAddress = 64;
    };

    void setLimits(const Limits &limits) { m_limits = limits; }

    // Marks the connection of the request being handled on this thread to be closed after its
    // answer: used when a request is refused before its body was read.
    static void closeAfterResponse();
    // The body of the request being handled on this thread may take at most `bytes` as sent,
    // whatever its framing: reading past them fails, and the request is answered 413. With 0 it
    // has no body, and reading one ends at once.
    static void limitBody(size_t bytes);
    // The status for a request that the HTTP layer refused as malformed (`status`) when the
    // reason was the stream's: 413 for a body past its limit, 408 for a request that did not
    // arrive in time.
    static int readFailureStatus(int status);

private:
    bool process_and_close_socket(socket_t sock) override;
    // Counts a connection from `address`; false when the address already holds its share.
    bool admit(const std::string &address);
    void release(const std::string &address);

    Limits m_limits;
    std::mutex m_peersMutex;
    std::unordered_map<std::string, size_t> m_peers; // open connections by client address
};

// Worker threads for connections: `base` are started at once, more are added while every
// thread is busy, up to `max`. A connection waiting on a slow peer then costs a thread, not the
// service.
class ConnectionPool : public httplib::TaskQueue
{
public:
    ConnectionPool(size_t base, size_t max);
    ~ConnectionPool() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

private:
    void work();

    const size_t m_max;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    bool m_stopping = false;
};
