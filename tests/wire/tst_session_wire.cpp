/*
 * Drives the whole application scope against a loopback HTTP peer to check how the session starts,
 * signs in, signs out and reacts to server answers. Each test builds a Fixture, registers canned
 * answers on the peer per method and path, and only then calls start() so the session's first
 * request finds its answer. Assertions read the session state, the in-memory secure store and the
 * requests the peer recorded. Timing matters throughout: some checks run right after a call
 * returns to prove work was not done synchronously, others use QTRY or spin to let background
 * requests finish.
 */
#include "app/app_scope.h"
#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/push.h"
#include "core/token_storage.h"
#include "data/repositories/auth_repository.h"
#include "models/deck.h"
#include "providers/async_value.h"
#include "providers/people_actions.h"
#include "providers/session_notifier.h"

#include "support/await.h"
#include "support/fake_push_backend.h"
#include "support/http_peer.h"
#include "support/stored_token.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {
// Builds the user object returned by the service; the name is pasted in unescaped, so it must not
// contain a quote or backslash.
QByteArray meJson(const char *name = "Анна")
{
    return QByteArray(R"({"id":1,"name":")") + name + R"(","email":"a@b.ru","profile":{"gender":"f",
        "birthdate":"2000-01-01","seeking":"m","relationship_goal":"g"}})";
}

// The whole scope, as the application builds it, against a peer on loopback.
struct Fixture
{
    // Declared first so it is destroyed last, after the scope that sends requests to it.
    HttpPeer peer;
    // Ownership passes to the scope through the overrides; the raw pointer is kept only to inspect
    // or break the store.
    MemoryStore *store = new MemoryStore;
    FakePushBackend *backend = new FakePushBackend;
    // Declared after backend, which it takes ownership of, and before scope, so it outlives the
    // scope that is handed its address.
    Push push{std::unique_ptr<PushBackend>(backend)};
    std::unique_ptr<AppScope> scope;
    SessionNotifier *session = nullptr;

    // Everything the scope reads at creation (stored token, push readiness) is prepared before the
    // scope is built.
    Fixture(bool storedToken, bool pushAvailable = false)
    {
        if (storedToken)
            keepToken(*store, QStringLiteral("stored"), peer.baseUrl());
        // Must be set before init() runs, since init is where the backend's failure is observed.
        backend->failInit = !pushAvailable;
        // The ignore is registered before init() because that is where the debug line is expected;
        // QTest also fails the test if the expected message never arrives.
        if (!pushAvailable)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Пуши недоступны.*"));
        awaitTask(push.init());
        AppScope::Overrides o;
        o.secureStore.reset(store);
        o.apiBaseUrl = peer.baseUrl() + "/api/v1";
        o.push = &push;
        scope = std::make_unique<AppScope>(std::move(o));
    }
    // Creating the session provider is what triggers the restore, so tests register peer answers
    // before calling this.
    void start() { session = scope->sessionProvider(); }
    bool tokenStored() const { return store->values.contains("velmora_api_token"); }
    // Lists recorded requests as "METHOD path" with the seven-character "/api/v1" prefix removed,
    // e.g. "/api/v1/auth/login" becomes "/auth/login".
    QStringList sent() const
    {
        QStringList lines;
        for (const auto &r : peer.requests())
            lines << QString::fromLatin1(r.method) + ' ' + r.path.mid(7);
        return lines;
    }
};
} // namespace

