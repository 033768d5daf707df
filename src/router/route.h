#pragma once

#include "route_table.h"

#include <QString>

#include <optional>

// One location, read from its path against the route table.
struct Route
{
    const RouteEntry *entry = &notFoundRoute();
    QString path;  // as asked for
    qint64 id = 0; // the ":id" parameter, where the pattern has one

    // A path with a query or fragment, trailing garbage, or an id that is not a decimal
    // integer of at most 18 digits is not found.
    static Route parse(const QString &path);

    QString name() const { return entry->name.toString(); }
    // The shell tab a route belongs to (0-based), or nothing for a full-window route.
    std::optional<int> tab() const;
    QString title() const { return entry->title.toString(); }

    static int tabCount();
    static QString tabPath(int tab);
    // The path of the first route a session of this kind may be on.
    static QString landingPath(RouteAccess access);
};
