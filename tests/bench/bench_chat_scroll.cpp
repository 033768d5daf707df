// A conversation of 1,000 messages (20 pages served by a peer on 127.0.0.1) opened and
// scrolled up to its first message, offscreen: the time from the first page's arrival to the
// first frame, the longest frame while scrolling through all of it, the resident memory, and
// the CPU time of a poll that brings nothing new (and whether it touched a row).
#include "app/app_scope.h"
#include "core/secure_store.h"
#include "providers/async_value.h"
#include "providers/chat_notifier.h"
#include "providers/message_list_model.h"
#include "support/await.h"
#include "support/bench_support.h"
#include "support/http_peer.h"
#include "support/quick_find.h"
#include "widgets/image_cache.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {
constexpr int messages = 1000;
constexpr int perPage = 50;
// 1000 / 50 = 20 pages.
constexpr int pages = messages / perPage;

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // CPU time of the calling thread in milliseconds: 1 s and 500000 ns give 1000.5.
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

QByteArray photoJpeg()
{
    // A plain-coloured 1200x900 image saved as JPEG at quality 85.
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0x8C, 0x42));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return jpeg;
}

// Page `page` (1 = newest) as the service sends it: newest first.
QByteArray pageJson(int page, const QString &photoUrl)
{
    static const QStringList words{QStringLiteral("привет"), QStringLiteral("как"),
                                   QStringLiteral("дела"),   QStringLiteral("сегодня"),
                                   QStringLiteral("кофе"),   QStringLiteral("погуляем"),
                                   QStringLiteral("завтра"), QStringLiteral("отлично")};
    // Timestamps are `id * 600` seconds after a start ten days back, so consecutive messages are
    // ten minutes apart.
    const QDateTime start = QDateTime::currentDateTime().addDays(-10);
    QByteArray data;
    // Page 1 holds ids 1000 down to 951, and page 20 holds 50 down to 1.
    const int newest = messages - (page - 1) * perPage;
    for (int id = newest; id > newest - perPage; --id) {
        QString body;
        // Bodies have 3 to 19 words (3 + id % 17), cycling through the list.
        for (int w = 0; w < 3 + id % 17; ++w)
            body += (w ? " " : "") + words[(id + w) % words.size()];
        QString extra;
        // Every 25th id carries a photo; other multiples of 30 carry a gift (150 is a multiple of
        // both and gets the photo); every 9th id also gets a reaction, whatever else it has.
        if (id % 25 == 0)
            extra = QStringLiteral(R"(,"photo_url":"%1")").arg(photoUrl);
        else if (id % 30 == 0)
            extra = QStringLiteral(R"(,"gift":{"key":"rose","emoji":"🌹","name":"Роза"})");
        if (id % 9 == 0)
            extra += QStringLiteral(R"(,"reaction":"❤️")");
        // A comma goes before each object but the first.
        if (!data.isEmpty())
            data += ',';
        // Odd ids come from sender 3, not mine and unread; even ids come from sender 100, mine and
        // with a read time.
        data += QStringLiteral(R"({"id":%1,"matchup_id":7,"sender_id":%2,"body":"%3",)"
                               R"("is_mine":%4,"read_at":%5,"created_at":"%6"%7})")
                    .arg(id)
                    .arg(id % 2 ? 3 : 100)
                    .arg(body)
                    .arg(id % 2 ? "false" : "true")
                    .arg(id % 2 ? "null" : "\"2026-01-01T00:00:00Z\"")
                    .arg(start.addSecs(id * 600).toUTC().toString(Qt::ISODate))
                    .arg(extra)
                    .toUtf8();
    }
    return "{\"data\":[" + data + "],\"meta\":{\"current_page\":" + QByteArray::number(page)
           + ",\"last_page\":" + QByteArray::number(pages) + "}}";
}

