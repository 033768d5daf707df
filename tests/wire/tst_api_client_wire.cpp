/*
 * Runs ApiClient against a local HttpPeer over real HTTP and checks what goes out on the wire and
 * how each answer becomes a value or an ApiException. Each test queues answers on the peer, awaits
 * one client task, then inspects the request the peer recorded last. Fixture shares one
 * TokenStorage over an in-memory store, so writing or clearing a token there changes the next
 * request. A callback counts the expired-session reports, so each test can check when one fires.
 * failureOf turns a task that is expected to fail into its exception so its message and status can
 * be compared.
 */
#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/token_storage.h"

#include "support/await.h"
#include "support/http_peer.h"
#include "support/stored_token.h"
#include "support/test_registry.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Members initialize in declaration order, so peer must come first: both tokens and api read
// peer.baseUrl() when they are built.
struct Fixture
{
    HttpPeer peer;
    MemoryStore store;
    TokenStorage tokens{store, peer.baseUrl()};
    int expired = 0;
    // The callback only counts calls; the failures rows compare this count with how many
    // expired-session reports each status should cause.
    ApiClient api{tokens, [this](const ApiException &) { ++expired; }, peer.baseUrl() + "/api/v1"};
};

} // namespace

class TestApiClientWire : public QObject
{
    Q_OBJECT

    static ApiException failureOf(QCoro::Task<QJsonValue> task)
    {
        // Awaits the task and hands back the ApiException it throws; any other exception type
        // passes through to the test unchanged.
        try {
            awaitTask(std::move(task));
        } catch (const ApiException &e) {
            return e;
        }
        // A request that succeeds must fail the test loudly instead of handing back a default
        // exception.
        throw std::runtime_error("request did not fail");
    }

private slots:
    // A GET asked again with its last answer: the tag goes out as If-None-Match, and a 304 or
    // the same bytes give nothing; a new answer gives its value and becomes the last one.
    void askedAgainOnlyReadsNews()
    {
        Fixture f;
        HttpPeer::Answer tagged(200, R"({"data":[1]})");
        tagged.headers.insert("ETag", R"("v1")");
        f.peer.answer("GET", "/api/v1/likes", tagged);
        // With an empty last answer, no If-None-Match goes out, and the ETag from the reply is
        // kept in first.last.
        Revalidated<QJsonValue> first = awaitTask(f.api.getIfChanged("/likes", {}));
        QVERIFY(first.value);
        QCOMPARE(first.value->toObject().value("data").toArray().size(), 1);
        QVERIFY(!f.peer.last().hasHeader("if-none-match"));
        QCOMPARE(first.last.tag, QByteArray(R"("v1")"));

        f.peer.answer("GET", "/api/v1/likes", HttpPeer::Answer(304, ""));
        Revalidated<QJsonValue> second = awaitTask(f.api.getIfChanged("/likes", first.last));
        QCOMPARE(f.peer.last().header("if-none-match"), QByteArray(R"("v1")"));
        QVERIFY(!second.value);
        QCOMPARE(second.last.tag, QByteArray(R"("v1")"));

        // A service without tags: the same bytes are not read again; other bytes are.
        f.peer.answer("GET", "/api/v1/likes", HttpPeer::Answer(200, R"({"data":[1]})"));
        // The repeat has no ETag, so its tag comes back empty. The body still matches the first
        // reply, and no value is returned, so last must remember the body as well as the tag.
        Revalidated<QJsonValue> same = awaitTask(f.api.getIfChanged("/likes", second.last));
        QVERIFY(!same.value);
        QVERIFY(same.last.tag.isEmpty());
        // With an empty tag there is nothing to send as If-None-Match; the unchanged body alone
        // decides that nothing is new.
        QVERIFY(!awaitTask(f.api.getIfChanged("/likes", same.last)).value);
        QVERIFY(!f.peer.last().hasHeader("if-none-match"));
        f.peer.answer("GET", "/api/v1/likes", HttpPeer::Answer(200, R"({"data":[1,2]})"));
        Revalidated<QJsonValue> changed = awaitTask(f.api.getIfChanged("/likes", same.last));
        QVERIFY(changed.value);
        QCOMPARE(changed.value->toObject().value("data").toArray().size(), 2);

        // A failure stays a failure, and a 304 never asked for is not taken as "unchanged".
        f.peer.answer("GET", "/api/v1/likes", HttpPeer::Answer(500, R"({"message":"Нет"})"));
        QVERIFY_THROWS_EXCEPTION(ApiException,
                                 awaitTask(f.api.getIfChanged("/likes", changed.last)));
        f.peer.answer("GET", "/api/v1/likes", HttpPeer::Answer(304, ""));
        // A default last means no revalidation was asked for, so a bare 304 counts as a failure,
        // not as "unchanged".
        QVERIFY_THROWS_EXCEPTION(ApiException, awaitTask(f.api.getIfChanged("/likes", {})));
    }

