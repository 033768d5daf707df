#pragma once

#include "models/deck.h"
#include "providers/outcome.h"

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

    // Done with what the service answered (a match, or none); nothing is marked stale after a
    // failure.
    QCoro::Task<OutcomeOf<SwipeResult>> swipe(qint64 userId, SwipeAction action);
    // Failures reach the caller.
    QCoro::Task<> block(qint64 userId);
    // Asked first (a yes/no question, the report sheet), then done as block() and report() do.
    QCoro::Task<Outcome> blockPerson(Ask<bool> confirm, qint64 userId);
    QCoro::Task<Outcome> reportPerson(Ask<QVariantMap> sheet, qint64 userId);
    // The first message of a new pair, sent into its conversation.
    QCoro::Task<Outcome> sendFirstMessage(qint64 matchupId, QString text);
    // The conversation of a matchup, kept for the run.
    ChatNotifier *chat(qint64 matchupId) const { return m_chatFor(matchupId); }

private:
    QCoro::Task<> report(std::optional<QString> description, QString reason, qint64 userId);

    DiscoverRepository &m_discover;
    ModerationRepository &m_moderation;
    QPointer<AsyncHolder> m_likes;
    std::function<void()> m_blocksChanged;
    QPointer<DeckNotifier> m_deck;
    ChatFor m_chatFor;
};
