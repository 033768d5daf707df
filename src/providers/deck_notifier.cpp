#include "deck_notifier.h"

#include "data/repositories/discover_repository.h"
#include "deck_filters_notifier.h"

#include <QPointer>

DeckNotifier::DeckNotifier(DiscoverRepository &repository, DeckFiltersNotifier &filters,
                           QObject *parent)
    : QObject(parent)
    , m_repository(repository)
    , m_filters(filters)
    , m_state([this] { return fetch(); }, this)
{
    connect(&m_filters, &DeckFiltersNotifier::changed, this, &DeckNotifier::reload);
}

QCoro::Task<Deck> DeckNotifier::fetch()
{
    return m_repository.deck(m_filters.value());
}

QCoro::Task<SwipeResult> DeckNotifier::swipe(qint64 targetUserId, SwipeAction action)
{
    QPointer<DeckNotifier> alive(this);
    const SwipeResult result = co_await m_repository.swipe(targetUserId, action);
    // The deck of this moment, not the one from before the request: a refetch may have
    // landed meanwhile, and its fresh cards must not give way to the old batch.
    if (!alive || !m_state.value())
        co_return result;
    Deck deck = *m_state.value();
    deck.cards.removeIf([&](const UserCard &card) { return card.id == targetUserId; });
    deck.canRewind = true;
    const bool runningLow = deck.cards.size() < refetchBelow;
    m_state.amendValue(std::move(deck));
    if (runningLow)
        m_state.invalidate();
    co_return result;
}
