#pragma once

#include "async_value.h"
#include "matchup_list_model.h"
#include "models/chat.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ChatRepository;

// The signed-in user's conversations, in the service's order.
class MatchupsNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the scope")
    Q_PROPERTY(AsyncHolder *state READ stateHolder CONSTANT FINAL)
    Q_PROPERTY(MatchupListModel *list READ list CONSTANT FINAL)
    Q_PROPERTY(qint64 unreadTotal READ unreadTotal NOTIFY unreadTotalChanged FINAL)

public:
    explicit MatchupsNotifier(ChatRepository &repository, QObject *parent = nullptr);

    AsyncValue<QList<Matchup>> &state() { return m_state; }
    AsyncHolder *stateHolder() { return &m_state; }
    MatchupListModel *list() { return &m_list; }
    // The badge of the chats tab: the unread counts of all conversations.
    qint64 unreadTotal() const { return m_unreadTotal; }

    // Fetches the list again; the old one stays visible until the answer replaces it (or the
    // error does). Never throws.
    QCoro::Task<> reload();
    // The same, for those who do not wait for it.
    Q_INVOKABLE void startReload();

signals:
    void unreadTotalChanged();

private:
    void sync();

    AsyncValue<QList<Matchup>> m_state;
    MatchupListModel m_list;
    qint64 m_unreadTotal = 0;
};
