#pragma once

#include "desktop_notifier.h"

#include <QDBusConnection>
#include <QHash>
#include <QStringList>

#include <optional>

// Notifications through the freedesktop notification service (`org.freedesktop.Notifications`
// on the session bus), the way Linux desktops show them: under the app name "Вельмора" with the
// emblem, a click on one coming back as its payload.
class FreedesktopNotifier : public DesktopNotifier
{
    Q_OBJECT
public:
    static constexpr auto serviceName = "org.freedesktop.Notifications";
    static constexpr auto objectPath = "/org/freedesktop/Notifications";
    static constexpr auto appName = "Вельмора";
    // A service that does not answer in this time counts as missing for that notification.
    static constexpr int callTimeoutMs = 5000;

    explicit FreedesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(),
                                 QObject *parent = nullptr);

    bool isUsable() const override;
    QCoro::Task<> show(int id, QString title, QString body, QString payload) override;
    QCoro::Task<> closeAll() override;

private slots:
    void actionInvoked(uint serverId, const QString &action);
    void notificationClosed(uint serverId, uint reason);

private:
    QCoro::Task<QStringList> capabilities();
    const QVariantMap &hints();

    struct Shown
    {
        uint serverId = 0;
        QString payload;
    };

    QDBusConnection m_bus;
    std::optional<QStringList> m_capabilities;
    QVariantMap m_hints;
    QHash<int, Shown> m_shown; // by our id
};
