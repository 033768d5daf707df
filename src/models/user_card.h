#pragma once

#include "me.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Another person as the service shows them: in the deck, the likes and visitors lists, a
// conversation and the blocked list. QML holds one as a `userCard` (no card: id 0) and hands it
// on to the controllers that show it.
struct UserCard
{
    Q_GADGET
    QML_VALUE_TYPE(userCard)
    // A number for QML (ids fit its 53-bit integers); 0: no card.
    Q_PROPERTY(double id READ qmlId FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)

public:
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
    double qmlId() const { return double(id); }
    // A card of someone, not the empty value that stands for none.
    bool isSomeone() const { return id != 0; }
    bool operator==(const UserCard &) const = default;
};
