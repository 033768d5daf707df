#pragma once

#include <QObject>
#include <QString>

#include <optional>

class Navigator;
class Push;
class SessionNotifier;

// The application root: opens routes that notifications ask for, holding one while nobody is
// signed in (a later one replaces it) and opening it at the next sign-in, however late.
class VelmoraApp : public QObject
{
    Q_OBJECT
public:
    VelmoraApp(SessionNotifier &session, Push &push, Navigator &navigator,
               QObject *parent = nullptr);

    void handlePushRoute(const QString &route);
    const std::optional<QString> &pendingRoute() const { return m_pendingRoute; }

    // The first frame has been drawn: only now is the notification that started the program
    // asked for.
    void firstFrameDrawn();

private:
    void sessionChanged();

    SessionNotifier &m_session;
    Push &m_push;
    Navigator &m_navigator;
    std::optional<QString> m_pendingRoute;
    bool m_coldStartChecked = false;
};
