// The desktop news watcher: the client's CPU for one look at the service that finds nothing new
// (30 conversations with their last messages, 40 likes; the answers tagged, so that unchanged
// ones come back as 304), and the client's CPU while its window is hidden with the real
// 30-second interval. The service is played by a peer in a process of
// its own, so that only the client's work is counted.
#include "app/app_scope.h"
#include "core/desktop_push_backend.h"
#include "core/push.h"
#include "core/secure_store.h"
#include "data/repositories/auth_repository.h"
#include "models/chat.h"
#include "models/deck.h"
#include "providers/news_watcher.h"
#include "providers/session_notifier.h"
#include "support/await.h"
#include "support/bench_support.h"
#include "support/fake_notifier.h"
#include "support/http_peer.h"
#include "support/stored_token.h"
#include "widgets/image_cache.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

QByteArray person(int id)
{
    return QStringLiteral(R"({"id":%1,"name":"Человек %1","age":%2,"city":"Москва",
        "distance_km":%3,"is_online":false,"is_verified":true,
        "photos":[]})")
        .arg(id)
        .arg(20 + id % 15)
        .arg(id % 40)
        .toUtf8();
}

QByteArray matchupsBody()
{
    QByteArray body = "{\"data\":[";
    for (int i = 1; i <= 30; ++i) {
        body += (i > 1 ? "," : "")
                + QStringLiteral(R"({"id":%1,"partner":%2,"unread_count":%3,
                    "last_message_at":"2024-05-01T10:00:00Z","last_message":{"id":%4,
                    "matchup_id":%1,"sender_id":%5,"body":"Сообщение номер %1: как прошёл день?",
                    "is_mine":false,"created_at":"2024-05-01T10:00:00Z"}})")
                      .arg(i)
                      .arg(QString::fromUtf8(person(100 + i)))
                      .arg(i % 3)
                      .arg(1000 + i)
                      .arg(100 + i)
                      .toUtf8();
    }
    return body + "]}";
}

QByteArray likesBody()
{
    QByteArray body = "{\"data\":[";
    for (int i = 1; i <= 40; ++i)
        body += (i > 1 ? "," : "") + person(200 + i);
    return body + "],\"meta\":{\"total\":40}}";
}

// The service's side: answers until its input closes.
int runPeer()
{
    HttpPeer peer;
    const QString base = peer.baseUrl();
    peer.answerAll(HttpPeer::Answer(200, R"({"data":[]})"));
    peer.answer("GET", "/api/v1/auth/me",
                HttpPeer::Answer(200, R"({"data":{"id":1,"name":"Я","email":"me@b",
                    "profile":{"gender":"f","birthdate":"2000-01-01","seeking":"m",
                    "relationship_goal":"g","is_onboarded":true}}})"));
    // Tagged, as the service tags its answers: a look that finds nothing new gets 304s.
    HttpPeer::Answer matchups(200, matchupsBody());
    matchups.headers.insert("ETag", R"(W/"m1")");
    HttpPeer::Answer likes(200, likesBody());
    likes.headers.insert("ETag", R"(W/"l1")");
    peer.answer("GET", "/api/v1/matchups", matchups);
    peer.answer("GET", "/api/v1/likes", likes);
    peer.answer("GET", "/api/v1/visitors", HttpPeer::Answer(200, likesBody()));
    std::cout << base.toStdString() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

// How busy the machine is (Linux's load averages), printed with the figures they colour.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The CPU of `what`, once, in milliseconds.
template<typename What>
double cpuOf(What &&what)
{
    const double start = cpuMs();
    what();
    return cpuMs() - start;
}

