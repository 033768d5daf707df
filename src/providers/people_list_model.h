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
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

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
        TitleRole,
        SpokenTitleRole,
        InfoLineRole,
    };

    explicit PeopleListModel(QObject *parent = nullptr);

    int count() const { return rowCount(); }
    // The visitors list tells when each visit was; the likes list never does.
    void setLikesTab(bool likesTab) { m_likesTab = likesTab; }
    // The whole card of a row, for the details view; an invalid value for a row not there.
    Q_INVOKABLE UserCard cardAt(int row) const;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    bool m_likesTab = false;
};
