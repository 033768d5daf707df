#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

// A push message as the push service delivers it.
struct PushMessage
{
    QVariantMap data; // the data keys, such as matchup_id and type
    bool hasNotification = false;
    QString title;
    QString body;
};

// The push-messaging client and the local-notification facility of a platform. Operations
// that fail throw; `Push` catches every failure.
class PushBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<> initializeApp() = 0;
    virtual QCoro::Task<> initializeLocalNotifications() = 0;
    virtual QCoro::Task<bool> requestPermission() = 0;
    virtual QCoro::Task<std::optional<QString>> deviceToken() = 0;
    virtual QCoro::Task<std::optional<PushMessage>> initialMessage() = 0;
    virtual QCoro::Task<> showLocalNotification(int id, QString title, QString body,
                                                QString payload)
        = 0;
    // Takes away the local notifications still shown; platforms that cannot keep them.
    virtual QCoro::Task<> closeLocalNotifications() { co_return; }

signals:
    void messageReceived(const PushMessage &message); // while the program is in front
    void messageOpened(const PushMessage &message); // its notification clicked from the background
    void localNotificationClicked(const QString &payload);
    void tokenRefreshed(const QString &token);
};

// The desktop has no push service: the first step fails and push stays off for the run.
class UnavailablePushBackend : public PushBackend
{
    Q_OBJECT
public:
    using PushBackend::PushBackend;

    QCoro::Task<> initializeApp() override;
    QCoro::Task<> initializeLocalNotifications() override;
    QCoro::Task<bool> requestPermission() override;
    QCoro::Task<std::optional<QString>> deviceToken() override;
    QCoro::Task<std::optional<PushMessage>> initialMessage() override;
    QCoro::Task<> showLocalNotification(int id, QString title, QString body,
                                        QString payload) override;
};
