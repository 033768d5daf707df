#include "startup.h"

#include "app/app_scope.h"
#include "app/qt_language.h"
#include "app/velmora_app.h"
#include "app/window_drawing.h"
#include "core/app_icon.h"
#include "core/desktop_push_backend.h"
#include "core/desktop_window.h"
#include "core/keychain_store.h"
#include "core/logging.h"
#include "core/push.h"
#include "providers/news_watcher.h"
#include "providers/session_notifier.h"
#include "router/router.h"
#include "widgets/button_keys.h"
#include "widgets/icon_font.h"
#include "widgets/secret_field_accessible.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLocale>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlFileSelector>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#ifdef VELMORA_STARTUP_PROBE
#include <QQuickItem>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#endif

namespace {

#ifdef VELMORA_STARTUP_PROBE
// The start-up benchmark's probe, in the builds made for it alone: with VELMORA_STARTUP_PROBE
// set to "login" or "shell", the first frame that shows the sign-in form or the home shell
// prints the CPU time and peak memory spent so far, and how many frames were drawn before it,
// on one line and ends the program there.
bool shows(const QQuickItem *item, const QString &name)
{
    if (!item->isVisible())
        return false;
    if (item->objectName() == name)
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [&name](const QQuickItem *child) { return shows(child, name); });
}

