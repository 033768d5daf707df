// The deck under the pointer, each figure against a card probe: a window of the same size with
// one card of the deck's size (a photo, rotation, a stamp and an overlay) dragged the same way.
// Each run is a child process of its own, the client's and the probe's alternating: the memory
// held with the photos shown (RSS and PSS), then the CPU spent and the wall time from each of 300
// pointer moves across the top card to its frame. `--layers` repeats the client's runs with one
// layer of the card taken away at a time, to see what the drawing costs. Then, against the local
// service when it is built, 50 swipes counting how often the new top card first shows without its
// photo.
//
// Timings on a shared machine wander by 10 % and more between runs of the same build; one child
// run can instead be counted instruction by instruction, with VELMORA_DRAG_MOVES=40 (fewer moves)
// and VELMORA_BENCH_PATIENCE=20 (every wait of the run 20 times longer):
//   valgrind --tool=callgrind bench_deck_drag --run client [layer]
// The difference to the same run with VELMORA_DRAG_MOVES=0, divided by the moves, is what one
// frame of the drag costs in instructions: exact, but only a guide to time. The rasteriser's
// vector code is bound by memory more than by instructions: drawing without a depth buffer (as
// the program now does) took a quarter of its instructions away, but only some 4 % of its time.
#include "app/app_scope.h"
#include "app/window_drawing.h"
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
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QCoroTask>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace {
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// How long a child run waits for something: `ms`, or that many times VELMORA_BENCH_PATIENCE for
// a run under a slow tool.
int patient(int ms)
{
    const int factor = qEnvironmentVariableIntValue("VELMORA_BENCH_PATIENCE");
    return ms * std::max(1, factor);
}

// The pointer moves of a drag: 300, or VELMORA_DRAG_MOVES.
int dragMoves()
{
    bool given = false;
    const int moves = qEnvironmentVariableIntValue("VELMORA_DRAG_MOVES", &given);
    return given ? std::max(0, moves) : 300;
}

// A camera photo: upright, 9 : 16 as phones take them, taller than the 3 : 4 card.
QByteArray photo(int seed)
{
    QImage image(720, 1280, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 720, 1280);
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

    explicit Screen(AppScope &scope, int width = 1280, bool dark = false)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        installImageCache(engine, QUrl(scope.apiClient().baseUrl()));
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport Velmora\nimport Velmora.Core\n"
            "Window { id: w; height: 860\n"
            "  color: Theme.palette.background\n"
            "  required property AppScope scope\n"
            "  required property bool dark\n"
            "  Component.onCompleted: if (dark) Theme.palette = scope.theme.darkPalette\n"
            "  RoutePage { anchors.fill: parent; scope: w.scope; "
            "path: \"/discover\" } }",
            QUrl(QStringLiteral("qrc:/bench/DeckDrag.qml")));
        root.reset(component.createWithInitialProperties(
            {{"scope", QVariant::fromValue(&scope)}, {"width", width}, {"dark", dark}}));
        if (!root)
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        window = qobject_cast<QQuickWindow *>(root.get());
        if (window) {
            // Drawn as the program draws its window.
            setUpWindowDrawing(window);
            window->show();
        }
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

// Waits for the window's next frame; false when none came within 2 s (or the run's patience).
bool nextFrame(QQuickWindow *window)
{
    QEventLoop loop;
    bool shown = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        shown = true;
        loop.quit();
    });
    QTimer::singleShot(patient(2000), &loop, &QEventLoop::quit);
    loop.exec();
    return shown;
}

// Resident and proportional set sizes of this process in MiB, as the kernel counts them.
struct Memory
{
    double rss = -1;
    double pss = -1;
};
Memory memoryNow()
{
    Memory memory;
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields[0] == "Rss:")
            memory.rss = fields[1].toDouble() / 1024.0;
        else if (fields[0] == "Pss:")
            memory.pss = fields[1].toDouble() / 1024.0;
    }
    return memory;
}

struct DragFigures
{
    std::vector<double> cpu;
    std::vector<double> latency;
    std::vector<double> update; // the scene's own work: input, bindings, layout, sync
};

