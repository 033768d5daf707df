// What keeps the local service to its one client on this machine: the Host and body type a
// browser page cannot fake, limits on slow peers, private files, and media that stays in its
// folder.
#include "service_fixture.h"
#include "support/test_registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

using namespace Fixture;

namespace {

bool userOnly(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & 077) == 0;
}

// Raises the soft limit on open files towards `wanted` as far as the hard limit allows; returns
// the limit then in force.
rlim_t openFilesUpTo(rlim_t wanted)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = std::min(wanted, limit.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur;
}

// Of `connections`, those the service closed: waits until at least `expected` are, or `timeoutMs`
// pass. Each closed one's answer is put in `answers`.
int closedByService(const std::vector<std::unique_ptr<RawConnection>> &connections, int expected,
                    int timeoutMs, std::vector<std::string> &answers)
{
    std::vector<bool> closed(connections.size(), false);
    std::vector<std::string> received(connections.size());
    int count = 0;
    QElapsedTimer timer;
    timer.start();
    while (count < expected && timer.elapsed() < timeoutMs) {
        std::vector<pollfd> waiting;
        std::vector<size_t> index;
        for (size_t i = 0; i < connections.size(); ++i) {
            if (!closed[i]) {
                waiting.push_back({connections[i]->fd(), POLLIN, 0});
                index.push_back(i);
            }
        }
        if (::poll(waiting.data(), waiting.size(), 100) <= 0)
            continue;
        for (size_t k = 0; k < waiting.size(); ++k) {
            if (!waiting[k].revents)
                continue;
            const size_t i = index[k];
            char buffer[4096];
            ssize_t n;
            while ((n = ::recv(waiting[k].fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
                received[i].append(buffer, size_t(n));
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                closed[i] = true;
                ++count;
                answers.push_back(received[i]);
            }
        }
    }
    return count;
}

} // namespace

class TestServiceGuards : public QObject
{
    Q_OBJECT

    std::string host(const char *name) const
    {
        return std::string(name) + ":" + std::to_string(m_service.port());
    }

    bool accountExists(const std::string &email)
    {
        const Reply r
            = m_api->send("POST", "/auth/login", {{"email", email}, {"password", "secret-pass"}});
        return r.status == 200;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_service.start(), qPrintable(m_service.output()));
        m_api = std::make_unique<Api>(m_service.port());
    }

    void hostMustBeThisMachine_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("status");
        QTest::newRow("address") << "127.0.0.1:PORT" << 201;
        QTest::newRow("localhost") << "localhost:PORT" << 201;
        QTest::newRow("localhost in capitals") << "LocalHost:PORT" << 201;
        QTest::newRow("other name") << "velmora.example" << 421;
        QTest::newRow("rebound name with port") << "attacker.example:PORT" << 421;
        QTest::newRow("no port") << "127.0.0.1" << 421;
        QTest::newRow("other port") << "127.0.0.1:1" << 421;
        QTest::newRow("suffix") << "127.0.0.1:PORT.attacker.example" << 421;
    }

    // A page the user opens may resolve its own name to 127.0.0.1; its requests then carry that
    // name, and must not create accounts.
    void hostMustBeThisMachine()
    {
        QFETCH(QString, host);
        QFETCH(int, status);
        host.replace("PORT", QString::number(m_service.port()));
        const std::string email = uniqueEmail("host");
        const Reply r
            = m_api->custom("POST", "/auth/register", registration("Вера", email).dump(),
                            {{"Host", host.toStdString()}, {"Content-Type", "application/json"}});
        QCOMPARE(r.status, status);
        QVERIFY(!r.message().empty() || status == 201);
        QCOMPARE(accountExists(email), status == 201);
    }

    void requestWithoutHostIsRefused()
    {
        const Reply r
            = parseRaw(rawExchange(m_service.port(), "GET /api/v1/options HTTP/1.0\r\n\r\n"));
        QCOMPARE(r.status, 421);
        QVERIFY(!r.message().empty());
    }

    void bodyMustBeJsonOrMultipart_data()
    {
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("status");
        QTest::newRow("json") << "application/json"
                              << "" << 201;
        QTest::newRow("json with charset") << "Application/JSON; charset=utf-8"
                                           << "" << 201;
        QTest::newRow("plain text form") << "text/plain"
                                         << "" << 415;
        QTest::newRow("url-encoded form") << "application/x-www-form-urlencoded"
                                          << "" << 415;
        QTest::newRow("client's default type") << ""
                                               << "" << 415;
        QTest::newRow("json lookalike") << "application/jsonp"
                                        << "" << 415;
        QTest::newRow("gzip") << "application/json"
                              << "gzip" << 415;
    }

    // A browser sends text/plain and form bodies to any address without asking first; JSON it
    // only sends after a preflight this service never answers.
    void bodyMustBeJsonOrMultipart()
    {
        QFETCH(QString, contentType);
        QFETCH(QString, encoding);
        QFETCH(int, status);
        const std::string email = uniqueEmail("type");
        std::vector<std::pair<std::string, std::string>> headers;
        if (!contentType.isEmpty())
            headers.emplace_back("Content-Type", contentType.toStdString());
        if (!encoding.isEmpty())
            headers.emplace_back("Content-Encoding", encoding.toStdString());
        const Reply r
            = m_api->custom("POST", "/auth/register", registration("Вера", email).dump(), headers);
        QCOMPARE(r.status, status);
        QVERIFY(!r.message().empty() || status == 201);
        QCOMPARE(accountExists(email), status == 201);
    }

    void requestsWithoutBodyNeedNoType()
    {
        const Account a = signUp(*m_api, uniqueEmail("nobody"));
        QCOMPARE(
            m_api->custom("POST", "/discover/reset", "", {{"Authorization", "Bearer " + a.token}})
                .status,
            200);
        QCOMPARE(m_api
                     ->custom("POST", "/auth/logout", "",
                              {{"Authorization", "Bearer " + a.token}, {"Content-Length", "0"}})
                     .status,
                 200);
        // Neither a length nor chunks: the request has no body, and is answered at once.
        const Account b = signUp(*m_api, uniqueEmail("nolength"));
        QElapsedTimer timer;
        timer.start();
        const Reply r = parseRaw(
            rawExchange(m_service.port(), "POST /api/v1/discover/reset HTTP/1.1\r\nHost: "
                                              + host("127.0.0.1") + "\r\nAuthorization: Bearer "
                                              + b.token + "\r\nConnection: close\r\n\r\n"));
        QCOMPARE(r.status, 200);
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    }

    void oversizedJsonIsRefusedUnread()
    {
        const Account a = signUp(*m_api, uniqueEmail("bigjson"));
        const std::string bio = std::string(2 * 1024 * 1024, 'a');
        const Reply r = m_api->send("PATCH", "/profile", {{"bio", bio}}, a.token);
        QCOMPARE(r.status, 413);
        QVERIFY(!r.message().empty());
        // The connection after the refusal is a fresh one and works.
        QCOMPARE(m_api->get("/auth/me", a.token).status, 200);
    }

    void bodyFraming_data()
    {
        QTest::addColumn<QString>("framing");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<int>("status");
        QTest::newRow("multipart of 66 MB with its length") << "length"
                                                            << "multipart" << 66 << 413;
        QTest::newRow("multipart of 66 MB in chunks") << "chunked"
                                                      << "multipart" << 66 << 413;
        QTest::newRow("multipart of 66 MB without a length") << "none"
                                                             << "multipart" << 66 << 413;
        QTest::newRow("json of 2 MB in chunks") << "chunked"
                                                << "json" << 2 << 413;
        QTest::newRow("json of 2 MB without a length") << "none"
                                                       << "json" << 2 << 413;
        QTest::newRow("photo in chunks") << "chunked"
                                         << "multipart" << 0 << 201;
    }

    // A body over its limit is refused with 413 whether its size is stated up front or known only
    // while it is read; without the limit the HTTP layer would read any chunked body whole.
    void bodyFraming()
    {
        QFETCH(QString, framing);
        QFETCH(QString, type);
        QFETCH(int, megabytes);
        QFETCH(int, status);
        const Account a = signUp(*m_api, uniqueEmail("framing"));
        const size_t size = size_t(megabytes) * 1024 * 1024;
        std::string path = "/api/v1/profile";
        std::string method = "PATCH";
        std::string contentType = "application/json";
        std::string body;
        if (type == "json") {
            body = Json{{"bio", std::string(size, 'a')}}.dump();
        } else {
            path = "/api/v1/photos";
            method = "POST";
            contentType = "multipart/form-data; boundary=b0undary";
            body = "--b0undary\r\nContent-Disposition: form-data; name=\"photos[]\";"
                   " filename=\"p.png\"\r\nContent-Type: image/png\r\n\r\n"
                   + (size ? std::string(size, 'x') : image()) + "\r\n--b0undary--\r\n";
        }
        std::string head = method + " " + path + " HTTP/1.1\r\nHost: " + host("127.0.0.1")
                           + "\r\nAuthorization: Bearer " + a.token
                           + "\r\nContent-Type: " + contentType + "\r\nConnection: close\r\n";
        if (framing == "length") {
            head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        } else if (framing == "chunked") {
            head += "Transfer-Encoding: chunked\r\n";
            std::string chunked;
            constexpr size_t kChunk = 64 * 1024;
            for (size_t at = 0; at < body.size(); at += kChunk) {
                const std::string piece = body.substr(at, kChunk);
                chunked += QByteArray::number(qulonglong(piece.size()), 16).toStdString() + "\r\n"
                           + piece + "\r\n";
            }
            body = chunked + "0\r\n\r\n";
        }

        RawConnection c;
        QVERIFY(c.open(m_service.port()));
        // Sent alongside the reading: the service may answer before it has taken it all.
        std::thread sender([&c, request = head + "\r\n" + body] {
            if (c.send(request))
                c.finishSending();
        });
        const Reply r = parseRaw(c.readUntilClosed(30000));
        sender.join();
        QCOMPARE(r.status, status);
        if (status == 413)
            QCOMPARE(r.message(), "Запрос слишком большой.");
        QCOMPARE(m_api->get("/options").status, 200);
    }

    // Peers that drip a request byte by byte: more of them than workers kept ready, and still the
    // service answers others at once and cuts each dripping peer off after the read limit, with a
    // 408 that says why.
    void slowPeersHoldNoWorkers()
    {
        ServiceProcess service;
        QVERIFY2(service.start({"--threads", "4", "--read-timeout", "1500"}),
                 qPrintable(service.output()));
        const int port = service.port();
        constexpr int kSlow = 40;
        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int i = 0; i < kSlow; ++i) {
            slow.push_back(std::make_unique<RawConnection>());
            QVERIFY(slow.back()->open(port));
            QVERIFY(slow.back()->send("POST /api/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1:"
                                      + std::to_string(port) + "\r\nX-Slow: "));
        }
        // Drips on until the end of the test, however it ends.
        struct Dripper
        {
            std::atomic<bool> on = true;
            std::thread thread;
            ~Dripper()
            {
                on = false;
                thread.join();
            }
        } dripper;
        dripper.thread = std::thread([&] {
            while (dripper.on) {
                for (auto &c : slow)
                    c->send("a");
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });

        Api api(port);
        QElapsedTimer timer;
        timer.start();
        const Reply options = api.get("/options");
        const qint64 answeredIn = timer.elapsed();
        QCOMPARE(options.status, 200);
        QVERIFY2(answeredIn < 1000, qPrintable(QString::number(answeredIn)));

        int cut = 0;
        int toldWhy = 0;
        for (auto &c : slow) {
            bool closed = false;
            const Reply r = parseRaw(c->readUntilClosed(10000, &closed));
            cut += closed ? 1 : 0;
            toldWhy += r.status == 408 && !r.message().empty() ? 1 : 0;
        }
        QCOMPARE(cut, kSlow);
        QCOMPARE(toldWhy, kSlow);
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(api.get("/options").status, 200);
    }

    // A flood of connections from one address that send part of a request and then nothing:
    // the service keeps its share of them, refuses the rest at once without a worker waiting on
    // any, and answers another address as quickly as ever.
    void connectionsPerAddressAreCapped()
    {
        constexpr int kShare = 64;
        const int slowCount = int(std::min<rlim_t>(1500, openFilesUpTo(1700) - 200));
        QVERIFY2(slowCount > 4 * kShare, qPrintable(QString::number(slowCount)));
        ServiceProcess service;
        // Kept far longer than the test: whatever is closed was closed for being over the share.
        QVERIFY2(service.start({"--threads", "4", "--read-timeout", "60000"}),
                 qPrintable(service.output()));
        const int port = service.port();
        const std::string head = "POST /api/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1:"
                                 + std::to_string(port) + "\r\nX-Slow: ";
        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int i = 0; i < slowCount; ++i) {
            slow.push_back(std::make_unique<RawConnection>());
            QVERIFY(slow.back()->open(port, "127.0.0.1"));
            QVERIFY(slow.back()->send(head));
        }

        const std::string options = "GET /api/v1/options HTTP/1.1\r\nHost: 127.0.0.1:"
                                    + std::to_string(port) + "\r\nConnection: close\r\n\r\n";
        QElapsedTimer timer;
        timer.start();
        RawConnection other;
        QVERIFY(other.open(port, "127.0.0.2") && other.send(options));
        QCOMPARE(parseRaw(other.readUntilClosed(5000)).status, 200);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));

        std::vector<std::string> answers;
        QCOMPARE(closedByService(slow, slowCount - kShare, 20000, answers), slowCount - kShare);
        int told = 0;
        for (const std::string &answer : answers) {
            const Reply r = parseRaw(answer);
            QVERIFY2(answer.empty() || r.status == 429, answer.c_str());
            told += r.status == 429 && !r.message().empty() ? 1 : 0;
        }
        QVERIFY(told > 0);
        // The address is at its share: one more is refused too, while the others are kept.
        QCOMPARE(parseRaw(rawExchange(port, options, "127.0.0.1")).status, 429);
        int kept = 0;
        for (const auto &c : slow) {
            pollfd p{c->fd(), POLLIN, 0};
            kept += ::poll(&p, 1, 0) == 0 ? 1 : 0;
        }
        QCOMPARE(kept, kShare);

        // Once they go, the address is served again.
        slow.clear();
        QTRY_COMPARE_WITH_TIMEOUT(parseRaw(rawExchange(port, options, "127.0.0.1")).status, 200,
                                  10000);
    }

    void dataIsTheUsersAloneWhateverTheUmask()
    {
        ServiceProcess service;
        // A folder someone made open to all, and a umask that takes nothing away.
        QVERIFY(::chmod(QFile::encodeName(service.dataDir()).constData(), 0777) == 0);
        const mode_t previous = ::umask(0);
        const bool started = service.start();
        ::umask(previous);
        QVERIFY2(started, qPrintable(service.output()));
        Api api(service.port());
        const Account a = signUp(api, uniqueEmail("private"));
        QCOMPARE(
            api.upload("/photos", {{"photos[]", image(), "me.png", "image/png"}}, a.token).status,
            201);

        const QDir data(service.dataDir());
        QVERIFY(userOnly(data.path()));
        QVERIFY(userOnly(data.filePath("media")));
        QVERIFY(data.entryList(QDir::Files).contains("velmora.sqlite3"));
        QCOMPARE(QDir(data.filePath("media")).entryList(QDir::Files).size(), 1);
        for (const QString &name : data.entryList(QDir::Files))
            QVERIFY2(userOnly(data.filePath(name)), qPrintable(name));
        for (const QString &name : QDir(data.filePath("media")).entryList(QDir::Files))
            QVERIFY2(userOnly(data.filePath("media/" + name)), qPrintable(name));
    }

    void mediaNeverFollowsLinks()
    {
        const QString media = m_service.dataDir() + "/media";
        QTemporaryDir outside;
        const QString secret = outside.filePath("secret.txt");
        {
            QFile f(secret);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not for the web");
        }
        const QString linked = "0123456789abcdef0123456789abcdef.jpg";
        QVERIFY(QFile::link(secret, media + "/" + linked));
        const QString copied = "fedcba9876543210fedcba9876543210.jpg";
        QVERIFY(QFile::copy(secret, media + "/" + copied));

        const std::string origin = "http://127.0.0.1:" + std::to_string(m_service.port());
        QCOMPARE(m_api->fetch(origin + "/media/" + copied.toStdString()).raw, "not for the web");
        const Reply viaLink = m_api->fetch(origin + "/media/" + linked.toStdString());
        QCOMPARE(viaLink.status, 404);
        QCOMPARE(viaLink.raw.find("not for the web"), std::string::npos);
    }

private:
    ServiceProcess m_service;
    std::unique_ptr<Api> m_api;
};

VELMORA_TEST_GUILESS_MAIN(TestServiceGuards)
#include "tst_service_guards.moc"
