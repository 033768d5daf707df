#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

// Failed sign-ins, counted per (e-mail, client address) and per client address. A stranger's
// failures from another address never hold the owner back; an address that guesses at many
// e-mails is held as a whole. Counts are only forgotten when their window has passed (or, for an
// e-mail, on a correct password from that address), so a flood of unknown e-mails cannot wipe a
// running hold.
class LoginThrottle
{
public:
    static constexpr int kPerAccount = 10;
    static constexpr int kPerAddress = 100;
    static constexpr int64_t kWindowSeconds = 300;

    // Throws a 429 ApiError while the address is held for this e-mail or altogether.
    void check(const std::string &email, const std::string &address, int64_t now);
    void failed(const std::string &email, const std::string &address, int64_t now);
    void succeeded(const std::string &email, const std::string &address);

private:
    struct Window
    {
        int count = 0;
        int64_t since = 0;
    };
    static bool expired(const Window &w, int64_t now) { return now - w.since >= kWindowSeconds; }
    static void count(Window &w, int64_t now);
    void prune(int64_t now);

    std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, Window> m_accounts;
    std::map<std::string, Window> m_addresses;
    size_t m_pruneAt = 1024;
};
