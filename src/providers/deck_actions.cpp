/*
 * Runs each discover-screen action on the deck, repositories, session and preferences handed in as
 * Parts, followed by the refresh it needs. Each coroutine keeps a QPointer to itself and skips the
 * follow-up (deck reload, session refresh, invalidation) when the object was destroyed while it
 * awaited. rewind and the asking resetSwipes turn an ApiException into a failed Outcome and swipe
 * turns any exception into one; the plain Task methods let failures reach the caller. Questions
 * and sheets come in as Ask callables awaited before the work.
 */
#include "deck_actions.h"

#include "core/api_exception.h"
#include "core/preferences.h"
#include "data/repositories/discover_repository.h"
#include "data/repositories/moderation_repository.h"
#include "data/repositories/profile_repository.h"
#include "providers/async_value.h"
#include "providers/deck_filters_notifier.h"
#include "providers/deck_notifier.h"
#include "providers/matchups_notifier.h"
#include "providers/person_flows.h"
#include "providers/session_notifier.h"

DeckActions::DeckActions(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{
    // Every session state change is forwarded as accountChanged, with no filtering here.
    connect(&m_parts.session, &SessionNotifier::stateChanged, this, &DeckActions::accountChanged);
}

AsyncHolder *DeckActions::state() const
{
    return m_parts.deck.stateHolder();
}

const Deck *DeckActions::deck() const
{
    const auto &value = m_parts.deck.state().value();
    // nullptr when the state holds no deck.
    return value ? &*value : nullptr;
}

void DeckActions::reload()
{
    m_parts.deck.reload();
}

QCoro::Task<OutcomeOf<SwipeResult>> DeckActions::swipe(qint64 userId, SwipeAction action)
{
    QPointer<DeckActions> self(this);
    OutcomeOf<SwipeResult> outcome;
    try {
        outcome.value = co_await m_parts.deck.swipe(userId, action);
    } catch (...) {
        // An answer that could not be read is said plainly, like a refusal.
        outcome.kind = Outcome::Kind::Failed;
        // The text comes from whatever exception was thrown, not only an ApiException.
        outcome.message = displayText(std::current_exception());
        co_return outcome;
    }
    outcome.kind = Outcome::Kind::Done;
    const SwipeResult &result = *outcome.value;
    // Only an answer carrying both a matchup and the matched user invalidates the likes and
    // matchups, and only while this object exists; the outcome is Done either way.
    if (self && result.matchup && result.matchedUser) {
        // A new pair: the person leaves the likes, the conversation joins the list.
        m_parts.likes.invalidate();
        m_parts.matchups.state().invalidate();
    }
    co_return outcome;
}

QCoro::Task<Outcome> DeckActions::rewind()
{
    QPointer<DeckActions> self(this);
    try {
        // Only an ApiException becomes a failed Outcome; other exceptions reach the caller and the
        // deck is not reloaded.
        co_await m_parts.discover.rewind();
    } catch (const ApiException &e) {
        co_return Outcome::failed(e.message());
    }
    if (self)
        reload();
    co_return Outcome::done();
}

QCoro::Task<QString> DeckActions::resetSwipes()
{
    QPointer<DeckActions> self(this);
    // A failure throws here, so the deck is reloaded only after a successful reset.
    QString text = co_await m_parts.discover.reset();
    if (self)
        reload();
    co_return text;
}

QCoro::Task<Outcome> DeckActions::resetSwipes(Ask<bool> confirm)
{
    QPointer<DeckActions> self(this);
    const std::optional<bool> yes = co_await confirm();
    // No answer counts as no, as does the object being gone; both give a dismissed Outcome without
    // calling the service.
    if (!self || !yes.value_or(false))
        co_return Outcome::dismissed();
    QString text;
    try {
        text = co_await resetSwipes();
    } catch (const ApiException &e) {
        co_return Outcome::failed(e.message());
    }
    co_return Outcome::done(std::move(text));
}

QCoro::Task<Outcome> DeckActions::attention()
{
    // boost runs through attempt with a fixed Russian toast text for success.
    return attempt(boost(), QStringLiteral("Вы в центре внимания на 30 минут."));
}

QCoro::Task<> DeckActions::boost()
{
    QPointer<DeckActions> self(this);
    co_await m_parts.discover.activateAttention();
    if (!self)
        co_return;
    reload();
    // The session is refreshed after the deck reload starts, since activating attention changes
    // the account.
    co_await m_parts.session.refresh();
}

QCoro::Task<> DeckActions::block(qint64 userId)
{
    QPointer<DeckActions> self(this);
    co_await m_parts.moderation.block(userId);
    if (self)
        reload();
}

QCoro::Task<> DeckActions::report(std::optional<QString> description, QString reason, qint64 userId)
{
    QPointer<DeckActions> self(this);
    co_await m_parts.moderation.report(std::move(description), std::move(reason), userId);
    if (self)
        reload();
}

QCoro::Task<> DeckActions::updateSearch(JsonBody changes)
{
    QPointer<DeckActions> self(this);
    // self is checked after each await because either may outlive the object; the deck is
    // invalidated only after the session refresh succeeded.
    co_await m_parts.profile.update(std::move(changes));
    if (!self)
        co_return;
    co_await m_parts.session.refresh();
    if (self)
        m_parts.deck.state().invalidate();
}

QCoro::Task<Outcome> DeckActions::blockPerson(Ask<bool> confirm, qint64 userId)
{
    return PersonFlows::block(
        this, std::move(confirm), [this, userId] { return block(userId); }, PersonFlows::blocked);
}

QCoro::Task<Outcome> DeckActions::reportPerson(Ask<QVariantMap> sheet, qint64 userId)
{
    // The sheet's choice gives the description and reason; the user id is captured here.
    return PersonFlows::report(this, std::move(sheet), [this, userId](const ReportChoice &choice) {
        return report(choice.description, choice.reason, userId);
    });
}

const Me *DeckActions::me() const
{
    const auto &me = m_parts.session.me();
    return me ? &*me : nullptr;
}

QCoro::Task<bool> DeckActions::hintSeen()
{
    return m_parts.preferences.swipeHintSeen();
}

QCoro::Task<> DeckActions::showHint(Ask<QVariant> hint)
{
    QPointer<DeckActions> self(this);
    co_await hint();
    // Marked seen whatever the hint returned, but only while this object exists.
    if (self)
        co_await markHintSeen();
}

QCoro::Task<> DeckActions::markHintSeen()
{
    return m_parts.preferences.markSwipeHintSeen();
}
