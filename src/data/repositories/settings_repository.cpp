/*
 * Sends the e-mail change, password change and account deletion requests, each carrying the
 * current password. No answer body is read.
 */
#include "settings_repository.h"

#include "core/api_client.h"

QCoro::Task<> SettingsRepository::updateEmail(QString email, QString password)
{
    co_await m_api.put(QStringLiteral("/settings/email"),
                       JsonBody().insert("email", email).insert("password", password));
}

QCoro::Task<> SettingsRepository::updatePassword(QString current, QString next)
{
    // The new password is given once and sent twice, the second time as its confirmation.
    co_await m_api.put(QStringLiteral("/settings/password"),
                       JsonBody()
                           .insert("current_password", current)
                           .insert("password", next)
                           .insert("password_confirmation", next));
}

QCoro::Task<> SettingsRepository::deleteAccount(QString password)
{
    // The account is deleted through DELETE on "/profile", with the password in the body.
    co_await m_api.del(QStringLiteral("/profile"), JsonBody().insert("password", password));
}
