/*
 * Carries out actions on another person through the discover and moderation repositories, then
 * updates what each successful action makes out of date. A swipe invalidates the likes holder and
 * the deck, and a block runs the blocks callback and reloads the deck. Blocking and reporting go
 * through PersonFlows, which asks the user first and wraps the call in an Outcome. swipe and block
 * hold a QPointer to this across their awaits, so they touch no member once the object is gone.
 */
#include "people_actions.h"

#include "core/api_exception.h"
#include "data/repositories/discover_repository.h"
#include "data/repositories/moderation_repository.h"
#include "providers/async_value.h"
#include "providers/chat_notifier.h"
#include "providers/deck_notifier.h"
#include "providers/person_flows.h"

PeopleActions::PeopleActions(DiscoverRepository &discover, ModerationRepository &moderation,
                             AsyncHolder &likes, DeckNotifier &deck, ChatFor chatFor,
                             std::function<void()> blocksChanged, QObject *parent)
    : QObject(parent)
    , m_discover(discover)
    , m_moderation(moderation)
    , m_likes(&likes)
    , m_blocksChanged(std::move(blocksChanged))
    , m_deck(&deck)
    , m_chatFor(std::move(chatFor))
{}

QCoro::Task<OutcomeOf<SwipeResult>> PeopleActions::swipe(qint64 userId, SwipeAction action)
{
    // Checked after the await, because the object may be destroyed while the request is out, and
    // its members must not be read then.
    QPointer<PeopleActions> self(this);
    OutcomeOf<SwipeResult> outcome;
    try {
        outcome.value = co_await m_discover.swipe(userId, action);
    } catch (const ApiException &e) {
        outcome.kind = Outcome::Kind::Failed;
        outcome.message = e.message();
        co_return outcome;
    }
    outcome.kind = Outcome::Kind::Done;
    if (self) {
        // The person leaves the likes list and the deck when they are fetched again.
        if (m_likes)
            m_likes->invalidate();
        if (m_deck)
            m_deck->state().invalidate();
    }
    co_return outcome;
}

QCoro::Task<> PeopleActions::block(qint64 userId)
{
    QPointer<PeopleActions> self(this);
    // A failed block throws out of here, so the callback and the reload run only after a block
    // that succeeded.
    co_await m_moderation.block(userId);
    if (!self)
        co_return;
    if (m_blocksChanged)
        m_blocksChanged();
    if (m_deck)
        m_deck->reload();
}

QCoro::Task<> PeopleActions::report(std::optional<QString> description, QString reason,
                                    qint64 userId)
{
    co_await m_moderation.report(std::move(description), std::move(reason), userId);
}

QCoro::Task<Outcome> PeopleActions::blockPerson(Ask<bool> confirm, qint64 userId)
{
    return PersonFlows::block(
        this, std::move(confirm), [this, userId] { return block(userId); }, PersonFlows::blocked);
}

QCoro::Task<Outcome> PeopleActions::reportPerson(Ask<QVariantMap> sheet, qint64 userId)
{
    return PersonFlows::report(this, std::move(sheet), [this, userId](const ReportChoice &choice) {
        return report(choice.description, choice.reason, userId);
    });
}

QCoro::Task<Outcome> PeopleActions::sendFirstMessage(qint64 matchupId, QString text)
{
    // Only ApiExceptions from the send become a Failed outcome here, since the default
    // AlsoFailing::Nothing lets every other error reach the caller.
    return attempt(m_chatFor(matchupId)->send(std::move(text)));
}
