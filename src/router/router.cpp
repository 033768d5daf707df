/*
 * Keeps a top-level stack, which starts with the shell or a Base route, and one stack per tab.
 * Every navigation passes through redirect, so a path the session may not be on becomes the
 * landing path of the session's access kind. Views follow via opened, closed and reset, each with
 * a stack id (topLevel or a tab index), and navigated after every change.
 */
#include "router.h"

#include "core/logging.h"

Router::Router(SessionReader session, QObject *parent)
    : QObject(parent)
    , m_session(std::move(session))
{
    // Each tab stack starts with the tab's own path and never loses it: back and selectTab stop at
    // one entry.
    for (int i = 0; i < Route::tabCount(); ++i)
        m_tabs.append(QStringList{Route::tabPath(i)});
    m_top = QStringList{shell};
    // This goes through redirect, so while the session is still loading the top stack becomes the
    // splash path instead.
    navigate(Route::tabPath(0), true);
}

std::optional<QString> Router::redirect(const SessionState &session, const Route &route)
{
    const RouteAccess access = route.entry->access;
    const auto to = [&route](RouteAccess target) -> std::optional<QString> {
        const QString path = Route::landingPath(target);
        // Nothing when already on the landing path, so the splash screen does not redirect to
        // itself.
        return route.path == path ? std::nullopt : std::optional<QString>(path);
    };
    switch (session.kind) {
    case SessionState::Loading:
    case SessionState::Offline:
        return to(RouteAccess::Splash);
    case SessionState::Guest:
        if (access == RouteAccess::Guest)
            return std::nullopt;
        return to(RouteAccess::Guest);
    case SessionState::Authenticated:
        break;
    }
    // Example: an onboarded user asking for /login is sent to /discover; a user not yet onboarded
    // goes to /onboarding from any other path.
    if (session.isOnboarded())
        return access == RouteAccess::Member ? std::nullopt : to(RouteAccess::Member);
    return to(RouteAccess::Onboarding);
}

QString Router::location() const
{
    // The top stack holds the shell alone only while a tab is shown; otherwise its last path is
    // what the user sees.
    if (m_top.size() > 1 || m_top.first() != shell)
        return m_top.last();
    return m_tabs[m_tab].last();
}

QStringList Router::stack(int id) const
{
    if (id == topLevel)
        return m_top;
    return id >= 0 && id < m_tabs.size() ? m_tabs[id] : QStringList();
}

QUrl Router::screenFor(const QString &path) const
{
    // The compiled module keeps its QML files under its URI path.
    const QString file = path == shell ? QStringLiteral("features/shell/HomeShell.qml")
                                       : Route::parse(path).entry->screen.toString();
    return QUrl(QStringLiteral("qrc:/Velmora/") + file);
}

QVariantList Router::tabs() const
{
    QVariantList tabs;
    for (const RouteEntry &entry : routeTable()) {
        if (entry.kind != RouteKind::Tab)
            continue;
        tabs.append(QVariantMap{{QStringLiteral("name"), entry.name.toString()},
                                {QStringLiteral("path"), entry.pattern.toString()},
                                {QStringLiteral("title"), entry.title.toString()},
                                {QStringLiteral("icon"), entry.icon.toString()},
                                {QStringLiteral("selectedIcon"), entry.selectedIcon.toString()}});
    }
    return tabs;
}

void Router::open(const QString &path)
{
    navigate(path, false);
}

void Router::go(const QString &path)
{
    navigate(path, true);
}

void Router::navigate(const QString &path, bool replace)
{
    const SessionState session = m_session();
    Route route = Route::parse(path);
    if (const auto target = redirect(session, route)) {
        // A redirect replaces the screens; the rules never send a redirect on to another.
        route = Route::parse(*target);
        replace = true;
        // A landing path that would redirect again is dropped with a warning instead of followed,
        // so navigation cannot loop.
        if (redirect(session, route)) {
            qCWarning(lcRouter).noquote() << "Маршрут не открыт: " << path;
            return;
        }
    }
    show(route, replace);
}

void Router::show(const Route &route, bool replace)
{
    if (route.entry->kind == RouteKind::Base) {
        setTop({route.path});
    } else if (const auto tab = route.tab()) {
        // A shell route shows its tab, with whatever that tab had open.
        setTop({shell});
        if (m_tab != *tab) {
            m_tab = *tab;
            emit navigated();
        }
    } else if (replace || m_top.first() != shell) {
        setTop({shell, route.path});
    } else {
        m_top.append(route.path);
        emit opened(topLevel, route.path);
        emit navigated();
    }
}

void Router::setTop(const QStringList &paths)
{
    if (paths == m_top)
        return;
    const QStringList old = m_top;
    m_top = paths;
    // The signal tells how the new stack relates to the old: a prefix is closed down to the new
    // size, one appended path is opened, anything else resets the stack.
    if (old.size() > paths.size() && old.mid(0, paths.size()) == paths)
        emit closed(topLevel, int(paths.size()));
    else if (paths.size() == old.size() + 1 && paths.mid(0, old.size()) == old)
        emit opened(topLevel, paths.last());
    else
        emit reset(topLevel, paths);
    emit navigated();
}

void Router::back()
{
    if (m_top.size() > 1) {
        m_top.removeLast();
        emit closed(topLevel, int(m_top.size()));
        emit navigated();
    } else if (m_top.first() == shell && m_tabs[m_tab].size() > 1) {
        m_tabs[m_tab].removeLast();
        emit closed(m_tab, int(m_tabs[m_tab].size()));
        emit navigated();
    }
}

void Router::selectTab(int tab)
{
    if (tab < 0 || tab >= m_tabs.size())
        return;
    if (tab == m_tab) {
        if (m_tabs[tab].size() > 1) {
            m_tabs[tab] = m_tabs[tab].mid(0, 1);
            emit closed(tab, 1);
            emit navigated();
        }
        return;
    }
    m_tab = tab;
    emit navigated();
}

void Router::sessionChanged()
{
    const Route here = Route::parse(location());
    // The current location is checked against the new session and, when no longer allowed,
    // replaced by the landing path.
    if (const auto target = redirect(m_session(), here))
        show(Route::parse(*target), true);
}
