#include "deck_actions.h"

#include "core/preferences.h"
#include "data/repositories/discover_repository.h"
#include "data/repositories/moderation_repository.h"
#include "data/repositories/profile_repository.h"
#include "providers/async_value.h"
#include "providers/deck_filters_notifier.h"
#include "providers/deck_notifier.h"
#include "providers/matchups_notifier.h"
#include "providers/session_notifier.h"

DeckActions::DeckActions(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{
    connect(&m_parts.session, &SessionNotifier::stateChanged, this, &DeckActions::accountChanged);
}

AsyncHolder *DeckActions::state() const
{
    return m_parts.deck.stateHolder();
}

const Deck *DeckActions::deck() const
{
    const auto &value = m_parts.deck.state().value();
    return value ? &*value : nullptr;
}

void DeckActions::reload()
{
    m_parts.deck.reload();
}

QCoro::Task<SwipeResult> DeckActions::swipe(qint64 userId, SwipeAction action)
{
    QPointer<DeckActions> self(this);
    SwipeResult result = co_await m_parts.deck.swipe(userId, action);
    if (self && result.matchup && result.matchedUser) {
        // A new pair: the person leaves the likes, the conversation joins the list.
        m_parts.likes.invalidate();
        m_parts.matchups.state().invalidate();
    }
    co_return result;
}

QCoro::Task<> DeckActions::rewind()
{
    QPointer<DeckActions> self(this);
    co_await m_parts.discover.rewind();
    if (self)
        reload();
}

QCoro::Task<QString> DeckActions::resetSwipes()
{
    QPointer<DeckActions> self(this);
    QString text = co_await m_parts.discover.reset();
    if (self)
        reload();
    co_return text;
}

QCoro::Task<> DeckActions::attention()
{
    QPointer<DeckActions> self(this);
    co_await m_parts.discover.activateAttention();
    if (!self)
        co_return;
    reload();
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
    co_await m_parts.profile.update(std::move(changes));
    if (!self)
        co_return;
    co_await m_parts.session.refresh();
    if (self)
        m_parts.deck.state().invalidate();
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

QCoro::Task<> DeckActions::markHintSeen()
{
    return m_parts.preferences.markSwipeHintSeen();
}