// Each slot is an independent scenario with its own Fixture or scope, so no peer answers or stored
// values carry over between tests.
class TestSessionWire : public QObject
{
    Q_OBJECT
private slots:
    // One row per answer to the start-up profile request: the expected state, the message shown,
    // whether the token survives, and how many requests reached the peer.
    void restore_data()
    {
        QTest::addColumn<bool>("storedToken");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("tokenKept");
        QTest::addColumn<int>("requests");
        const auto guest = int(SessionState::Guest);
        const auto offline = int(SessionState::Offline);
        const QString serverFault = "Ошибка на сервере. Попробуйте позже.";
        // With nothing stored the session goes straight to Guest and the peer sees zero requests.
        QTest::newRow("no token: guest, no request")
            << false << 200 << QByteArray() << guest << "" << false << 0;
        QTest::newRow("answered") << true << 200 << "{\"data\":" + meJson() + "}"
                                  << int(SessionState::Authenticated) << "" << true << 1;
        // A 401 drops to Guest silently and deletes the stored token.
        QTest::newRow("401: token deleted")
            << true << 401 << QByteArray("{}") << guest << "" << false << 1;
        // A ban also deletes the token; without a message in the body the fixed ban text is shown.
        QTest::newRow("403 banned: sign-in says so")
            << true << 403 << QByteArray(R"({"code":"account_banned"})") << guest
            << "Аккаунт заблокирован." << false << 1;
        // When the ban body carries its own message, that text replaces the fixed one.
        QTest::newRow("403 banned: the service's own words")
            << true << 403 << QByteArray(R"({"code":"account_banned","message":"Бан до мая."})")
            << guest << "Бан до мая." << false << 1;
        // Every other answer is a passing fault: the token stays and the splash offers a retry.
        QTest::newRow("403 other code") << true << 403 << QByteArray(R"({"code":"nope"})")
                                        << offline << "Доступ закрыт." << true << 1;
        QTest::newRow("404") << true << 404 << QByteArray("{}") << offline << "Не найдено." << true
                             << 1;
        QTest::newRow("429") << true << 429 << QByteArray("{}") << offline
                             << "Слишком часто. Немного подождите." << true << 1;
        QTest::newRow("500") << true << 500 << QByteArray("{}") << offline << serverFault << true
                             << 1;
        QTest::newRow("503 maintenance") << true << 503 << QByteArray(R"({"message":"Работы."})")
                                         << offline << "Работы." << true << 1;
        // A 200 whose data lacks the expected profile fields counts as a passing fault, not as a
        // sign-out.
        QTest::newRow("200 of the wrong shape")
            << true << 200 << QByteArray(R"({"data":{"id":1}})") << offline
            << "Не удалось прочитать ответ сервера." << true << 1;
        QTest::newRow("200 not JSON") << true << 200 << QByteArray("{\"data\":") << offline
                                      << "Что-то пошло не так." << true << 1;
    }
    // The first check must see Loading immediately after start(), proving the restore runs after
    // creation rather than inside it.
    void restore()
    {
        QFETCH(bool, storedToken);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, tokenKept);
        QFETCH(int, requests);
        Fixture f(storedToken);
        f.peer.answer("GET", "/api/v1/auth/me", {status, body, "application/json"});
        // Only the wrong-shape row logs the parse warning, so the expectation is registered just
        // for that row.
        if (QByteArray(QTest::currentDataTag()).contains("wrong shape"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ответ сервера не прочитан.*"));
        f.start();
        QCOMPARE(f.session->state().kind, SessionState::Loading); // not inside the creation
        QTRY_COMPARE(int(f.session->state().kind), kind);
        // After QTRY first sees the expected kind, spin(30) and a second comparison prove that
        // state is final rather than passed through on the way to another.
        spin(30);
        QCOMPARE(int(f.session->state().kind), kind);
        QCOMPARE(f.session->message(), message);
        QCOMPARE(f.tokenStored(), tokenKept);
        QCOMPARE(f.peer.count(), requests);
    }

    // A token issued by another service (a changed address) is not this service's: the start
    // asks to sign in, sends it nowhere and leaves it where it is.
    void tokenOfAnotherServiceIsNotSent()
    {
        // Starts with no token so that the only stored token is the one written below with a
        // different origin.
        Fixture f(false);
        // The origin saved with this token differs from the peer's base URL, so the session must
        // treat it as foreign.
        keepToken(*f.store, QStringLiteral("other|secret"), QStringLiteral("http://127.0.0.1:1"));
        // The profile is answered with success, so if the foreign token were sent the session
        // would reach Authenticated and the Guest check below would fail.
        f.peer.answer("GET", "/api/v1/auth/me",
                      {200, "{\"data\":" + meJson() + "}", "application/json"});
        f.start();
        QTRY_COMPARE(int(f.session->state().kind), int(SessionState::Guest));
        // A sign-in form's request goes out without it.
        f.peer.answer("POST", "/api/v1/auth/login",
                      {422, R"({"message":"Неверный email или пароль."})", "application/json"});
        // The login is expected to be refused; the exception is swallowed because only the
        // outgoing headers are under test.
        try {
            awaitTask(
                f.scope->authRepository().login(QStringLiteral("a@b.ru"), QStringLiteral("x")));
        } catch (const ApiException &) {
        }
        // Covers every recorded request, including the login, so no request anywhere carried the
        // foreign token.
        for (const auto &request : f.peer.requests())
            QVERIFY2(!request.hasHeader("Authorization"), qPrintable(request.path));
        // Both the token and its origin stay untouched: a foreign token is ignored, not deleted.
        QCOMPARE(f.store->values.value(QStringLiteral("velmora_api_token")),
                 QStringLiteral("other|secret"));
        QCOMPARE(f.store->values.value(QStringLiteral("velmora_api_token_origin")),
                 QStringLiteral("http://127.0.0.1:1"));
    }

    // A passing fault at start, then the service is back: "Повторить" restores the session.
    void passingFaultThenRetry()
    {
        Fixture f(true);
        f.peer.answer("GET", "/api/v1/auth/me", {503, "{}", "application/json"});
        f.start();
        QTRY_COMPARE(f.session->state().kind, SessionState::Offline);
        // Registering a new answer for the same route is what the retry receives; the earlier 503
        // would leave it Offline.
        f.peer.answer("GET", "/api/v1/auth/me",
                      {200, "{\"data\":" + meJson() + "}", "application/json"});
        awaitTask(f.session->retry());
        QCOMPARE(f.session->state().kind, SessionState::Authenticated);
        // The retry sends the original stored token as a bearer header.
        QCOMPARE(f.peer.last().header("authorization"), QByteArray("Bearer stored"));
    }

    void offlineThenRetry()
    {
        // Listening and then closing yields a local port with nothing behind it, so requests fail
        // at the connection level instead of with an HTTP status.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString base = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(probe.serverPort());
        probe.close();
        auto *store = new MemoryStore;
        keepToken(*store, QStringLiteral("stored"), base);
        // No push override is given here, unlike the Fixture, so the scope is built with only a
        // store and base URL.
        AppScope::Overrides o;
        o.secureStore.reset(store);
        o.apiBaseUrl = base;
        AppScope scope(std::move(o));
        SessionNotifier *session = scope.sessionProvider();
        QTRY_COMPARE(session->state().kind, SessionState::Offline);
        // The connection-failure message names the configured base URL.
        QCOMPARE(session->message(), "Нет связи с сервером. Проверьте, что " + base + " доступен.");
        // A connection failure keeps the stored token so a later retry can use it.
        QVERIFY(store->values.contains("velmora_api_token"));

        QSignalSpy changes(session, &SessionNotifier::stateChanged);
        // The task is held, not awaited, so the synchronous switch to Loading can be checked
        // before it completes.
        auto retry = session->retry();
        QCOMPARE(session->state().kind, SessionState::Loading); // the spinner again
        awaitTask(std::move(retry));
        QCOMPARE(session->state().kind, SessionState::Offline);
        // Two notifications: one for Loading and one for the final Offline.
        QCOMPARE(changes.count(), 2);
    }

    void loginRegistersDeviceInBackground()
    {
        // Push is available, so a successful sign-in should register the device.
        Fixture f(false, true);
        f.start();
        QTRY_COMPARE(f.session->state().kind, SessionState::Guest);
        f.peer.answer("POST", "/api/v1/auth/login",
                      {200, R"({"token":"new-t","user":)" + meJson() + "}", "application/json"});
        awaitTask(f.session->login("a@b.ru", "pw"));
        QCOMPARE(f.session->state().kind, SessionState::Authenticated);
        QCOMPARE(f.store->values.value("velmora_api_token"), QStringLiteral("new-t"));
        // Checked straight after login returns: only the login has been sent, so the device
        // registration was not awaited.
        QCOMPARE(f.sent(), QStringList{"POST /auth/login"}); // the device is not waited for
        QTRY_COMPARE(f.sent(), (QStringList{"POST /auth/login", "POST /devices"}));
        // The device token in the body comes from the fake push backend; the request is authorised
        // with the freshly issued token.
        QCOMPARE(f.peer.last().body, QByteArray(R"({"token":"device-1","platform":"android"})"));
        QCOMPARE(f.peer.last().header("authorization"), QByteArray("Bearer new-t"));
    }

    // The keyring refuses the new token: the sign-in is used for the run, the user is told
    // once, and nothing lands in the store.
    void loginWithRefusingStore()
    {
        Fixture f(false);
        f.start();
        QTRY_COMPARE(f.session->state().kind, SessionState::Guest);
        // The store starts failing only after the Guest start, so the start itself is unaffected.
        f.store->failing = true;
        QSignalSpy notices(f.session, &SessionNotifier::notice);
        f.peer.answer("POST", "/api/v1/auth/login",
                      {200, R"({"token":"run-t","user":)" + meJson() + "}", "application/json"});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Токен не сохранён.*"));
        awaitTask(f.session->login("a@b.ru", "pw"));
        QCOMPARE(f.session->state().kind, SessionState::Authenticated);
        // A single notice tells the user the sign-in will not persist.
        QCOMPARE(notices.count(), 1);
        QVERIFY(!f.tokenStored());
        f.peer.answer("GET", "/api/v1/blocks", {200, R"({"data":[]})", "application/json"});
        // The token survives in memory: later requests still carry it although the store never
        // received it.
        awaitTask(f.scope->apiClient().get("/blocks"));
        QCOMPARE(f.peer.last().header("authorization"), QByteArray("Bearer run-t"));

        // Signing out ends its use even though the store still cannot be written.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Токен не удалён.*"));
        // Logout still ends the token's use even though deleting it from the failing store logs a
        // warning.
        awaitTask(f.session->logout());
        QCOMPARE(f.session->state().kind, SessionState::Guest);
        awaitTask(f.scope->apiClient().get("/blocks"));
        QVERIFY(!f.peer.last().hasHeader("authorization"));
        // The failed delete adds no second notice; the count stays at one.
        QCOMPARE(notices.count(), 1);
    }

    void loginRefused()
    {
        Fixture f(false);
        f.start();
        QTRY_COMPARE(f.session->state().kind, SessionState::Guest);
        QSignalSpy changes(f.session, &SessionNotifier::stateChanged);
        // The service answers 422 with a general message and a per-field error.
        f.peer.answer("POST", "/api/v1/auth/login",
                      {422,
                       R"({"message":"Ошибка","errors":{"email":["Неверный e-mail или пароль."]}})",
                       "application/json"});
        try {
            awaitTask(f.session->login("a@b.ru", "bad"));
            QFAIL("login went through");
        } catch (const ApiException &e) {
            // The field error, not the top-level message, is what the caller sees.
            QCOMPARE(e.message(), QStringLiteral("Неверный e-mail или пароль."));
        }
        QCOMPARE(f.session->state().kind, SessionState::Guest);
        QVERIFY(!f.tokenStored());
        // A refused login emits no state changes at all, not even a passing Loading.
        QCOMPARE(changes.count(), 0);
    }

    void logout_data()
    {
        QTest::addColumn<bool>("pushAvailable");
        QTest::addColumn<QStringList>("sent");
        // Without push only the logout request is sent; with push the device is deleted first, in
        // that order.
        QTest::newRow("push unavailable") << false << QStringList{"POST /auth/logout"};
        QTest::newRow("push available")
            << true << QStringList{"DELETE /devices", "POST /auth/logout"};
    }
    void logout()
    {
        QFETCH(bool, pushAvailable);
        QFETCH(QStringList, sent);
        Fixture f(true, pushAvailable);
        f.peer.answer("GET", "/api/v1/auth/me",
                      {200, "{\"data\":" + meJson() + "}", "application/json"});
        // The logout request fails, yet the session must still end locally; the checks below prove
        // the 500 is ignored.
        f.peer.answer("POST", "/api/v1/auth/logout", {500, "{}", "application/json"}); // ignored
        f.start();
        QTRY_COMPARE(f.session->state().kind, SessionState::Authenticated);
        spin(30); // let the background device registration pass
        // Clearing the recorded requests leaves only those made by logout for comparison.
        f.peer.clear();
        awaitTask(f.session->logout());
        QCOMPARE(f.sent(), sent);
        QCOMPARE(f.session->state().kind, SessionState::Guest);
        QVERIFY(!f.tokenStored());
    }

    // Signing out empties what the account's holders kept; signing in again (the same account)
    // fetches anew and never shows the earlier answers.
    void signOutAndInShowsOnlyNewData()
    {
        // Builds a likes page; likes(2) gives two people with ids 1 and 2 joined by a comma and a
        // meta total of 2.
        const auto likes = [](int count) {
            QByteArray people;
            for (int i = 1; i <= count; ++i)
                people += (i > 1 ? "," : "")
                          + QStringLiteral(R"({"id":%1,"name":"Человек %1","age":25,"photos":[]})")
                                .arg(i)
                                .toUtf8();
            return "{\"data\":[" + people + "],\"meta\":{\"total\":" + QByteArray::number(count)
                   + "}}";
        };
        Fixture f(true);
        f.peer.answer("GET", "/api/v1/auth/me",
                      {200, "{\"data\":" + meJson() + "}", "application/json"});
        f.peer.answer("GET", "/api/v1/likes", {200, likes(6), "application/json"});
        f.peer.answer("GET", "/api/v1/blocks", {200, R"({"data":[]})", "application/json"});
        f.peer.answer("POST", "/api/v1/auth/logout", {200, "{}", "application/json"});
        f.start();
        QTRY_COMPARE(f.session->state().kind, SessionState::Authenticated);
        // Both holders are read after sign-in and the same pointers are checked again after logout
        // and login, proving the holders are reused and emptied rather than replaced.
        AsyncValue<PeopleList> *held = f.scope->likesProvider();
        QTRY_VERIFY(held->value().has_value());
        QCOMPARE(held->value()->total, 6);
        AsyncValue<QList<UserCard>> *blocks = f.scope->blocksProvider();
        QTRY_VERIFY(blocks->value().has_value());

        awaitTask(f.session->logout());
        // Logout empties the held values at once, before any refetch.
        QVERIFY(!held->value().has_value());
        QVERIFY(!blocks->value().has_value());
        // Counts only likes requests so other traffic during the pause does not affect the
        // comparison.
        const auto likesAsked = [&] {
            const auto all = f.peer.requests();
            return std::count_if(all.begin(), all.end(), [](const HttpPeer::Request &r) {
                return r.path == "/api/v1/likes";
            });
        };
        const auto askedBefore = likesAsked();
        spin(50);
        // Holders that were emptied must not fetch while no one is signed in.
        QCOMPARE(likesAsked(), askedBefore); // nothing is fetched while signed out

        // Meanwhile two more people liked the account.
        f.peer.answer("GET", "/api/v1/likes", {200, likes(8), "application/json"});
        f.peer.answer("POST", "/api/v1/auth/login",
                      {200, R"({"token":"again","user":)" + meJson() + "}", "application/json"});
        awaitTask(f.session->login(QStringLiteral("anna@velmora.local"), QStringLiteral("secret")));
        QTRY_VERIFY(held->value().has_value());
        // A total of 8 rather than 6 shows the value was fetched again after sign-in, not restored
        // from before.
        QCOMPARE(held->value()->total, 8);
        QTRY_VERIFY(blocks->value().has_value());

        // A block made anywhere marks the blocked list stale for the next time it is shown.
        f.peer.answer("POST", "/api/v1/blocks", {201, "{}", "application/json"});
        f.peer.answer("GET", "/api/v1/discover", {200, R"({"data":[]})", "application/json"});
        // The blocked list starts fresh; blocking someone through the people actions must mark it
        // stale without refetching it here.
        QVERIFY(!blocks->isStale());
        awaitTask(f.scope->peopleActions()->block(9));
        QVERIFY(blocks->isStale());
    }

    void refreshApplyAndExpiry()
    {
        Fixture f(true);
        f.peer.answer("GET", "/api/v1/auth/me",
                      {200, "{\"data\":" + meJson() + "}", "application/json"});
        f.start();
        QTRY_COMPARE(f.session->state().kind, SessionState::Authenticated);

        QSignalSpy changes(f.session, &SessionNotifier::stateChanged);
        f.peer.answer("GET", "/api/v1/auth/me", {500, "{}", "application/json"});
        // A failing refresh leaves the current profile in place.
        awaitTask(f.session->refresh());
        QCOMPARE(f.session->me()->name, QStringLiteral("Анна")); // kept
        f.peer.answer("GET", "/api/v1/auth/me",
                      {200, "{\"data\":" + meJson("Вера") + "}", "application/json"});
        awaitTask(f.session->refresh());
        QCOMPARE(f.session->me()->name, QStringLiteral("Вера"));
        const Me same = *f.session->me();
        f.session->apply(same);
        f.session->apply(same);
        // The count covers two refreshes and two applies of a value equal to the current one;
        // reaching 3 shows applying an unchanged profile still notifies.
        QCOMPARE(changes.count(), 3); // every signed-in state notifies

        // A 401 on any request signs out and deletes the token; the caller still gets its error.
        f.peer.answer("GET", "/api/v1/blocks", {401, "{}", "application/json"});
        // The caller still receives the exception while the session reacts to the 401 in the
        // background.
        QVERIFY_THROWS_EXCEPTION(ApiException, awaitTask(f.scope->apiClient().get("/blocks")));
        QTRY_COMPARE(f.session->state().kind, SessionState::Guest);
        QVERIFY(!f.tokenStored());
        QCOMPARE(f.session->message(), QString()); // a plain expiry says nothing
        changes.clear();
        // On a session already signed out, expiry handling and forget both do nothing, so no
        // notifications follow the clear.
        awaitTask(f.session->handleExpired()); // already a guest: nothing
        awaitTask(f.session->forget());
        QCOMPARE(changes.count(), 0);
    }

    void renewedTokenWhileSignedOut()
    {
        Fixture f(false, true);
        f.start();
        QTRY_COMPARE(f.session->state().kind, SessionState::Guest);
        // The device registration triggered by the renewal is refused with 401.
        f.peer.answer("POST", "/api/v1/devices", {401, "{}", "application/json"});
        QSignalSpy changes(f.session, &SessionNotifier::stateChanged);
        // The push token is renewed while signed out; the new token is still sent to the service.
        f.backend->renew("renewed-1");
        QTRY_COMPARE(f.sent(), QStringList{"POST /devices"});
        QCOMPARE(f.peer.last().body, QByteArray(R"({"token":"renewed-1","platform":"android"})"));
        spin(30);
        // A 401 on that request does not disturb the guest session, and no state change is
        // emitted.
        QCOMPARE(f.session->state().kind, SessionState::Guest);
        QCOMPARE(changes.count(), 0);
    }
};

// The moc include after this is needed because the Q_OBJECT class is declared in this source file.
VELMORA_TEST_GUILESS_MAIN(TestSessionWire)
#include "tst_session_wire.moc"
