/*
 * Sends the profile, reference-list and photo requests. Every photo change answers with the whole
 * photo list, which photosOf parses, so the caller replaces its list rather than patching it.
 * Uploads go as one multipart request, and reorder sends the ids as a JSON array. update() sends
 * exactly the keys the caller built and returns the fresh Me.
 */
#include "profile_repository.h"

#include "core/api_client.h"
#include "models/json_read.h"

#include <QJsonArray>

namespace {
// The whole photo list after a change; here `data` must be a list.
QList<Photo> photosOf(const QJsonValue &body)
{
    return JsonReader::strictListOf<Photo>(dataOf(body, "Photo"), "Photo", [](const JsonReader &r) {
        return Photo::fromJson(r.object());
    });
}
} // namespace

QCoro::Task<Me> ProfileRepository::update(JsonBody changes)
{
    // The changes go as a PATCH, and the answer's "Me" record is the updated profile.
    const QJsonValue body = co_await m_api.patch(QStringLiteral("/profile"), std::move(changes));
    co_return Me::fromJson(JsonReader(dataOf(body, "Me"), "Me").object());
}

QCoro::Task<Options> ProfileRepository::options()
{
    co_return Options::fromJson(co_await m_api.get(QStringLiteral("/options")));
}

QCoro::Task<QStringList> ProfileRepository::cities()
{
    const QJsonValue body = co_await m_api.get(QStringLiteral("/cities"));
    // Only the required "name" of each city record is kept; the rest of the record is dropped.
    const QList<QString> names = JsonReader::strictListOf<QString>(
        dataOf(body, "City"), "City", [](const JsonReader &r) { return r.requiredString("name"); });
    co_return QStringList(names);
}

QCoro::Task<QList<Interest>> ProfileRepository::interests()
{
    const QJsonValue body = co_await m_api.get(QStringLiteral("/interests"));
    co_return JsonReader::strictListOf<Interest>(
        dataOf(body, "Interest"), "Interest",
        [](const JsonReader &r) { return Interest::fromJson(r.object()); });
}

QCoro::Task<QList<Photo>> ProfileRepository::uploadPhotos(QStringList files)
{
    MultipartForm form;
    // With an empty list the loop adds no parts, but the upload request is still sent.
    for (const QString &file : std::as_const(files))
        form.files.append({QStringLiteral("photos[]"), file});
    co_return photosOf(co_await m_api.upload(QStringLiteral("/photos"), std::move(form)));
}

QCoro::Task<QList<Photo>> ProfileRepository::reorderPhotos(QList<qint64> ids)
{
    // The ids keep the caller's order in the JSON array, so {3, 1, 2} is sent as "ids": [3, 1, 2].
    QJsonArray list;
    // std::as_const keeps the loop from detaching the implicitly shared list.
    for (qint64 id : std::as_const(ids))
        list.append(id);
    co_return photosOf(
        co_await m_api.post(QStringLiteral("/photos/reorder"), JsonBody().insert("ids", list)));
}

QCoro::Task<QList<Photo>> ProfileRepository::deletePhoto(qint64 id)
{
    // Deleting a photo still answers with the remaining list, which replaces the caller's list.
    co_return photosOf(co_await m_api.del(QStringLiteral("/photos/%1").arg(id)));
}

QCoro::Task<QList<Photo>> ProfileRepository::makePrimary(qint64 id)
{
    co_return photosOf(co_await m_api.post(QStringLiteral("/photos/%1/primary").arg(id)));
}
