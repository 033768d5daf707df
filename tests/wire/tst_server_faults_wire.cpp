#include "app/app_scope.h"
#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/push.h"
#include "core/push_backend.h"
#include "data/repositories/chat_repository.h"
#include "providers/session_notifier.h"

#include "support/await.h"
#include "support/http_peer.h"
#include "support/stored_token.h"
#include "support/test_registry.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// A server on 127.0.0.1 that misbehaves on purpose, at the byte level: it reads a request's
// head and then follows its script, whatever was asked.
struct Script
{
    QByteArray head;           // status line and headers, written at once
    QByteArray body;           // written at once, or byte by byte when `dripMs` is set
    int dripMs = 0;            // pause before each byte of the body
    bool hangUp = false;       // close the connection after writing
    qint64 streamBytes = 0;    // after `body`, this many more bytes, written as they drain
    bool silent = false;       // accept and never answer
    bool redirectSelf = false; // answer 302 to the very same URL, for ever
    bool redirectAway = false; // answer 302 to another origin
    bool redirectDown = false; // over TLS, answer 302 to plain http on the same host
    bool refused = false;      // nobody listens at all
    // The client's limits for this script. Only the rows about a stall get short ones; every
    // other row has room to spare, so a busy machine cannot turn its fault into a stall.
    std::chrono::milliseconds stall = std::chrono::seconds(20);
    std::chrono::milliseconds answer = std::chrono::seconds(40);
};

// A certificate for 127.0.0.1 alone, valid 2000-2100, trusted by these tests only: the peer
// speaks real TLS, so the client's https base is a real https origin.
constexpr char loopbackCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBbzCCARSgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w
LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM
CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABErxjXcFhLcOzhMD
npQw8+rYcAWpXwR+Blgpq2wdhE/UFWs7xuMQIrhP0vY7HAVa+wgiVngxsT3Lor6H
t8BF+qWjVTBTMA8GA1UdEQQIMAaHBH8AAAEwDAYDVR0TAQH/BAIwADATBgNVHSUE
DDAKBggrBgEFBQcDATAdBgNVHQ4EFgQUZsbXt5HzPPGh5orOipCO2U+fUIkwCgYI
KoZIzj0EAwIDSQAwRgIhANh4ylamE6V4BDy9gFtizliQ58RfBsICaMEQIAePjDqy
AiEAxMQr9Tat7zLtxoAnmQupZEtrPK9kpaJTHsR1uTyb9do=
-----END CERTIFICATE-----
)";
constexpr char loopbackKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgiFpmydisO/YgRtqW
O1xNmHeH6gwGIplH7ZXBpgORODyhRANCAARK8Y13BYS3Ds4TA56UMPPq2HAFqV8E
fgZYKatsHYRP1BVrO8bjECK4T9L2OxwFWvsIIlZ4MbE9y6K+h7fARfql
-----END PRIVATE KEY-----
)";

class FaultyPeer : public QObject
{
public:
    // `elsewhere` is where the redirects point (an origin of its own).
    FaultyPeer(Script script, QByteArray elsewhere)
        : m_script(std::move(script))
        , m_elsewhere(std::move(elsewhere))
    {
        if (m_script.redirectDown) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setLocalCertificate(QSslCertificate(loopbackCertificate));
            tls.setPrivateKey(QSslKey(loopbackKey, QSsl::Ec));
            auto *server = new QSslServer(this);
            server->setSslConfiguration(tls);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        m_server->listen(QHostAddress::LocalHost);
        // A TLS connection is handed over once its handshake is done.
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
            }
        });
    }
    QString baseUrl() const
    {
        return QStringLiteral("%1://127.0.0.1:%2/api/v1")
            .arg(QLatin1String(m_script.redirectDown ? "https" : "http"))
            .arg(m_server->serverPort());
    }

private:
    void onData(QTcpSocket *socket)
    {
        QByteArray &seen = m_seen[socket];
        seen += socket->readAll();
        const qsizetype end = seen.indexOf("\r\n\r\n");
        if (end < 0 || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        const QByteArray target = seen.left(seen.indexOf("\r\n")).split(' ').value(1);
        seen.clear();
        if (m_script.silent)
            return;
        if (m_script.redirectSelf || m_script.redirectAway || m_script.redirectDown) {
            const QByteArray to = m_script.redirectSelf ? target : m_elsewhere + target;
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + to
                          + "\r\nContent-Length: 0\r\n\r\n");
            socket->setProperty("answered", false);
            return;
        }
        socket->write(m_script.head);
        if (m_script.dripMs > 0) {
            drip(socket, 0);
            return;
        }
        socket->write(m_script.body);
        if (m_script.streamBytes > 0) {
            auto *left = new qint64(m_script.streamBytes);
            const QByteArray chunk(1 << 20, 'a');
            connect(socket, &QTcpSocket::bytesWritten, socket, [socket, left, chunk] {
                if (*left <= 0 || socket->bytesToWrite() > chunk.size())
                    return;
                *left -= chunk.size();
                socket->write(chunk);
                if (*left <= 0)
                    socket->disconnectFromHost();
            });
            connect(socket, &QObject::destroyed, socket, [left] { delete left; });
            return;
        }
        if (m_script.hangUp)
            socket->disconnectFromHost();
    }
    void drip(QPointer<QTcpSocket> socket, qsizetype at)
    {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState
            || at >= m_script.body.size())
            return;
        QTimer::singleShot(m_script.dripMs, this, [this, socket, at] {
            if (!socket || socket->state() != QAbstractSocket::ConnectedState)
                return;
            socket->write(m_script.body.mid(at, 1));
            drip(socket, at + 1);
        });
    }

    Script m_script;
    QByteArray m_elsewhere;
    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, QByteArray> m_seen;
};

