// The freedesktop notification path against a session bus of the test's own (a private
// dbus-daemon that starts no services) with a small recording `org.freedesktop.Notifications`
// in place of the desktop's notification service.
#include "core/desktop_push_backend.h"
#include "core/freedesktop_notifier.h"
#include "core/push.h"

#include "support/await.h"
#include "support/fake_notifier.h"
#include "support/test_registry.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A session bus of the test's own. Its configuration lists no service folders, so nothing of
// the machine's desktop is started on it.
class PrivateBus
{
public:
    // Finds dbus-daemon, writes a config into the temporary directory, starts the daemon in the
    // foreground and reads its address from the first line it prints. Any failure returns early
    // with address left empty, which every slot checks before going on.
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // Without the executable or a usable temporary directory there is no bus; address stays
        // empty.
        if (daemon.isEmpty() || !m_dir.isValid())
            return;
        // The config listens on a unix socket in the temporary directory, uses EXTERNAL
        // authentication, and allows sending, eavesdropping and owning any name, so test
        // connections can claim the notifications name.
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // Plain literals: moc reads a "//" inside a raw string as a comment.
        file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC"
                                  " \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\""
                                  " \"http://www.freedesktop.org/standards/dbus/1.0/"
                                  "busconfig.dtd\">\n"
                                  "<busconfig>\n"
                                  "  <type>session</type>\n"
                                  "  <listen>unix:dir=%1</listen>\n"
                                  "  <auth>EXTERNAL</auth>\n"
                                  "  <policy context=\"default\">\n"
                                  "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                  "    <allow eavesdrop=\"true\"/>\n"
                                  "    <allow own=\"*\"/>\n"
                                  "  </policy>\n"
                                  "</busconfig>\n")
                       .arg(m_dir.path())
                       .toUtf8());
        file.close();
        // --nofork keeps the daemon as this QProcess's own child so kill() stops it;
        // --print-address=1 writes the address to standard output.
        m_daemon.start(daemon, {QStringLiteral("--config-file=") + config,
                                QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000))
            return;
        // Waits until a whole line can be read or five seconds pass with no new output; the empty
        // body is intended.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
        }
        // If no line came, readLine gives nothing and address stays empty; trimmed() drops the
        // newline.
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    // Every named connection is disconnected before the daemon is killed, then the daemon is given
    // up to five seconds to exit.
    ~PrivateBus()
    {
        for (const QString &name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    // A new connection of its own to this bus.
    QDBusConnection connect(const QString &name)
    {
        // Recorded so the destructor can disconnect it. Qt returns the existing connection when
        // the name is already in use, which is how a later connect("service") reaches the same
        // connection that registered the service.
        m_names << name;
        return QDBusConnection::connectToBus(address, name);
    }

    // Empty if the daemon could not be started or printed no address.
    QString address;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QStringList m_names;
};

// What the desktop's notification service would be asked, recorded; its signals are sent
// when the test plays the user.
class NotificationsDouble : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One recorded Notify call: its arguments, plus the id it answered.
    struct Call
    {
        QString appName;
        uint replacesId;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
        uint id;
    };
    // In arrival order.
    QList<Call> calls;
    // Ids passed to CloseNotification, in arrival order.
    QList<uint> closed;
    // The markup slot adds "body-markup" before serving.
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("actions")};

    // Registers the service on `bus`.
    bool serve(QDBusConnection bus)
    {
        // Exports the object at the notifier's object path, then claims the service name; both
        // must succeed.
        return bus.registerObject(QString::fromLatin1(FreedesktopNotifier::objectPath), this,
                                  QDBusConnection::ExportAllSlots
                                      | QDBusConnection::ExportAllSignals)
               && bus.registerService(QString::fromLatin1(FreedesktopNotifier::serviceName));
    }

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &icon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int timeout)
    {
        // A nonzero replacesId is answered with itself; otherwise ids count up from m_lastId, so
        // the first new notification gets 41 and the next 42.
        const uint id = replacesId ? replacesId : ++m_lastId;
        calls.append({appName, replacesId, icon, summary, body, actions, hints, timeout, id});
        return id;
    }
    QStringList GetCapabilities() { return capabilities; }
    // Records the id and answers with NotificationClosed reason 3, the reason the notifications
    // specification gives for a close requested by CloseNotification.
    void CloseNotification(uint id)
    {
        closed << id;
        emit NotificationClosed(id, 3);
    }

signals:
    // Exported as D-Bus signals, so emitting them here lets the test play the service, or an
    // impostor, toward the notifier.
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    // Last id handed out.
    uint m_lastId = 40;
};

