/*
 * Reads another person's card from service JSON. Only id and name are required; every other fact
 * may be absent or null and then stays empty, or false for the flags.
 */
#include "user_card.h"

#include "json_read.h"

UserCard UserCard::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, "UserCard");
    UserCard c;
    c.id = read.requiredInt("id");
    c.name = read.requiredString("name");
    c.age = read.optionalInt("age");
    c.bio = read.optionalString("bio");
    c.city = read.optionalString("city");
    c.height = read.optionalInt("height");
    c.zodiac = read.optionalString("zodiac");
    c.relationshipGoal = read.optionalString("relationship_goal");
    c.relationshipGoalLabel = read.optionalString("relationship_goal_label");
    c.relationshipGoalEmoji = read.optionalString("relationship_goal_emoji");
    c.isVerified = read.boolean("is_verified", false);
    c.isBoosted = read.boolean("is_boosted", false);
    c.isOnline = read.boolean("is_online", false);
    c.lastSeenLabel = read.optionalString("last_seen_label");
    c.distanceKm = read.optionalInt("distance_km");
    c.likedYou = read.boolean("liked_you", false);
    c.superLiked = read.boolean("super_liked", false);
    // visited_at is lenient: a value that is not an ISO text leaves no visit time instead of
    // failing the card.
    c.visitedAt = read.date("visited_at");
    // Photos and interests keep the service's order, and entries that are not objects are skipped.
    c.photos = read.list<Photo>("photos");
    c.interests = read.list<Interest>("interests");
    return c;
}

std::optional<QString> UserCard::primaryPhotoUrl() const
{
    // The first photo in list order is taken; the isPrimary flag is not consulted.
    return photos.isEmpty() ? std::nullopt : std::optional<QString>(photos.first().url);
}
