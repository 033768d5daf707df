/*
 * Keeps the tab badges in step with two sources. Each setter drops every connection from the old
 * source to this object and connects the new source's change signals to countsChanged. It then
 * emits both sourcesChanged and countsChanged. The getters read the sources on each call, and
 * nothing is cached.
 */
#include "shell_badges.h"

#include "models/deck.h"
#include "providers/async_value.h"
#include "providers/matchups_notifier.h"

void ShellBadges::setLikes(AsyncHolder *likes)
{
    // Setting the same source again emits nothing.
    if (likes == m_likes)
        return;
    if (m_likes)
        disconnect(m_likes, nullptr, this, nullptr);
    m_likes = likes;
    if (m_likes)
        connect(m_likes, &AsyncHolder::changed, this, &ShellBadges::countsChanged);
    emit sourcesChanged();
    emit countsChanged();
}

void ShellBadges::setMatchups(MatchupsNotifier *matchups)
{
    if (matchups == m_matchups)
        return;
    if (m_matchups) {
        disconnect(m_matchups, nullptr, this, nullptr);
        // The state holder is a separate sender, so its connections need their own disconnect,
        // done through the old notifier before it is replaced.
        disconnect(m_matchups->stateHolder(), nullptr, this, nullptr);
    }
    m_matchups = matchups;
    if (m_matchups) {
        connect(m_matchups->stateHolder(), &AsyncHolder::changed, this,
                &ShellBadges::countsChanged);
        connect(m_matchups, &MatchupsNotifier::unreadTotalChanged, this,
                &ShellBadges::countsChanged);
    }
    emit sourcesChanged();
    emit countsChanged();
}

int ShellBadges::likesCount() const
{
    if (!m_likes || !m_likes->hasValue())
        return 0;
    // The badge uses the service's total, not the number of loaded cards. hasValue was checked
    // above, so badge gets true, and a total of 0 or less shows no badge.
    return badge(true, m_likes->data().value<PeopleList>().total);
}

int ShellBadges::unreadCount() const
{
    if (!m_matchups)
        return 0;
    // Unread messages stay hidden until the conversation list has a value: 3 unread with no value
    // yet gives 0.
    return badge(m_matchups->stateHolder()->hasValue(), m_matchups->unreadTotal());
}

QVariantMap ShellBadges::counts() const
{
    return {{QStringLiteral("likes"), likesCount()}, {QStringLiteral("matchups"), unreadCount()}};
}
