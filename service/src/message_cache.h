#pragma once

#include "presenter.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class JsonOut;

// Messages as printed, by id, for the pages of a conversation that are read again and again (an
// open chat asks for its newest page every few seconds). A message is dropped as soon as a
// committed write touches its row (Database::setMessagesListener), so what is kept is what
// reading the row anew would print. Which messages a page lists is kept as well, for as long as
// no message at all has changed.
class MessageCache
{
public:
    // Prints the messages `ids` in that order as `viewerId` sees them, if all of them are kept;
    // otherwise prints nothing and returns false.
    bool write(JsonOut &out, const std::vector<int64_t> &ids, int64_t viewerId) const;
    // Keeps messages a reader printed from its view, taken at the messages' count `generation`,
    // unless some message changed after that.
    void keep(std::vector<PrintedMessage> messages, uint64_t generation);
    // The rows of a commit that counted the messages up to `generation`.
    void changed(const std::vector<int64_t> &ids, uint64_t generation);

    // Which messages a page of a conversation lists, and how many the conversation holds, as
    // read from a view taken at the messages' count `generation`.
    struct Page
    {
        int64_t total = 0;
        std::vector<int64_t> ids;
    };
    // The page as read from a view at the same count, if kept.
    std::optional<Page> page(int64_t matchupId, int number, uint64_t generation) const;
    void keepPage(int64_t matchupId, int number, uint64_t generation, Page page);

private:
    // Past this many messages, the kept ones are let go and gathered anew.
    static constexpr size_t kMaxKept = 20000;

    static constexpr size_t kMaxPages = 4096;

    struct KeptPage
    {
        uint64_t generation = 0;
        Page page;
    };

    mutable std::mutex m_mutex;
    std::unordered_map<int64_t, PrintedMessage> m_kept;
    uint64_t m_changedAt = 0;                            // the count of the last change
    std::map<std::pair<int64_t, int>, KeptPage> m_pages; // by conversation and page number
};
