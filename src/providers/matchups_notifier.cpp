/*
 * Loads the conversation list into an AsyncValue and, on each change of it, copies the list into
 * the QML model and recomputes the total unread count.
 */
#include "matchups_notifier.h"

#include "data/repositories/chat_repository.h"

MatchupsNotifier::MatchupsNotifier(ChatRepository &repository, QObject *parent)
    : QObject(parent)
    , m_state([&repository] { return repository.matchups(); }, this)
    , m_list(this)
{
    connect(&m_state, &AsyncHolder::changed, this, &MatchupsNotifier::sync);
}

QCoro::Task<> MatchupsNotifier::reload()
{
    return m_state.refresh();
}

void MatchupsNotifier::startReload()
{
    reload(); // refresh() catches nothing because it throws nothing
}

void MatchupsNotifier::sync()
{
    // With no value held the model is emptied and the total drops to 0.
    const QList<Matchup> matchups = m_state.value().value_or(QList<Matchup>());
    m_list.setItems(matchups);
    qint64 total = 0;
    for (const Matchup &m : matchups)
        total += m.unreadCount;
    // Emitted only when the sum actually changes.
    if (total != m_unreadTotal) {
        m_unreadTotal = total;
        emit unreadTotalChanged();
    }
}
