/*
 * Builds the signed-in user, with their photos, interests and profile, from service JSON through
 * JsonReader, and derives views of that user. Me::fromJson requires the nested profile but reads
 * photos and interests leniently, skipping entries that are not objects. SignIn also requires a
 * token next to the user. checklist() and asCard() read only fields that are already parsed.
 */
#include "me.h"

#include "json_read.h"
#include "user_card.h"

Photo Photo::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, "Photo");
    // Only id and url are required; a missing position stays empty and is_primary defaults to
    // false.
    return Photo{read.requiredInt("id"), read.requiredString("url"), read.optionalInt("position"),
                 read.boolean("is_primary", false)};
}

QString Interest::label() const
{
    // The emoji, one space, then the name; without an emoji the label is the bare name.
    return emoji ? *emoji + QLatin1Char(' ') + name : name;
}

Interest Interest::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, "Interest");
    return Interest{read.requiredInt("id"), read.requiredString("name"),
                    read.optionalString("emoji")};
}

Profile Profile::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, "Profile");
    Profile p;
    p.gender = read.requiredString("gender");
    p.genderLabel = read.optionalString("gender_label");
    p.birthdate = read.requiredString("birthdate");
    // An absent or null age reads as 0 instead of failing, unlike the required texts around it; a
    // non-integer age still throws.
    p.age = read.intOr("age", 0);
    p.zodiac = read.optionalString("zodiac");
    p.bio = read.optionalString("bio");
    p.city = read.optionalString("city");
    p.height = read.optionalInt("height");
    p.seeking = read.requiredString("seeking");
    p.seekingLabel = read.optionalString("seeking_label");
    p.relationshipGoal = read.requiredString("relationship_goal");
    p.relationshipGoalLabel = read.optionalString("relationship_goal_label");
    // These fallbacks equal the struct's own defaults, so an absent key and a default-constructed
    // Profile agree.
    p.minAgePreference = read.intOr("min_age_preference", 18);
    p.maxAgePreference = read.intOr("max_age_preference", 60);
    p.maxDistancePreference = read.intOr("max_distance_preference", 100);
    p.isVerified = read.boolean("is_verified", false);
    p.isBoosted = read.boolean("is_boosted", false);
    // boosted_until is lenient: a malformed or non-text value yields no date instead of failing
    // the profile.
    p.boostedUntil = read.date("boosted_until");
    p.isOnboarded = read.boolean("is_onboarded", false);
    p.isHidden = read.boolean("is_hidden", false);
    p.notifyMatches = read.boolean("notify_matches", true);
    p.notifyMessages = read.boolean("notify_messages", true);
    return p;
}

Me Me::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, "Me");
    Me me;
    me.id = read.requiredInt("id");
    me.name = read.requiredString("name");
    me.email = read.requiredString("email");
    me.isAdmin = read.boolean("is_admin", false);
    // A missing or null profile fails the whole answer as "Me.profile: missing".
    me.profile = Profile::fromJson(read.requiredObject("profile"));
    me.photos = read.list<Photo>("photos");
    me.interests = read.list<Interest>("interests");
    return me;
}

QList<ChecklistItem> Me::checklist() const
{
    // The photo and interest thresholds are counts above two, so those items need at least three;
    // a bio of only whitespace counts as not written.
    return {
        {!photos.isEmpty(), QStringLiteral("Добавить фото")},
        {photos.size() > 2, QStringLiteral("Три фото и больше")},
        {profile.bio && !profile.bio->trimmed().isEmpty(), QStringLiteral("Рассказать о себе")},
        {profile.city.has_value(), QStringLiteral("Указать город")},
        {interests.size() > 2, QStringLiteral("Выбрать три интереса")},
        {profile.isVerified, QStringLiteral("Пройти верификацию")},
    };
}

UserCard Me::asCard() const
{
    UserCard card;
    card.id = id;
    card.name = name;
    card.photos = photos;
    card.interests = interests;
    // The profile's plain age becomes the card's optional age, so the own card always has an age.
    card.age = profile.age;
    card.bio = profile.bio;
    card.city = profile.city;
    card.height = profile.height;
    card.zodiac = profile.zodiac;
    card.relationshipGoalLabel = profile.relationshipGoalLabel;
    card.isVerified = profile.isVerified;
    card.isBoosted = profile.isBoosted;
    // The own card always shows as online and never as a like or a super-like; distance, visit
    // time, goal emoji and last-seen label stay empty.
    card.isOnline = true;
    card.likedYou = false;
    card.superLiked = false;
    return card;
}

SignIn SignIn::fromJson(const QJsonValue &body)
{
    const JsonReader read(body, "SignIn");
    // The body must itself be an object, otherwise "SignIn.: not an object" is thrown before
    // either key is read.
    return SignIn{read.requiredString("token"), Me::fromJson(read.requiredObject("user"))};
}

QString isoDate(const QDate &date)
{
    // Each part is zero-padded: year 987, month 3 and day 7 become "0987", "03" and "07".
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}
