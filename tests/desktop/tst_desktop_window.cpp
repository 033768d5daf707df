/*
 * Tests DesktopWindowService inside this process on the X server, with X11 standing in for the
 * missing window manager and, from `withoutTray` onwards, for the tray host. Each test calls
 * `start`, which replaces the service and window with fresh ones over a WatchedStore, so tests can
 * check what was stored and when. Qt Test runs the slots in the order they are declared, so every
 * test after `withoutTray` sees a tray. Each service gets its own name from `m_serial`;
 * `secondStartBringsTheWindowBack` reuses the current one so that a second service finds the
 * first.
 */
#include "core/desktop_window.h"
#include "core/secure_store.h"

#include "support/await.h"
#include "x11.h"

#include <QAction>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QMenu>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Remembers when each value was written.
class WatchedStore : public MemoryStore
{
public:
    // Started when the store is built, so `writeTimes` hold milliseconds since then, on the same
    // clock the tests read.
    QElapsedTimer clock;
    QList<qint64> writeTimes;

    WatchedStore() { clock.start(); }
    QCoro::Task<> write(QString key, QString value) override
    {
        // Recorded before the base write is awaited, so the time is when the write was asked for.
        writeTimes.append(clock.elapsed());
        co_await MemoryStore::write(std::move(key), std::move(value));
    }
};

} // namespace

