#include "likes_repository.h"

#include "core/api_client.h"

QCoro::Task<PeopleList> LikesRepository::likes()
{
    co_return PeopleList::fromJson(co_await m_api.get(QStringLiteral("/likes")));
}

QCoro::Task<PeopleList> LikesRepository::visitors()
{
    co_return PeopleList::fromJson(co_await m_api.get(QStringLiteral("/visitors")));
}
