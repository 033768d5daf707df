#include "chat_actions.h"

#include "core/next_signal.h"
#include "data/repositories/chat_repository.h"
#include "data/repositories/moderation_repository.h"
#include "providers/async_value.h"
#include "providers/deck_notifier.h"
#include "providers/matchups_notifier.h"

ChatActions::ChatActions(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{
    connect(m_parts.matchups.stateHolder(), &AsyncHolder::changed, this,
            &ChatActions::matchupsChanged);
}

std::optional<Matchup> ChatActions::matchup(qint64 matchupId) const
{
    const auto &list = m_parts.matchups.state().value();
    if (!list)
        return std::nullopt;
    for (const Matchup &m : *list) {
        if (m.id == matchupId)
            return m;
    }
    return std::nullopt;
}

void ChatActions::rethrowReloadFailure() const
{
    const AsyncHolder *state = m_parts.matchups.stateHolder();
    if (state->hasError() && state->error())
        std::rethrow_exception(state->error());
}

QCoro::Task<> ChatActions::unmatch(qint64 matchupId)
{
    QPointer<ChatActions> self(this);
    co_await m_parts.chats.unmatch(matchupId);
    if (!self)
        co_return;
    co_await m_parts.matchups.reload();
    if (self)
        rethrowReloadFailure();
}

QCoro::Task<> ChatActions::block(qint64 userId)
{
    QPointer<ChatActions> self(this);
    co_await m_parts.moderation.block(userId);
    if (!self)
        co_return;
    if (m_parts.blocksChanged)
        m_parts.blocksChanged();
    co_await m_parts.matchups.reload();
    if (!self)
        co_return;
    rethrowReloadFailure();
    // The deck is fetched anew without the blocked person.
    m_parts.deck.reload();
}

QCoro::Task<> ChatActions::report(std::optional<QString> description, QString reason, qint64 userId)
{
    co_await m_parts.moderation.report(std::move(description), std::move(reason), userId);
}

QCoro::Task<std::optional<QList<Gift>>> ChatActions::gifts()
{
    QPointer<ChatActions> self(this);
    AsyncValue<QList<Gift>> *catalogue = m_parts.gifts();
    QPointer<AsyncHolder> holder(catalogue);
    // A catalogue that failed is asked for once more now, rather than waiting for its retry.
    if (holder->hasError())
        holder->invalidate();
    while (holder && (holder->isLoading() || (holder->isRefreshing() && !holder->hasValue())))
        co_await NextSignal(holder.data(), &AsyncHolder::changed);
    if (!self || !holder || !catalogue->value())
        co_return std::nullopt;
    co_return *catalogue->value();
}
