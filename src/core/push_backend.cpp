/*
 * Supplies the backend for platforms without a push service. Each of its six operations throws a
 * std::runtime_error through one shared helper. The inherited closeLocalNotifications does
 * nothing.
 */
#include "push_backend.h"

#include <stdexcept>

namespace {
[[noreturn]] void unavailable()
{
    throw std::runtime_error("служба push-уведомлений на этой платформе не настроена");
}
} // namespace

QCoro::Task<> UnavailablePushBackend::initializeApp()
{
    // The co_return after the throw never runs; it only makes the body a coroutine that returns
    // the task type.
    unavailable();
    co_return;
}

QCoro::Task<> UnavailablePushBackend::initializeLocalNotifications()
{
    unavailable();
    co_return;
}

QCoro::Task<bool> UnavailablePushBackend::requestPermission()
{
    unavailable();
    co_return false;
}

QCoro::Task<std::optional<QString>> UnavailablePushBackend::deviceToken()
{
    unavailable();
    co_return std::nullopt;
}

QCoro::Task<std::optional<PushMessage>> UnavailablePushBackend::initialMessage()
{
    unavailable();
    co_return std::nullopt;
}

QCoro::Task<> UnavailablePushBackend::showLocalNotification(int, QString, QString, QString)
{
    unavailable();
    co_return;
}
