// Route paths under a fuzzer. A path reaches the router from outside with a notification and is
// opened as it is, so any UTF-8 text must read as a route of the table or as "not found": a
// found route is the one its path names, and whatever is opened, every kind of session ends on
// a route it may stay on.
#include "fuzz_support.h"

#include "router/route.h"
#include "router/router.h"

#include <QStringList>

namespace {

QList<SessionState> sessions()
{
    QList<SessionState> all;
    for (const auto kind : {SessionState::Loading, SessionState::Guest, SessionState::Offline})
        all.append(SessionState{kind, std::nullopt, QString()});
    for (const bool onboarded : {false, true}) {
        Me me;
        me.id = 1;
        me.profile.isOnboarded = onboarded;
        all.append(SessionState{SessionState::Authenticated, me, QString()});
    }
    return all;
}

// The path the table would print for this route: its pattern with the id written out.
QString canonicalPath(const Route &route)
{
    QStringList segments = route.entry->pattern.toString().split(QLatin1Char('/'));
    for (QString &segment : segments) {
        if (segment.startsWith(QLatin1Char(':')))
            segment = QString::number(route.id);
    }
    return segments.join(QLatin1Char('/'));
}

void checkRoute(const Route &route, const QString &path)
{
    FUZZ_REQUIRE(route.path == path);
    FUZZ_REQUIRE(!route.name().isEmpty() && !route.title().isEmpty());
    if (route.entry == &notFoundRoute()) {
        FUZZ_REQUIRE(!route.tab());
        return;
    }
    FUZZ_REQUIRE(path.startsWith(QLatin1Char('/')));
    FUZZ_REQUIRE(!path.contains(QLatin1Char('?')) && !path.contains(QLatin1Char('#')));
    FUZZ_REQUIRE(route.id >= 0);
    const Route again = Route::parse(canonicalPath(route));
    FUZZ_REQUIRE(again.entry == route.entry && again.id == route.id);
    if (const auto tab = route.tab()) {
        FUZZ_REQUIRE(*tab >= 0 && *tab < Route::tabCount());
        FUZZ_REQUIRE(Route::tabPath(*tab) == route.entry->pattern);
    }
}

void checkSession(const SessionState &session, const Route &route, const QString &path)
{
    // A redirect goes to a route of the table on which the session may stay.
    if (const auto target = Router::redirect(session, route)) {
        const Route landing = Route::parse(*target);
        FUZZ_REQUIRE(landing.entry != &notFoundRoute());
        FUZZ_REQUIRE(!Router::redirect(session, landing));
    }
    Router router([&session] { return session; });
    router.open(path);
    const QString location = router.location();
    FUZZ_REQUIRE(!Router::redirect(session, Route::parse(location)));
    FUZZ_REQUIRE(!router.screenFor(location).isEmpty());
    router.back();
    router.go(path);
    FUZZ_REQUIRE(!Router::redirect(session, Route::parse(router.location())));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quietQt();
    static const QList<SessionState> all = sessions();
    const QString path = QString::fromUtf8(fuzz::bytes(data, size));
    const Route route = Route::parse(path);
    checkRoute(route, path);
    for (const SessionState &session : all)
        checkSession(session, route, path);
    return 0;
}