// The window service on a real X server (Xvfb, 1920 × 1080, no window manager).
class TestDesktopWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    X11 m_x;
    // Incremented by every `start`, so no two services share a name unless a test reuses the
    // current value on purpose.
    int m_serial = 0;
    // Not owning: the store belongs to `m_service`, so this pointer dangles from the reset below
    // until it is set again.
    WatchedStore *m_store = nullptr;
    std::unique_ptr<DesktopWindowService> m_service;
    std::unique_ptr<QQuickWindow> m_window;

    // A fresh service and window; `saved` is the stored bounds text, if any.
    void start(const QString &saved = {})
    {
        m_service.reset();
        m_window.reset();
        auto store = std::make_unique<WatchedStore>();
        m_store = store.get();
        // A null string means nothing stored; an empty one passed explicitly is still stored as
        // bounds text.
        if (!saved.isNull())
            store->values.insert(QStringLiteral("velmora_window_bounds"), saved);
        m_service = std::make_unique<DesktopWindowService>(
            std::move(store), QStringLiteral("velmora_desktop_%1").arg(++m_serial));
        // No value means this is the first instance and goes on.
        QVERIFY(!awaitTask(m_service->initDesktopWindow({})).has_value());
        m_window = std::make_unique<QQuickWindow>();
        awaitTask(m_service->attachWindow(m_window.get()));
        QVERIFY(m_window->isVisible());
    }

    // Empty when no large window with the title exists; the tests dereference it directly.
    std::optional<xcb_window_t> xWindow() const
    {
        return m_x.windowTitled(QCoreApplication::applicationPid(), QStringLiteral("Вельмора"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        // Set before any service exists, so whatever they keep under the runtime location goes
        // into the temporary directory.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        QVERIFY(m_x.ok());
        // The centred frames below rely on this: (1920 − 1000) / 2 = 460 and (1080 − 720) / 2 =
        // 180.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1920, 1080));
    }

    // Must stay first: it is the only test without a tray, and it turns the tray on at its end.
    void withoutTray()
    {
        // The program goes on; that closing then quits is tested on the real program.
        QTest::ignoreMessage(QtDebugMsg, "Трей недоступен: в системе нет области уведомлений");
        start();
        QVERIFY(!m_service->hasTray());
        QVERIFY(!m_service->trayIcon()->isVisible());

        // Later tests have a tray.
        m_x.becomeTrayHost();
        QTRY_VERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    }

    void firstShowPlacesTheWindow_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QRect>("frame");
        const QRect centred(460, 180, 1000, 720);
        QTest::newRow("nothing saved") << QString() << centred;
        QTest::newRow("saved on screen") << "100.0,50.0,1200.0,800.0" << QRect(100, 50, 1200, 800);
        // Each value rounds half away from zero: 100.5 → 101, 49.5 → 50, 1199.5 → 1200.
        QTest::newRow("fractions round half away")
            << "100.5,49.5,1199.5,800.0" << QRect(101, 50, 1200, 800);
        // Height 300 is raised to the minimum 560 while the position is kept.
        QTest::newRow("low: the window keeps its minimum")
            << "100.0,100.0,800.0,300.0" << QRect(100, 100, 800, 560);
        // Unlike a low height, a width below the minimum of 420 makes the whole saved text
        // unusable.
        QTest::newRow("150 wide") << "100.0,100.0,150.0,800.0" << centred;
        // x = 5000 lies past the 1920-wide screen.
        QTest::newRow("on a monitor that is gone") << "5000.0,100.0,1200.0,800.0" << centred;
        QTest::newRow("garbage") << "left,top,1,2" << centred;
        QTest::newRow("NaN") << "nan,0.0,1200.0,800.0" << centred;
        QTest::newRow("infinite") << "0.0,0.0,inf,800.0" << centred;
        QTest::newRow("10^9 px") << "0.0,0.0,1e9,1e9" << centred;
    }
    void firstShowPlacesTheWindow()
    {
        QFETCH(QString, saved);
        QFETCH(QRect, frame);
        start(saved);
        QTRY_COMPARE(m_window->frameGeometry(), frame);
        QCOMPARE(m_window->minimumSize(), QSize(420, 560));
        QCOMPARE(m_window->title(), QStringLiteral("Вельмора"));
        QVERIFY(m_service->hasTray());
    }

    void unreadableStoreCentres()
    {
        // Members are dropped first so only this test's service and window exist.
        m_service.reset();
        m_window.reset();
        auto store = std::make_unique<WatchedStore>();
        store->failing = true;
        DesktopWindowService service(std::move(store), QStringLiteral("velmora_desktop_failing"));
        QVERIFY(!awaitTask(service.initDesktopWindow({})).has_value());
        QQuickWindow window;
        awaitTask(service.attachWindow(&window));
        QTRY_COMPARE(window.frameGeometry(), QRect(460, 180, 1000, 720));
    }

    void boundsAreSavedOnceAfterABurstOfMoves()
    {
        start();
        // A delay that a busy machine cannot reach between two moves of the burst.
        constexpr int saveDelayMs = 2000;
        m_service->setSaveDelay(std::chrono::milliseconds(saveDelayMs));
        // Taken after `start`, so any write made by the first placement is not counted.
        const qint64 burstStart = m_store->clock.elapsed();
        // Ten moves 100 ms apart, as a drag delivers them.
        int moves = 0;
        qint64 lastMove = 0;
        QTimer drag;
        drag.setInterval(100);
        connect(&drag, &QTimer::timeout, this, [&] {
            // The tenth move (moves = 9) lands at (290, 145), the position expected in the store.
            m_window->setFramePosition(QPoint(200 + 10 * moves, 100 + 5 * moves));
            lastMove = m_store->clock.elapsed();
            if (++moves == 10)
                drag.stop();
        });
        drag.start();
        QTRY_COMPARE_WITH_TIMEOUT(moves, 10, 15000);
        const auto writesAfter = [&] {
            return std::count_if(m_store->writeTimes.begin(), m_store->writeTimes.end(),
                                 [&](qint64 t) { return t >= burstStart; });
        };
        // Exactly one write for the burst. Its time must be at least 2000 − 100 − 20 = 1880 ms
        // after the last requested move: 100 ms because that move may merge into the previous
        // one's event, 20 ms for timer slack.
        QTRY_COMPARE_WITH_TIMEOUT(writesAfter(), 1, 15000);
        // The delay after the last move the window reported; on a busy X server two moves 100 ms
        // apart may arrive as one event, so the last one asked for may have no event of its own.
        QVERIFY2(m_store->writeTimes.last() - lastMove >= saveDelayMs - 100 - 20,
                 qPrintable(QString::number(m_store->writeTimes.last() - lastMove)));
        QCOMPARE(m_store->values.value("velmora_window_bounds"),
                 QStringLiteral("290.0,145.0,1000.0,720.0"));
    }

    void hiddenOrMinimisedKeepsTheSavedBounds()
    {
        start(QStringLiteral("100.0,50.0,1200.0,800.0"));
        QTRY_COMPARE(m_window->frameGeometry(), QRect(100, 50, 1200, 800));
        // Counts finished save attempts, including those that leave the store as it was.
        QSignalSpy attempts(m_service.get(), &DesktopWindowService::boundsSaveFinished);
        const QString kept = m_store->values.value("velmora_window_bounds");

        m_window->close(); // to the tray
        QVERIFY(!m_window->isVisible());
        m_window->setFramePosition(QPoint(300, 300));
        // The attempt for a hidden window ends without touching the stored bounds.
        QTRY_COMPARE(attempts.size(), 1);
        QCOMPARE(m_store->values.value("velmora_window_bounds"), kept);

        m_service->bringToFront();
        QTRY_VERIFY(m_x.isViewable(*xWindow()));
        // Cleared so the minimised case is judged on its own attempt.
        attempts.clear();
        // The test unmaps and marks the window iconic; Qt must see that before the move counts as
        // made while minimised.
        m_x.minimise(*xWindow());
        QTRY_VERIFY(m_window->windowStates() & Qt::WindowMinimized);
        m_window->setFramePosition(QPoint(400, 400));
        QTRY_COMPARE(attempts.size(), 1);
        QCOMPARE(m_store->values.value("velmora_window_bounds"), kept);
    }

    void closeHidesAndFrontBringsBack()
    {
        start();
        const auto window = xWindow();
        QVERIFY(window);
        QTRY_VERIFY(m_x.isViewable(*window));

        m_x.askToClose(*window);
        QTRY_VERIFY(!m_window->isVisible());
        QTRY_VERIFY(!m_x.isViewable(*window));
        m_service->bringToFront();
        QTRY_VERIFY(m_x.isViewable(*window));

        m_x.minimise(*window);
        QTRY_VERIFY(m_window->windowStates() & Qt::WindowMinimized);
        m_service->bringToFront();
        QVERIFY(!(m_window->windowStates() & Qt::WindowMinimized));
        QTRY_VERIFY(m_x.isViewable(*window));

        // Off every screen (a monitor unplugged): back on the primary one.
        m_window->setFramePosition(QPoint(5000, 5000));
        // Waits for the off-screen position to be applied, otherwise `bringToFront` could still
        // see the old on-screen frame.
        QTRY_COMPARE(m_window->framePosition(), QPoint(5000, 5000));
        m_service->bringToFront();
        // Brought back centred on the primary screen instead of staying off every screen.
        QTRY_COMPARE(m_window->frameGeometry(), QRect(460, 180, 1000, 720));
    }

    void tray()
    {
        start();
        QSystemTrayIcon *tray = m_service->trayIcon();
        QVERIFY(tray->isVisible());
        QCOMPARE(tray->toolTip(), QStringLiteral("Вельмора"));
        QVERIFY(!tray->icon().isNull());
        const auto actions = m_service->trayMenu()->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), QStringLiteral("Открыть Вельмору"));
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->text(), QStringLiteral("Выйти"));

        // Left click and "Открыть Вельмору" bring the hidden window back; other clicks do not.
        m_window->close();
        // Emitted directly, as the icon would for those clicks; neither may show the window.
        emit tray->activated(QSystemTrayIcon::Context);
        emit tray->activated(QSystemTrayIcon::MiddleClick);
        QVERIFY(!m_window->isVisible());
        emit tray->activated(QSystemTrayIcon::Trigger);
        QVERIFY(m_window->isVisible());
        m_window->close();
        actions[0]->trigger();
        QVERIFY(m_window->isVisible());
    }

    void secondStartBringsTheWindowBack()
    {
        start();
        m_window->close();
        QVERIFY(!m_window->isVisible());
        // Same name as the running service, so this one acts as a second start; its store is
        // empty.
        DesktopWindowService second(std::make_unique<MemoryStore>(),
                                    QStringLiteral("velmora_desktop_%1").arg(m_serial));
        // 0 is the code a second start ends with after handing over; it creates no tray icon.
        QCOMPARE(awaitTask(second.initDesktopWindow({"--снова"})), 0);
        QTRY_VERIFY(m_window->isVisible());
        QVERIFY(!second.trayIcon());
    }

    void quittingStepsAreGivenUp_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("atLeastMs");
        QTest::addColumn<int>("belowMs");
        // Kind 0 returns at once, 1 throws (the error does not reach the test), 2 never finishes
        // and must be given up at the 300 ms limit.
        QTest::newRow("quick") << 0 << 0 << 250;
        QTest::newRow("failing") << 1 << 0 << 250;
        QTest::newRow("hanging") << 2 << 300 << 1000;
    }
    void quittingStepsAreGivenUp()
    {
        QFETCH(int, kind);
        QFETCH(int, atLeastMs);
        QFETCH(int, belowMs);
        // Never started, so awaiting its timeout never finishes; it lives outside the lambda so
        // the reference stays valid.
        QTimer never;
        auto step = [kind, &never]() -> QCoro::Task<> {
            if (kind == 1)
                throw std::runtime_error("step failed");
            if (kind == 2)
                co_await qCoro(&never, &QTimer::timeout); // never started: hangs
            co_return;
        };
        QElapsedTimer clock;
        clock.start();
        awaitTask(DesktopWindowService::attempt(step, 300ms));
        QVERIFY2(clock.elapsed() >= atLeastMs && clock.elapsed() < belowMs,
                 qPrintable(QString::number(clock.elapsed())));
    }

    void startArgumentsAreUtf8()
    {
        // `broken` is a byte sequence that is not valid UTF-8.
        QByteArray program("velmora"), word("Вельмора"), broken("\xd0\x28"), empty("");
        char *argv[] = {program.data(), word.data(), broken.data(), empty.data()};
        // argv[0] is skipped; the invalid bytes and the empty argument both become empty strings.
        QCOMPARE(startArguments(4, argv), QStringList({"Вельмора", "", ""}));
        // With only the program name there are no arguments.
        QCOMPARE(startArguments(1, argv), QStringList());
    }
};

QTEST_MAIN(TestDesktopWindow)
#include "tst_desktop_window.moc"