// `dragMoves()` pointer moves with the button held, from `centre` across the card and back.
DragFigures drag(QQuickWindow *window, QPoint centre)
{
    DragFigures figures;
    QTest::mousePress(window, Qt::LeftButton, {}, centre);
    nextFrame(window);
    double renderStart = 0;
    const QMetaObject::Connection rendering = QObject::connect(
        window, &QQuickWindow::beforeRendering, window, [&renderStart] { renderStart = cpuMs(); },
        Qt::DirectConnection);
    const int moves = dragMoves();
    for (int i = 0; i < moves; ++i) {
        // Across the card and back, slightly up and down: every stamp and the glow change.
        const QPoint at
            = centre + QPoint(int(100 * std::sin(i / 15.0)), int(-30 * std::sin(i / 40.0)));
        QElapsedTimer wall;
        const double cpuStart = cpuMs();
        wall.start();
        QTest::mouseMove(window, at);
        window->update();
        if (!nextFrame(window))
            continue;
        figures.latency.push_back(wall.nsecsElapsed() / 1e6);
        figures.cpu.push_back(cpuMs() - cpuStart);
        figures.update.push_back(renderStart > cpuStart ? renderStart - cpuStart : 0);
    }
    QObject::disconnect(rendering);
    QTest::mouseRelease(window, Qt::LeftButton, {}, centre);
    return figures;
}

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (const double value : values)
        sum += value;
    return sum / double(std::max<size_t>(1, values.size()));
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// What a run of the deck can take away, each on its own with `--layers`, or any together
// as `--run client a,b`: the cards' mipmaps, the photo's rounding shader (square corners), the
// full-card gradients, text, stamps, the glow, the next card, the drawing of the moving cards
// from textures, the details pane beside the cards, the pages' own backgrounds (the window's
// colour stays), everything of the screen but the cards, the top card's face, or everything.
const QStringList layers
    = {QStringLiteral("mipmap"),      QStringLiteral("shader"),   QStringLiteral("overlay"),
       QStringLiteral("text"),        QStringLiteral("stamps"),   QStringLiteral("glow"),
       QStringLiteral("under"),       QStringLiteral("textures"), QStringLiteral("pane"),
       QStringLiteral("backgrounds"), QStringLiteral("screen")};

// Every item under `item` in the visual tree: the screen's pages live in stacks and loaders,
// outside the window's object tree.
void collectItems(QQuickItem *item, QList<QQuickItem *> &into)
{
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        into.append(child);
        collectItems(child, into);
    }
}

bool isIn(QQuickItem *item, const QList<QQuickItem *> &roots)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (roots.contains(at))
            return true;
    }
    return false;
}

