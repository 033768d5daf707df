#pragma once

#include "async_value.h"
#include "message_list_model.h"
#include "models/chat.h"

#include <QObject>

class ChatRepository;
class MatchupsNotifier;

// The messages of one conversation, oldest first. Every operation builds its new list from
// the list held when its answer arrives, so operations that overlap all keep their effect.
class ChatNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AsyncHolder *state READ stateHolder CONSTANT FINAL)
    // The rows of the conversation view: newest first.
    Q_PROPERTY(MessageListModel *messages READ messages CONSTANT FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY pagingChanged FINAL)
    Q_PROPERTY(bool loadingMore READ isLoadingMore NOTIFY pagingChanged FINAL)

public:
    ChatNotifier(qint64 matchupId, ChatRepository &repository, MatchupsNotifier &matchups,
                 QObject *parent = nullptr);

    qint64 matchupId() const { return m_matchupId; }
    AsyncValue<QList<Message>> &state() { return m_state; }
    AsyncHolder *stateHolder() { return &m_state; }
    MessageListModel *messages() { return &m_messages; }
    bool hasMore() const { return m_hasMore; }
    bool isLoadingMore() const { return m_loadingMore; }
    // What the user typed and has not sent, kept while the run lasts.
    QString draft() const { return m_draft; }
    void setDraft(const QString &draft) { m_draft = draft; }

    // Drops the list and the paging and loads the conversation anew.
    Q_INVOKABLE void invalidate();
    // The next older page; does nothing without one or while one is loading. A failure
    // leaves the list as it was and goes to the caller.
    QCoro::Task<> loadMore();
    // Adds what page 1 holds that the list lacks. A failed exchange is ignored: the next
    // poll tries again. Any other failure goes to the caller.
    QCoro::Task<> poll();
    // These show the message only once the service has stored it; failures go to the caller.
    QCoro::Task<> send(QString text);
    QCoro::Task<> sendPhoto(QString file);
    QCoro::Task<> sendGift(QString giftKey);
    QCoro::Task<> react(qint64 messageId, QString reaction);
    QCoro::Task<> deleteMessage(qint64 messageId);

signals:
    void pagingChanged();
    // A message of the partner's that a poll brought in (not one of the history).
    void partnerWrote(const Message &message);

private:
    QCoro::Task<QList<Message>> firstLoad();
    QCoro::Task<> appendStored(QCoro::Task<Message> request);
    QList<Message> current() const;
    void setPaging(qint64 oldestPage, bool hasMore);
    void setLoadingMore(bool running);

    qint64 m_matchupId;
    ChatRepository &m_repository;
    MatchupsNotifier &m_matchups;
    qint64 m_oldestPage = 1;
    bool m_hasMore = false;
    bool m_loadingMore = false;
    QString m_draft;
    AsyncValue<QList<Message>> m_state;
    MessageListModel m_messages;
};