QByteArray head(const QByteArray &status, qint64 length,
                const QByteArray &type = "application/json")
{
    // Each answer on its own connection, so the next request meets the script again.
    QByteArray out
        = "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nConnection: close\r\n";
    if (length >= 0)
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    return out + "\r\n";
}

Script with(bool Script::*flag)
{
    Script script;
    script.*flag = true;
    return script;
}

// Short limits, so that the stalls end in a test's time; the defaults are a minute and more.
constexpr auto stallLimit = std::chrono::milliseconds(400);
constexpr auto answerLimit = std::chrono::milliseconds(2000);

Script stalling(Script script)
{
    script.stall = stallLimit;
    script.answer = answerLimit;
    return script;
}

Script answer(const QByteArray &status, const QByteArray &body)
{
    return Script{head(status, body.size()), body, 0, true};
}

const QString noAnswer = QStringLiteral("Сервер не отвечает. Проверьте соединение.");
const QString serverFault = QStringLiteral("Ошибка на сервере. Попробуйте позже.");
const QString wentWrong = QStringLiteral("Что-то пошло не так.");
const QString unreadable = QStringLiteral("Не удалось прочитать ответ сервера.");
const QString tooBig = QStringLiteral("Ответ сервера слишком большой.");
const QString noConnection = QStringLiteral("@connection"); // names the base URL

struct Scope
{
    HttpPeer elsewhere; // where redirects point: nothing may ever reach it
    std::unique_ptr<FaultyPeer> peer;
    MemoryStore *store = new MemoryStore;
    Push push{std::make_unique<UnavailablePushBackend>()};
    std::unique_ptr<AppScope> scope;
    QString base;

    explicit Scope(const Script &script)
    {
        if (!script.refused) {
            // Another origin by its host name and port; for the https base, the same host over
            // plain http.
            const QByteArray port = QByteArray::number(elsewhere.port());
            peer = std::make_unique<FaultyPeer>(script, script.redirectDown
                                                            ? "http://127.0.0.1:" + port
                                                            : "http://localhost:" + port);
            base = peer->baseUrl();
        } else {
            QTcpServer probe; // a port nobody listens on
            probe.listen(QHostAddress::LocalHost);
            base = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(probe.serverPort());
        }
        keepToken(*store, QStringLiteral("stored"), base);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Пуши недоступны.*"));
        awaitTask(push.init());
        AppScope::Overrides o;
        o.secureStore.reset(store);
        o.apiBaseUrl = base;
        o.push = &push;
        scope = std::make_unique<AppScope>(std::move(o));
        scope->apiClient().setLimits({script.stall, script.answer, 20 * 1024 * 1024});
    }
};

// The message a request ended with, or "ok".
template<typename T>
QString outcomeOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task), 15000);
        return QStringLiteral("ok");
    } catch (...) {
        return displayText(std::current_exception());
    }
}

} // namespace

Q_DECLARE_METATYPE(Script)

class TestServerFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The unreadable answers are reported on the log; that is expected here.
        QLoggingCategory::setFilterRules(QStringLiteral("velmora.*.warning=false"));
        // The TLS peer's certificate is trusted here, as a real service's would be.
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificate(QSslCertificate(loopbackCertificate));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    void faults_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("message");        // what a list fetch and a send end with
        QTest::addColumn<int>("restoredTo");         // the session after the restore
        QTest::addColumn<QString>("restoreMessage"); // what the splash or sign-in says
        QTest::addColumn<bool>("tokenKept");
        const int offline = SessionState::Offline;
        const int guest = SessionState::Guest;
        const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');

        QTest::newRow("connection refused")
            << with(&Script::refused) << noConnection << offline << noConnection << true;
        QTest::newRow("accepted, never answered")
            << stalling(with(&Script::silent)) << noAnswer << offline << noAnswer << true;
        QTest::newRow("headers, then a stalled body")
            << stalling(Script{head("200 OK", 100), "{\"da"}) << noAnswer << offline << noAnswer
            << true;
        QTest::newRow("body dripped byte by byte")
            << stalling(Script{head("200 OK", 200), QByteArray(200, ' '), 100}) << noAnswer
            << offline << noAnswer << true;
        QTest::newRow("body cut short of its length")
            << (Script{head("200 OK", 100), "{\"data\":[", 0, true}) << noConnection << offline
            << noConnection << true;
        QTest::newRow("malformed status line")
            << (Script{"HTTP/1.1 two hundred\r\n\r\n", "{}", 0, true}) << noConnection << offline
            << noConnection << true;
        QTest::newRow("invalid JSON with a JSON type")
            << (answer("200 OK", "{\"data\":")) << wentWrong << offline << wentWrong << true;
        QTest::newRow("JSON of the wrong shape") << (answer("200 OK", "{\"data\":\"x\"}"))
                                                 << unreadable << offline << unreadable << true;
        QTest::newRow("401") << (answer("401 Unauthorized", "{}")) << "Нужно войти заново." << guest
                             << "" << false;
        QTest::newRow("403 account_banned")
            << (answer("403 Forbidden", R"({"code":"account_banned"})")) << "Доступ закрыт."
            << guest << "Аккаунт заблокирован." << false;
        QTest::newRow("404") << (answer("404 Not Found", "{}")) << "Не найдено." << offline
                             << "Не найдено." << true;
        QTest::newRow("422") << (answer("422 Unprocessable", R"({"errors":{"body":["Пусто."]}})"))
                             << "Пусто." << offline << "Пусто." << true;
        QTest::newRow("429") << (answer("429 Too Many Requests", "{}"))
                             << "Слишком часто. Немного подождите." << offline
                             << "Слишком часто. Немного подождите." << true;
        for (const char *status : {"500 Internal", "502 Bad Gateway", "503 Unavailable"})
            QTest::newRow(status) << (answer(status, "{}")) << serverFault << offline << serverFault
                                  << true;
        QTest::newRow("504") << (answer("504 Gateway Timeout", "{}")) << wentWrong << offline
                             << wentWrong << true;
        QTest::newRow("50 MB body, length declared")
            << (Script{head("200 OK", 50ll << 20), QByteArray(), 0, false, 50ll << 20}) << tooBig
            << offline << tooBig << true;
        QTest::newRow("50 MB body, no length")
            << (Script{head("200 OK", -1) + "", QByteArray(), 0, false, 50ll << 20}) << tooBig
            << offline << tooBig << true;
        QTest::newRow("JSON nested 100,000 deep")
            << (answer("200 OK", deep)) << wentWrong << offline << wentWrong << true;
        QTest::newRow("bytes that are not UTF-8")
            << (answer("200 OK", "{\"data\":{\"name\":\"\xff\xfe\xc3\"}}")) << wentWrong << offline
            << wentWrong << true;
        QTest::newRow("redirect loop")
            << with(&Script::redirectSelf) << wentWrong << offline << wentWrong << true;
        QTest::newRow("cross-origin redirect")
            << with(&Script::redirectAway) << wentWrong << offline << wentWrong << true;
        QTest::newRow("https to http redirect")
            << with(&Script::redirectDown) << wentWrong << offline << wentWrong << true;
    }
    void faults()
    {
        QFETCH(Script, script);
        QFETCH(QString, message);
        QFETCH(int, restoredTo);
        QFETCH(QString, restoreMessage);
        QFETCH(bool, tokenKept);
        Scope s(script);
        const auto expected = [&](const QString &text) {
            return text == noConnection
                       ? "Нет связи с сервером. Проверьте, что " + s.base + " доступен."
                       : text;
        };
        QElapsedTimer clock;

        // The restore at start.
        clock.start();
        SessionNotifier *session = s.scope->sessionProvider();
        QTRY_VERIFY_WITH_TIMEOUT(session->state().kind != SessionState::Loading, 15000);
        const qint64 restoreMs = clock.elapsed();
        QCOMPARE(int(session->state().kind), restoredTo);
        QCOMPARE(session->message(), expected(restoreMessage));
        QCOMPARE(s.store->values.contains("velmora_api_token"), tokenKept);

        // A list fetch and a send.
        clock.restart();
        const QString list = outcomeOf(s.scope->chatRepository().matchups());
        const qint64 listMs = clock.elapsed();
        QCOMPARE(list, expected(message));
        clock.restart();
        const QString sent = outcomeOf(s.scope->chatRepository().send(7, "Привет"));
        const qint64 sendMs = clock.elapsed();
        QCOMPARE(sent, expected(message));

        // A redirect out of the service's origin is not followed: the token never leaves it.
        QCOMPARE(s.elsewhere.count(), 0);

        // Every fault ends well within the limits, never on the test's own time-out.
        for (const qint64 ms : {restoreMs, listMs, sendMs})
            QVERIFY2(ms < script.answer.count() + 3000, QByteArray::number(ms));
        qInfo().noquote() << QStringLiteral("fault | %1 | restore %2 ms | list %3 ms | send %4 ms")
                                 .arg(QString::fromUtf8(QTest::currentDataTag()))
                                 .arg(restoreMs)
                                 .arg(listMs)
                                 .arg(sendMs);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestServerFaults)
#include "tst_server_faults_wire.moc"