// Takes `layer` away from the deck's cards in the running scene.
void stripLayer(QQuickWindow *window, const QString &layer)
{
    QList<QQuickItem *> cards;
    for (const char *name : {"topCard", "underCard"}) {
        if (QQuickItem *card = QuickFind::findShown(window->contentItem(), QLatin1String(name)))
            cards.append(card);
    }
    QList<QQuickItem *> items;
    collectItems(window->contentItem(), items);
    if (layer == QLatin1String("all")) {
        // Nothing but the window's own colour: what a frame costs at all.
        for (QQuickItem *item : window->contentItem()->childItems())
            item->setOpacity(0);
        return;
    }
    if (layer == QLatin1String("face")) {
        // The top card's own face, leaving its stamps and glow.
        if (QQuickItem *top
            = QuickFind::findShown(window->contentItem(), QStringLiteral("topCard")))
            top->childItems().first()->setOpacity(0);
        return;
    }
    if (layer == QLatin1String("textures")) {
        // The cards drawn as they are while they move, not from textures.
        if (QQuickItem *top
            = QuickFind::findShown(window->contentItem(), QStringLiteral("topCard")))
            QQmlProperty::write(top->childItems().first(), QStringLiteral("layer.enabled"), false);
        if (QQuickItem *under
            = QuickFind::findShown(window->contentItem(), QStringLiteral("underCard"))) {
            const QQuickItem *stack = under->parentItem()->parentItem();
            for (QQuickItem *item : stack->childItems()) {
                if (item->objectName() == QLatin1String("underTexture"))
                    QQmlProperty::write(item, QStringLiteral("sourceItem"),
                                        QVariant::fromValue(nullptr));
            }
            for (QQuickItem *item : under->parentItem()->childItems()) {
                if (item->objectName() == QLatin1String("underShown"))
                    QQmlProperty::write(item, QStringLiteral("visible"), false);
            }
        }
        return;
    }
    if (layer == QLatin1String("pane")) {
        if (QQuickItem *pane
            = QuickFind::findShown(window->contentItem(), QStringLiteral("deckPane")))
            pane->setOpacity(0);
        return;
    }
    if (layer == QLatin1String("backgrounds")) {
        for (QQuickItem *item : items) {
            if (!item->inherits("QQuickControl"))
                continue;
            if (auto *background = item->property("background").value<QQuickItem *>();
                background
                && background->width() * background->height()
                       >= window->width() * window->height() / 2)
                background->setOpacity(0);
        }
        return;
    }
    if (layer == QLatin1String("screen")) {
        // Everything of the screen but the cards: the details pane, the actions, the header.
        QQuickItem *stack
            = QuickFind::findShown(window->contentItem(), QStringLiteral("cardStack"));
        for (QQuickItem *item : items) {
            if (!stack || isIn(item, {stack}) || isIn(stack, {item}))
                continue;
            if (item->isVisible() && item->width() * item->height() > 0)
                item->setOpacity(0);
        }
        return;
    }
    for (QQuickItem *item : items) {
        if (!isIn(item, cards))
            continue;
        const QByteArray type = item->metaObject()->className();
        if (layer == QLatin1String("mipmap") && type.startsWith("QQuickImage"))
            item->setProperty("mipmap", false);
        else if (layer == QLatin1String("shader")
                 && item->objectName() == QLatin1String("cardPhoto"))
            item->setProperty("radius", 0); // square corners: the photo drawn as it is, clipped
        else if (layer == QLatin1String("overlay") && type.startsWith("QQuickRectangle")
                 && item->objectName() != QLatin1String("swipeGlow")
                 && item->property("gradient").value<QObject *>() != nullptr)
            item->setVisible(false);
        else if (layer == QLatin1String("text") && type.startsWith("QQuickText"))
            item->setVisible(false);
        else if (layer == QLatin1String("glow")
                 && item->objectName() == QLatin1String("swipeGlow")) {
            QQmlProperty::write(item, QStringLiteral("visible"), false); // and drop its binding
            // The moving card's texture is drawn with the glow: drawn plainly instead.
            QQmlProperty::write(item->parentItem()->childItems().first(),
                                QStringLiteral("layer.effect"), QVariant::fromValue(nullptr));
        } else if (layer == QLatin1String("under")
                   && item->objectName() == QLatin1String("underCard"))
            // The next card with what draws it while the top card moves.
            QQmlProperty::write(item->parentItem(), QStringLiteral("visible"), false);
        else if (layer == QLatin1String("stamps")
                 && item->objectName().endsWith(QLatin1String("Stamp")))
            QQmlProperty::write(item, QStringLiteral("look"),
                                QVariantMap{{QStringLiteral("visible"), false},
                                            {QStringLiteral("opacity"), 0},
                                            {QStringLiteral("rotation"), 0},
                                            {QStringLiteral("scale"), 1}});
    }
}

// A plain Qt Quick card of the deck's size: the photo, decoded at the card's size, rounded by
// the rectangle it is cut to, a fade over its lower half, a name and a stamp; the card follows
// the pointer with a tilt, as the deck's does.
const char probeQml[] = R"(import QtQuick
Window {
    id: w
    width: 1280; height: 860; visible: true
    required property url photoUrl
    required property url underUrl
    color: "#f5f5f5"
    Item {
        id: box
        width: 420; height: 560
        anchors.centerIn: parent
        Image {
            anchors.fill: parent
            source: w.underUrl
            fillMode: Image.PreserveAspectCrop
            sourceSize: Qt.size(width, height)
            opacity: 0.55
            scale: 0.94
        }
        Item {
            id: card
            objectName: "probeCard"
            width: box.width; height: box.height
            Image {
                anchors.fill: parent
                source: w.photoUrl
                fillMode: Image.PreserveAspectCrop
                sourceSize: Qt.size(width, height)
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.5; color: "transparent" }
                    GradientStop { position: 1.0; color: "#cc000000" }
                }
            }
            Text {
                x: 24; y: parent.height - 80
                text: "Человек 1, 27"
                color: "white"
                font.pixelSize: 32; font.bold: true
            }
            Rectangle {
                x: 20; y: 20
                width: stamp.implicitWidth + 32; height: stamp.implicitHeight + 16
                radius: 12
                rotation: -12
                opacity: Math.min(1, Math.abs(card.x) / 100)
                color: "#4000c853"; border.width: 3.5; border.color: "#00c853"
                Text { id: stamp; anchors.centerIn: parent; text: "ЛАЙК"; color: "white"; font.pixelSize: 32; font.weight: Font.Black }
            }
            DragHandler {
                id: drag
                target: null
                property point last
                onActiveChanged: if (active) last = centroid.scenePressPosition
                onCentroidChanged: {
                    if (!active)
                        return;
                    card.x += centroid.scenePosition.x - last.x;
                    card.y += centroid.scenePosition.y - last.y;
                    card.rotation = card.x / 20;
                    last = centroid.scenePosition;
                }
            }
        }
    }
})";

