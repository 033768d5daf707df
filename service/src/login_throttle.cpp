/*
 * Keeps the failure counts behind LoginThrottle's holds, all under one mutex: check only reads
 * them, failed adds one to both the address window and the (e-mail, address) window, and succeeded
 * forgets only the latter.
 */
#include "login_throttle.h"

#include "api_error.h"

#include <algorithm>

void LoginThrottle::check(const std::string &email, const std::string &address, int64_t now)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    bool held = false;
    // find rather than operator[], so check never adds entries.
    if (auto it = m_addresses.find(address); it != m_addresses.end())
        held = !expired(it->second, now) && it->second.count >= kPerAddress;
    if (auto it = m_accounts.find({email, address}); it != m_accounts.end())
        held = held || (!expired(it->second, now) && it->second.count >= kPerAccount);
    if (held)
        throw ApiError(429, "Слишком много попыток входа. Подождите несколько минут.");
}

void LoginThrottle::count(Window &w, int64_t now)
{
    // A window is fixed from its first failure, not sliding: failures at 0 and 299 count together,
    // and one at 300 starts a new window with count 1.
    if (w.count == 0 || expired(w, now)) {
        w.count = 0;
        w.since = now;
    }
    ++w.count;
}

void LoginThrottle::failed(const std::string &email, const std::string &address, int64_t now)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    count(m_addresses[address], now);
    count(m_accounts[{email, address}], now);
    // Pruning runs only once the account table reaches its threshold, so its cost is spread over
    // many failures.
    if (m_accounts.size() >= m_pruneAt)
        prune(now);
}

void LoginThrottle::succeeded(const std::string &email, const std::string &address)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_accounts.erase({email, address});
}

// Each address adds at most kPerAddress entries per window, so dropping the expired ones keeps
// the tables bounded by the number of addresses that are trying right now.
void LoginThrottle::prune(int64_t now)
{
    std::erase_if(m_accounts, [&](const auto &entry) { return expired(entry.second, now); });
    std::erase_if(m_addresses, [&](const auto &entry) { return expired(entry.second, now); });
    // The next prune waits for twice the survivors, never fewer than 1024: 3000 entries left means
    // the next prune at 6000.
    m_pruneAt = std::max<size_t>(1024, m_accounts.size() * 2);
}
