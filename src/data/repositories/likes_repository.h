#pragma once

#include "models/deck.h"

#include "core/last_answer.h"

#include <QCoroTask>

class ApiClient;

// Who liked the user and who visited the profile.
class LikesRepository
{
public:
    explicit LikesRepository(ApiClient &api)
        : m_api(api)
    {}

    QCoro::Task<PeopleList> likes();
    // The same, asked again: nothing when it did not change since `last`.
    QCoro::Task<Revalidated<PeopleList>> likesIfChanged(LastAnswer last);
    QCoro::Task<PeopleList> visitors();

private:
    ApiClient &m_api;
};
