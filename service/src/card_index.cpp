/*
 * Keeps one shared snapshot of everyone's cards, tagged with the people generation it was read at,
 * and hands it to any caller whose connection view is no newer. A connection without generations
 * gets a fresh, uncached read.
 */
#include "card_index.h"

#include "database.h"

#include <algorithm>

const PersonCard *CardIndex::Cards::find(int64_t id) const
{
    const auto it = std::lower_bound(
        people.begin(), people.end(), id,
        [](const PersonCard &card, int64_t value) { return card.person.id < value; });
    // Requires people sorted by id; a miss gives null.
    return it != people.end() && it->person.id == id ? &*it : nullptr;
}

std::shared_ptr<const CardIndex::Cards> CardIndex::current(const Presenter &presenter)
{
    const auto generations = presenter.db().viewGenerations();
    if (!generations) {
        // The writing connection may see what is not committed: nothing it reads is kept.
        auto cards = std::make_shared<Cards>();
        cards->people = presenter.everyone();
        return cards;
    }
    const uint64_t view = generations->people;
    const auto fresh = [&]() -> std::shared_ptr<const Cards> {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_current && m_current->generation >= view)
            return m_current;
        return nullptr;
    };
    if (auto cards = fresh())
        return cards;
    // One thread reads at a time, and the second check lets the waiters take what it just stored
    // instead of reading again.
    std::lock_guard<std::mutex> reading(m_reading);
    if (auto cards = fresh())
        return cards;
    auto cards = std::make_shared<Cards>();
    cards->generation = view;
    cards->people = presenter.everyone();
    std::lock_guard<std::mutex> guard(m_mutex);
    // A newer snapshot stored meanwhile is kept.
    if (!m_current || m_current->generation < cards->generation)
        m_current = cards;
    return cards;
}
