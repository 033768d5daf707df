/*
 * Sends the matchup, message and gift requests. Paths for one matchup are built by matchupPath.
 * Answers holding one message go through messageOf, and lists go through recordsOf, which reads
 * each element with the type's fromJson. matchupsIfChanged asks through getIfChanged and always
 * passes the new LastAnswer back, so the caller can keep it for the next ask. Photos go as a
 * multipart upload rather than a JSON body.
 */
#include "chat_repository.h"

#include "core/api_client.h"
#include "models/json_read.h"

namespace {
QString matchupPath(qint64 matchupId, const char *tail = "")
{
    // An empty tail addresses the matchup itself: matchupPath(42) gives "/matchups/42", and
    // matchupPath(42, "/read") gives "/matchups/42/read".
    return QStringLiteral("/matchups/%1%2").arg(matchupId).arg(QLatin1String(tail));
}

// The stored or updated message of an answer.
Message messageOf(const QJsonValue &body)
{
    return Message::fromJson(JsonReader(dataOf(body, "Message"), "Message").object());
}

// The record name goes both to dataOf and to strictListOf; each element is read as an object and
// handed to T::fromJson.
template<typename T>
QList<T> recordsOf(const QJsonValue &body, const char *record)
{
    return JsonReader::strictListOf<T>(dataOf(body, record), record,
                                       [](const JsonReader &r) { return T::fromJson(r.object()); });
}
} // namespace

QCoro::Task<QList<Matchup>> ChatRepository::matchups()
{
    co_return recordsOf<Matchup>(co_await m_api.get(QStringLiteral("/matchups")), "Matchup");
}

QCoro::Task<Revalidated<QList<Matchup>>> ChatRepository::matchupsIfChanged(LastAnswer last)
{
    Revalidated<QJsonValue> answer
        = co_await m_api.getIfChanged(QStringLiteral("/matchups"), std::move(last));
    // The new `last` is moved in before the value is known, so an unchanged answer still returns
    // the latest LastAnswer with `value` empty.
    Revalidated<QList<Matchup>> matchups{std::nullopt, std::move(answer.last)};
    // Only a changed answer is parsed; on an unchanged one `value` stays std::nullopt.
    if (answer.value)
        matchups.value = recordsOf<Matchup>(*answer.value, "Matchup");
    co_return matchups;
}

QCoro::Task<MessagePage> ChatRepository::messages(qint64 matchupId, qint64 page)
{
    QUrlQuery query;
    // The page goes as its decimal text, so page 3 becomes "?page=3".
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    // The whole body goes to MessagePage::fromJson, not a record taken out by dataOf.
    co_return MessagePage::fromJson(co_await m_api.get(matchupPath(matchupId, "/messages"), query));
}

QCoro::Task<Message> ChatRepository::send(qint64 matchupId, QString body)
{
    co_return messageOf(
        co_await m_api.post(matchupPath(matchupId, "/messages"), JsonBody().insert("body", body)));
}

QCoro::Task<Message> ChatRepository::sendPhoto(qint64 matchupId, QString file)
{
    MultipartForm form;
    form.files.append({QStringLiteral("photo"), file});
    co_return messageOf(co_await m_api.upload(matchupPath(matchupId, "/photos"), std::move(form)));
}

QCoro::Task<Message> ChatRepository::sendGift(qint64 matchupId, QString giftKey)
{
    co_return messageOf(
        co_await m_api.post(matchupPath(matchupId, "/gifts"), JsonBody().insert("gift", giftKey)));
}

QCoro::Task<QList<Gift>> ChatRepository::gifts()
{
    co_return recordsOf<Gift>(co_await m_api.get(QStringLiteral("/gifts")), "Gift");
}

QCoro::Task<Message> ChatRepository::react(qint64 messageId, QString reaction)
{
    // A reaction addresses the message by its own id, not by its matchup.
    co_return messageOf(co_await m_api.post(QStringLiteral("/messages/%1/reaction").arg(messageId),
                                            JsonBody().insert("reaction", reaction)));
}

QCoro::Task<> ChatRepository::deleteMessage(qint64 messageId)
{
    co_await m_api.del(QStringLiteral("/messages/%1").arg(messageId));
}

QCoro::Task<> ChatRepository::markRead(qint64 matchupId)
{
    // Marking as read is a POST with no body.
    co_await m_api.post(matchupPath(matchupId, "/read"));
}

QCoro::Task<> ChatRepository::unmatch(qint64 matchupId)
{
    // With no tail, unmatching deletes the matchup path itself.
    co_await m_api.del(matchupPath(matchupId));
}
