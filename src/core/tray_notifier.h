#pragma once

#include "desktop_notifier.h"

#include <QPointer>

#include <functional>

class QSystemTrayIcon;

// Notifications as the tray icon's balloon (a toast on Windows). The tray shows one at a time,
// so a new one always takes the place of the last; a click on it comes back as its payload.
class TrayNotifier : public DesktopNotifier
{
    Q_OBJECT
public:
    // How long a balloon stays, where the system lets the program choose.
    static constexpr int shownMs = 10000;

    // `tray` gives the program's tray icon, or nothing while there is none.
    explicit TrayNotifier(std::function<QSystemTrayIcon *()> tray, QObject *parent = nullptr);

    bool isUsable() const override;
    QCoro::Task<> show(int id, QString title, QString body, QString payload) override;
    // A balloon cannot be taken back; a click on it after this only brings the window.
    QCoro::Task<> closeAll() override;

private:
    std::function<QSystemTrayIcon *()> m_tray;
    QPointer<QSystemTrayIcon> m_connected;
    QString m_payload; // of the balloon shown last
};
