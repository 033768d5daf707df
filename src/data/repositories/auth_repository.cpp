/*
 * Sends the service's authentication and device requests through the shared ApiClient, one request
 * per coroutine, and turns each JSON answer into a model where there is one. `me` takes its record
 * out with dataOf and reads it through JsonReader. Sign-in and registration hand the whole answer
 * body to SignIn::fromJson. The device calls pair a push token with the fixed platform name. The
 * repository keeps only a reference to the client, so the client must outlive it.
 */
#include "auth_repository.h"

#include "core/api_client.h"
#include "models/json_read.h"

namespace {
// The service knows this client by these fixed values.
const QString deviceName = QStringLiteral("mobile");
const QString devicePlatform = QStringLiteral("android");
} // namespace

QCoro::Task<Me> AuthRepository::me()
{
    const QJsonValue body = co_await m_api.get(QStringLiteral("/auth/me"));
    // The "Me" record is taken out of the answer and read as an object before Me::fromJson builds
    // the model.
    co_return Me::fromJson(JsonReader(dataOf(body, "Me"), "Me").object());
}

QCoro::Task<SignIn> AuthRepository::login(QString email, QString password)
{
    // The fixed device name goes along with the credentials on every sign-in.
    const QJsonValue body = co_await m_api.post(QStringLiteral("/auth/login"),
                                                JsonBody()
                                                    .insert("email", email)
                                                    .insert("password", password)
                                                    .insert("device_name", deviceName));
    // The whole body goes to SignIn::fromJson; no record is taken out here, unlike in me().
    co_return SignIn::fromJson(body);
}

QCoro::Task<SignIn> AuthRepository::registerAccount(QDate birthdate, QString email, QString gender,
                                                    QString name, QString password)
{
    // Only one password reaches this method, so it is also sent as its own confirmation; the
    // birthdate goes as the text isoDate makes of it.
    const QJsonValue body = co_await m_api.post(QStringLiteral("/auth/register"),
                                                JsonBody()
                                                    .insert("name", name)
                                                    .insert("email", email)
                                                    .insert("password", password)
                                                    .insert("password_confirmation", password)
                                                    .insert("gender", gender)
                                                    .insert("birthdate", isoDate(birthdate))
                                                    .insert("device_name", deviceName));
    co_return SignIn::fromJson(body);
}

QCoro::Task<> AuthRepository::logout()
{
    // The answer is awaited but its body is not read.
    co_await m_api.post(QStringLiteral("/auth/logout"));
}

QCoro::Task<> AuthRepository::registerDevice(QString token)
{
    co_await m_api.post(QStringLiteral("/devices"),
                        JsonBody().insert("token", token).insert("platform", devicePlatform));
}

QCoro::Task<> AuthRepository::unregisterDevice(QString token)
{
    // The token goes in the body of the DELETE, not in the path.
    co_await m_api.del(QStringLiteral("/devices"), JsonBody().insert("token", token));
}
