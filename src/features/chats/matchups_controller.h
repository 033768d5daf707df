#pragma once

#include "providers/matchup_list_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AsyncHolder;
class MatchupsNotifier;

Q_MOC_INCLUDE("providers/async_value.h")
Q_MOC_INCLUDE("providers/matchups_notifier.h")

// The chats tab: the user's matchups split into new matches and conversations, filtered by
// the search query, in the service's order.
class MatchupsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        MatchupsNotifier *matchups READ matchups WRITE setMatchups NOTIFY sourceChanged FINAL)
    Q_PROPERTY(AsyncHolder *state READ state NOTIFY sourceChanged FINAL)
    // As typed; matching uses it trimmed and lower-cased.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged FINAL)
    Q_PROPERTY(MatchupListModel *newMatches READ newMatches CONSTANT FINAL)
    Q_PROPERTY(MatchupListModel *conversations READ conversations CONSTANT FINAL)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY listChanged FINAL)
    Q_PROPERTY(bool showsSearch READ showsSearch NOTIFY listChanged FINAL)
    Q_PROPERTY(QString closingLine READ closingLine NOTIFY listChanged FINAL)
    // A pull or F5 is under way.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)

public:
    explicit MatchupsController(QObject *parent = nullptr);

    MatchupsNotifier *matchups() const { return m_matchups; }
    void setMatchups(MatchupsNotifier *matchups);
    AsyncHolder *state() const;
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    MatchupListModel *newMatches() { return &m_newMatches; }
    MatchupListModel *conversations() { return &m_conversations; }
    bool isEmpty() const { return m_total == 0; }
    bool showsSearch() const;
    QString closingLine() const { return m_closingLine; }
    bool refreshing() const { return m_refreshing; }

    // Fetches the list again; `refreshing` holds until the answer is in.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void retry();

signals:
    void sourceChanged();
    void queryChanged();
    void listChanged();
    void refreshingChanged();

private:
    void sync();

    QPointer<MatchupsNotifier> m_matchups;
    QString m_query;
    MatchupListModel m_newMatches;
    MatchupListModel m_conversations;
    qsizetype m_total = 0;
    QString m_closingLine;
    bool m_refreshing = false;
};
