/*
 * Runs each accepted connection of GuardedServer and supplies the worker pool for connections.
 * `process_and_close_socket` first counts the peer's address against its share, refusing extra
 * connections with a ready-made 429. It then wraps the socket in a DeadlineStream and passes each
 * kept-alive request to httplib's `process_request`. The stream buffers reads, enforces a read
 * deadline per request and a write deadline per answer, and caps the bytes a body may take.
 * Handlers reach their own connection's stream only through the thread-local `t_stream`, via the
 * static `limitBody`, `closeAfterResponse` and `readFailureStatus`. These therefore act only on a
 * thread that is inside `process_and_close_socket`; elsewhere they do nothing.
 */
#include "guarded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Cleared before each request and read right after its answer.
thread_local bool t_closeAfterResponse = false;
class DeadlineStream;
// Points to the stream of the connection this thread serves, and is null outside one.
thread_local DeadlineStream *t_stream = nullptr;

// Waits until the socket is ready for `events` or the deadline passes.
bool waitUntil(int sock, short events, SteadyClock::time_point deadline)
{
    while (true) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{sock, events, 0};
        // Each poll waits for the time left, capped at 1000000 ms so it fits an int. After EINTR
        // the time left is worked out again. An error or hang-up on the socket also counts as
        // ready, so the following recv or send reports it.
        const int n = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000000)));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

// For a family other than IPv4 or IPv6, `ip` is left empty and `port` unchanged.
void addressOf(const sockaddr_storage &addr, std::string &ip, int &port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto *in = reinterpret_cast<const sockaddr_in *>(&addr);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto *in = reinterpret_cast<const sockaddr_in6 *>(&addr);
        ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
        port = ntohs(in->sin6_port);
    }
    ip = text;
}

// One connection's socket with a read deadline per request and a write deadline per answer.
class DeadlineStream final : public httplib::Stream
{
public:
    DeadlineStream(int sock, const GuardedServer::Limits &limits)
        : m_sock(sock)
        , m_limits(limits)
    {}

    bool hasBuffered() const { return m_offset < m_size; }
    bool expired() const { return m_expired; }
    bool bodyTooLarge() const { return m_bodyTooLarge; }

    // Starts the clock for the next request on this connection.
    void startRequest()
    {
        // Called only once the request's first bytes can be read, so time spent idle is not
        // charged to the request.
        m_readDeadline = SteadyClock::now() + m_limits.requestRead;
        m_writing = false;
        // No limit on the body until `limitBody` sets one.
        m_left = std::numeric_limits<size_t>::max();
        m_noBody = false;
        m_bodyTooLarge = false;
    }

    // From here on, what is read is the request's body. The HTTP layer bounds a body only by
    // its Content-Length: a chunked one, or one that runs until the peer closes, it would read
    // whole into memory.
    void limitBody(size_t bytes)
    {
        m_left = bytes;
        m_noBody = bytes == 0;
    }

    bool is_readable() const override
    {
        return hasBuffered() || waitUntil(m_sock, POLLIN, m_readDeadline);
    }

    bool is_writable() const override { return waitUntil(m_sock, POLLOUT, m_writeDeadline); }

