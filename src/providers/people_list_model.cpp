/*
 * Exposes a list of UserCard records to QML through named roles. Empty optional fields become
 * invalid values, and the title, spoken title and info line are built by PeopleTexts. countChanged
 * is raised from the model's own rowsInserted and rowsRemoved signals, so the count property
 * follows rows added or removed through the base model.
 */
#include "people_list_model.h"

#include "models/people_texts.h"

namespace {
// An empty optional becomes an invalid QVariant, which QML reads as undefined, rather than a
// default-constructed T.
template<typename T>
QVariant optional(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}
} // namespace

PeopleListModel::PeopleListModel(QObject *parent)
    : RecordListModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &PeopleListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &PeopleListModel::countChanged);
}

QVariant PeopleListModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes of another model, rows out of range and child indexes, so items().at is only
    // given a row that exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const UserCard &card = items().at(index.row());
    switch (role) {
    case IdRole:
        return card.id;
    case NameRole:
        return card.name;
    case AgeRole:
        return optional(card.age);
    case CityRole:
        return optional(card.city);
    case PhotoUrlRole:
        return optional(card.primaryPhotoUrl());
    case OnlineRole:
        return card.isOnline;
    case VerifiedRole:
        return card.isVerified;
    case LikedYouRole:
        return card.likedYou;
    case SuperLikedRole:
        return card.superLiked;
    case VisitedAtRole:
        return optional(card.visitedAt);
    case TitleRole:
        return PeopleTexts::nameAndAge(card);
    case SpokenTitleRole:
        return PeopleTexts::spokenName(card);
    case InfoLineRole:
        // Built against the time of each call; m_likesTab, set through setLikesTab, decides
        // whether a visit time is part of the line.
        return PeopleTexts::tileInfoLine(card, m_likesTab, QDateTime::currentDateTime());
    }
    return {};
}

QHash<int, QByteArray> PeopleListModel::roleNames() const
{
    return {{IdRole, "userId"},
            {NameRole, "name"},
            {AgeRole, "age"},
            {CityRole, "city"},
            {PhotoUrlRole, "photoUrl"},
            {OnlineRole, "online"},
            {VerifiedRole, "verified"},
            {LikedYouRole, "likedYou"},
            {SuperLikedRole, "superLiked"},
            {VisitedAtRole, "visitedAt"},
            {TitleRole, "title"},
            {InfoLineRole, "infoLine"},
            {SpokenTitleRole, "spokenTitle"}};
}

UserCard PeopleListModel::cardAt(int row) const
{
    // A negative or too-large row returns a default UserCard instead of reaching items().at.
    if (row < 0 || row >= rowCount())
        return {};
    return items().at(row);
}
