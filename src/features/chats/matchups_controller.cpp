/*
 * Keeps two MatchupListModels filled from a MatchupsNotifier's state holder. Each holder change or
 * query change runs sync, which splits the loaded list with ChatRules and updates the total and
 * the closing line. refresh holds refreshing until the reload finishes, while retry only starts a
 * reload.
 */
#include "matchups_controller.h"

#include "chat_rules.h"
#include "providers/async_value.h"
#include "providers/matchups_notifier.h"

#include <QCoroTask>

MatchupsController::MatchupsController(QObject *parent)
    : QObject(parent)
{}

void MatchupsController::setMatchups(MatchupsNotifier *matchups)
{
    if (m_matchups == matchups)
        return;
    // Only this object's connections to the old holder are removed.
    if (m_matchups)
        disconnect(m_matchups->stateHolder(), nullptr, this, nullptr);
    m_matchups = matchups;
    if (m_matchups)
        connect(m_matchups->stateHolder(), &AsyncHolder::changed, this, &MatchupsController::sync);
    emit sourceChanged();
    sync();
}

AsyncHolder *MatchupsController::state() const
{
    return m_matchups ? m_matchups->stateHolder() : nullptr;
}

void MatchupsController::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    sync();
}

bool MatchupsController::showsSearch() const
{
    return ChatRules::showsSearch(m_total);
}

void MatchupsController::sync()
{
    // A holder state without a value yields an empty list, so both models empty and the total
    // becomes 0.
    const QList<Matchup> all
        = m_matchups ? m_matchups->state().value().value_or(QList<Matchup>()) : QList<Matchup>();
    const ChatRules::MatchupSplit split
        = ChatRules::split(all, ChatRules::normalizedQuery(m_query));
    m_newMatches.setItems(split.newMatches);
    m_conversations.setItems(split.conversations);
    // listChanged covers empty, showsSearch and closingLine, which all come from the total or the
    // line, so only those two are compared.
    const bool changed = m_total != all.size() || m_closingLine != split.closingLine;
    m_total = all.size();
    m_closingLine = split.closingLine;
    if (changed)
        emit listChanged();
}

void MatchupsController::refresh()
{
    // A refresh while another is under way is ignored.
    if (!m_matchups || m_refreshing)
        return;
    m_refreshing = true;
    emit refreshingChanged();
    QCoro::connect(m_matchups->reload(), this, [this] {
        m_refreshing = false;
        emit refreshingChanged();
    });
}

void MatchupsController::retry()
{
    if (m_matchups)
        m_matchups->startReload();
}
