#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct UserCard;

struct Photo
{
    qint64 id = 0;
    QString url;
    std::optional<qint64> position;
    bool isPrimary = false;

    static Photo fromJson(const QJsonObject &json);
    bool operator==(const Photo &) const = default;
};

struct Interest
{
    qint64 id = 0;
    QString name;
    std::optional<QString> emoji;

    // "🎨 Искусство" with an emoji, the name alone without.
    QString label() const;

    static Interest fromJson(const QJsonObject &json);
    bool operator==(const Interest &) const = default;
};

struct Profile
{
    QString gender;
    std::optional<QString> genderLabel;
    QString birthdate;
    qint64 age = 0;
    std::optional<QString> zodiac;
    std::optional<QString> bio;
    std::optional<QString> city;
    std::optional<qint64> height;
    QString seeking;
    std::optional<QString> seekingLabel;
    QString relationshipGoal;
    std::optional<QString> relationshipGoalLabel;
    qint64 minAgePreference = 18;
    qint64 maxAgePreference = 60;
    qint64 maxDistancePreference = 100;
    bool isVerified = false;
    bool isBoosted = false;
    std::optional<QDateTime> boostedUntil;
    bool isOnboarded = false;
    bool isHidden = false;
    bool notifyMatches = true;
    bool notifyMessages = true;

    static Profile fromJson(const QJsonObject &json);
    bool operator==(const Profile &) const = default;
};

struct ChecklistItem
{
    bool done = false;
    QString title;
    bool operator==(const ChecklistItem &) const = default;
};

// The signed-in user.
struct Me
{
    qint64 id = 0;
    QString name;
    QString email;
    bool isAdmin = false;
    Profile profile;
    QList<Photo> photos;
    QList<Interest> interests;

    static Me fromJson(const QJsonObject &json);

    // The profile-completeness list of the profile screen, in its fixed order.
    QList<ChecklistItem> checklist() const;
    // The own profile as other people see it in the deck.
    UserCard asCard() const;
    bool operator==(const Me &) const = default;
};

// The answer to a sign-in or a registration.
struct SignIn
{
    QString token;
    Me me;

    static SignIn fromJson(const QJsonValue &body);
};

// "yyyy-MM-dd" with the year padded to four digits; the date only, no time zone involved.
QString isoDate(const QDate &date);
