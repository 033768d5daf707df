#pragma once

#include "async_value.h"
#include "models/deck.h"

#include <QObject>

class DiscoverRepository;
class DeckFiltersNotifier;

// The deck of cards. It follows the quick filters: each change fetches anew behind a loading
// view. A swiped card leaves only once the service has taken the swipe.
class DeckNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AsyncHolder *state READ stateHolder CONSTANT FINAL)

public:
    // The deck is fetched anew in the background once fewer cards than this remain.
    static constexpr qsizetype refetchBelow = 3;

    DeckNotifier(DiscoverRepository &repository, DeckFiltersNotifier &filters,
                 QObject *parent = nullptr);

    AsyncValue<Deck> &state() { return m_state; }
    AsyncHolder *stateHolder() { return &m_state; }

    // Loading view, then the deck for the filters of this moment, or the error.
    Q_INVOKABLE void reload() { m_state.reload(); }
    // Errors of the request go to the caller and leave the deck as it was.
    QCoro::Task<SwipeResult> swipe(qint64 targetUserId, SwipeAction action);

private:
    QCoro::Task<Deck> fetch();

    DiscoverRepository &m_repository;
    DeckFiltersNotifier &m_filters;
    AsyncValue<Deck> m_state;
};
