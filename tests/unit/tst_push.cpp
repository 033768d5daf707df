/*
 * Tests Push, which owns a PushBackend (here a FakePushBackend driven by the test) and turns push
 * data into in-app routes handed to a route handler. init() must run first. If the backend fails
 * to start, Push stays unavailable and ignores tokens, cold starts, renewals and opened pushes.
 * When available, only deliveries flagged as notifications are shown locally, with their route as
 * the payload. Clicks, opens and cold starts route through the handler, renewals emit refreshed,
 * and token() asks permission.
 */
#include "core/push.h"

#include "support/await.h"
#include "support/fake_push_backend.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

class TestPush : public QObject
{
    Q_OBJECT
private slots:
    void route_data()
    {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QString>("route");
        // A matchup id, whether a number or text, routes to that chat. An empty id falls back to
        // the type: "like" goes to the likes screen, and anything else to matches.
        QTest::newRow("matchup") << QVariantMap{{"matchup_id", 42}, {"type", "like"}} << "/chat/42";
        QTest::newRow("matchup text") << QVariantMap{{"matchup_id", "17"}} << "/chat/17";
        QTest::newRow("empty matchup, like")
            << QVariantMap{{"matchup_id", ""}, {"type", "like"}} << "/likes";
        QTest::newRow("message type") << QVariantMap{{"type", "message"}} << "/matches";
        QTest::newRow("nothing") << QVariantMap{} << "/matches";
    }
    void route()
    {
        QFETCH(QVariantMap, data);
        QFETCH(QString, route);
        QCOMPARE(Push::route(PushMessage{data, false, {}, {}}), route);
    }

    void unavailable()
    {
        // The raw pointer is kept so the test can drive the fake after ownership moves into Push
        // through the unique_ptr.
        auto *backend = new FakePushBackend;
        backend->failInit = true;
        Push push{std::unique_ptr<PushBackend>(backend)};
        // The failed init is expected to log this debug line; ignoreMessage marks it as expected.
        QTest::ignoreMessage(QtDebugMsg, "Пуши недоступны: no push service");
        awaitTask(push.init());
        QVERIFY(!push.isAvailable());
        QSignalSpy refreshed(&push, &Push::refreshed);
        QVERIFY(!awaitTask(push.token()));
        QVERIFY(!awaitTask(push.currentToken()));
        QCOMPARE(backend->permissionRequests, 0);
        QStringList routes;
        push.setRouteHandler([&](const QString &r) { routes << r; });
        backend->coldStart = PushMessage{{{"type", "like"}}, true, {}, {}};
        awaitTask(push.checkColdStart());
        backend->renew("t2");
        backend->open(PushMessage{});
        QCOMPARE(refreshed.count(), 0);
        QVERIFY(routes.isEmpty());
    }

    void available()
    {
        auto *backend = new FakePushBackend;
        Push push{std::unique_ptr<PushBackend>(backend)};
        awaitTask(push.init());
        QVERIFY(push.isAvailable());

        // A click before the handler is set is missed.
        backend->open(PushMessage{{{"matchup_id", 1}}, true, {}, {}});
        QStringList routes;
        push.setRouteHandler([&](const QString &r) { routes << r; });

        // Only the second delivery has its notification flag set, so only it is shown. spin(10)
        // lets any queued handling run before the count is checked.
        backend->deliver(PushMessage{{{"matchup_id", 5}}, false, "data only", {}});
        backend->deliver(PushMessage{{{"type", "like"}}, true, "Новая симпатия", "b"});
        spin(10);
        QCOMPARE(backend->shown.size(), 1);
        QCOMPARE(backend->shown[0].payload, QStringLiteral("/likes"));

        // A click with an empty payload is not routed, while a non-empty payload is passed on
        // unchanged as the route.
        backend->click(QString()); // no payload: nothing
        backend->click("/chat/9");
        backend->open(PushMessage{{{"matchup_id", 3}}, true, {}, {}});
        backend->coldStart = PushMessage{{{"type", "match"}}, true, {}, {}};
        awaitTask(push.checkColdStart());
        // The order matches the calls: the click payload, then the opened push's chat, then the
        // cold-start push's type fallback.
        QCOMPARE(routes, (QStringList{"/chat/9", "/chat/3", "/matches"}));

        QSignalSpy refreshed(&push, &Push::refreshed);
        backend->renew("t2");
        QCOMPARE(refreshed.count(), 1);

        // The first token() call requests permission; currentToken() returns the same token
        // without asking again.
        QCOMPARE(awaitTask(push.token()), QStringLiteral("device-1"));
        QCOMPARE(backend->permissionRequests, 1);
        QCOMPARE(awaitTask(push.currentToken()), QStringLiteral("device-1"));
        QCOMPARE(backend->permissionRequests, 1);
        backend->grantPermission = false;
        // A refused permission yields no token.
        QVERIFY(!awaitTask(push.token()));
        backend->grantPermission = true;
        backend->failToken = true;
        // A failing token service is logged, and afterwards currentToken() also has no token.
        QTest::ignoreMessage(QtDebugMsg, "Токен пушей не получен: token service down");
        QVERIFY(!awaitTask(push.token()));
        QVERIFY(!awaitTask(push.currentToken()));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestPush)
#include "tst_push.moc"
