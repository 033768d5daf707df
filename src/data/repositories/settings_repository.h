#pragma once

#include <QCoroTask>
#include <QString>

class ApiClient;

// The account's e-mail and password, and deleting the account.
class SettingsRepository
{
public:
    explicit SettingsRepository(ApiClient &api)
        : m_api(api)
    {}

    QCoro::Task<> updateEmail(QString email, QString password);
    QCoro::Task<> updatePassword(QString current, QString next);
    QCoro::Task<> deleteAccount(QString password);

private:
    ApiClient &m_api;
};
