#pragma once

#include "core/push_backend.h"

#include <QStringList>

#include <stdexcept>

// A push backend the test drives: it can fail at a chosen step, refuse permission, deliver
// messages, clicks and renewed tokens, and records what it was asked.
class FakePushBackend : public PushBackend
{
    Q_OBJECT
public:
    bool failInit = false;
    bool failToken = false;
    bool grantPermission = true;
    std::optional<QString> token = QStringLiteral("device-1");
    std::optional<PushMessage> coldStart;
    int permissionRequests = 0;
    struct Shown
    {
        int id;
        QString title;
        QString payload;
    };
    QList<Shown> shown;

    QCoro::Task<> initializeApp() override
    {
        if (failInit)
            throw std::runtime_error("no push service");
        co_return;
    }
    QCoro::Task<> initializeLocalNotifications() override { co_return; }
    QCoro::Task<bool> requestPermission() override
    {
        ++permissionRequests;
        co_return bool(grantPermission);
    }
    QCoro::Task<std::optional<QString>> deviceToken() override
    {
        if (failToken)
            throw std::runtime_error("token service down");
        // A copy: g++ 12 moves from a member named in co_return.
        co_return std::optional<QString>(token);
    }
    QCoro::Task<std::optional<PushMessage>> initialMessage() override
    {
        co_return std::optional<PushMessage>(coldStart);
    }
    QCoro::Task<> showLocalNotification(int id, QString title, QString, QString payload) override
    {
        shown.append({id, title, payload});
        co_return;
    }

    void deliver(const PushMessage &m) { emit messageReceived(m); }
    void open(const PushMessage &m) { emit messageOpened(m); }
    void click(const QString &payload) { emit localNotificationClicked(payload); }
    void renew(const QString &t) { emit tokenRefreshed(t); }
};
