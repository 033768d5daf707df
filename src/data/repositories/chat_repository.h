#pragma once

#include "models/chat.h"

#include "core/last_answer.h"

#include <QCoroTask>

class ApiClient;

// Conversations: the matchup list, pages of messages, sending, reactions and the gift catalogue.
class ChatRepository
{
public:
    explicit ChatRepository(ApiClient &api)
        : m_api(api)
    {}

    QCoro::Task<QList<Matchup>> matchups();
    // The same, asked again: nothing when it did not change since `last`.
    QCoro::Task<Revalidated<QList<Matchup>>> matchupsIfChanged(LastAnswer last);
    // The page number always goes, also for page 1.
    QCoro::Task<MessagePage> messages(qint64 matchupId, qint64 page = 1);
    QCoro::Task<Message> send(qint64 matchupId, QString body);
    // `file` is a local image path; it goes as the "photo" part.
    QCoro::Task<Message> sendPhoto(qint64 matchupId, QString file);
    QCoro::Task<Message> sendGift(qint64 matchupId, QString giftKey);
    QCoro::Task<QList<Gift>> gifts();
    QCoro::Task<Message> react(qint64 messageId, QString reaction);
    QCoro::Task<> deleteMessage(qint64 messageId);
    QCoro::Task<> markRead(qint64 matchupId);
    QCoro::Task<> unmatch(qint64 matchupId);

private:
    ApiClient &m_api;
};
