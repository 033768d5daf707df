#pragma once

#include "models/chat.h"
#include "record_list_model.h"

#include <QtQml/qqmlregistration.h>

// The user's conversations for QML, in the service's order.
class MatchupListModel : public RecordListModel<Matchup>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its holder")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        PartnerIdRole,
        PartnerNameRole,
        PartnerPhotoUrlRole,
        PartnerOnlineRole,
        PartnerVerifiedRole,
        LastMessageBodyRole,
        LastMessageIsMineRole,
        HasMessagesRole,
        UnreadCountRole,
        LastMessageAtRole,
        PreviewRole,  // the last message in one line
        TimeTextRole, // when the last message came
    };

    explicit MatchupListModel(QObject *parent = nullptr);

    int count() const { return rowCount(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
};
