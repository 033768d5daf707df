#pragma once

#include "models/deck.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AsyncHolder;
class ChatNotifier;
class DeckNotifier;
class DiscoverRepository;
class ModerationRepository;

// What screens do to another person, with what must follow each step: the likes list and the
// deck marked stale after a swipe, the deck reloaded after a block. Screens' controllers are
// given this instead of the whole scope.
class PeopleActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the scope")

public:
    using ChatFor = std::function<ChatNotifier *(qint64 matchupId)>;

    // `blocksChanged` marks the blocked people stale, wherever they are held.
    PeopleActions(DiscoverRepository &discover, ModerationRepository &moderation,
                  AsyncHolder &likes, DeckNotifier &deck, ChatFor chatFor,
                  std::function<void()> blocksChanged = {}, QObject *parent = nullptr);

    // A failure reaches the caller; nothing is marked stale then.
    QCoro::Task<SwipeResult> swipe(qint64 userId, SwipeAction action);
    QCoro::Task<> block(qint64 userId);
    QCoro::Task<> report(std::optional<QString> description, QString reason, qint64 userId);
    // The conversation of a matchup, kept for the run.
    ChatNotifier *chat(qint64 matchupId) const { return m_chatFor(matchupId); }

private:
    DiscoverRepository &m_discover;
    ModerationRepository &m_moderation;
    QPointer<AsyncHolder> m_likes;
    std::function<void()> m_blocksChanged;
    QPointer<DeckNotifier> m_deck;
    ChatFor m_chatFor;
};
