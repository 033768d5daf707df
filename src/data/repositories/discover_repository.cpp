/*
 * Sends the deck and swipe requests, one per method. The deck query comes from
 * DeckFilters::toQuery. Rewind and reset read optional fields of the answer, so an answer without
 * those fields still gives a result.
 */
#include "discover_repository.h"

#include "core/api_client.h"
#include "models/json_read.h"

QCoro::Task<Deck> DiscoverRepository::deck(DeckFilters filters)
{
    co_return Deck::fromJson(co_await m_api.get(QStringLiteral("/discover"), filters.toQuery()));
}

QCoro::Task<SwipeResult> DiscoverRepository::swipe(qint64 targetUserId, SwipeAction action)
{
    // The action goes as the text wireName gives for it.
    const QJsonValue body = co_await m_api.post(
        QStringLiteral("/swipes"),
        JsonBody().insert("target_user_id", targetUserId).insert("action", wireName(action)));
    co_return SwipeResult::fromJson(body);
}

QCoro::Task<std::optional<UserCard>> DiscoverRepository::rewind()
{
    const QJsonValue body = co_await m_api.post(QStringLiteral("/discover/rewind"));
    // The card is read from the top-level "user" field with optionalRecord, not through dataOf.
    co_return JsonReader(body, "Rewind").optionalRecord<UserCard>("user");
}

QCoro::Task<QString> DiscoverRepository::reset()
{
    const QJsonValue body = co_await m_api.post(QStringLiteral("/discover/reset"));
    // A missing message falls back to a fixed text, so the caller always has a line to show.
    co_return JsonReader(body, "Reset")
        .optionalString("message")
        .value_or(QStringLiteral("Готово"));
}

QCoro::Task<> DiscoverRepository::activateAttention()
{
    co_await m_api.post(QStringLiteral("/discover/attention"));
}
