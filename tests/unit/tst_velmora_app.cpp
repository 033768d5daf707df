/*
 * Checks how VelmoraApp routes pushes: a route opened from a notification is held as pendingRoute
 * until the session is authenticated, and then it is given to the Navigator. The Fixture builds a
 * real SessionNotifier over an ApiClient that talks to an HttpPeer, with canned answers for me and
 * login, and a FakePushBackend that simulates taps and a cold-start message. A route from the
 * cold-start message is asked for only after the first frame is drawn.
 */
#include "app/velmora_app.h"
#include "core/api_client.h"
#include "core/push.h"
#include "core/token_storage.h"
#include "data/repositories/auth_repository.h"
#include "providers/session_notifier.h"
#include "router/navigator.h"

#include "support/await.h"
#include "support/fake_push_backend.h"
#include "support/http_peer.h"
#include "support/stored_token.h"
#include "support/test_registry.h"

#include <QTest>

namespace {
// Records every route the app opens, in order, so that tests can compare the whole sequence.
struct Routes : Navigator
{
    QStringList pushed;
    void open(const QString &route) override { pushed << route; }
};

// The answer to the me request; its profile is marked onboarded.
const QByteArray meBody = R"({"data":{"id":1,"name":"A","email":"a@b","profile":{"gender":"f",
    "birthdate":"2000-01-01","seeking":"m","relationship_goal":"g","is_onboarded":true}}})";
const QByteArray signInBody
    = R"({"token":"t","user":{"id":1,"name":"A","email":"a@b","profile":{"gender":"f",
    "birthdate":"2000-01-01","seeking":"m","relationship_goal":"g"}}})";

// A root over a real session that talks to a peer on loopback.
struct Fixture
{
    HttpPeer peer;
    MemoryStore store;
    TokenStorage tokens{store, peer.baseUrl()};
    ApiClient api{tokens, {}, peer.baseUrl() + "/api/v1"};
    AuthRepository auth{api};
    // Ownership passes to Push through the unique_ptr on the next line; the raw pointer stays so
    // that tests can drive the fake backend.
    FakePushBackend *backend = new FakePushBackend;
    Push push{std::unique_ptr<PushBackend>(backend)};
    std::unique_ptr<SessionNotifier> session;
    Routes routes;
    std::unique_ptr<VelmoraApp> root;

    // storedToken decides whether start-up restores a session or lands as Guest. meDelayMs keeps
    // the me answer back, which leaves a window in which the session is still loading.
    explicit Fixture(bool storedToken, int meDelayMs = 0)
    {
        if (storedToken)
            keepToken(store, QStringLiteral("stored"), peer.baseUrl());
        peer.answer("GET", "/api/v1/auth/me", {200, meBody, "application/json", meDelayMs});
        peer.answer("POST", "/api/v1/auth/login", {200, signInBody, "application/json"});
        // Push is initialised before the session and the root are built, so that taps the backend
        // reports can reach them.
        awaitTask(push.init());
        // The session is built after the peer's answers are set, so its first call to me finds
        // them.
        session = std::make_unique<SessionNotifier>(auth, tokens, push);
        root = std::make_unique<VelmoraApp>(*session, push, routes);
    }
};
} // namespace

class TestVelmoraApp : public QObject
{
    Q_OBJECT
private slots:
    void heldWhileRestoringThenPushed()
    {
        Fixture f(true, 300);
        // The 300 ms delay on me keeps the status from being Authenticated yet, so the route has
        // to be held.
        f.backend->click("/chat/17"); // while the session is still loading
        QCOMPARE(f.root->pendingRoute(), QStringLiteral("/chat/17"));
        QVERIFY(f.routes.pushed.isEmpty());
        QTRY_COMPARE(f.session->status(), SessionNotifier::Authenticated);
        QCOMPARE(f.routes.pushed, QStringList{"/chat/17"});
        // The held route is cleared once it is pushed, so it is never opened twice.
        QVERIFY(!f.root->pendingRoute());
    }

    void laterReplacesEarlierUntilSignIn()
    {
        Fixture f(false);
        QTRY_COMPARE(f.session->status(), SessionNotifier::Guest);
        f.backend->click("/likes");
        // A message carrying matchup_id 5 maps to /chat/5 and replaces the held /likes; only the
        // latest route is kept.
        f.backend->open(PushMessage{{{"matchup_id", 5}}, true, {}, {}});
        QCOMPARE(f.root->pendingRoute(), QStringLiteral("/chat/5"));
        // A guest never gets the held route, however long it waits.
        spin(50);
        QVERIFY(f.routes.pushed.isEmpty());
        awaitTask(f.session->login("a@b", "pw"));
        QCOMPARE(f.routes.pushed, QStringList{"/chat/5"});
        // Signed in: pushed at once, never held.
        f.backend->click("/matches");
        QCOMPARE(f.routes.pushed, (QStringList{"/chat/5", "/matches"}));
        QVERIFY(!f.root->pendingRoute());
    }

    void coldStartOnlyAfterFirstFrame()
    {
        Fixture f(true);
        // The message is set before the session resolves. The test then shows that being
        // authenticated alone does not open it.
        f.backend->coldStart = PushMessage{{{"type", "like"}}, true, {}, {}};
        QTRY_COMPARE(f.session->status(), SessionNotifier::Authenticated);
        spin(20);
        QVERIFY(f.routes.pushed.isEmpty());
        // The cold-start route is delivered asynchronously after the first frame, hence QTRY.
        f.root->firstFrameDrawn();
        QTRY_COMPARE(f.routes.pushed, QStringList{"/likes"});
        f.root->firstFrameDrawn(); // later frames ask nothing
        spin(20);
        QCOMPARE(f.routes.pushed.size(), 1);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestVelmoraApp)
#include "tst_velmora_app.moc"
