#pragma once

#include "models/chat.h"
#include "record_list_model.h"

#include <QtQml/qqmlregistration.h>

// The messages of one conversation for QML, newest first.
class MessageListModel : public RecordListModel<Message>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its holder")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        BodyRole,
        IsMineRole,
        ReactionRole,
        GiftEmojiRole,
        GiftNameRole,
        PhotoUrlRole,
        ReadAtRole,
        CreatedAtRole,
        TimeTextRole,   // "HH:mm"
        SpokenNameRole, // who wrote it, the text or what it holds, the time, and whether read
        HasReactionRole,
        MessageRole, // the whole message, a `message` for QML
    };

    explicit MessageListModel(QObject *parent = nullptr);

    int count() const { return rowCount(); }
    // Who wrote the messages that are not mine, for what a screen reader says of them.
    void setPartnerName(const QString &name);
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QString m_partnerName;
};
