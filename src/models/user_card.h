#pragma once

#include "me.h"

// Another person as the service shows them: in the deck, the likes and visitors lists, a
// conversation and the blocked list.
struct UserCard
{
    qint64 id = 0;
    QString name;
    std::optional<qint64> age;
    std::optional<QString> bio;
    std::optional<QString> city;
    std::optional<qint64> height;
    std::optional<QString> zodiac;
    std::optional<QString> relationshipGoal;
    std::optional<QString> relationshipGoalLabel;
    std::optional<QString> relationshipGoalEmoji;
    bool isVerified = false;
    bool isBoosted = false;
    bool isOnline = false;
    std::optional<QString> lastSeenLabel;
    std::optional<qint64> distanceKm;
    bool likedYou = false;
    bool superLiked = false;
    std::optional<QDateTime> visitedAt;
    QList<Photo> photos;
    QList<Interest> interests;

    static UserCard fromJson(const QJsonObject &json);

    // The main photo's address: the first photo's, or nothing without photos.
    std::optional<QString> primaryPhotoUrl() const;
    bool operator==(const UserCard &) const = default;
};
