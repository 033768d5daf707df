/*
 * Checks how paths become routes, the facts derived from the route table (tab order, titles,
 * landing paths, unique names), the static redirect rule for each session kind, and a live Router
 * driven by a SessionNotifier. The data-driven slots pair a `_data` table with a slot that reads
 * each row through QFETCH. Fixture builds the whole session stack and connects the session's
 * stateChanged signal to the router. The live tests first wait for that session to settle as a
 * guest, then push it through apply and forget and read the router's location and stacks.
 */
#include "core/api_client.h"
#include "core/push.h"
#include "core/token_storage.h"
#include "data/repositories/auth_repository.h"
#include "providers/session_notifier.h"
#include "router/router.h"

#include "support/await.h"
#include "support/test_registry.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {
// Only the onboarding flag varies. The redirect rows and the live tests key on that flag alone.
Me user(bool onboarded)
{
    Me me;
    me.id = 1;
    me.name = QStringLiteral("Анна");
    me.profile.isOnboarded = onboarded;
    return me;
}

// Only Authenticated gets a user, so the `onboarded` column has no effect on the Loading, Offline
// and Guest rows.
SessionState state(SessionState::Kind kind, bool onboarded = true)
{
    SessionState s;
    s.kind = kind;
    if (kind == SessionState::Authenticated)
        s.me = user(onboarded);
    return s;
}

// A session that settles as a guest (nothing stored), then is driven by the test.
struct Fixture
{
    // C++ constructs members in declaration order, and each member here takes references to the
    // ones above it. Moving a line up would hand a later member a reference to an object that is
    // not yet constructed.
    MemoryStore store;
    TokenStorage tokens{store, QStringLiteral("http://127.0.0.1:9")};
    ApiClient api{tokens, {}, QStringLiteral("http://127.0.0.1:9/api/v1")};
    AuthRepository auth{api};
    Push push{std::make_unique<UnavailablePushBackend>()};
    SessionNotifier session{auth, tokens, push};
    // The lambda reads the session's state at every call instead of holding a copy. session is
    // declared above router, so it exists before the router can call the lambda.
    Router router{[this] { return session.state(); }};

    Fixture()
    {
        // The connection is made once every member exists. Without it the router never reacts to
        // the session and would stay on "/".
        QObject::connect(&session, &SessionNotifier::stateChanged, &router,
                         &Router::sessionChanged);
    }
};
} // namespace

// QTest::addColumn and QFETCH store cells in QVariant, which needs the enum registered as a
// metatype.
Q_DECLARE_METATYPE(SessionState::Kind)