    ssize_t read(char *ptr, size_t size) override
    {
        // The limit is used up. With a limit of 0 this reads as the body's end. Otherwise the HTTP
        // layer wanted more than allowed, so the read fails and is flagged. Example: with
        // `limitBody(10)` and a chunked body, its first ten bytes, framing included, are handed
        // over and the next read returns -1.
        if (m_left == 0) {
            if (m_noBody)
                return 0;
            m_bodyTooLarge = true;
            return -1;
        }
        // Bytes count when they are handed over, whether they come from the buffer or the socket.
        size = std::min(size, m_left);
        const ssize_t n = readSome(ptr, size);
        if (n > 0)
            m_left -= static_cast<size_t>(n);
        return n;
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        // The deadline starts at the answer's first write, so the whole answer must be taken
        // within `responseWrite`, not each piece.
        if (!m_writing) {
            m_writing = true;
            m_writeDeadline = SteadyClock::now() + m_limits.responseWrite;
        }
        if (!waitUntil(m_sock, POLLOUT, m_writeDeadline)) {
            m_expired = true;
            return -1;
        }
        ssize_t n;
        do {
            // With MSG_NOSIGNAL, a peer that has closed gives EPIPE instead of a SIGPIPE.
            n = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (::getpeername(m_sock, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
            addressOf(addr, ip, port);
    }

    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (::getsockname(m_sock, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
            addressOf(addr, ip, port);
    }

    socket_t socket() const override { return m_sock; }

private:
    ssize_t readSome(char *ptr, size_t size)
    {
        if (!hasBuffered()) {
            if (!waitUntil(m_sock, POLLIN, m_readDeadline)) {
                m_expired = true;
                return -1;
            }
            // A read of 16 KiB or more goes straight into the caller's memory. Smaller ones refill
            // the buffer, so the parser's small reads don't each cost a recv. End of stream or an
            // error is passed through with the buffer still empty.
            if (size >= sizeof m_buffer)
                return receive(ptr, size);
            const ssize_t n = receive(m_buffer, sizeof m_buffer);
            if (n <= 0)
                return n;
            m_offset = 0;
            m_size = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, m_size - m_offset);
        std::memcpy(ptr, m_buffer + m_offset, n);
        m_offset += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t receive(char *ptr, size_t size)
    {
        ssize_t n;
        do {
            n = ::recv(m_sock, ptr, size, 0);
        } while (n < 0 && errno == EINTR);
        return n;
    }

    int m_sock;
    const GuardedServer::Limits &m_limits;
    SteadyClock::time_point m_readDeadline = SteadyClock::now();
    SteadyClock::time_point m_writeDeadline = SteadyClock::now();
    bool m_writing = false;
    bool m_expired = false;
    size_t m_left = std::numeric_limits<size_t>::max(); // bytes the request may still take
    bool m_noBody = false;
    bool m_bodyTooLarge = false;
    char m_buffer[16 * 1024];
    size_t m_offset = 0;
    size_t m_size = 0;
};

// Empty when getpeername fails or the peer isn't IPv4 or IPv6.
std::string peerAddress(int sock)
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    std::string ip;
    int port = 0;
    if (::getpeername(sock, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        addressOf(addr, ip, port);
    return ip;
}

// Answers a connection over its address's share without waiting on the peer in any way: what it
// sent so far is taken (closing with it unread would reset the connection before the answer is
// read), the answer goes out if the socket takes it now, and the connection is closed.
void refuseCrowded(int sock)
{
    // Takes at most 16 reads of 4 KiB without blocking, and stops at the first that yields
    // nothing.
    char sink[4096];
    for (int i = 0; i < 16 && ::recv(sock, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
    }
    static const std::string answer = [] {
        const std::string body
            = R"({"message":"Слишком много соединений с этого адреса. Попробуйте позже."})";
        return "HTTP/1.1 429 Too Many Requests\r\nConnection: close\r\n"
               "Content-Type: application/json; charset=utf-8\r\nContent-Length: "
               + std::to_string(body.size()) + "\r\n\r\n" + body;
    }();
    ::send(sock, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

} // namespace

void GuardedServer::closeAfterResponse()
{
    t_closeAfterResponse = true;
}

void GuardedServer::limitBody(size_t bytes)
{
    if (t_stream)
        t_stream->limitBody(bytes);
}

int GuardedServer::readFailureStatus(int status)
{
    // Only a 400 is reinterpreted, and an oversized body is checked before an expired deadline.
    if (status != 400 || !t_stream)
        return status;
    if (t_stream->bodyTooLarge())
        return 413;
    if (t_stream->expired())
        return 408;
    return status;
}

bool GuardedServer::admit(const std::string &address)
{
    std::lock_guard<std::mutex> guard(m_peersMutex);
    // A new address starts at 0. `release` erases an entry when its count returns to 0.
    size_t &open = m_peers[address];
    if (open >= m_limits.connectionsPerAddress)
        return false;
    ++open;
    return true;
}

void GuardedServer::release(const std::string &address)
{
    std::lock_guard<std::mutex> guard(m_peersMutex);
    const auto it = m_peers.find(address);
    if (it != m_peers.end() && --it->second == 0)
        m_peers.erase(it);
}

bool GuardedServer::process_and_close_socket(socket_t sock)
{
    // Checked before anything is read: a connection over the share never waits on its peer.
    const std::string address = peerAddress(sock);
    // A connection with no readable address is closed without an answer.
    if (address.empty() || !admit(address)) {
        if (!address.empty())
            refuseCrowded(sock);
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return false;
    }
    // Gives the share back on every return once admitted. `address` is declared first, so it
    // outlives this guard.
    struct Admitted
    {
        GuardedServer &server;
        const std::string &address;
        ~Admitted() { server.release(address); }
    } admitted{*this, address};

    DeadlineStream stream(sock, m_limits);
    t_stream = &stream;
    bool ok = false;
    // On the last allowed request `process_request` is told so, and its answer closes the
    // connection.
    for (size_t left = keep_alive_max_count_; left > 0; --left) {
        // Wait for the next request in short slices, so that stop() is not held up.
        const auto idleUntil = SteadyClock::now() + m_limits.idle;
        // Bytes already buffered, such as a pipelined request, need no wait. Waiting in 200 ms
        // slices lets a stopped server, seen as an invalid `svr_sock_`, end the connection
        // quickly.
        bool ready = stream.hasBuffered();
        while (!ready && svr_sock_ != INVALID_SOCKET && SteadyClock::now() < idleUntil)
            ready = waitUntil(
                sock, POLLIN,
                std::min(idleUntil, SteadyClock::now() + std::chrono::milliseconds(200)));
        // Idle past the limit, or stopping: the connection closes without an answer.
        if (!ready || svr_sock_ == INVALID_SOCKET)
            break;
        stream.startRequest();
        t_closeAfterResponse = false;
        bool closed = false;
        ok = process_request(stream, left == 1, closed, nullptr);
        if (t_closeAfterResponse && !stream.expired()) {
            // The peer may still be sending the refused body; closing now would reset the
            // connection and lose the answer. Take what comes for a moment, then close.
            ::shutdown(sock, SHUT_WR);
            // Half-closing sends the answer's end to the peer, then incoming data is discarded for
            // up to 2 s or until the peer closes.
            const auto lingerUntil = SteadyClock::now() + std::chrono::seconds(2);
            char sink[16 * 1024];
            while (waitUntil(sock, POLLIN, lingerUntil) && ::recv(sock, sink, sizeof sink, 0) > 0) {
            }
            break;
        }
        if (!ok || closed || stream.expired())
            break;
    }
    t_stream = nullptr;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

// `m_max` is at least 1 and at least `base`, and at least one thread starts. Example: base 4, max
// 2 gives 4 threads and a maximum of 4.
ConnectionPool::ConnectionPool(size_t base, size_t max)
    : m_max(std::max<size_t>(1, std::max(base, max)))
{
    std::lock_guard<std::mutex> guard(m_mutex);
    for (size_t i = 0; i < std::max<size_t>(1, base); ++i)
        m_threads.emplace_back([this] { work(); });
}

ConnectionPool::~ConnectionPool()
{
    shutdown();
}

void ConnectionPool::enqueue(std::function<void()> fn)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_jobs.push_back(std::move(fn));
    // A thread is added only while queued jobs outnumber idle threads. Threads leave only at
    // shutdown, so the pool never shrinks.
    if (m_idle < m_jobs.size() && m_threads.size() < m_max)
        m_threads.emplace_back([this] { work(); });
    m_wake.notify_one();
}

void ConnectionPool::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stopping = true;
        threads.swap(m_threads);
    }
    m_wake.notify_all();
    // Joined outside the lock, because working threads need `m_mutex` to see `m_stopping`.
    for (std::thread &t : threads)
        t.join();
}

void ConnectionPool::work()
{
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_idle;
            // `m_idle` counts the threads waiting here; `enqueue` reads it to decide whether to
            // add a thread.
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            --m_idle;
            // After a stop, jobs still queued are run before the threads leave.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}
