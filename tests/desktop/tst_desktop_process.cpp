#include "core/keychain_store.h"
#include "core/single_instance.h"

#include "support/await.h"
#include "x11.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

#include <memory>

// The real program, started twice and more, on this test's X server and Secret Service. The
// test plays the window manager and, from `withTray` on, the tray host.
class TestDesktopProcess : public QObject
{
    Q_OBJECT

    X11 m_x;
    QString m_closedSite;
    std::vector<std::unique_ptr<QProcess>> m_running;

    QProcess *launch(const QStringList &arguments = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // No service: the client starts offline and never waits on the network.
        env.insert(QStringLiteral("VELMORA_SITE_URL"), m_closedSite);
        process->setProcessEnvironment(env);
        process->setProgram(QStringLiteral(VELMORA_EXE));
        process->setArguments(arguments);
        process->start();
        m_running.push_back(std::move(process));
        return m_running.back().get();
    }

    // Waits for the program's window to be on screen.
    std::optional<xcb_window_t> shownWindow(QProcess *process)
    {
        std::optional<xcb_window_t> window;
        const auto find = [&] {
            window = m_x.windowTitled(process->processId(), QStringLiteral("Вельмора"));
            return window && m_x.isViewable(*window);
        };
        [&] { QTRY_VERIFY_WITH_TIMEOUT(find(), 20000); }();
        return window;
    }

    // Starts a second instance and expects it to hand over and end with 0. Its own limit for
    // an answer is 2 s and it would end with 1 after it; the process as a whole (a Qt program
    // starting on a busy machine) gets more time.
    void secondStart()
    {
        QProcess *second = launch({QStringLiteral("--второй")});
        QVERIFY(second->waitForStarted(5000));
        QTRY_COMPARE_WITH_TIMEOUT(second->state(), QProcess::NotRunning, 15000);
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(m_x.windowsOf(second->processId()).isEmpty());
    }

    static QString socketPath()
    {
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
               + QStringLiteral("/velmora_app");
    }

    QString storedBounds()
    {
        KeychainStore store;
        return awaitTask(store.read(QStringLiteral("velmora_window_bounds"))).value_or(QString());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_x.ok());
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        m_closedSite = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    }

    void cleanup()
    {
        for (auto &process : m_running) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        m_running.clear();
    }

    void withoutTrayCloseQuitsWithZero()
    {
        QProcess *first = launch();
        const auto window = shownWindow(first);
        QVERIFY(window);
        // The window shows the emblem at every size the taskbar may want.
        QCOMPARE(m_x.iconSizes(*window),
                 (QList<QSize>{
                     {16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        m_x.askToClose(*window);
        QTRY_COMPARE_WITH_TIMEOUT(first->state(), QProcess::NotRunning, 6500);
        const QByteArray errors = first->readAllStandardError();
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
        QVERIFY(errors.contains("Трей недоступен: "));
        // Ended cleanly: nothing left behind.
        QVERIFY(!QFileInfo::exists(socketPath()));
    }

    void withTray() { m_x.becomeTrayHost(); }

    void secondStartBringsTheWindowBack()
    {
        QProcess *first = launch();
        const auto window = shownWindow(first);
        QVERIFY(window);

        // Closed to the tray: hidden, still running.
        m_x.askToClose(*window);
        QTRY_VERIFY(!m_x.isViewable(*window));
        QCOMPARE(first->state(), QProcess::Running);
        secondStart();
        QTRY_VERIFY_WITH_TIMEOUT(m_x.isViewable(*window), 10000);

        m_x.minimise(*window);
        QTRY_VERIFY(!m_x.isViewable(*window));
        secondStart();
        QTRY_VERIFY_WITH_TIMEOUT(m_x.isViewable(*window), 10000);
        QCOMPARE(first->state(), QProcess::Running);

        // The launcher entry names the window's class.
        QCOMPARE(m_x.text(*window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0').value(1),
                 QByteArray("Velmora"));
    }

    void socketLeftByAKilledInstance()
    {
        QProcess *first = launch();
        QVERIFY(shownWindow(first));
        first->kill();
        QVERIFY(first->waitForFinished(5000));
        QVERIFY(QFileInfo::exists(socketPath()));

        QProcess *next = launch();
        QVERIFY(shownWindow(next));
        QCOMPARE(next->state(), QProcess::Running);
        secondStart();
    }

    void garbageOnTheSocket()
    {
        QProcess *first = launch();
        QVERIFY(shownWindow(first));
        const QByteArray oversized(SingleInstance::maxMessageBytes + 10, '[');
        const QList<QByteArray> bad = {"garbage\n", "{\"a\":1}\n", "[1]\n",
                                       oversized,   "[\"half",     QByteArray(64, '\0') + "\n"};
        for (int i = 0; i < 100; ++i) {
            QLocalSocket socket;
            socket.connectToServer(socketPath());
            QVERIFY(socket.waitForConnected(2000));
            socket.write(bad[i % bad.size()]);
            socket.waitForBytesWritten(2000);
            // Half of them hang up at once, the others wait to be thrown out.
            if (i % 2)
                socket.abort();
            else
                QVERIFY(socket.waitForDisconnected(3000));
        }
        QCOMPARE(first->state(), QProcess::Running);
        secondStart();
        QCOMPARE(first->state(), QProcess::Running);
    }

    void boundsRestoredAtTheNextStart()
    {
        // The earlier starts left their bounds behind. With them, this start would first run
        // its timed restore, which takes moves made meanwhile for its own; a first start is
        // centred at once and takes every move after it is shown for the user's.
        {
            KeychainStore store;
            awaitTask(store.remove(QStringLiteral("velmora_window_bounds")));
            QCOMPARE(storedBounds(), QString());
        }
        QProcess *first = launch();
        const auto window = shownWindow(first);
        QVERIFY(window);
        // A drag: ten moves 50 ms apart, ending at (300, 200).
        int moves = 0;
        QTimer drag;
        drag.setInterval(50);
        connect(&drag, &QTimer::timeout, this, [&] {
            ++moves;
            m_x.move(*window, 200 + 10 * moves, 100 + 10 * moves);
            if (moves == 10)
                drag.stop();
        });
        drag.start();
        QTRY_COMPARE(moves, 10);
        // The last move is saved once the moves have been quiet for the save delay.
        QTRY_COMPARE_WITH_TIMEOUT(storedBounds(), QStringLiteral("300.0,200.0,1000.0,720.0"),
                                  20000);

        first->kill();
        QVERIFY(first->waitForFinished(5000));
        QProcess *next = launch();
        const auto placed = shownWindow(next);
        QVERIFY(placed);
        QTRY_COMPARE_WITH_TIMEOUT(m_x.geometry(*placed), QRect(300, 200, 1000, 720), 10000);
    }
};

QTEST_GUILESS_MAIN(TestDesktopProcess)
#include "tst_desktop_process.moc"