int bench(const char *self)
{
    QProcess peer;
    peer.setProgram(QString::fromLocal8Bit(self));
    peer.setArguments({QStringLiteral("--peer")});
    peer.start();
    if (!peer.waitForStarted(10000) || !peer.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the peer did not start\n");
        return 1;
    }
    const QString base = QString::fromUtf8(peer.readLine()).trimmed();

    auto *notifier = new FakeNotifier;
    std::vector<std::unique_ptr<DesktopNotifier>> notifiers;
    notifiers.emplace_back(notifier);
    Push push{std::make_unique<DesktopPushBackend>(std::move(notifiers), [] {})};
    awaitTask(push.init());
    auto store = std::make_unique<MemoryStore>();
    keepToken(*store, QStringLiteral("t"), base);
    store->values.insert(QStringLiteral("velmora_swipe_hint"), QStringLiteral("1"));
    AppScope::Overrides overrides;
    overrides.secureStore = std::move(store);
    overrides.apiBaseUrl = base + QStringLiteral("/api/v1");
    overrides.push = &push;
    AppScope scope(std::move(overrides));
    if (!QTest::qWaitFor([&] { return scope.sessionProvider()->me().has_value(); }, 20000)) {
        std::fprintf(stderr, "the session did not sign in\n");
        return 1;
    }

    // The client as the user leaves it: the home shell on the chats tab, then hidden.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    installImageCache(engine, QUrl(base));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Velmora\n"
                      "Window { id: w; width: 1280; height: 860; visible: true\n"
                      "  required property AppScope scope\n"
                      "  RoutePage { anchors.fill: parent; scope: w.scope; path: \"/matches\" } }",
                      QUrl(QStringLiteral("qrc:/bench/NewsPoll.qml")));
    std::unique_ptr<QObject> root(
        component.createWithInitialProperties({{"scope", QVariant::fromValue(&scope)}}));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    window->requestActivate();
    QTest::qWait(3000);
    NewsWatcher *watcher = scope.newsWatcher();
    watcher->setInterval(std::chrono::hours(1));
    watcher->setWindow(window);
    QSignalSpy looked(watcher, &NewsWatcher::checked);
    window->hide();
    if (!watcher->isWatching() || !(looked.count() > 0 || looked.wait(10000))) {
        std::fprintf(stderr, "the watcher did not start\n");
        return 1;
    }

    std::printf("  load average before: %s\n", qPrintable(loadAverage()));
    // Batches of looks: on a machine shared with other work the quietest batch is the closest
    // to the look's own cost, the median the usual one.
    constexpr int batches = 40;
    constexpr int perBatch = 10;
    for (int i = 0; i < 20; ++i) // warm up
        awaitTask(watcher->check());
    std::vector<double> means;
    for (int b = 0; b < batches; ++b) {
        means.push_back(cpuOf([&] {
                            for (int i = 0; i < perBatch; ++i)
                                awaitTask(watcher->check());
                        })
                        / perBatch);
    }
    if (!notifier->shown.isEmpty()) {
        std::fprintf(stderr, "a look without news showed a notification\n");
        return 1;
    }
    // The same two answers read without the network: the watcher's own share of a look.
    const QByteArray matchups = matchupsBody();
    const QByteArray likes = likesBody();
    constexpr int reads = 300;
    const double reading
        = cpuOf([&] {
              for (int i = 0; i < reads; ++i) {
                  const QJsonArray list = QJsonDocument::fromJson(matchups)["data"].toArray();
                  QList<Matchup> records;
                  for (const QJsonValue &item : list)
                      records.append(Matchup::fromJson(item.toObject()));
                  (void)PeopleList::fromJson(QJsonDocument::fromJson(likes).object());
              }
          })
          / reads;
    // One request of the same client, for scale: the sign-in check with a small answer.
    std::vector<double> requests;
    for (int b = 0; b < batches; ++b) {
        requests.push_back(cpuOf([&] {
                               for (int i = 0; i < perBatch; ++i)
                                   awaitTask(scope.authRepository().me());
                           })
                           / perBatch);
    }
    std::printf("  a look with nothing new (two requests: 30 conversations, 40 likes): "
                "%.2f ms CPU in the quietest batch, %.2f ms median (%d batches of %d)\n",
                *std::min_element(means.begin(), means.end()), median(means), batches, perBatch);
    std::printf("    of which reading the two answers: %.2f ms; one small request of the client "
                "alone: %.2f ms quietest, %.2f ms median\n",
                reading, *std::min_element(requests.begin(), requests.end()), median(requests));

    // As in use, 30 s apart: the server has closed the idle connections by then (the peer after
    // 5 s), so each look connects anew.
    std::vector<double> spaced;
    for (int i = 0; i < 10; ++i) {
        spin(6000);
        spaced.push_back(cpuOf([&] { awaitTask(watcher->check()); }));
    }
    std::printf("  a look after the connections were closed (10 looks 6 s apart): %.2f ms CPU "
                "least, %.2f ms median\n",
                *std::min_element(spaced.begin(), spaced.end()), median(spaced));

    // Hidden, with the real interval: whatever runs while nobody looks.
    watcher->setInterval(NewsWatcher::defaultInterval);
    constexpr int idleSeconds = 95;
    const qsizetype looksBefore = looked.count();
    const double idleStart = cpuMs();
    // An event loop that sleeps until something is due (QTest::qWait wakes every 10 ms itself).
    spin(idleSeconds * 1000);
    const double idleCpu = cpuMs() - idleStart;
    std::printf("  hidden for %d s with the 30 s interval: %.1f ms CPU, %.3f %% of one core "
                "(%d looks)\n",
                idleSeconds, idleCpu, 100.0 * idleCpu / (idleSeconds * 1000.0),
                int(looked.count() - looksBefore));

    std::printf("  load average after: %s\n", qPrintable(loadAverage()));
    peer.closeWriteChannel();
    if (!peer.waitForFinished(5000))
        peer.kill();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--peer")
        return runPeer();
    const BenchHome home;
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    return bench(argv[0]);
}
