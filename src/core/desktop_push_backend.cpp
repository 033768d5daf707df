/*
 * Carries local notifications on a desktop through an ordered list of DesktopNotifier ways, and
 * answers the push-service questions (permission, token, launch message) with fixed desktop
 * values. initializeLocalNotifications checks that some way is usable and connects every way's
 * click to raising the window and then emitting localNotificationClicked. showLocalNotification
 * falls through the ways in order until one shows the notification, and closeLocalNotifications
 * asks each way in turn to close what it has shown.
 */
#include "desktop_push_backend.h"

#include "desktop_window.h"
#include "tray_notifier.h"

#ifdef VELMORA_FREEDESKTOP_NOTIFICATIONS
#include "freedesktop_notifier.h"
#endif

#include <QPointer>

#include <exception>
#include <stdexcept>

DesktopPushBackend::DesktopPushBackend(std::vector<std::unique_ptr<DesktopNotifier>> notifiers,
                                       std::function<void()> raiseWindow, QObject *parent)
    : PushBackend(parent)
    , m_notifiers(std::move(notifiers))
    , m_raiseWindow(std::move(raiseWindow))
{}

DesktopPushBackend::~DesktopPushBackend() = default;

std::unique_ptr<DesktopPushBackend> DesktopPushBackend::forDesktop(DesktopWindowService &desktop)
{
    std::vector<std::unique_ptr<DesktopNotifier>> notifiers;
#ifdef VELMORA_FREEDESKTOP_NOTIFICATIONS
    notifiers.push_back(std::make_unique<FreedesktopNotifier>());
#endif
    // Both lambdas capture `desktop` by reference and use it at every click or show, so the window
    // service must outlive the backend.
    notifiers.push_back(std::make_unique<TrayNotifier>([&desktop] { return desktop.trayIcon(); }));
    return std::make_unique<DesktopPushBackend>(std::move(notifiers),
                                                [&desktop] { desktop.bringToFront(); });
}

QCoro::Task<> DesktopPushBackend::initializeApp()
{
    // Nothing to connect to: the news come from polling the service.
    co_return;
}

QCoro::Task<> DesktopPushBackend::initializeLocalNotifications()
{
    bool usable = false;
    // The `||` short-circuits: after the first usable way, the remaining ways are not asked.
    for (const auto &notifier : m_notifiers)
        usable = usable || notifier->isUsable();
    if (!usable)
        throw std::runtime_error("нет ни службы уведомлений, ни значка в трее");
    for (const auto &notifier : m_notifiers) {
        connect(notifier.get(), &DesktopNotifier::activated, this, [this](const QString &payload) {
            // The window first, also from the tray: the route then opens where it is seen.
            if (m_raiseWindow)
                m_raiseWindow();
            emit localNotificationClicked(payload);
        });
    }
    co_return;
}

QCoro::Task<bool> DesktopPushBackend::requestPermission()
{
    // Desktops ask no permission to show notifications.
    co_return true;
}

QCoro::Task<std::optional<QString>> DesktopPushBackend::deviceToken()
{
    // No push service, so no device to register with the service.
    co_return std::nullopt;
}

QCoro::Task<std::optional<PushMessage>> DesktopPushBackend::initialMessage()
{
    co_return std::nullopt;
}

QCoro::Task<> DesktopPushBackend::showLocalNotification(int id, QString title, QString body,
                                                        QString payload)
{
    // Each show may suspend; if the backend is deleted meanwhile, the loop stops instead of
    // touching freed notifiers.
    QPointer<DesktopPushBackend> alive(this);
    std::exception_ptr failure;
    for (std::size_t i = 0; i < m_notifiers.size(); ++i) {
        DesktopNotifier *notifier = m_notifiers[i].get();
        if (!notifier->isUsable())
            continue;
        try {
            // The first way that succeeds ends the call. If it throws, its error is kept and the
            // next usable way is tried: a failing freedesktop service followed by a working tray
            // shows the balloon and throws nothing.
            co_await notifier->show(id, title, body, payload);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive)
            co_return;
    }
    // The last way's error wins when every usable way failed; the generic error is left only for
    // the case where no way was usable.
    if (failure)
        std::rethrow_exception(failure);
    throw std::runtime_error("нет ни службы уведомлений, ни значка в трее");
}

QCoro::Task<> DesktopPushBackend::closeLocalNotifications()
{
    QPointer<DesktopPushBackend> alive(this);
    // The liveness check comes before each await, and a throw from one way does not keep the later
    // ways from closing theirs.
    for (std::size_t i = 0; i < m_notifiers.size() && alive; ++i) {
        try {
            co_await m_notifiers[i]->closeAll();
        } catch (...) {
            // Whatever is left the user can close.
        }
    }
}
