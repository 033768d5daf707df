#pragma once

#include "models/deck.h"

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
    QCoro::Task<PeopleList> visitors();

private:
    ApiClient &m_api;
};
