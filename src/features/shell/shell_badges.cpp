#include "shell_badges.h"

#include "models/deck.h"
#include "providers/app_scope.h"
#include "providers/async_value.h"
#include "providers/matchups_notifier.h"

void ShellBadges::setScope(AppScope *scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    if (m_scope) {
        connect(m_scope->likesProvider(), &AsyncHolder::changed, this, &ShellBadges::countsChanged);
        connect(m_scope->matchupsProvider()->stateHolder(), &AsyncHolder::changed, this,
                &ShellBadges::countsChanged);
        connect(m_scope->matchupsProvider(), &MatchupsNotifier::unreadTotalChanged, this,
                &ShellBadges::countsChanged);
    }
    emit scopeChanged();
    emit countsChanged();
}

int ShellBadges::likes() const
{
    if (!m_scope)
        return 0;
    const auto &likes = m_scope->likesProvider()->value();
    return badge(likes.has_value(), likes ? likes->total : 0);
}

int ShellBadges::chats() const
{
    if (!m_scope)
        return 0;
    MatchupsNotifier *matchups = m_scope->matchupsProvider();
    return badge(matchups->stateHolder()->hasValue(), matchups->unreadTotal());
}
