// Scrolling the likes grid of 300 people whose photos are 1600 × 2000, offscreen, through the
// engine's image cache with the photos served by a peer on 127.0.0.1: the resident memory before
// and after, and the longest frame of a first pass (photos arriving) and of a second pass
// (photos cached).
#include "app/app_scope.h"
#include "core/secure_store.h"
#include "support/bench_support.h"
#include "support/http_peer.h"
#include "support/quick_find.h"
#include "widgets/image_cache.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
// The number of cards; it sets how many photo paths the peer answers, the likes answer's meta
// total, and the count the grid must reach before timing starts.
constexpr int people = 300;

// A photo that compresses like a real one: a gradient with noise.
QByteArray bigJpeg()
{
    QImage image(1600, 2000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1600, 2000);
    gradient.setColorAt(0, QColor(0xF4, 0x3F, 0x6E));
    gradient.setColorAt(1, QColor(0x7C, 0x3A, 0xED));
    painter.fillRect(image.rect(), gradient);
    auto *random = QRandomGenerator::global();
    // 4000 dots of radius 12 in random colours break up the smooth gradient, so the JPEG keeps a
    // realistic size; the colours and positions change with each run, so the size printed later
    // varies a little.
    for (int i = 0; i < 4000; ++i) {
        painter.setBrush(QColor::fromRgb(random->generate()));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random->bounded(1600), random->bounded(2000)), 12, 12);
    }
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Every card's photo URL gets these same bytes, so all 300 decodes cost the same.
    image.save(&buffer, "JPEG", 85);
    return jpeg;
}

// One scroll pass: the count of frames, the slowest frame and the sum used for the mean.
struct Pass
{
    int frames = 0;
    double longestMs = 0;
    double totalMs = 0;
};

// Scrolls the grid from the top to the bottom, `step` pixels a frame, and times every frame
// from the scroll to the frame shown.
Pass scroll(QQuickWindow &window, QQuickItem &grid, double step)
{
    Pass pass;
    // Resets to the top and lets the view settle for 200 ms, so the second pass starts where the
    // first did.
    grid.setProperty("contentY", 0);
    QTest::qWait(200);
    // The last reachable contentY; for example, content 12800 px tall in an 800 px grid gives end
    // 12000, so a step of 40 visits y = 0, 40, …, 12000, which is 301 frames. If the content is
    // shorter than the grid, end is negative and the loop runs no frames.
    const double end = grid.property("contentHeight").toDouble() - grid.height();
    for (double y = 0; y <= end; y += step) {
        // Waits for the frame in an event loop of its own: no polling that would add its sleeps.
        QEventLoop loop;
        // Connected before contentY changes, so the swap this change causes quits the loop.
        QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        // Caps a frame that never swaps; that frame then counts as about 2000 ms and becomes the
        // longest.
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        grid.setProperty("contentY", y);
        window.update();
        loop.exec();
        // Nanoseconds keep sub-millisecond precision: 16,700,000 ns gives 16.7 ms.
        const double ms = timer.nsecsElapsed() / 1e6;
        pass.longestMs = std::max(pass.longestMs, ms);
        pass.totalMs += ms;
        ++pass.frames;
    }
    return pass;
}
} // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    // The program is a QApplication, as the client is: QTest's input functions take qApp for one.
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    HttpPeer peer;
    const QByteArray photo = bigJpeg();
    QByteArray cards;
    for (int i = 1; i <= people; ++i) {
        const QString path = QStringLiteral("/photos/%1.jpg").arg(i);
        peer.answer("GET", path, HttpPeer::Answer(200, photo, "image/jpeg"));
        // A card per person, with age 20 to 39, distance 0 to 49, every third person online and
        // every seventh super-liked; one .arg call fills %6 and %7, so each photo URL points at
        // the peer.
        cards += (i > 1 ? "," : "")
                 + QStringLiteral(R"({"id":%1,"name":"Человек %1","age":%2,"city":"Москва",)"
                                  R"("distance_km":%3,"is_online":%4,"super_liked":%5,)"
                                  R"("photos":[{"id":%1,"url":"%6%7","is_primary":true}]})")
                       .arg(i)
                       .arg(20 + i % 20)
                       .arg(i % 50)
                       .arg(i % 3 == 0 ? "true" : "false")
                       .arg(i % 7 == 0 ? "true" : "false")
                       .arg(peer.baseUrl(), path)
                       .toUtf8();
    }
    peer.answer("GET", "/api/v1/likes",
                HttpPeer::Answer(200, "{\"data\":[" + cards + "],\"meta\":{\"total\":"
                                          + QByteArray::number(people) + "}}"));
    peer.answer("GET", "/api/v1/matchups", HttpPeer::Answer(200, R"({"data":[]})"));

    AppScope::Overrides overrides;
    overrides.secureStore = std::make_unique<MemoryStore>();
    overrides.apiBaseUrl = peer.baseUrl() + QStringLiteral("/api/v1");
    AppScope scope(std::move(overrides));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    installImageCache(engine, QUrl(scope.apiClient().baseUrl()));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Velmora\n"
                      "Window { id: w; width: 1280; height: 800; visible: true\n"
                      "  required property AppScope scope\n"
                      "  RoutePage { anchors.fill: parent; scope: w.scope; path: \"/likes\" } }",
                      QUrl(QStringLiteral("qrc:/bench/LikesScroll.qml")));
    // The Window's scope is a required property, so creation fails and root is null unless it is
    // passed here.
    std::unique_ptr<QObject> root(
        component.createWithInitialProperties({{"scope", QVariant::fromValue(&scope)}}));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    auto *window = qobject_cast<QQuickWindow *>(root.get());

    QQuickItem *grid = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // The lookup is repeated on every poll, since the items may not exist yet; the wait
            // ends when the grid counts all 300 people or after 20 s.
            QQuickItem *likes = QuickFind::find(window->contentItem(), QStringLiteral("likesGrid"));
            grid = likes ? QuickFind::find(likes, QStringLiteral("grid")) : nullptr;
            return grid && grid->property("count").toInt() == people;
        },
        20000);
    // qWaitFor's result is ignored above; this check tells a filled grid from a timeout.
    if (!grid || grid->property("count").toInt() != people) {
        std::fprintf(stderr, "the grid did not fill\n");
        return 1;
    }
    QTest::qWait(2000); // the first rows' photos arrive

    // Resident memory is read before the first pass and again after each pass, each time after a
    // settling wait.
    const double before = residentMiB();
    const Pass first = scroll(*window, *grid, 40);
    QTest::qWait(2000);
    const double afterFirst = residentMiB();
    const Pass second = scroll(*window, *grid, 40);
    QTest::qWait(1000);
    const double afterSecond = residentMiB();

    std::printf("likes grid, %d people, photos 1600x2000 (%lld KiB each), window 1280x800, "
                "%s\n",
                people, static_cast<long long>(photo.size() / 1024),
                qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")));
    std::printf("  resident memory: before %.1f MiB, after first pass %.1f MiB, after second "
                "pass %.1f MiB (growth %.1f MiB)\n",
                before, afterFirst, afterSecond, afterSecond - before);
    // max(1, …) keeps the mean defined when a pass ran no frames.
    std::printf("  first pass (photos arriving): %d frames, longest %.1f ms, mean %.1f ms\n",
                first.frames, first.longestMs, first.totalMs / std::max(1, first.frames));
    std::printf("  second pass (photos cached):  %d frames, longest %.1f ms, mean %.1f ms\n",
                second.frames, second.longestMs, second.totalMs / std::max(1, second.frames));
    return 0;
}