// What one child run prints on its last line, read by the parent.
void report(const Memory &memory, const DragFigures &figures)
{
    std::printf("RESULT %.2f %.2f %.3f %.3f %.3f %.3f %zu\n", memory.rss, memory.pss,
                mean(figures.cpu), percentile(figures.cpu, 0.95), mean(figures.latency),
                mean(figures.update), figures.cpu.size());
}

// One run of the client's deck, with `layer` (if any) taken away from its cards.
// A local peer serving a deck of 20 people, each with a photo.
void serveDeck(HttpPeer &peer)
{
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
}

int clientRun(const QString &layer)
{
    HttpPeer peer;
    serveDeck(peer);
    AppScope::Overrides overrides;
    overrides.secureStore = storeWithHintSeen();
    overrides.apiBaseUrl = peer.baseUrl() + QStringLiteral("/api/v1");
    AppScope scope(std::move(overrides));
    Screen screen(scope);
    if (!screen.window
        || !QTest::qWaitFor([&] { return screen.find("topCard") != nullptr; }, patient(20000))) {
        std::fprintf(stderr, "the deck did not show\n");
        return 1;
    }
    QTest::qWait(patient(2000)); // photos arrive and settle
    const Memory memory = memoryNow();
    for (const QString &each : layer.split(u',', Qt::SkipEmptyParts))
        stripLayer(screen.window, each);
    QQuickItem *top = screen.find("topCard");
    const QPoint centre = top->mapToScene(QPointF(top->width() / 2, top->height() / 2)).toPoint();
    report(memory, drag(screen.window, centre));
    return 0;
}

// One run of the card probe, with photos of the same kind as the client's.
int probeRun()
{
    QTemporaryDir folder;
    QQmlEngine engine;
    QVariantMap properties;
    for (const auto &[name, seed] : {std::pair{"photoUrl", 1}, std::pair{"underUrl", 2}}) {
        QFile file(folder.filePath(QStringLiteral("%1.jpg").arg(seed)));
        if (!file.open(QIODevice::WriteOnly) || file.write(photo(seed)) < 0)
            return 1;
        properties.insert(QLatin1String(name), QUrl::fromLocalFile(file.fileName()));
    }
    QQmlComponent component(&engine);
    component.setData(probeQml, QUrl(QStringLiteral("qrc:/bench/CardProbe.qml")));
    std::unique_ptr<QObject> root(component.createWithInitialProperties(properties));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QTest::qWait(patient(2000));
    const Memory memory = memoryNow();
    auto *card = QuickFind::findShown(window->contentItem(), QStringLiteral("probeCard"));
    const QPoint centre
        = card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint();
    report(memory, drag(window, centre));
    return 0;
}

// A picture of the deck at `width` in the light or dark palette, the top card dragged a little
// to the right: the tilt, the glow and the like stamp show.
int shotRun(const QString &file, int width, bool dark)
{
    HttpPeer peer;
    serveDeck(peer);
    AppScope::Overrides overrides;
    overrides.secureStore = storeWithHintSeen();
    overrides.apiBaseUrl = peer.baseUrl() + QStringLiteral("/api/v1");
    AppScope scope(std::move(overrides));
    Screen screen(scope, width, dark);
    if (!screen.window
        || !QTest::qWaitFor([&] { return screen.find("topCard") != nullptr; }, patient(20000))) {
        std::fprintf(stderr, "the deck did not show\n");
        return 1;
    }
    QTest::qWait(patient(2000));
    QQuickItem *top = screen.find("topCard");
    const QPoint centre = top->mapToScene(QPointF(top->width() / 2, top->height() / 2)).toPoint();
    QTest::mousePress(screen.window, Qt::LeftButton, {}, centre);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(screen.window, centre + QPoint(8 * step, 0));
        nextFrame(screen.window);
    }
    const bool saved = screen.window->grabWindow().save(file);
    QTest::mouseRelease(screen.window, Qt::LeftButton, {}, centre + QPoint(80, 0));
    return saved ? 0 : 1;
}

