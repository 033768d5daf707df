#pragma once

#include "push_backend.h"

#include <functional>
#include <memory>

// The one facade over push notifications. Push is optional: when `init` fails the facade stays
// inert for the whole run and everything else works unchanged.
class Push : public QObject
{
    Q_OBJECT
public:
    using RouteHandler = std::function<void(const QString &route)>;

    explicit Push(std::unique_ptr<PushBackend> backend, QObject *parent = nullptr);

    // Never fails: a failure leaves push unavailable and logs one line.
    QCoro::Task<> init();
    bool isAvailable() const { return m_available; }

    // Set once by the application root; kept for the run.
    void setRouteHandler(RouteHandler handler) { m_routeHandler = std::move(handler); }

    // The device token, asking for notification permission first; nothing when unavailable,
    // refused or failing.
    QCoro::Task<std::optional<QString>> token();
    // The device token without asking for permission; any failure gives nothing, silently.
    QCoro::Task<std::optional<QString>> currentToken();
    // Hands the route of the notification that started the program to the route handler.
    QCoro::Task<> checkColdStart();

    // Shows a local notification whose click opens `route`; one shown again under the same `id`
    // replaces the earlier one. Nothing while push is unavailable; a failure is logged only.
    QCoro::Task<> notify(int id, QString title, QString body, QString route);
    // Takes the notifications of this run away (at sign-out: they belong to that account).
    QCoro::Task<> clearNotifications();

    // "/chat/<matchup_id>", "/likes" or "/matches".
    static QString route(const PushMessage &message);

    PushBackend &backend() { return *m_backend; }

signals:
    // Renewed device tokens; never emitted while push is unavailable.
    void refreshed(const QString &token);

private:
    QCoro::Task<> show(PushMessage message);
    void openRoute(const QString &route);

    std::unique_ptr<PushBackend> m_backend;
    bool m_available = false;
    RouteHandler m_routeHandler;
};
