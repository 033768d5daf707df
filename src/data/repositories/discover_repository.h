#pragma once

#include "models/deck.h"

#include <QCoroTask>

class ApiClient;

// The deck and what the user does with it: swipes, rewind, reset and the boost.
class DiscoverRepository
{
public:
    explicit DiscoverRepository(ApiClient &api)
        : m_api(api)
    {}

    QCoro::Task<Deck> deck(DeckFilters filters);
    QCoro::Task<SwipeResult> swipe(qint64 targetUserId, SwipeAction action);
    // The card brought back, or nothing when the service had none to bring back.
    QCoro::Task<std::optional<UserCard>> rewind();
    // The service's confirmation text.
    QCoro::Task<QString> reset();
    // Starts the user's 30-minute boost.
    QCoro::Task<> activateAttention();

private:
    ApiClient &m_api;
};
