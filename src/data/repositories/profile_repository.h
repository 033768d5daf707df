#pragma once

#include "core/json_body.h"
#include "models/me.h"
#include "models/options.h"

#include <QCoroTask>
#include <QStringList>

class ApiClient;

// The own profile and photos, and the reference lists forms choose from.
class ProfileRepository
{
public:
    explicit ProfileRepository(ApiClient &api)
        : m_api(api)
    {}

    // `changes` holds only the keys of the caller's form, in the caller's order.
    QCoro::Task<Me> update(JsonBody changes);
    QCoro::Task<Options> options();
    QCoro::Task<QStringList> cities();
    QCoro::Task<QList<Interest>> interests();
    // One request, one "photos[]" part per file in the given order.
    QCoro::Task<QList<Photo>> uploadPhotos(QStringList files);
    QCoro::Task<QList<Photo>> reorderPhotos(QList<qint64> ids);
    QCoro::Task<QList<Photo>> deletePhoto(qint64 id);
    QCoro::Task<QList<Photo>> makePrimary(qint64 id);

private:
    ApiClient &m_api;
};
