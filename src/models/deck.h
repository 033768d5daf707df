#pragma once

#include "chat.h"
#include "user_card.h"

#include <QJsonValue>
#include <QList>
#include <QUrlQuery>

#include <optional>

// A batch of cards chosen by the service, first card on top.
struct Deck
{
    QList<UserCard> cards;
    bool canRewind = false; // the last swipe can be undone
    bool isBoosted = false; // the user's own boost is running

    static Deck fromJson(const QJsonValue &body);
    bool operator==(const Deck &) const = default;
};

enum class SwipeAction { Pass, Like, SuperLike };
QString wireName(SwipeAction action);

// The answer to a swipe; a match is shown only when both parts came.
struct SwipeResult
{
    std::optional<Matchup> matchup;
    std::optional<UserCard> matchedUser;

    bool isMatch() const { return matchup && matchedUser; }
    static SwipeResult fromJson(const QJsonValue &body);
    bool operator==(const SwipeResult &) const = default;
};

// The likes or the visitors list. `total` is the service's count, which may exceed `cards`.
struct PeopleList
{
    QList<UserCard> cards;
    qint64 total = 0;

    static PeopleList fromJson(const QJsonValue &body);
    bool operator==(const PeopleList &) const = default;
};

// The quick filters of the deck, held only in memory.
struct DeckFilters
{
    bool online = false;
    bool verified = false;
    bool commonInterests = false;

    // Each given flag replaces the old one; an omitted flag keeps its value.
    DeckFilters copyWith(std::optional<bool> online = std::nullopt,
                         std::optional<bool> verified = std::nullopt,
                         std::optional<bool> commonInterests = std::nullopt) const;
    // Only the flags that are on, as "true", in the order online, verified, common_interests.
    QUrlQuery toQuery() const;
    bool isActive() const { return online || verified || commonInterests; }
    bool operator==(const DeckFilters &) const = default;
};