class TestRouter : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("id");
        // The id is read as decimal, so "/chat/007" gives 7, as the next row shows.
        QTest::newRow("chat") << "/chat/17"
                              << "chat" << qint64(17);
        QTest::newRow("chat leading zero") << "/chat/007"
                                           << "chat" << qint64(7);
        QTest::newRow("chat letters") << "/chat/abc"
                                      << "notFound" << qint64(0);
        QTest::newRow("chat negative") << "/chat/-3"
                                       << "notFound" << qint64(0);
        QTest::newRow("chat empty") << "/chat/"
                                    << "notFound" << qint64(0);
        // Twenty nines exceed the qint64 maximum of about 9.2e18, so the path is rejected instead
        // of wrapping.
        QTest::newRow("chat huge") << "/chat/99999999999999999999"
                                   << "notFound" << qint64(0);
        QTest::newRow("chat with more") << "/chat/5/x"
                                        << "notFound" << qint64(0);
        // Queries are not stripped, and neither are trailing slashes (see "/likes/"). Only exact
        // bare paths match.
        QTest::newRow("chat with query") << "/chat/5?x=1"
                                         << "notFound" << qint64(0);
        QTest::newRow("unknown") << "/nowhere"
                                 << "notFound" << qint64(0);
        QTest::newRow("empty") << ""
                               << "notFound" << qint64(0);
        QTest::newRow("no slash") << "likes"
                                  << "notFound" << qint64(0);
        QTest::newRow("trailing slash") << "/likes/"
                                        << "notFound" << qint64(0);
        // A route without an id reports id 0, as every non-chat row expects.
        QTest::newRow("root") << "/"
                              << "splash" << qint64(0);
        QTest::newRow("likes") << "/likes"
                               << "likes" << qint64(0);
        // Route names need not match paths: "/matches" is named "matchups".
        QTest::newRow("matches") << "/matches"
                                 << "matchups" << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(qint64, id);
        const Route route = Route::parse(path);
        QCOMPARE(route.name(), name);
        QCOMPARE(route.id, id);
    }

    // What the shell and the redirect read off the table.
    void tableDerivedFacts()
    {
        // The loop checks that tabPath(i) and parse(path).tab() are inverses for indices 0 to 3.
        // For example, tabPath(2) is "/matches", and "/matches" parses back to tab 2.
        QCOMPARE(Route::tabCount(), 4);
        const QStringList tabs{"/discover", "/likes", "/matches", "/profile"};
        for (int i = 0; i < tabs.size(); ++i) {
            QCOMPARE(Route::tabPath(i), tabs[i]);
            QCOMPARE(Route::parse(tabs[i]).tab(), std::optional<int>(i));
        }
        QCOMPARE(Route::parse("/chat/1").tab(), std::nullopt);
        QCOMPARE(Route::parse("/matches").title(), QStringLiteral("Чаты"));
        QCOMPARE(Route::landingPath(RouteAccess::Splash), QStringLiteral("/"));
        QCOMPARE(Route::landingPath(RouteAccess::Guest), QStringLiteral("/login"));
        QCOMPARE(Route::landingPath(RouteAccess::Onboarding), QStringLiteral("/onboarding"));
        QCOMPARE(Route::landingPath(RouteAccess::Member), QStringLiteral("/discover"));
        // Every name is unique: views and tests find routes by it.
        QSet<QString> names;
        for (const RouteEntry &entry : routeTable())
            names.insert(entry.name.toString());
        // Collecting the names into a set makes its size smaller than the table exactly when two
        // entries share a name.
        QCOMPARE(names.size(), qsizetype(routeTable().size()));
    }

    void redirect_data()
    {
        QTest::addColumn<SessionState::Kind>("kind");
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("result"); // empty: stays
        using S = SessionState;
        // While Loading, only "/" is allowed, and any other target goes to the splash. Offline is
        // treated the same way.
        QTest::newRow("loading /") << S::Loading << true << "/"
                                   << "";
        QTest::newRow("loading /discover") << S::Loading << true << "/discover"
                                           << "/";
        QTest::newRow("offline /chat/1") << S::Offline << true << "/chat/1"
                                         << "/";
        QTest::newRow("guest /login") << S::Guest << true << "/login"
                                      << "";
        QTest::newRow("guest /register") << S::Guest << true << "/register"
                                         << "";
        // A guest may stay on /login and /register. Everything else, including unknown paths, goes
        // to /login.
        QTest::newRow("guest /") << S::Guest << true << "/"
                                 << "/login";
        QTest::newRow("guest unknown") << S::Guest << true << "/nowhere"
                                       << "/login";
        // An onboarded user is moved off the splash, login and onboarding to /discover. Any other
        // path stays, even an unknown one, which then shows the not-found page.
        QTest::newRow("onboarded /") << S::Authenticated << true << "/"
                                     << "/discover";
        QTest::newRow("onboarded /login") << S::Authenticated << true << "/login"
                                          << "/discover";
        QTest::newRow("onboarded /onboarding") << S::Authenticated << true << "/onboarding"
                                               << "/discover";
        QTest::newRow("onboarded /settings") << S::Authenticated << true << "/settings"
                                             << "";
        QTest::newRow("onboarded unknown") << S::Authenticated << true << "/nowhere"
                                           << "";
        // A user who is not onboarded is held on /onboarding whatever the target.
        QTest::newRow("new /onboarding") << S::Authenticated << false << "/onboarding"
                                         << "";
        QTest::newRow("new /settings") << S::Authenticated << false << "/settings"
                                       << "/onboarding";
        QTest::newRow("new /discover") << S::Authenticated << false << "/discover"
                                       << "/onboarding";
    }
    void redirect()
    {
        QFETCH(SessionState::Kind, kind);
        QFETCH(bool, onboarded);
        QFETCH(QString, target);
        QFETCH(QString, result);
        // An empty optional means "stay". value_or maps it to an empty string so it matches the
        // empty `result` cells. Worked example: a guest at "/" goes to "/login", and a guest at
        // "/login" stays there.
        const auto to = Router::redirect(state(kind, onboarded), Route::parse(target));
        QCOMPARE(to.value_or(QString()), result);
        // Never more than one redirect in a row.
        if (to)
            QVERIFY(!Router::redirect(state(kind, onboarded), Route::parse(*to)));
    }

    void sessionDrivesScreens()
    {
        Fixture f;
        // The session starts in Loading, so the router sits on the splash. QTRY_COMPARE runs the
        // event loop until the empty MemoryStore settles the session as a guest.
        QCOMPARE(f.router.location(), QStringLiteral("/")); // loading at start
        QTRY_COMPARE(f.router.location(), QStringLiteral("/login"));
        f.router.go("/register");
        QCOMPARE(f.router.location(), QStringLiteral("/register"));
        // open goes through the same redirect as go. A guest asking for /settings lands on /login.
        f.router.open("/settings");
        QCOMPARE(f.router.location(), QStringLiteral("/login"));

        // A user who is not onboarded is kept on onboarding.
        f.session.apply(user(false));
        // Compared without waiting, so apply must reach the router through the direct connection
        // before it returns.
        QCOMPARE(f.router.location(), QStringLiteral("/onboarding"));
        f.router.open("/settings");
        QCOMPARE(f.router.location(), QStringLiteral("/onboarding"));

        f.session.apply(user(true));
        QCOMPARE(f.router.location(), QStringLiteral("/discover"));
        // Tab routes live inside the shell, so after sign-in the top-level stack holds only the
        // shell entry.
        QCOMPARE(f.router.stack(Router::topLevel), QStringList{Router::shell});
        // An onboarded member asking for /login is redirected back to /discover.
        f.router.go("/login");
        QCOMPARE(f.router.location(), QStringLiteral("/discover"));

        // Sign-out from settings: replaced by sign-in.
        f.router.open("/settings");
        QCOMPARE(f.router.location(), QStringLiteral("/settings"));
        // awaitTask runs the event loop until forget finishes. The top-level stack is then
        // replaced outright, with no /settings left under /login.
        awaitTask(f.session.forget());
        QCOMPARE(f.router.location(), QStringLiteral("/login"));
        QCOMPARE(f.router.stack(Router::topLevel), QStringList{"/login"});
    }

    void openBackAndTabs()
    {
        Fixture f;
        QTRY_COMPARE(f.router.location(), QStringLiteral("/login"));
        f.session.apply(user(true));
        // The spies are made after apply, so the sign-in navigation is not counted. opened.count()
        // of 1 refers to the chat alone.
        QSignalSpy opened(&f.router, &Router::opened);
        QSignalSpy closed(&f.router, &Router::closed);

        // Index 2 is "/matches" in the tab order checked in tableDerivedFacts.
        f.router.selectTab(2);
        QCOMPARE(f.router.location(), QStringLiteral("/matches"));
        f.router.open("/chat/17"); // e.g. from a notification: above the current tab
        QCOMPARE(f.router.location(), QStringLiteral("/chat/17"));
        QCOMPARE(opened.count(), 1);
        // The first argument of `opened` is the stack the page went onto: the chat is pushed on
        // topLevel, above the shell.
        QCOMPARE(opened.at(0).at(0).toInt(), Router::topLevel);
        f.router.back();
        QCOMPARE(f.router.location(), QStringLiteral("/matches"));
        QCOMPARE(closed.at(0).at(1).toInt(), 1);

        // A shell route opened from a page above the shell shows its tab.
        f.router.open("/settings");
        f.router.open("/likes");
        QCOMPARE(f.router.location(), QStringLiteral("/likes"));
        QCOMPARE(f.router.tab(), 1);
        // /settings is gone from the top-level stack, not merely covered by the shell.
        QCOMPARE(f.router.stack(Router::topLevel), QStringList{Router::shell});

        // Not in the table: a page of its own, with a way back.
        f.router.open("/chat/abc");
        // "/chat/abc" parses to notFound, as in the parse rows, but the router still opens it and
        // keeps that path as its location.
        QCOMPARE(Route::parse(f.router.location()).name(), QStringLiteral("notFound"));
        QCOMPARE(f.router.screenFor(f.router.location()),
                 QUrl("qrc:/Velmora/features/common/NotFoundPage.qml"));
        // Going back from the not-found page returns to /likes, so that page had been pushed above
        // the shell.
        f.router.back();
        QCOMPARE(f.router.location(), QStringLiteral("/likes"));
        f.router.selectTab(7); // out of range: ignored
        QCOMPARE(f.router.tab(), 1);
    }
};

// The class is declared in this .cpp, so its moc output has to be included below for Q_OBJECT to
// link.
VELMORA_TEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
