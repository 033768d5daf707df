/*
 * Routes from notifications go to the navigator at once while the session is authenticated.
 * Otherwise only the latest one is held, and sessionChanged opens it when the session next turns
 * authenticated.
 */
#include "velmora_app.h"

#include "core/push.h"
#include "providers/session_notifier.h"
#include "router/navigator.h"

VelmoraApp::VelmoraApp(SessionNotifier &session, Push &push, Navigator &navigator, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_push(push)
    , m_navigator(navigator)
{
    m_push.setRouteHandler([this](const QString &route) { handlePushRoute(route); });
    connect(&m_session, &SessionNotifier::stateChanged, this, &VelmoraApp::sessionChanged);
}

void VelmoraApp::handlePushRoute(const QString &route)
{
    if (m_session.state().kind == SessionState::Authenticated)
        m_navigator.open(route);
    else
        m_pendingRoute = route;
}

void VelmoraApp::sessionChanged()
{
    if (!m_pendingRoute || m_session.state().kind != SessionState::Authenticated)
        return;
    const QString route = *m_pendingRoute;
    // Cleared before opening, so a held route opens only once however often the state signal fires
    // afterwards.
    m_pendingRoute.reset();
    m_navigator.open(route);
}

void VelmoraApp::firstFrameDrawn()
{
    if (m_coldStartChecked)
        return;
    // Set before the check, so later frames never ask push again.
    m_coldStartChecked = true;
    m_push.checkColdStart();
}
