/*
 * Wraps a PushBackend. init() sets up the app and local notifications and connects the backend's
 * signals: a clicked notification opens its payload route, a received message is shown as a local
 * notification, an opened message is routed, and a token refresh is re-emitted as refreshed. The
 * notifier counts as available only when both setup steps succeed. While it is unavailable, every
 * other entry point returns at once. Backend exceptions are logged under lcPush or dropped and
 * never reach the caller. Routes go to m_routeHandler and are dropped when none is set.
 */
#include "push.h"
#include "core/logging.h"

#include "api_exception.h"

#include <QDebug>

Push::Push(std::unique_ptr<PushBackend> backend, QObject *parent)
    : QObject(parent)
    , m_backend(std::move(backend))
{}

QCoro::Task<> Push::init()
{
    try {
        co_await m_backend->initializeApp();
        co_await m_backend->initializeLocalNotifications();
        // Signals are connected only after both setup steps succeed; if either throws, nothing is
        // connected and m_available stays false.
        connect(m_backend.get(), &PushBackend::localNotificationClicked, this,
                [this](const QString &payload) {
                    // A click with an empty payload opens nothing.
                    if (!payload.isEmpty())
                        openRoute(payload);
                });
        connect(m_backend.get(), &PushBackend::messageReceived, this,
                [this](const PushMessage &message) { show(message); });
        connect(m_backend.get(), &PushBackend::messageOpened, this,
                [this](const PushMessage &message) { openRoute(route(message)); });
        connect(m_backend.get(), &PushBackend::tokenRefreshed, this, &Push::refreshed);
        m_available = true;
    } catch (...) {
        qCDebug(lcPush).noquote() << "Пуши недоступны: " + displayText(std::current_exception());
    }
}

void Push::openRoute(const QString &route)
{
    if (m_routeHandler)
        m_routeHandler(route);
}

QCoro::Task<> Push::show(PushMessage message)
{
    // Data-only messages show no notification.
    if (!message.hasNotification)
        co_return;
    // The id comes from hashing the title and body, so two messages with the same title and body
    // get the same id. The hash is narrowed to int.
    const int id = int(qHash(message.title + QLatin1Char('\n') + message.body));
    co_await notify(id, message.title, message.body, route(message));
}

QCoro::Task<> Push::notify(int id, QString title, QString body, QString route)
{
    if (!m_available)
        co_return;
    try {
        co_await m_backend->showLocalNotification(id, title, body, route);
    } catch (...) {
        qCDebug(lcPush).noquote() << "Уведомление не показано: "
                                         + displayText(std::current_exception());
    }
}

QCoro::Task<> Push::clearNotifications()
{
    if (!m_available)
        co_return;
    try {
        co_await m_backend->closeLocalNotifications();
    } catch (...) {
    }
}

QString Push::route(const PushMessage &message)
{
    // Example: data {matchup_id: "42"} routes to "/chat/42". A matchup id takes precedence over
    // the type; a "like" goes to "/likes", and anything else goes to "/matches".
    const QString matchup = message.data.value(QStringLiteral("matchup_id")).toString();
    if (!matchup.isEmpty())
        return QStringLiteral("/chat/") + matchup;
    if (message.data.value(QStringLiteral("type")).toString() == QLatin1String("like"))
        return QStringLiteral("/likes");
    return QStringLiteral("/matches");
}

QCoro::Task<std::optional<QString>> Push::token()
{
    if (!m_available)
        co_return std::nullopt;
    std::optional<QString> token;
    try {
        // A token is fetched only after permission is granted; a refusal or a failure gives
        // nullopt.
        if (co_await m_backend->requestPermission())
            token = co_await m_backend->deviceToken();
    } catch (...) {
        qCDebug(lcPush).noquote() << "Токен пушей не получен: "
                                         + displayText(std::current_exception());
    }
    co_return token;
}

QCoro::Task<std::optional<QString>> Push::currentToken()
{
    if (!m_available)
        co_return std::nullopt;
    std::optional<QString> token;
    try {
        // Unlike token(), this never asks for permission, and it drops failures without logging.
        token = co_await m_backend->deviceToken();
    } catch (...) {
    }
    co_return token;
}

QCoro::Task<> Push::checkColdStart()
{
    if (!m_available)
        co_return;
    try {
        // The message that launched the app, if any, is routed the same way as an opened one.
        const std::optional<PushMessage> message = co_await m_backend->initialMessage();
        if (message)
            openRoute(route(*message));
    } catch (...) {
        qCDebug(lcPush).noquote() << "Холодный старт пуша не обработан: "
                                         + displayText(std::current_exception());
    }
}
