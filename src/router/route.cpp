/*
 * Reads a path into a Route by trying each table pattern in order and taking the first that
 * matches segment by segment. Tab indexes count only Tab entries, so a tab's index is its place
 * among them, not in the whole table.
 */
#include "route.h"

#include <QList>

#include <algorithm>

namespace {
bool isDecimal(QStringView text)
{
    // At most 18 digits keeps toLongLong inside qint64: 999999999999999999 fits, while 19 digits
    // could overflow.
    return !text.isEmpty() && text.size() <= 18
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Matches `path` against `pattern` segment by segment; a ":name" segment takes a decimal id.
bool matches(QStringView pattern, QStringView path, qint64 *id)
{
    const auto want = pattern.split(u'/');
    const auto have = path.split(u'/');
    // Splitting on '/' makes segment counts comparable: "/chat/5" gives "", "chat", "5", so
    // "/chat" or "/chat/5/x" fail here.
    if (want.size() != have.size())
        return false;
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (want[i].startsWith(u':')) {
            if (!isDecimal(have[i]))
                return false;
            *id = have[i].toLongLong();
        } else if (want[i] != have[i]) {
            return false;
        }
    }
    return true;
}
} // namespace

Route Route::parse(const QString &path)
{
    Route route;
    route.path = path;
    // A path without a leading slash keeps the not-found entry that a Route starts with.
    if (!path.startsWith(u'/'))
        return route;
    for (const RouteEntry &entry : routeTable()) {
        qint64 id = 0;
        if (matches(entry.pattern, path, &id)) {
            route.entry = &entry;
            route.id = id;
            break;
        }
    }
    return route;
}

std::optional<int> Route::tab() const
{
    // The not-found entry is Pushed, so an unknown path yields nothing here.
    if (entry->kind != RouteKind::Tab)
        return std::nullopt;
    int index = 0;
    for (const RouteEntry &other : routeTable()) {
        if (&other == entry)
            return index;
        if (other.kind == RouteKind::Tab)
            ++index;
    }
    return std::nullopt;
}

int Route::tabCount()
{
    const auto table = routeTable();
    return int(std::count_if(table.begin(), table.end(),
                             [](const RouteEntry &r) { return r.kind == RouteKind::Tab; }));
}

QString Route::tabPath(int tab)
{
    int index = 0;
    for (const RouteEntry &entry : routeTable()) {
        if (entry.kind != RouteKind::Tab)
            continue;
        if (index++ == tab)
            return entry.pattern.toString();
    }
    return {};
}

QString Route::landingPath(RouteAccess access)
{
    if (access == RouteAccess::Member)
        return tabPath(0);
    for (const RouteEntry &entry : routeTable()) {
        if (entry.access == access)
            return entry.pattern.toString();
    }
    return {};
}