long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void watchForProbedFrame(QQuickWindow *window)
{
    const QString target = qEnvironmentVariable("VELMORA_STARTUP_PROBE");
    if (target.isEmpty())
        return;
    const QString name = target == QLatin1String("shell") ? QStringLiteral("homeShell")
                                                          : QStringLiteral("emailInput");
    // Looked at while the scene is handed to the renderer (the items cannot change then), so
    // the frame that follows is the one that shows it.
    auto inFrame = std::make_shared<std::atomic<bool>>(false);
    auto framesBefore = std::make_shared<std::atomic<int>>(0);
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [window, name, inFrame] {
            if (!*inFrame && shows(window->contentItem(), name))
                *inFrame = true;
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [target, inFrame, framesBefore] {
            if (!*inFrame) {
                ++*framesBefore;
                return;
            }
            timespec cpu{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
            std::printf("startup-probe %s cpu_ms=%.1f peak_rss_kib=%ld frames_before=%d\n",
                        qPrintable(target), double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6,
                        peakResidentKiB(), framesBefore->load());
            std::fflush(stdout);
            // Measured: the tear-down is not part of a start.
            std::_Exit(0);
        },
        Qt::DirectConnection);
}
#endif

// Sets up one facility; a failure is reported on one line and the start goes on.
void guarded(const char *facility, const std::function<void()> &setUp)
{
    try {
        setUp();
    } catch (const std::exception &e) {
        qCDebug(lcStartup).noquote()
            << QStringLiteral(
                   "Не удалось подключить %1: %2. Приложение может работать не так, как ожидается.")
                   .arg(QString::fromUtf8(facility), QString::fromUtf8(e.what()));
    }
}

// A desktop without a theme of its own names its default font by a generic family ("Sans
// Serif"), which the font database holds as a name with no font file behind it: every size and
// weight of text then fails on that name and asks fontconfig for what stands in for it. Naming
// the family it resolves to once spares that; a desktop that names a real family is left as is.
void settleDefaultFontFamily()
{
    QFont font = QGuiApplication::font();
    const QString resolved = QFontInfo(font).family();
    if (!resolved.isEmpty() && resolved != font.family()) {
        font.setFamilies({resolved});
        QGuiApplication::setFont(font);
    }
}

void setUpFacilities(QApplication &app)
{
    // Qt's own Russian texts for dialogs, pickers and text menus.
    guarded("переводы стандартных элементов", [&app] { qt_language::installTranslations(app); });
    guarded("папку кэша", [] {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (cache.isEmpty() || !QDir().mkpath(cache))
            throw std::runtime_error("cannot create " + cache.toStdString());
    });
    // Before any window: password fields are described to screen readers without their text.
    installSecretFieldAccessibility();
    installControlAccessibility();
    installButtonKeys();
    // Before the window: a font added later makes every text already laid out measure again.
    loadIconFont();
    settleDefaultFontFamily();
}

struct Running
{
    DesktopWindowService desktop{std::make_unique<KeychainStore>()};
    // Notifications through the system's service or the tray; a click raises this window.
    Push push{DesktopPushBackend::forDesktop(desktop)};
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<VelmoraApp> root;
    QQmlApplicationEngine engine;
};

// How long the window waits for the stored session before it shows the splash: a restore
// that ends sooner is never drawn, and the first frame is the first screen.
constexpr std::chrono::milliseconds splashGrace{400};

// The window service shows the window once it is placed; it is handed the window once the
// session is known (or the restore takes longer than a moment).
void showWhenSessionKnown(Running &run, QQuickWindow *window)
{
    SessionNotifier *session = run.scope->sessionProvider();
    auto attached = std::make_shared<bool>(false);
    const auto attach = [&run, window, attached] {
        if (std::exchange(*attached, true))
            return;
        // Built before the show, so that the window's first frame has its screen.
        QMetaObject::invokeMethod(window, "buildScreens");
        run.desktop.attachWindow(window);
    };
    if (session->status() != SessionNotifier::Loading) {
        attach();
        return;
    }
    QObject::connect(session, &SessionNotifier::stateChanged, window, [session, attach] {
        if (session->status() != SessionNotifier::Loading)
            attach();
    });
    QTimer::singleShot(splashGrace, window, attach);
}

// The start steps, each finished before the next one begins.
QCoro::Task<> start(Running &run, QStringList arguments,
                    std::function<void(QQmlEngine &)> prepareEngine)
{
    // A second start hands over to the running instance and ends here, before any UI.
    if (const auto exitCode = co_await run.desktop.initDesktopWindow(std::move(arguments))) {
        QCoreApplication::exit(*exitCode);
        co_return;
    }
    co_await run.push.init();

    AppScope::Overrides overrides;
    overrides.push = &run.push;
    run.scope = std::make_unique<AppScope>(std::move(overrides));
    AppScope::setQmlInstance(run.scope.get());
    run.root = std::make_unique<VelmoraApp>(*run.scope->sessionProvider(), run.push,
                                            *run.scope->routerProvider());

    // The compiled QML modules live in the resources under their URI paths.
    run.engine.addImportPath(QStringLiteral("qrc:/"));
    guarded("кэш изображений", [&] { prepareEngine(run.engine); });
    QObject::connect(
        &run.engine, &QQmlApplicationEngine::objectCreationFailed, qApp,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    QObject::connect(&run.engine, &QQmlApplicationEngine::objectCreated, qApp,
                     [&run](QObject *object) {
                         auto *window = qobject_cast<QQuickWindow *>(object);
                         if (!window)
                             return;
                         setUpWindowDrawing(window);
                         // No file of ours has variants chosen by file selectors ("+platform"
                         // folders), and the controls choose their style by import. The engine
                         // makes its selector with the first file it loads; without it, each
                         // screen's file no longer has every folder of its path searched for
                         // such variants, each search one through all the program's resources.
                         delete run.engine.findChild<QQmlFileSelector *>();
#ifdef VELMORA_STARTUP_PROBE
                         watchForProbedFrame(window);
#endif
                         showWhenSessionKnown(run, window);
                         // The notification that started the program is asked for only once
                         // the first frame is on screen; the news are watched from then on.
                         QObject::connect(
                             window, &QQuickWindow::frameSwapped, run.root.get(),
                             [&run, window] {
                                 run.root->firstFrameDrawn();
                                 run.scope->newsWatcher()->setWindow(window);
                             },
                             Qt::SingleShotConnection);
                     });
    // The window service shows the window once it is placed.
    run.engine.setInitialProperties({{QStringLiteral("visible"), false}});
    run.engine.load(QUrl(QStringLiteral("qrc:/Velmora/app/Main.qml")));
}

} // namespace

int runVelmora(int argc, char **argv, const std::function<void(QQmlEngine &)> &prepareEngine)
{
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Вельмора"));
    // Read before QApplication takes its own options out of argv.
    QStringList arguments = startArguments(argc, argv);
    qt_language::preferRussian();
    QApplication app(argc, argv);
    qt_language::settle();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QApplication::setWindowIcon(appIcon());
    setUpFacilities(app);

    Running run;
    QTimer::singleShot(0, &app, [&] {
        // A failure here would otherwise vanish with the detached task: report it and end.
        [](Running &run, QStringList arguments,
           std::function<void(QQmlEngine &)> prepare) -> QCoro::Task<> {
            try {
                co_await start(run, std::move(arguments), std::move(prepare));
            } catch (const std::exception &e) {
                qCCritical(lcStartup).noquote() << "Запуск не удался: " << e.what();
                QCoreApplication::exit(1);
            } catch (...) {
                qCCritical(lcStartup).noquote() << "Запуск не удался";
                QCoreApplication::exit(1);
            }
        }(run, std::move(arguments), prepareEngine);
    });
    const int code = app.exec();
    AppScope::setQmlInstance(nullptr);
    return code;
}
