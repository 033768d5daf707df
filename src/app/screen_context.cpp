#include "screen_context.h"

#include "app/app_scope.h"
#include "router/router.h"

void ScreenContext::setScope(AppScope *scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    emit changed();
}

void ScreenContext::setPath(const QString &path)
{
    if (path == m_route.path && !path.isEmpty())
        return;
    m_route = Route::parse(path);
    emit changed();
}

Router *ScreenContext::router() const
{
    return m_scope ? m_scope->routerProvider() : nullptr;
}

QString ScreenContext::title() const
{
    // The shell has no title of its own: its tabs have theirs.
    return m_route.path == Router::shell ? QString() : m_route.title();
}