    void methodsPathsHeaders()
    {
        Fixture f;
        QUrlQuery query;
        query.addQueryItem("page", "2");
        query.addQueryItem("q", "а б&c");
        // The value holds a space and an ampersand. They must be percent-encoded as %20 and %26,
        // so the ampersand stays inside q instead of starting a new pair.
        awaitTask(f.api.get("/matchups/3/messages", query));
        auto r = f.peer.last();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.path, QStringLiteral("/api/v1/matchups/3/messages"));
        QCOMPARE(r.rawQuery, QByteArray("page=2&q=%D0%B0%20%D0%B1%26c"));
        QCOMPARE(r.header("accept"), QByteArray("application/json"));
        // The store is still empty here, so the request carries no Authorization header at all,
        // not an empty Bearer.
        QVERIFY(!r.hasHeader("authorization"));
        QVERIFY(r.body.isEmpty());

        // The token is read before every request: written now, sent now; cleared, gone.
        keepToken(f.store, QStringLiteral("42|secret"), f.peer.baseUrl());
        awaitTask(f.api.post("/auth/logout"));
        r = f.peer.last();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer 42|secret"));
        QVERIFY(r.body.isEmpty());
        // An empty POST may carry a content-type only if its declared length is zero.
        QVERIFY(!r.hasHeader("content-type") || r.header("content-length") == "0");