// Members of the "image-data" hint in the order the structure carries them.
struct ImageHint
{
    int width = 0, height = 0, rowStride = 0;
    bool hasAlpha = false;
    int bitsPerSample = 0, channels = 0;
    QByteArray data;
};

// Reads the hint's structure member by member, in the same order as ImageHint; the hint arrives as
// a QDBusArgument, not as ready-made values.
ImageHint imageOf(const QVariant &hint)
{
    ImageHint image;
    const QDBusArgument argument = hint.value<QDBusArgument>();
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha
        >> image.bitsPerSample >> image.channels >> image.data;
    argument.endStructure();
    return image;
}

} // namespace

class TestFreedesktopNotifier : public QObject
{
    Q_OBJECT
private slots:
    // Fails the whole test once, with a hint, when dbus-daemon is missing, instead of every slot
    // failing on an empty bus address.
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty(),
                 "dbus-daemon is missing: scripts/deps.sh installs it");
    }

    // Shown under the program's name with the emblem; one id replaces its own notification;
    // a click comes back as the payload of the notification clicked, from the service only.
    void showsReplacesAndReportsClicks()
    {
        // Each slot has a bus of its own, so names, ids and signals never carry over between
        // slots.
        PrivateBus bus;
        QVERIFY(!bus.address.isEmpty());
        NotificationsDouble service;
        // Service and notifier use separate connections, so every call and signal passes through
        // the daemon.
        QVERIFY(service.serve(bus.connect(QStringLiteral("service"))));
        FreedesktopNotifier notifier(bus.connect(QStringLiteral("client")));
        QVERIFY(notifier.isUsable());
        QSignalSpy activated(&notifier, &DesktopNotifier::activated);

        awaitTask(notifier.show(1, "Новая пара: Борис", "Вы понравились друг другу", "/chat/9"));
        awaitTask(notifier.show(2, "Анна", "Привет", "/chat/7"));
        // Same id 2 as the call before, so this call must replace Anna's first notification.
        awaitTask(notifier.show(2, "Анна", "📷 Фото", "/chat/7"));
        QCOMPARE(service.calls.size(), 3);
        const auto &first = service.calls.at(0);
        QCOMPARE(first.appName, QStringLiteral("Вельмора"));
        QCOMPARE(first.summary, QStringLiteral("Новая пара: Борис"));
        QCOMPARE(first.body, QStringLiteral("Вы понравились друг другу"));
        QCOMPARE(first.replacesId, 0u);
        QVERIFY(first.actions.contains(QStringLiteral("default")));
        // -1 leaves the expiry to the notification server.
        QCOMPARE(first.timeout, -1);
        QCOMPARE(first.hints.value("desktop-entry").toString(), QStringLiteral("velmora"));
        const ImageHint emblem = imageOf(first.hints.value("image-data"));
        QCOMPARE(emblem.width, 64);
        QCOMPARE(emblem.height, 64);
        QCOMPARE(emblem.channels, 4);
        QVERIFY(emblem.hasAlpha);
        // For example, a stride of 256 bytes over 64 rows needs exactly 16384 bytes of data.
        QCOMPARE(emblem.data.size(), emblem.rowStride * emblem.height);
        // Anna's second message replaces her first; Boris keeps his.
        QCOMPARE(service.calls.at(1).replacesId, 0u);
        QVERIFY(service.calls.at(1).id != first.id);
        QCOMPARE(service.calls.at(2).replacesId, service.calls.at(1).id);

        const uint anna = service.calls.at(2).id;
        // The "default" action on Anna's current notification must come back as her payload.
        emit service.ActionInvoked(anna, QStringLiteral("default"));
        QVERIFY(activated.wait(5000));
        QCOMPARE(activated.takeFirst().at(0).toString(), QStringLiteral("/chat/7"));

        // Not ours, another action, or sent by someone who is not the service: nothing.
        NotificationsDouble impostor;
        QDBusConnection other = bus.connect(QStringLiteral("impostor"));
        // Registers only the object path, so its signals carry the right path and interface but
        // come from another sender; the notifier has to filter by sender.
        QVERIFY(other.registerObject(QString::fromLatin1(FreedesktopNotifier::objectPath),
                                     &impostor, QDBusConnection::ExportAllSignals));
        emit impostor.ActionInvoked(anna, QStringLiteral("default"));
        emit service.ActionInvoked(999, QStringLiteral("default"));
        emit service.ActionInvoked(anna, QStringLiteral("inline-reply"));
        // The single 500 ms wait covers all three signals: none of them may activate.
        QVERIFY(!activated.wait(500));

        // Closed by the user: the next one under that id is new.
        emit service.NotificationClosed(first.id, 2);
        QTest::qWait(200);
        awaitTask(notifier.show(1, "Борис", "Ау", "/chat/9"));
        QCOMPARE(service.calls.last().replacesId, 0u);

        // Only two notifications are still open, Anna's and Boris's newest, because Boris's first
        // was dismissed; QTRY is used because the close calls arrive asynchronously.
        awaitTask(notifier.closeAll());
        QTRY_COMPARE(service.closed.size(), 2);
        QVERIFY(service.closed.contains(anna));
        QVERIFY(service.closed.contains(service.calls.last().id));
    }

    // Other people's text reaches a service that reads markup escaped, one that does not as is.
    void markupEscapedWhereRead_data()
    {
        QTest::addColumn<bool>("markup");
        QTest::addColumn<QString>("body");
        // Used unchanged only by the plain row; the markup row expects <, >, & and " replaced by
        // their entities.
        const QString text = QStringLiteral("<b>Эй</b> & <img src=\"http://x/y.png\">");
        QTest::newRow("markup") << true
                                << QStringLiteral("&lt;b&gt;Эй&lt;/b&gt; &amp; &lt;img "
                                                  "src=&quot;http://x/y.png&quot;&gt;");
        QTest::newRow("plain") << false << text;
    }
    void markupEscapedWhereRead()
    {
        QFETCH(bool, markup);
        QFETCH(QString, body);
        PrivateBus bus;
        QVERIFY(!bus.address.isEmpty());
        NotificationsDouble service;
        // Added before serving so GetCapabilities reports it from the first query on.
        if (markup)
            service.capabilities << QStringLiteral("body-markup");
        QVERIFY(service.serve(bus.connect(QStringLiteral("service"))));
        FreedesktopNotifier notifier(bus.connect(QStringLiteral("client")));
        awaitTask(
            notifier.show(1, "<i>Анна</i>", "<b>Эй</b> & <img src=\"http://x/y.png\">", "/chat/7"));
        QCOMPARE(service.calls.size(), 1);
        QCOMPARE(service.calls.at(0).body, body);
        // The summary is passed as is in both rows.
        QCOMPARE(service.calls.at(0).summary, QStringLiteral("<i>Анна</i>"));
    }

    // Without the service the tray takes over; once the service is there, it shows them again.
    void trayWhereTheServiceIsMissing()
    {
        PrivateBus bus;
        QVERIFY(!bus.address.isEmpty());
        // The freedesktop notifier comes first and the fake tray second; the checks below show
        // that the tray is used only while the service is absent.
        std::vector<std::unique_ptr<DesktopNotifier>> notifiers;
        notifiers.push_back(
            std::make_unique<FreedesktopNotifier>(bus.connect(QStringLiteral("client"))));
        // Kept as a raw pointer for the checks; ownership passes to the vector and then to the
        // backend, so it stays valid while push lives.
        auto *tray = new FakeNotifier;
        notifiers.emplace_back(tray);
        // The empty callback means a click raises nothing here.
        Push push{std::make_unique<DesktopPushBackend>(std::move(notifiers), [] {})};
        awaitTask(push.init());
        QVERIFY(push.isAvailable());

        awaitTask(push.notify(1, QStringLiteral("Анна"), QStringLiteral("Привет"),
                              QStringLiteral("/chat/7")));
        QCOMPARE(tray->shown.size(), 1);
        QCOMPARE(tray->shown.at(0).payload, QStringLiteral("/chat/7"));

        NotificationsDouble service;
        // The service appears only after init, yet the next notify reaches it and not the tray.
        QVERIFY(service.serve(bus.connect(QStringLiteral("service"))));
        awaitTask(push.notify(1, QStringLiteral("Анна"), QStringLiteral("Ты тут?"),
                              QStringLiteral("/chat/7")));
        QCOMPARE(service.calls.size(), 1);
        QCOMPARE(tray->shown.size(), 1);

        // Neither way: logged, never thrown at the caller.
        tray->failing = true;
        // Through the same named connection that claimed the name, so the name really goes away.
        bus.connect(QStringLiteral("service"))
            .unregisterService(QString::fromLatin1(FreedesktopNotifier::serviceName));
        // QTest fails the slot if this message is never logged; awaitTask returning without an
        // exception shows the failure was not thrown.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Уведомление не показано: .*"));
        awaitTask(push.notify(2, QStringLiteral("Борис"), QStringLiteral("Ау"),
                              QStringLiteral("/chat/9")));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestFreedesktopNotifier)
#include "tst_freedesktop_notifier.moc"
