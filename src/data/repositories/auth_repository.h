#pragma once

#include "models/me.h"

#include <QCoroTask>

class ApiClient;

// Who is signed in, sign-in, registration, sign-out and the push device of this install.
class AuthRepository
{
public:
    explicit AuthRepository(ApiClient &api)
        : m_api(api)
    {}

    QCoro::Task<Me> me();
    QCoro::Task<SignIn> login(QString email, QString password);
    QCoro::Task<SignIn> registerAccount(QDate birthdate, QString email, QString gender,
                                        QString name, QString password);
    QCoro::Task<> logout();
    QCoro::Task<> registerDevice(QString token);
    QCoro::Task<> unregisterDevice(QString token);

private:
    ApiClient &m_api;
};