        awaitTask(f.api.put("/settings/email", JsonBody{{"email", "a@b"}, {"password", "p"}}));
        r = f.peer.last();
        QCOMPARE(r.method, QByteArray("PUT"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        // JSON bodies are sent compact, with no spaces.
        QCOMPARE(r.body, QByteArray(R"({"email":"a@b","password":"p"})"));

        awaitTask(f.api.patch("/profile",
                              JsonBody{{"height", QJsonValue::Null}, {"bio", "Привет \"мир\""}}));
        r = f.peer.last();
        QCOMPARE(r.method, QByteArray("PATCH"));
        // height comes before bio in the sent bytes, though bio sorts first. So JsonBody keeps
        // insertion order, writes an explicit null, sends Cyrillic as raw UTF-8 and escapes the
        // inner quotes.
        QCOMPARE(r.body, QByteArray("{\"height\":null,\"bio\":\"Привет \\\"мир\\\"\"}"));

        awaitTask(f.api.del("/devices", JsonBody{{"token", "t"}}));
        r = f.peer.last();
        QCOMPARE(r.method, QByteArray("DELETE"));
        QCOMPARE(r.body, QByteArray(R"({"token":"t"})"));

        // Clearing the store drops the token, and the very next request goes without
        // Authorization.
        f.store.values.clear();
        awaitTask(f.api.del("/blocks/5"));
        r = f.peer.last();
        QCOMPARE(r.path, QStringLiteral("/api/v1/blocks/5"));
        QVERIFY(r.body.isEmpty());
        QVERIFY(!r.hasHeader("authorization"));
        // None of these requests failed, so the expired callback never ran.
        QCOMPARE(f.expired, 0);
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QJsonValue>("decoded");
        // A charset parameter after the media type must not stop JSON decoding.
        QTest::newRow("json object")
            << QByteArray("application/json; charset=utf-8") << QByteArray(R"({"a":1})")
            << QJsonValue(QJsonObject{{"a", 1}});
        // The +json suffix type is decoded too, here to an array.
        QTest::newRow("problem+json") << QByteArray("application/problem+json")
                                      << QByteArray("[1,2]") << QJsonValue(QJsonArray{1, 2});
        QTest::newRow("json scalar")
            << QByteArray("application/json") << QByteArray("\"ok\"") << QJsonValue("ok");
        // An empty JSON body decodes to a default QJsonValue instead of failing.
        QTest::newRow("empty json")
            << QByteArray("application/json") << QByteArray() << QJsonValue();
        // Non-JSON content comes back as the raw text string, even when it looks like JSON.
        QTest::newRow("text stays text")
            << QByteArray("text/plain") << QByteArray(R"({"a":1})") << QJsonValue(R"({"a":1})");
    }
    void decoding()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QJsonValue, decoded);
        Fixture f;
        // answerAll serves the same reply to every request, so the path asked for does not matter
        // here.
        f.peer.answerAll({200, body, contentType});
        QCOMPARE(awaitTask(f.api.get("/x")), decoded);
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("expired");
        // An empty server message on 401 is replaced by a fixed text, and the session-expired
        // callback fires once.
        QTest::newRow("401") << 401 << QByteArray(R"({"message":""})") << "Нужно войти заново."
                             << 1;
        // A 403 counts as expiry only when its object carries code account_banned; then the
        // server's own message is shown.
        QTest::newRow("403 banned")
            << 403 << QByteArray(R"({"code":"account_banned","message":"Бан"})") << "Бан" << 1;
        QTest::newRow("403 other code")
            << 403 << QByteArray(R"({"code":"other"})") << "Доступ закрыт." << 0;
        // A list body has no code field, so even the same word inside it gives the generic denial
        // and no callback.
        QTest::newRow("403 list body")
            << 403 << QByteArray(R"(["account_banned"])") << "Доступ закрыт." << 0;
        // The first field in the body wins, not the message and not the alphabetically first key.
        // Here name comes before email, so its first error is shown.
        QTest::newRow("422 first field")
            << 422
            << QByteArray(R"({"message":"Ошибка","errors":{"name":["Имя?"],"email":["Почта?"]}})")
            << "Имя?" << 0;
        QTest::newRow("500") << 500 << QByteArray("{}") << "Ошибка на сервере. Попробуйте позже."
                             << 0;
        // Redirects are not followed; the 302 itself becomes the failure, and its status is kept.
        QTest::newRow("302 not followed") << 302 << QByteArray("{}") << "Что-то пошло не так." << 0;
        // An unparsable body fails even on 200, and the exception still reports status 200.
        QTest::newRow("200 broken json")
            << 200 << QByteArray("{broken") << "Что-то пошло не так." << 0;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(int, expired);
        Fixture f;
        f.peer.answerAll({status, body, "application/json"});
        const ApiException e = failureOf(f.api.get("/auth/me"));
        QCOMPARE(e.message(), message);
        QCOMPARE(e.statusCode(), std::optional<int>(status));
        QCOMPARE(f.expired, expired);
    }

    // The peer redirects to a second origin. The request must fail without ever reaching it, so
    // the stored token is never sent there.
    void redirectToAnotherOriginKeepsToken()
    {
        HttpPeer other;
        Fixture f;
        keepToken(f.store, QStringLiteral("tok"), f.peer.baseUrl());
        HttpPeer::Answer moved{302, "{}", "application/json"};
        moved.headers.insert("Location", (other.baseUrl() + "/steal").toUtf8());
        f.peer.answerAll(moved);
        failureOf(f.api.get("/auth/me"));
        QCOMPARE(other.count(), 0);

        // Spinning the event loop catches any delayed follow-up request that an immediate check
        // would miss.
        spin(100);
        QCOMPARE(other.count(), 0);
    }

    void closedPort()
    {
        // Listening on port 0 and then closing the socket gives a local port that nothing listens
        // on, so the connection is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int port = probe.serverPort();
        probe.close();
        MemoryStore store;
        int expired = 0;
        const QString base = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port);
        TokenStorage tokens(store, base);
        ApiClient api(
            tokens, [&](const ApiException &) { ++expired; }, base);
        const ApiException e = failureOf(api.get("/auth/me"));
        // A refused connection has no HTTP status, and it is not treated as an expired session.
        QVERIFY(!e.statusCode());
        QCOMPARE(e.message(), "Нет связи с сервером. Проверьте, что " + base + " доступен.");
        QCOMPARE(expired, 0);
    }

    void silentPeerIsWaitedFor()
    {
        // Connected and sent: the connect limit no longer applies, however long the answer takes.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> held;
        connect(&silent, &QTcpServer::newConnection, this, [&] {
            while (auto *socket = silent.nextPendingConnection())
                held.append(socket);
        });
        MemoryStore store;
        // The server accepts connections but never writes, so the request connects and then waits
        // for an answer that never comes.
        const QString base = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(silent.serverPort());
        TokenStorage tokens(store, base);
        // The fourth argument is the connect limit, 200 ms here; no expired callback is passed.
        ApiClient api(tokens, {}, base, 200ms);
        bool finished = false;
        std::optional<ApiException> error;
        auto run = [&]() -> QCoro::Task<> {
            try {
                co_await api.get("/auth/me");
            } catch (const ApiException &e) {
                error = e;
            }
            finished = true;
        };
        // The task object is kept alive so the coroutine keeps running while spin processes
        // events.
        auto task = run();
        // 1200 ms is six times the connect limit. The request is still pending, which shows the
        // limit stops applying once connected.
        spin(1200);
        QVERIFY(!finished);
        QCOMPARE(held.size(), 1);
        silent.close(); // the peer hangs up without a word and takes no new connection
        qDeleteAll(held);
        // Deleting the accepted sockets closes the connection, and the pending request must then
        // end with an error that has no status.
        QTRY_VERIFY_WITH_TIMEOUT(finished, 5000);
        QVERIFY(error && !error->statusCode());
    }

    void slowAnswerIsWaitedFor()
    {
        Fixture f;
        // A second client shares f.tokens but has only a 300 ms connect limit, while the peer
        // delays its reply by 1200 ms.
        ApiClient quick(f.tokens, {}, f.peer.baseUrl() + "/api/v1", 300ms);
        f.peer.answerAll({200, R"({"late":1})", "application/json", 1200});
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(awaitTask(quick.get("/slow")).toObject().value("late"), QJsonValue(1));
        // The elapsed check shows the reply really was delayed. The value still arrived, so the
        // short limit did not cut it off.
        QVERIFY(timer.elapsed() >= 1100);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestApiClientWire)
#include "tst_api_client_wire.moc"
