#pragma once

#include "models/user_card.h"
#include "record_list_model.h"

#include <QtQml/qqmlregistration.h>

// People for QML (likes, visitors, blocked users), in the service's order.
class PeopleListModel : public RecordListModel<UserCard>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        AgeRole,
        CityRole,
        PhotoUrlRole,
        OnlineRole,
        VerifiedRole,
        LikedYouRole,
        SuperLikedRole,
        VisitedAtRole,
    };

    explicit PeopleListModel(QObject *parent = nullptr);

    int count() const { return rowCount(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
};
