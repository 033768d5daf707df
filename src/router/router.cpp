#include "router.h"

#include "providers/session_notifier.h"

#include <QDebug>

Router::Router(SessionNotifier &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    for (int i = 0; i < 4; ++i)
        m_tabs[i] = QStringList{Route::tabPath(i)};
    m_top = QStringList{shell};
    connect(&m_session, &SessionNotifier::stateChanged, this, &Router::sessionChanged);
    navigate(QStringLiteral("/discover"), true);
}

std::optional<QString> Router::redirect(const SessionState &session, const Route &route)
{
    const auto to = [&route](const char *path) -> std::optional<QString> {
        const QString target = QString::fromLatin1(path);
        return route.path == target ? std::nullopt : std::optional<QString>(target);
    };
    switch (session.kind) {
    case SessionState::Loading:
    case SessionState::Offline:
        return to("/");
    case SessionState::Guest:
        if (route.page == Route::Login || route.page == Route::Register)
            return std::nullopt;
        return to("/login");
    case SessionState::Authenticated:
        break;
    }
    if (session.me && session.me->profile.isOnboarded) {
        const bool entry = route.page == Route::Splash || route.page == Route::Login
                           || route.page == Route::Register || route.page == Route::Onboarding;
        return entry ? to("/discover") : std::nullopt;
    }
    return to("/onboarding");
}

QString Router::location() const
{
    if (m_top.size() > 1 || m_top.first() != shell)
        return m_top.last();
    return m_tabs[m_tab].last();
}

QStringList Router::stack(int id) const
{
    if (id == topLevel)
        return m_top;
    return id >= 0 && id < 4 ? m_tabs[id] : QStringList();
}

QVariantMap Router::describe(const QString &path) const
{
    if (path == shell)
        return {{QStringLiteral("page"), QStringLiteral("shell")}};
    static const char *const names[]
        = {"splash",       "login",    "register", "onboarding", "chat",    "settings", "blocks",
           "verification", "discover", "likes",    "matches",    "profile", "notFound"};
    const Route route = Route::parse(path);
    return {{QStringLiteral("page"), QString::fromLatin1(names[route.page])},
            {QStringLiteral("title"), route.title()},
            {QStringLiteral("chatId"), route.chatId},
            {QStringLiteral("tab"), route.tab().value_or(-1)}};
}

void Router::push(const QString &path)
{
    navigate(path, false);
}

void Router::go(const QString &path)
{
    navigate(path, true);
}

void Router::navigate(const QString &path, bool replace)
{
    Route route = Route::parse(path);
    if (const auto target = redirect(m_session.state(), route)) {
        // A redirect replaces the screens; the rules never send a redirect on to another.
        route = Route::parse(*target);
        replace = true;
        if (const auto again = redirect(m_session.state(), route)) {
            qWarning().noquote() << "Маршрут не открыт: " << path;
            return;
        }
    }
    show(route, replace);
}

void Router::show(const Route &route, bool replace)
{
    if (route.isTopLevelBase()) {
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
        emit pushed(topLevel, route.path);
        emit navigated();
    }
}

void Router::setTop(const QStringList &paths)
{
    if (paths == m_top)
        return;
    const QStringList old = m_top;
    m_top = paths;
    if (old.size() > paths.size() && old.mid(0, paths.size()) == paths)
        emit popped(topLevel, int(paths.size()));
    else if (paths.size() == old.size() + 1 && paths.mid(0, old.size()) == old)
        emit pushed(topLevel, paths.last());
    else
        emit reset(topLevel, paths);
    emit navigated();
}

void Router::pop()
{
    if (m_top.size() > 1) {
        m_top.removeLast();
        emit popped(topLevel, int(m_top.size()));
        emit navigated();
    } else if (m_top.first() == shell && m_tabs[m_tab].size() > 1) {
        m_tabs[m_tab].removeLast();
        emit popped(m_tab, int(m_tabs[m_tab].size()));
        emit navigated();
    }
}

void Router::selectTab(int tab)
{
    if (tab < 0 || tab > 3)
        return;
    if (tab == m_tab) {
        if (m_tabs[tab].size() > 1) {
            m_tabs[tab] = m_tabs[tab].mid(0, 1);
            emit popped(tab, 1);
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
    if (const auto target = redirect(m_session.state(), here))
        show(Route::parse(*target), true);
}
