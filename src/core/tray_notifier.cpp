/*
 * Shows desktop notifications as balloons of the tray icon that the callback returns, asked for
 * again on each call. show stores the payload, and a click reports the payload current at click
 * time, so after closeAll a click reports an empty one.
 */
#include "tray_notifier.h"

#include <QSystemTrayIcon>

#include <stdexcept>

TrayNotifier::TrayNotifier(std::function<QSystemTrayIcon *()> tray, QObject *parent)
    : DesktopNotifier(parent)
    , m_tray(std::move(tray))
{}

bool TrayNotifier::isUsable() const
{
    QSystemTrayIcon *tray = m_tray ? m_tray() : nullptr;
    return tray && tray->isVisible() && QSystemTrayIcon::supportsMessages();
}

QCoro::Task<> TrayNotifier::show(int, QString title, QString body, QString payload)
{
    QSystemTrayIcon *tray = m_tray ? m_tray() : nullptr;
    if (!tray || !tray->isVisible())
        throw std::runtime_error("в трее нет значка программы");
    // Wired once per icon: QPointer turns null when the icon is destroyed, so a new icon gets its
    // own connection.
    if (m_connected != tray) {
        m_connected = tray;
        connect(tray, &QSystemTrayIcon::messageClicked, this,
                [this] { emit activated(m_payload); });
    }
    m_payload = payload;
    // The balloon (Windows' and Qt's own) shows plain text: other people's names and messages
    // stay text.
    tray->showMessage(title, body, tray->icon(), shownMs);
    co_return;
}

QCoro::Task<> TrayNotifier::closeAll()
{
    m_payload.clear();
    co_return;
}
