/*
 * Sends the block, unblock and report requests and fetches the blocked list as UserCards. Each
 * method sends one request, and only blocks() reads its answer.
 */
#include "moderation_repository.h"

#include "core/api_client.h"
#include "models/json_read.h"

QCoro::Task<> ModerationRepository::block(qint64 userId)
{
    // Blocking sends the id in the body, while unblocking puts it in the path.
    co_await m_api.post(QStringLiteral("/blocks"), JsonBody().insert("user_id", userId));
}

QCoro::Task<> ModerationRepository::unblock(qint64 userId)
{
    co_await m_api.del(QStringLiteral("/blocks/%1").arg(userId));
}

QCoro::Task<> ModerationRepository::report(std::optional<QString> description, QString reason,
                                           qint64 userId)
{
    // The body is kept in a variable so the description can be added before it is sent.
    JsonBody body = JsonBody().insert("user_id", userId).insert("reason", reason);
    if (description && !description->isEmpty())
        body.insert("description", *description);
    co_await m_api.post(QStringLiteral("/reports"), std::move(body));
}

QCoro::Task<QList<UserCard>> ModerationRepository::blocks()
{
    const QJsonValue body = co_await m_api.get(QStringLiteral("/blocks"));
    // The list is taken out under the "UserCard" record name, and each element is read as an
    // object.
    co_return JsonReader::strictListOf<UserCard>(
        dataOf(body, "UserCard"), "UserCard",
        [](const JsonReader &r) { return UserCard::fromJson(r.object()); });
}