// Waits for the next frame; the time from `timer`'s start to it.
double untilFrame(QQuickWindow &window, const QElapsedTimer &timer)
{
    // The loop quits on the next swapped frame or after 2 s, so a frame that never comes still
    // returns after about 2000 ms.
    QEventLoop loop;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    // Asking for an update makes sure a frame is drawn even when nothing else changed.
    window.update();
    loop.exec();
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    // The program is a QApplication, as the client is: QTest's input functions take qApp for one.
    QApplication app(argc, argv);
    // The Russian locale is set before any QML is created.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    HttpPeer peer;
    const QString photoUrl = peer.baseUrl() + QStringLiteral("/photos/chat.jpg");
    // Answers are registered by method and path; a later answer for the same pair is served from
    // then on.
    peer.answer("GET", "/photos/chat.jpg", HttpPeer::Answer(200, photoJpeg(), "image/jpeg"));
    peer.answer("GET", "/api/v1/matchups",
                HttpPeer::Answer(200,
                                 R"({"data":[{"id":7,"partner":{"id":3,"name":"Вера",)"
                                 R"("age":27,"is_online":true,"photos":[]},"unread_count":0}]})"));
    peer.answer("POST", "/api/v1/matchups/7/read", HttpPeer::Answer(200, "{}"));
    const QString messagesPath = QStringLiteral("/api/v1/matchups/7/messages");
    QList<QByteArray> pageBodies;
    for (int p = 1; p <= pages; ++p)
        pageBodies << pageJson(p, photoUrl);
    // The first page is held back a little, so that its arrival can be timed.
    peer.answer("GET", messagesPath, HttpPeer::Answer(200, pageBodies[0], "application/json", 300));

    AppScope::Overrides overrides;
    overrides.secureStore = std::make_unique<MemoryStore>();
    overrides.apiBaseUrl = peer.baseUrl() + QStringLiteral("/api/v1");
    // The scope uses an in-memory secure store and points its API at the local peer.
    AppScope scope(std::move(overrides));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    installImageCache(engine, QUrl(scope.apiClient().baseUrl()));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Velmora\n"
                      "Window { id: w; width: 1280; height: 800; visible: true\n"
                      "  required property AppScope scope\n"
                      "  RoutePage { anchors.fill: parent; scope: w.scope; path: \"/chat/7\" } }",
                      QUrl(QStringLiteral("qrc:/bench/ChatScroll.qml")));
    // The baseline is read before the window exists.
    const double before = residentMiB();

    // The first frame after the first page arrived.
    ChatNotifier *chat = scope.chatProvider(7);
    QElapsedTimer sinceArrival;
    double firstFrameMs = -1;
    QQuickWindow *window = nullptr;
    // The arrival timer starts at the first change that holds a value and is never restarted.
    QObject::connect(chat->stateHolder(), &AsyncHolder::changed, chat, [&] {
        if (chat->stateHolder()->hasValue() && !sinceArrival.isValid())
            sinceArrival.start();
    });
    std::unique_ptr<QObject> root(
        component.createWithInitialProperties({{"scope", QVariant::fromValue(&scope)}}));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    window = qobject_cast<QQuickWindow *>(root.get());
    // Records the time of the first swapped frame after the first page arrived; later frames leave
    // it as it is.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (sinceArrival.isValid() && firstFrameMs < 0)
            firstFrameMs = sinceArrival.nsecsElapsed() / 1e6;
    });
    QQuickItem *list = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            list = QuickFind::find(window->contentItem(), QStringLiteral("messageList"));
            // Waits up to 20 s for the list to hold one page (50 rows) and for the first frame to
            // be timed.
            return list && list->property("count").toInt() == perPage && firstFrameMs >= 0;
        },
        20000);
    if (!list || list->property("count").toInt() != perPage) {
        std::fprintf(stderr, "the first page did not show\n");
        return 1;
    }
    // Polled by hand: the timer would otherwise fetch page 1 in the middle.
    QObject *controller
        = window->contentItem()->findChild<QObject *>(QStringLiteral("chatController"));
    // One hour in milliseconds; without a controller, the interval is left as it is.
    if (controller)
        controller->setProperty("pollInterval", 3600 * 1000);

    // Each older page is served once the one before it is in.
    QObject::connect(chat->messages(), &QAbstractItemModel::rowsInserted, chat, [&] {
        // After page k is in, rowCount / perPage is k, and pageBodies[k] is page k + 1: with 100
        // rows, loaded is 2 and page 3 is served next.
        const int loaded = chat->messages()->rowCount() / perPage;
        if (loaded < pages)
            peer.answer("GET", messagesPath, HttpPeer::Answer(200, pageBodies[loaded]));
    });
    // Replaces the page-1 answer, so that the first fetch of older messages gets page 2.
    peer.answer("GET", messagesPath, HttpPeer::Answer(200, pageBodies[1]));
    QTest::qWait(500);

    // Scrolled up 60 px a frame until the first message is on screen.
    int frames = 0;
    double longest = 0;
    double total = 0;
    QElapsedTimer wall;
    wall.start();
    // Gives up after two minutes.
    while (wall.elapsed() < 120000) {
        // The smallest contentY the list can scroll to.
        const double top
            = list->property("originY").toDouble() - list->property("topMargin").toDouble();
        const double y = list->property("contentY").toDouble();
        // The loop ends only at the top with all 1000 rows in, since reaching the top may still
        // bring in another page.
        if (y <= top + 0.5 && list->property("count").toInt() == messages)
            break;
        QElapsedTimer timer;
        timer.start();
        // Clamped so the last step lands exactly on the top.
        list->setProperty("contentY", std::max(top, y - 60));
        const double ms = untilFrame(*window, timer);
        longest = std::max(longest, ms);
        total += ms;
        ++frames;
    }
    // Lets the last pages and images settle before the memory is read.
    QTest::qWait(1500);
    const double after = residentMiB();

    // A poll that finds nothing new.
    peer.answer("GET", messagesPath, HttpPeer::Answer(200, pageBodies[0]));
    QSignalSpy inserted(chat->messages(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(chat->messages(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(chat->messages(), &QAbstractItemModel::dataChanged);
    double pollCpu = 1e9;
    // Keeps the smallest of five runs, which is least disturbed by other work on the thread.
    for (int i = 0; i < 5; ++i) {
        const double cpuBefore = threadCpuMs();
        awaitTask(chat->poll());
        pollCpu = std::min(pollCpu, threadCpuMs() - cpuBefore);
    }
    // Any insertion, removal or data change counts as touching a row.
    const bool touched = !inserted.isEmpty() || !removed.isEmpty() || !changed.isEmpty();

    std::printf("conversation of %d messages in %d pages, window 1280x800, %s\n", messages, pages,
                qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")));
    std::printf("  first frame after the first page arrived: %.1f ms\n", firstFrameMs);
    std::printf("  scrolled to the first message: %d rows, %d frames, longest %.1f ms, "
                "mean %.1f ms\n",
                list->property("count").toInt(), frames, longest, total / std::max(1, frames));
    std::printf("  resident memory: before %.1f MiB, after %.1f MiB (growth %.1f MiB)\n", before,
                after, after - before);
    std::printf("  poll with nothing new: %.2f ms CPU of the UI thread, rows touched: %s\n",
                pollCpu, touched ? "yes" : "no");
    // The exit status is 1 if the poll touched a row or not every message was loaded.
    return touched || list->property("count").toInt() != messages ? 1 : 0;
}
