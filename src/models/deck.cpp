/*
 * Parses the deck, the swipe answer and the people lists from the service's JSON with JsonReader.
 * It also maps swipe actions to their wire names and turns the deck filters into query items.
 * Missing meta sections are read through nested, so their fields take defaults and a body with
 * only "data" still parses.
 */
#include "deck.h"

#include "json_read.h"

namespace {
// `meta` and its nested objects may be absent or null; they then read as empty.
JsonReader nested(const JsonReader &parent, const char *key, const char *record)
{
    // The child reader gets an empty object under its own record name, so each of its lookups
    // falls back to its default.
    return JsonReader(parent.optionalObject(key).value_or(QJsonObject()), record);
}
} // namespace

Deck Deck::fromJson(const QJsonValue &body)
{
    const JsonReader read(body, "Deck");
    const JsonReader meta = nested(read, "meta", "Deck.meta");
    const JsonReader attention = nested(meta, "attention", "Deck.meta.attention");
    // canRewind comes from meta and isBoosted from meta.attention; each is false when its object
    // is missing.
    return Deck{read.list<UserCard>("data"), meta.boolean("can_rewind", false),
                attention.boolean("is_boosted", false)};
}

QString wireName(SwipeAction action)
{
    switch (action) {
    case SwipeAction::Pass:
        return QStringLiteral("pass");
    case SwipeAction::Like:
        return QStringLiteral("like");
    case SwipeAction::SuperLike:
        return QStringLiteral("superlike");
    }
    // Every enumerator returns above, so only a value outside the enum gets here.
    Q_UNREACHABLE();
}

SwipeResult SwipeResult::fromJson(const QJsonValue &body)
{
    const JsonReader read(body, "SwipeResult");
    // Either part may be missing, and isMatch needs both.
    return SwipeResult{read.optionalRecord<Matchup>("matchup"),
                       read.optionalRecord<UserCard>("matched_user")};
}

PeopleList PeopleList::fromJson(const QJsonValue &body)
{
    const JsonReader read(body, "PeopleList");
    // Without meta the total is 0, so the likes badge shows nothing even if cards came.
    return PeopleList{read.list<UserCard>("data"),
                      nested(read, "meta", "PeopleList.meta").intOr("total", 0)};
}

DeckFilters DeckFilters::copyWith(std::optional<bool> online, std::optional<bool> verified,
                                  std::optional<bool> commonInterests) const
{
    // Example: copyWith(std::nullopt, true) keeps online and commonInterests and turns verified
    // on.
    return DeckFilters{online.value_or(this->online), verified.value_or(this->verified),
                       commonInterests.value_or(this->commonInterests)};
}

QUrlQuery DeckFilters::toQuery() const
{
    QUrlQuery query;
    // Flags that are off are left out rather than sent as false, so with all off the query is
    // empty.
    const QString on = QStringLiteral("true");
    if (online)
        query.addQueryItem(QStringLiteral("online"), on);
    if (verified)
        query.addQueryItem(QStringLiteral("verified"), on);
    if (commonInterests)
        query.addQueryItem(QStringLiteral("common_interests"), on);
    return query;
}
