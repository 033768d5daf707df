#pragma once

#include "core/json_body.h"
#include "models/deck.h"
#include "providers/outcome.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AsyncHolder;
class DeckFiltersNotifier;
class DeckNotifier;
class DiscoverRepository;
class MatchupsNotifier;
class ModerationRepository;
class Preferences;
class ProfileRepository;
class SessionNotifier;
struct Me;

Q_MOC_INCLUDE("providers/async_value.h")
Q_MOC_INCLUDE("providers/deck_filters_notifier.h")

// What the discover screen does with the deck, with what must follow each step: the deck
// fetched again after a rewind, a reset, a boost, a block, a report or new search settings;
// the likes and the conversations marked stale after a match; the session refreshed where the
// account changed. The screen's controller is given this instead of the whole scope.
class DeckActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the scope")
    // The deck: loading, failed, or a Deck.
    Q_PROPERTY(AsyncHolder *state READ state CONSTANT FINAL)
    Q_PROPERTY(DeckFiltersNotifier *filters READ filters CONSTANT FINAL)

public:
    struct Parts
    {
        DeckNotifier &deck;
        DeckFiltersNotifier &filters;
        DiscoverRepository &discover;
        ModerationRepository &moderation;
        ProfileRepository &profile;
        SessionNotifier &session;
        AsyncHolder &likes;
        MatchupsNotifier &matchups;
        Preferences &preferences;
    };

    explicit DeckActions(Parts parts, QObject *parent = nullptr);

    AsyncHolder *state() const;
    // The deck shown now, or nothing while it loads or after it failed.
    const Deck *deck() const;
    DeckFiltersNotifier *filters() const { return &m_parts.filters; }

    Q_INVOKABLE void reload();
    // Done with what the service answered; a failure (of any kind: an answer that cannot be read
    // too) leaves the deck holding the card.
    QCoro::Task<OutcomeOf<SwipeResult>> swipe(qint64 userId, SwipeAction action);
    QCoro::Task<Outcome> rewind();
    // The service's text for the toast; a failure reaches the caller.
    QCoro::Task<QString> resetSwipes();
    // The same, asked first; done with the service's text.
    QCoro::Task<Outcome> resetSwipes(Ask<bool> confirm);
    QCoro::Task<Outcome> attention();
    // Asked first (a yes/no question, the report sheet); the deck is fetched again after.
    QCoro::Task<Outcome> blockPerson(Ask<bool> confirm, qint64 userId);
    QCoro::Task<Outcome> reportPerson(Ask<QVariantMap> sheet, qint64 userId);
    // Saves changed search settings (PATCH /profile with exactly `changes`); a failure reaches
    // the caller.
    QCoro::Task<> updateSearch(JsonBody changes);
    // The signed-in user's account, or nothing.
    const Me *me() const;

    QCoro::Task<bool> hintSeen();
    // Shows the hint, and marks it seen however it was closed: the screen that asked may be
    // gone by then.
    QCoro::Task<> showHint(Ask<QVariant> hint);
    QCoro::Task<> markHintSeen();

signals:
    // The signed-in account (and with it the saved search settings) changed.
    void accountChanged();

private:
    QCoro::Task<> boost();
    QCoro::Task<> block(qint64 userId);
    QCoro::Task<> report(std::optional<QString> description, QString reason, qint64 userId);

    Parts m_parts;
};