struct Figures
{
    std::vector<double> rss, pss, cpu, p95, latency, update;
    size_t frames = 0;
};

// Runs this program again as one child run and reads its figures.
bool childRun(const QStringList &arguments, Figures &into)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(180000) || child.exitCode() != 0) {
        std::fprintf(stderr, "a run (%s) failed\n", qPrintable(arguments.join(u' ')));
        return false;
    }
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> fields = lines.last().split(' ');
    if (fields.size() != 8 || fields[0] != "RESULT")
        return false;
    into.rss.push_back(fields[1].toDouble());
    into.pss.push_back(fields[2].toDouble());
    into.cpu.push_back(fields[3].toDouble());
    into.p95.push_back(fields[4].toDouble());
    into.latency.push_back(fields[5].toDouble());
    into.update.push_back(fields[6].toDouble());
    into.frames = fields[7].toULongLong();
    return true;
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').first().toDouble() : -1;
}

int dragBench(bool byLayer)
{
    const int rounds = qEnvironmentVariableIntValue("VELMORA_BENCH_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("VELMORA_BENCH_ROUNDS")
                           : 5;
    std::map<QString, Figures> client; // by the layer taken away; "" for the whole card
    Figures probe;
    const double loadBefore = loadAverage();
    for (int round = 0; round < rounds; ++round) {
        if (!childRun({QStringLiteral("--run"), QStringLiteral("client")}, client[QString()])
            || !childRun({QStringLiteral("--run"), QStringLiteral("probe")}, probe))
            return 1;
        for (const QString &layer : byLayer ? layers : QStringList()) {
            if (!childRun({QStringLiteral("--run"), QStringLiteral("client"), layer},
                          client[layer]))
                return 1;
        }
    }
    std::printf("deck with photos and its drag, window 1280x860, %s, scene graph %s; medians of "
                "%d alternating runs of the client and the card probe; load average %.2f "
                "before, %.2f after\n",
                qPrintable(QGuiApplication::platformName()),
                qPrintable(qEnvironmentVariable("QT_QUICK_BACKEND", QStringLiteral("default"))),
                rounds, loadBefore, loadAverage());
    const auto line = [&probe](const char *what, const Figures &f) {
        std::printf("  %-22s RSS %6.1f MiB (%.2fx)  PSS %6.1f MiB (%.2fx)  CPU per frame %6.2f "
                    "ms (%.2fx), p95 %6.2f ms; move to frame %6.2f ms; before drawing %5.2f ms\n",
                    what, median(f.rss), median(f.rss) / median(probe.rss), median(f.pss),
                    median(f.pss) / median(probe.pss), median(f.cpu),
                    median(f.cpu) / median(probe.cpu), median(f.p95), median(f.latency),
                    median(f.update));
    };
    line("card probe", probe);
    line("deck", client[QString()]);
    for (const QString &layer : byLayer ? layers : QStringList())
        line(qPrintable(QStringLiteral("deck without ") + layer), client[layer]);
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
        nextFrame(screen.window);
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
    const QStringList arguments = app.arguments();
    if (arguments.size() >= 3 && arguments[1] == QLatin1String("--run")) {
        if (arguments[2] == QLatin1String("probe"))
            return probeRun();
        if (arguments[2] == QLatin1String("shot") && arguments.size() >= 6)
            return shotRun(arguments[3], arguments[4].toInt(),
                           arguments[5] == QLatin1String("dark"));
        return clientRun(arguments.value(3));
    }
    int failed = dragBench(arguments.contains(QStringLiteral("--layers")));
#ifdef VELMORA_SERVICE_EXE
    failed |= prefetchBench();
#else
    std::printf("  (the local service is not built here: no prefetch figure)\n");
#endif
    return failed;
}
