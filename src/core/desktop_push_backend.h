#pragma once

#include "desktop_notifier.h"
#include "push_backend.h"

#include <functional>
#include <memory>
#include <vector>

class DesktopWindowService;

// The desktop's push backend. Desktops have no push service and no device token, so nothing is
// registered with the service; what it does have is local notifications: the freedesktop
// notification service where there is one, the tray's balloon otherwise. A click on a
// notification brings the window to the front and then hands its route to the facade.
class DesktopPushBackend : public PushBackend
{
    Q_OBJECT
public:
    // `notifiers` in the order they are tried; `raiseWindow` brings the main window to the front.
    DesktopPushBackend(std::vector<std::unique_ptr<DesktopNotifier>> notifiers,
                       std::function<void()> raiseWindow, QObject *parent = nullptr);
    ~DesktopPushBackend() override;

    // The system's ways: the freedesktop service on Linux, then the tray of `desktop`.
    static std::unique_ptr<DesktopPushBackend> forDesktop(DesktopWindowService &desktop);

    QCoro::Task<> initializeApp() override;
    // Fails when the system has no way at all of showing a notification.
    QCoro::Task<> initializeLocalNotifications() override;
    QCoro::Task<bool> requestPermission() override;
    QCoro::Task<std::optional<QString>> deviceToken() override;
    QCoro::Task<std::optional<PushMessage>> initialMessage() override;
    // Tries each way in turn; throws only when none of them could show it.
    QCoro::Task<> showLocalNotification(int id, QString title, QString body,
                                        QString payload) override;
    QCoro::Task<> closeLocalNotifications() override;

private:
    std::vector<std::unique_ptr<DesktopNotifier>> m_notifiers;
    std::function<void()> m_raiseWindow;
};
