/*
 * Fetches the likes and visitors lists, each parsed whole by PeopleList::fromJson.
 */
#include "likes_repository.h"

#include "core/api_client.h"

QCoro::Task<PeopleList> LikesRepository::likes()
{
    co_return PeopleList::fromJson(co_await m_api.get(QStringLiteral("/likes")));
}

QCoro::Task<Revalidated<PeopleList>> LikesRepository::likesIfChanged(LastAnswer last)
{
    Revalidated<QJsonValue> answer
        = co_await m_api.getIfChanged(QStringLiteral("/likes"), std::move(last));
    // The new `last` is always returned. Only a changed answer fills `value`.
    Revalidated<PeopleList> likes{std::nullopt, std::move(answer.last)};
    if (answer.value)
        likes.value = PeopleList::fromJson(*answer.value);
    co_return likes;
}

QCoro::Task<PeopleList> LikesRepository::visitors()
{
    co_return PeopleList::fromJson(co_await m_api.get(QStringLiteral("/visitors")));
}
