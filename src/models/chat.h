#pragma once

#include "user_card.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// An entry of the gift catalogue.
struct Gift
{
    QString key; // sent when giving it
    QString emoji;
    QString name;

    static Gift fromJson(const QJsonObject &json);
    bool operator==(const Gift &) const = default;
};

// One message of a conversation. `readAt` only means something on the user's own messages.
struct Message
{
    Q_GADGET
    QML_VALUE_TYPE(message)
    // What a bubble reads; a part the message lacks reads as empty.
    Q_PROPERTY(double id READ qmlId FINAL)
    Q_PROPERTY(QString body MEMBER body FINAL)
    Q_PROPERTY(bool isMine MEMBER isMine FINAL)
    Q_PROPERTY(QString reaction READ reactionText FINAL)
    Q_PROPERTY(QString giftEmoji READ giftEmoji FINAL)
    Q_PROPERTY(QString photoUrl READ photoAddress FINAL)
    Q_PROPERTY(bool isRead READ isRead FINAL)

public:
    qint64 id = 0;
    QString body;
    bool isMine = false;
    std::optional<QString> reaction;
    std::optional<Gift> gift;
    std::optional<QString> photoUrl;
    std::optional<QDateTime> readAt;
    QDateTime createdAt; // the moment of reading when the service sent none

    static Message fromJson(const QJsonObject &json);
    bool operator==(const Message &) const = default;

    double qmlId() const { return double(id); }
    QString reactionText() const { return reaction.value_or(QString()); }
    QString giftEmoji() const { return gift ? gift->emoji : QString(); }
    QString photoAddress() const { return photoUrl.value_or(QString()); }
    bool isRead() const { return readAt.has_value(); }
};

// One conversation: a mutual match, with or without messages yet.
struct Matchup
{
    qint64 id = 0;
    std::optional<UserCard> partner;
    std::optional<Message> lastMessage;
    qint64 unreadCount = 0;
    std::optional<QDateTime> lastMessageAt;

    static Matchup fromJson(const QJsonObject &json);
    bool operator==(const Matchup &) const = default;
};

// One page of a conversation, oldest message first. Page 1 is the newest.
struct MessagePage
{
    QList<Message> messages;
    qint64 currentPage = 1;
    bool hasMore = false; // older pages remain

    // Reads the whole answer body; the service lists each page newest first.
    static MessagePage fromJson(const QJsonValue &body);
    bool operator==(const MessagePage &) const = default;
};
