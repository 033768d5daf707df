/*
 * Keeps printed messages and page listings in two maps under one mutex, kept current by generation
 * counts. changed erases the touched messages, drops every page and records the generation; keep
 * and keepPage refuse anything read from a view older than that, and page returns a listing only
 * when its generation equals the caller's.
 */
#include "message_cache.h"

#include "json_out.h"

bool MessageCache::write(JsonOut &out, const std::vector<int64_t> &ids, int64_t viewerId) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // All ids are looked up first, so nothing is printed unless every message is kept.
    std::vector<const PrintedMessage *> found;
    found.reserve(ids.size());
    for (const int64_t id : ids) {
        const auto it = m_kept.find(id);
        if (it == m_kept.end())
            return false;
        found.push_back(&it->second);
    }
    for (const PrintedMessage *message : found)
        Presenter::writeMessage(out, *message, viewerId);
    return true;
}

void MessageCache::keep(std::vector<PrintedMessage> messages, uint64_t generation)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // A row may have changed after the reader's view was taken: what it printed may be old.
    if (generation < m_changedAt)
        return;
    // The whole map is cleared rather than trimmed: 19,990 kept plus 20 new clears it, then the 20
    // go in.
    if (m_kept.size() + messages.size() > kMaxKept)
        m_kept.clear();
    for (PrintedMessage &message : messages) {
        const int64_t id = message.id;
        // A later printing of the same id replaces the earlier one.
        m_kept.insert_or_assign(id, std::move(message));
    }
}

void MessageCache::changed(const std::vector<int64_t> &ids, uint64_t generation)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    for (const int64_t id : ids)
        m_kept.erase(id);
    m_changedAt = generation;
    // Every page is dropped, since any change may alter which messages a page lists or the total.
    m_pages.clear();
}

std::optional<MessageCache::Page> MessageCache::page(int64_t matchupId, int number,
                                                     uint64_t generation) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto it = m_pages.find({matchupId, number});
    // Only an exact generation match counts: a listing from another count may list other messages.
    if (it == m_pages.end() || it->second.generation != generation)
        return std::nullopt;
    return it->second.page;
}

void MessageCache::keepPage(int64_t matchupId, int number, uint64_t generation, Page page)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (generation < m_changedAt)
        return;
    // Like the messages, pages are cleared wholesale once the limit is reached.
    if (m_pages.size() >= kMaxPages)
        m_pages.clear();
    m_pages.insert_or_assign({matchupId, number}, KeptPage{generation, std::move(page)});
}
