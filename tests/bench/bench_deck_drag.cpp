// The deck under the pointer: 300 pointer moves across the top card of a deck of 20, timing the
// CPU spent and the wall time from each move to its frame. Then, against the local service when
// it is built, 50 swipes counting how often the new top card first shows without its photo.
#include "app/app_scope.h"
#include "core/secure_store.h"
#include "providers/deck_actions.h"
#include "providers/session_notifier.h"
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
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <QCoroTask>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

Q_IMPORT_QML_PLUGIN(VelmoraPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_CorePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WidgetsPlugin)

namespace {
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

QByteArray photo(int seed)
{
    QImage image(600, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 600, 800);
    gradient.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 160, 230));
    gradient.setColorAt(1, QColor::fromHsv(seed * 71 % 360, 200, 120));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return jpeg;
}

// The window with the discover screen over `scope`.
struct Screen
{
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow *window = nullptr;

    explicit Screen(AppScope &scope)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        installImageCache(engine, QUrl(scope.apiClient().baseUrl()));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Velmora\n"
                          "Window { id: w; width: 1280; height: 860; visible: true\n"
                          "  required property AppScope scope\n"
                          "  RoutePage { anchors.fill: parent; scope: w.scope; "
                          "path: \"/discover\" } }",
                          QUrl(QStringLiteral("qrc:/bench/DeckDrag.qml")));
        root.reset(component.createWithInitialProperties({{"scope", QVariant::fromValue(&scope)}}));
        if (!root)
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        window = qobject_cast<QQuickWindow *>(root.get());
    }

    QQuickItem *find(const char *name) const
    {
        return window ? QuickFind::findShown(window->contentItem(), QLatin1String(name)) : nullptr;
    }
    QObject *controller() const
    {
        QQuickItem *screen = find("discoverScreen");
        return screen ? screen->findChild<QObject *>(QStringLiteral("discoverController"))
                      : nullptr;
    }
    // Waits for the next frame; false when none came within 2 s.
    bool nextFrame() const
    {
        QEventLoop loop;
        bool shown = false;
        QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
            shown = true;
            loop.quit();
        });
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        return shown;
    }
};

