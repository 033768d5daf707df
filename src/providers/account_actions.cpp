/*
 * Runs account operations through the repositories given as Parts, then brings the session and the
 * lazily made holders into line. A saved profile's returned Me goes into the session, a deleted
 * account makes the session forget, and an unblock refetches both the blocked list and the deck.
 * Each coroutine that touches members after an await first checks a QPointer to itself and skips
 * the follow-up when this object was destroyed meanwhile.
 */
#include "account_actions.h"

#include "data/repositories/moderation_repository.h"
#include "data/repositories/profile_repository.h"
#include "data/repositories/settings_repository.h"
#include "providers/async_value.h"
#include "providers/deck_notifier.h"
#include "providers/session_notifier.h"

#include <QPointer>

AccountActions::AccountActions(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{
    // Every session state change is forwarded as accountChanged, so anything bound to me() reads
    // it again.
    connect(&m_parts.session, &SessionNotifier::stateChanged, this,
            &AccountActions::accountChanged);
}

const std::optional<Me> &AccountActions::me() const
{
    return m_parts.session.me();
}

AsyncHolder *AccountActions::blocksHolder() const
{
    return m_parts.blocks();
}

QCoro::Task<> AccountActions::saveProfile(JsonBody changes)
{
    QPointer<AccountActions> self(this);
    Me saved = co_await m_parts.profile.update(std::move(changes));
    // A failed update throws out of the await above, so the session is only given a profile the
    // service accepted.
    if (self)
        m_parts.session.apply(std::move(saved));
}

QCoro::Task<> AccountActions::changeEmail(QString email, QString password)
{
    co_await m_parts.settings.updateEmail(std::move(email), std::move(password));
}

QCoro::Task<> AccountActions::changePassword(QString current, QString next)
{
    co_await m_parts.settings.updatePassword(std::move(current), std::move(next));
}

QCoro::Task<> AccountActions::deleteAccount(QString password)
{
    QPointer<AccountActions> self(this);
    co_await m_parts.settings.deleteAccount(std::move(password));
    if (self)
        co_await m_parts.session.forget();
}

QCoro::Task<> AccountActions::refreshAccount()
{
    co_await m_parts.session.refresh();
}

QCoro::Task<> AccountActions::logout()
{
    co_await m_parts.session.logout();
}

QCoro::Task<> AccountActions::unblock(qint64 userId)
{
    QPointer<AccountActions> self(this);
    co_await m_parts.moderation.unblock(userId);
    if (!self)
        co_return;
    // invalidate keeps the current list visible while it is refetched rather than showing loading.
    m_parts.blocks()->invalidate();
    m_parts.deck()->state().invalidate();
}

QCoro::Task<Outcome> AccountActions::unblockPerson(Ask<bool> confirm, qint64 userId)
{
    return askThenAttempt<bool>(
        this, std::move(confirm), [this, userId](bool) { return unblock(userId); },
        QStringLiteral("Пользователь разблокирован"));
}
