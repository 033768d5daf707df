#pragma once

#include "core/image_picker.h"
#include "models/chat.h"
#include "providers/outcome.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class ChatNotifier;
class ChatRepository;
class DeckNotifier;
class MatchupsNotifier;
class ModerationRepository;
template<typename T>
class AsyncValue;

Q_MOC_INCLUDE("providers/matchups_notifier.h")

// What the chat screens do beyond one conversation's own operations, with what must follow
// each step: the list of conversations reloaded (and awaited) before a dissolved or blocked
// conversation closes, the deck fetched anew without a blocked person. The screens'
// controllers are given this instead of the whole scope.
class ChatActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the scope")
    Q_PROPERTY(MatchupsNotifier *matchups READ matchups CONSTANT FINAL)

public:
    struct Parts
    {
        ChatRepository &chats;
        ModerationRepository &moderation;
        MatchupsNotifier &matchups;
        DeckNotifier &deck;
        // Made (and so fetched) only when a gift is first chosen.
        std::function<AsyncValue<QList<Gift>> *()> gifts;
        ImagePicker &picker;
        std::function<ChatNotifier *(qint64 matchupId)> chatFor;
        // Marks the blocked people stale, wherever they are held.
        std::function<void()> blocksChanged = {};
    };

    explicit ChatActions(Parts parts, QObject *parent = nullptr);

    MatchupsNotifier *matchups() const { return &m_parts.matchups; }
    ImagePicker &picker() const { return m_parts.picker; }
    // The conversation of a matchup, kept for the run.
    ChatNotifier *chat(qint64 matchupId) const { return m_parts.chatFor(matchupId); }
    // The matchup of that id in the list as it is now, if the list holds it.
    std::optional<Matchup> matchup(qint64 matchupId) const;

    // The conversation's next older page; nothing is said of a failure (scrolling up again
    // tries again).
    QCoro::Task<Outcome> loadOlder(qint64 matchupId);
    // Sends `text`, and then empties the conversation's draft if it still holds that text:
    // what was typed meanwhile stays.
    QCoro::Task<Outcome> send(qint64 matchupId, QString text);
    // Asks where from ("camera" or the gallery), then picks one photo: nothing when dismissed.
    QCoro::Task<PickResult> pickPhoto(Ask<QString> source);
    // `photo` keeps its prepared file until the upload has ended either way.
    QCoro::Task<Outcome> sendPhoto(qint64 matchupId, PickedImage photo);
    // Asks for a gift of the catalogue and sends it.
    QCoro::Task<Outcome> sendGift(qint64 matchupId, Ask<QString> gift);
    // Asks for a reaction and sets it on the message.
    QCoro::Task<Outcome> react(qint64 matchupId, qint64 messageId, Ask<QString> reaction);
    // Asks (yes/no) and deletes the message.
    QCoro::Task<Outcome> deleteMessage(qint64 matchupId, qint64 messageId, Ask<bool> confirm);
    // Asked first; the list of conversations is reloaded (and awaited) before the outcome.
    QCoro::Task<Outcome> unmatch(qint64 matchupId, Ask<bool> confirm);
    QCoro::Task<Outcome> blockPartner(Ask<bool> confirm, qint64 userId);
    QCoro::Task<Outcome> reportPartner(Ask<QVariantMap> sheet, qint64 userId);
    // The gift catalogue, loaded on first use; nothing when it cannot be had.
    QCoro::Task<std::optional<QList<Gift>>> gifts();

signals:
    // The list of conversations changed (names, photos, presence).
    void matchupsChanged();

private:
    // Failures reach the caller.
    QCoro::Task<> unmatch(qint64 matchupId);
    QCoro::Task<> block(qint64 userId);
    QCoro::Task<> report(std::optional<QString> description, QString reason, qint64 userId);
    // A reload that failed left its error in the list; the caller hears it too.
    void rethrowReloadFailure() const;

    Parts m_parts;
};