std::unique_ptr<MemoryStore> storeWithHintSeen()
{
    auto store = std::make_unique<MemoryStore>();
    store->values.insert(QStringLiteral("velmora_swipe_hint"), QStringLiteral("1"));
    return store;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

int dragBench()
{
    HttpPeer peer;
    QByteArray cards;
    for (int i = 1; i <= 20; ++i) {
        const QString path = QStringLiteral("/photos/%1.jpg").arg(i);
        peer.answer("GET", path, HttpPeer::Answer(200, photo(i), "image/jpeg"));
        cards += (i > 1 ? "," : "")
                 + QStringLiteral(R"({"id":%1,"name":"Человек %1","age":27,"city":"Москва",)"
                                  R"("distance_km":5,"relationship_goal_label":"Общение",)"
                                  R"("is_online":true,"is_verified":true,)"
                                  R"("interests":[{"id":1,"name":"Кино"},{"id":2,"name":"Горы"}],)"
                                  R"("photos":[{"id":%1,"url":"%2%3"},{"id":%4,"url":"%2%3"}]})")
                       .arg(i)
                       .arg(peer.baseUrl(), path)
                       .arg(i + 1000)
                       .toUtf8();
    }
    peer.answer("GET", "/api/v1/discover", HttpPeer::Answer(200, "{\"data\":[" + cards + "]}"));
    peer.answer("GET", "/api/v1/matchups", HttpPeer::Answer(200, R"({"data":[]})"));

    AppScope::Overrides overrides;
    overrides.secureStore = storeWithHintSeen();
    overrides.apiBaseUrl = peer.baseUrl() + QStringLiteral("/api/v1");
    AppScope scope(std::move(overrides));
    Screen screen(scope);
    if (!screen.window
        || !QTest::qWaitFor([&] { return screen.find("topCard") != nullptr; }, 20000)) {
        std::fprintf(stderr, "the deck did not show\n");
        return 1;
    }
    QTest::qWait(1500); // photos arrive

    QQuickItem *top = screen.find("topCard");
    const QPoint centre = top->mapToScene(QPointF(top->width() / 2, top->height() / 2)).toPoint();
    QTest::mousePress(screen.window, Qt::LeftButton, {}, centre);
    screen.nextFrame();
    std::vector<double> cpu;
    std::vector<double> latency;
    std::vector<double> update; // the scene's own work: input, bindings, layout, sync
    double renderStart = 0;
    QObject::connect(
        screen.window, &QQuickWindow::beforeRendering, screen.window,
        [&renderStart] { renderStart = cpuMs(); }, Qt::DirectConnection);
    for (int i = 0; i < 300; ++i) {
        // Across the card and back, slightly up and down: every stamp and the glow change.
        const QPoint at
            = centre + QPoint(int(100 * std::sin(i / 15.0)), int(-30 * std::sin(i / 40.0)));
        QElapsedTimer wall;
        const double cpuStart = cpuMs();
        wall.start();
        QTest::mouseMove(screen.window, at);
        screen.window->update();
        if (!screen.nextFrame())
            continue;
        latency.push_back(wall.nsecsElapsed() / 1e6);
        cpu.push_back(cpuMs() - cpuStart);
        update.push_back(renderStart > cpuStart ? renderStart - cpuStart : 0);
    }
    QTest::mouseRelease(screen.window, Qt::LeftButton, {}, centre);

    double mean = 0;
    for (const double value : cpu)
        mean += value;
    mean /= std::max<size_t>(1, cpu.size());
    double meanLatency = 0;
    for (const double value : latency)
        meanLatency += value;
    meanLatency /= std::max<size_t>(1, latency.size());
    std::printf("deck drag, 300 pointer moves over the top card of 20, window 1280x860, %s, "
                "scene graph %s\n",
                qPrintable(QGuiApplication::platformName()),
                qPrintable(qEnvironmentVariable("QT_QUICK_BACKEND", QStringLiteral("default"))));
    std::printf("  frames: %zu; CPU per frame: mean %.2f ms, p95 %.2f ms; move to frame: mean "
                "%.2f ms, p95 %.2f ms\n",
                cpu.size(), mean, percentile(cpu, 0.95), meanLatency, percentile(latency, 0.95));
    double meanUpdate = 0;
    for (const double value : update)
        meanUpdate += value;
    meanUpdate /= std::max<size_t>(1, update.size());
    std::printf("  of which before drawing (input, bindings, layout, scene sync): mean %.2f ms, "
                "p95 %.2f ms\n",
                meanUpdate, percentile(update, 0.95));
    return 0;
}

#ifdef VELMORA_SERVICE_EXE
// 50 swipes against the local service: in the first frame after each swipe, does the new top
// card show its photo, or the placeholder?
int prefetchBench()
{
    QTemporaryDir data;
    QProcess service;
    service.setProgram(QStringLiteral(VELMORA_SERVICE_EXE));
    service.setArguments(
        {"--port", "0", "--data", data.path(), "--seed", "--hash-iterations", "1000"});
    service.setProcessChannelMode(QProcess::MergedChannels);
    service.start();
    const QRegularExpression listening("listening on (http://127\\.0\\.0\\.1:\\d+)");
    QString output;
    if (!QTest::qWaitFor(
            [&] {
                output += QString::fromUtf8(service.readAll());
                return listening.match(output).hasMatch();
            },
            60000)) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    AppScope::Overrides overrides;
    overrides.secureStore = storeWithHintSeen();
    overrides.apiBaseUrl = listening.match(output).captured(1) + QStringLiteral("/api/v1");
    AppScope scope(std::move(overrides));
    scope.sessionProvider()->login(QStringLiteral("demo@velmora.local"),
                                   QStringLiteral("velmora-demo"));
    if (!QTest::qWaitFor([&] { return scope.sessionProvider()->me().has_value(); }, 20000)) {
        std::fprintf(stderr, "the demo account did not sign in\n");
        return 1;
    }
    Screen screen(scope);
    QObject *controller = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                controller = screen.controller();
                return controller && screen.find("topCard");
            },
            20000)) {
        std::fprintf(stderr, "the deck did not show\n");
        return 1;
    }
    QTest::qWait(1500);
    int swipes = 0;
    int placeholders = 0;
    while (swipes < 50) {
        if (!screen.find("topCard")) {
            // Everyone seen: start the round again.
            QCoro::waitFor(scope.deckActions()->resetSwipes());
            (void)QTest::qWaitFor([&] { return screen.find("topCard") != nullptr; }, 10000);
            QTest::qWait(1000);
            continue;
        }
        QMetaObject::invokeMethod(controller, "swipeTop", Q_ARG(QString, QStringLiteral("pass")));
        screen.nextFrame();
        QQuickItem *top = screen.find("topCard");
        if (top) {
            QQuickItem *photo = QuickFind::findShown(top, QStringLiteral("cardPhoto"));
            const bool shown = photo && photo->property("ready").toBool();
            placeholders += shown ? 0 : 1;
            ++swipes;
        }
        (void)QTest::qWaitFor([&] { return !controller->property("busy").toBool(); }, 10000);
    }
    service.kill();
    service.waitForFinished();
    std::printf("  photos fetched ahead: %d of %d swipes showed the placeholder in the new top "
                "card's first frame\n",
                placeholders, swipes);
    return 0;
}
#endif
} // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    // The program is a QApplication, as the client is: QTest's input functions take qApp for one.
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    int failed = dragBench();
#ifdef VELMORA_SERVICE_EXE
    failed |= prefetchBench();
#else
    std::printf("  (the local service is not built here: no prefetch figure)\n");
#endif
    return failed;
}
