#pragma once

#include "models/user_card.h"

#include <QCoroTask>

class ApiClient;

// Blocking, unblocking and reporting people, and the list of blocked people.
class ModerationRepository
{
public:
    explicit ModerationRepository(ApiClient &api)
        : m_api(api)
    {}

    QCoro::Task<> block(qint64 userId);
    QCoro::Task<> unblock(qint64 userId);
    // The description goes only when it is present and not empty.
    QCoro::Task<> report(std::optional<QString> description, QString reason, qint64 userId);
    QCoro::Task<QList<UserCard>> blocks();

private:
    ApiClient &m_api;
};
