/*
 * Tests SingleInstance: its message format, a JSON array of strings with a byte cap checked by
 * encode and decode, and how instances sharing a name behave. The first becomes Primary and
 * listens on a local socket in the runtime folder. Later ones hand their arguments over and do not
 * listen, and a leftover socket file is replaced. Concurrent starts yield exactly one Primary, and
 * an unanswering holder ends in Unreachable. Bad or idle connections are closed without emitting
 * argumentsReceived. initTestCase must run before the rest so the socket and lock files land in
 * the temporary folder.
 */
#include "core/single_instance.h"

#include "support/await.h"
#include "support/test_registry.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using Role = SingleInstance::Role;

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    // Incremented by freshName. Names from different tests therefore never repeat within one run.
    int m_serial = 0;

    // Each test gets a name of its own, so nothing is shared between them.
    QString freshName() { return QStringLiteral("velmora_test_%1").arg(++m_serial); }

    // `close` picks a graceful disconnect, which ends the stream, over abort, which drops it. A
    // failing QVERIFY here returns only from send, not from the calling test.
    static void send(const QString &server, const QByteArray &bytes, bool close)
    {
        QLocalSocket socket;
        socket.connectToServer(server);
        QVERIFY(socket.waitForConnected(2000));
        socket.write(bytes);
        QVERIFY(socket.waitForBytesWritten(2000));
        if (close)
            socket.disconnectFromServer();
        else
            socket.abort();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        // The user's runtime folder, private to this test run.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("arguments");
        // Only a flat array whose members are all strings, in valid UTF-8, is accepted. Any other
        // shape or a truncated message yields an empty optional.
        QTest::newRow("strings") << QByteArray("[\"--x\",\"Вельмора\"]") << true
                                 << QStringList{"--x", "Вельмора"};
        QTest::newRow("empty array") << QByteArray("[]") << true << QStringList{};
        QTest::newRow("number inside") << QByteArray("[\"a\",1]") << false << QStringList{};
        QTest::newRow("nested array") << QByteArray("[[\"a\"]]") << false << QStringList{};
        QTest::newRow("object") << QByteArray("{\"a\":\"b\"}") << false << QStringList{};
        QTest::newRow("string") << QByteArray("\"a\"") << false << QStringList{};
        QTest::newRow("half sent") << QByteArray("[\"a\",\"b") << false << QStringList{};
        QTest::newRow("not UTF-8") << QByteArray("[\"\xff\xfe\"]") << false << QStringList{};
        QTest::newRow("garbage") << QByteArray("\x00\x01\x02", 3) << false << QStringList{};
        // The brackets and quotes add 4 bytes, so the first message is exactly maxMessageBytes
        // long and the second is one byte over.
        const QByteArray fill(SingleInstance::maxMessageBytes - 4, 'a');
        QTest::newRow("64 KiB exactly") << "[\"" + fill + "\"]" << true << QStringList{fill};
        QTest::newRow("over 64 KiB") << "[\"" + fill + "a\"]" << false << QStringList{};
    }
    void decode()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, accepted);
        QFETCH(QStringList, arguments);
        const auto decoded = SingleInstance::decode(message);
        QCOMPARE(decoded.has_value(), accepted);
        if (accepted)
            QCOMPARE(*decoded, arguments);
    }

    void encodeDropsWhatDoesNotFit()
    {
        // Each big string is half the cap in one-byte characters, so both cannot fit. encode keeps
        // the first, drops the second whole rather than cutting it, and the result still decodes.
        const QString big(SingleInstance::maxMessageBytes / 2, QLatin1Char('x'));
        const QByteArray message = SingleInstance::encode({"a", big, big});
        QVERIFY(message.size() <= SingleInstance::maxMessageBytes);
        QCOMPARE(SingleInstance::decode(message), QStringList({"a", big}));
    }

    void secondStartHandsOver()
    {
        const QString name = freshName();
        SingleInstance first(name);
        QCOMPARE(awaitTask(first.ensure({})), Role::Primary);
        QSignalSpy received(&first, &SingleInstance::argumentsReceived);

        SingleInstance second(name);
        QElapsedTimer clock;
        clock.start();
        // The arguments arrive unchanged, with non-ASCII text and inner spaces, in a single
        // signal. The handover finishes within two seconds.
        QCOMPARE(awaitTask(second.ensure({"--флаг", "два слова"})), Role::HandedOver);
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(!second.isListening());
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toStringList(), QStringList({"--флаг", "два слова"}));
    }

    void socketIsTheUsersOnly()
    {
        const QString name = freshName();
        SingleInstance first(name);
        QCOMPARE(awaitTask(first.ensure({})), Role::Primary);
        // The socket file sits directly in the runtime folder set in initTestCase.
        QCOMPARE(QFileInfo(first.serverName()).absolutePath(), m_runtime.path());
        struct stat info
        {
        };
        QCOMPARE(::stat(QFile::encodeName(first.serverName()).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        // The socket has no group or other permission bits, and it belongs to the effective user.
        QCOMPARE(info.st_mode & (S_IRWXG | S_IRWXO), 0u);
        QCOMPARE(info.st_uid, ::geteuid());
        QCOMPARE(QFile(m_runtime.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
    }

    void staleSocketIsReplaced()
    {
        // A socket file that nobody listens on, as a crashed instance leaves it.
        const QString name = freshName();
        // The path is built the same way the hung-instance test places its listener: runtime
        // folder, slash, name.
        const QByteArray path = QFile::encodeName(m_runtime.path() + "/" + name);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Binding without listening leaves a socket file where every connection attempt is
        // refused.
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(QString::fromLocal8Bit(path)));

        SingleInstance first(name);
        QCOMPARE(awaitTask(first.ensure({})), Role::Primary);
        QVERIFY(first.isListening());
        SingleInstance second(name);
        // A second start hands over, which proves the first really listens at that path after
        // replacing the old file.
        QCOMPARE(awaitTask(second.ensure({})), Role::HandedOver);
    }

    void simultaneousStartsLeaveOne()
    {
        const QString name = freshName();
        std::vector<std::unique_ptr<SingleInstance>> starts;
        // Roles start empty, so the QTRY below can tell when each coroutine has finished. The
        // vector is sized up front, so the references to roles[i] stay valid.
        std::vector<std::optional<Role>> roles(4);
        std::vector<QCoro::Task<>> running;
        for (int i = 0; i < 4; ++i) {
            starts.push_back(std::make_unique<SingleInstance>(name));
            // The instances are held by unique_ptr, so their addresses survive vector growth.
            // `running` keeps the tasks alive until they end.
            running.push_back([](SingleInstance &s, std::optional<Role> &role) -> QCoro::Task<> {
                role = co_await s.ensure({});
            }(*starts.back(), roles[i]));
        }
        QTRY_VERIFY(std::all_of(roles.begin(), roles.end(), [](auto &r) { return r.has_value(); }));
        QCOMPARE(std::count(roles.begin(), roles.end(), Role::Primary), 1);
        QCOMPARE(std::count(roles.begin(), roles.end(), Role::HandedOver), 3);
    }

    void hungInstanceGivesUpAfterTwoSeconds()
    {
        // Holds the lock and listens, but never answers.
        const QString name = freshName();
        // Taking the lock with no wait and then listening makes the name look held by a live
        // instance.
        QLockFile lock(m_runtime.path() + "/" + name + ".lock");
        QVERIFY(lock.tryLock(0));
        QLocalServer silent;
        QVERIFY(silent.listen(m_runtime.path() + "/" + name));

        SingleInstance second(name);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(awaitTask(second.ensure({})), Role::Unreachable);
        // The window around two seconds leaves room for timer slack in both directions.
        QVERIFY2(clock.elapsed() >= 1900 && clock.elapsed() < 3000,
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!second.isListening());
    }

    void badMessagesAreIgnored()
    {
        const QString name = freshName();
        SingleInstance first(name);
        QCOMPARE(awaitTask(first.ensure({})), Role::Primary);
        QSignalSpy received(&first, &SingleInstance::argumentsReceived);

        // The payload alone is as long as the cap, so with brackets, quotes and newline the
        // message is well over it.
        const QByteArray oversized
            = "[\"" + QByteArray(SingleInstance::maxMessageBytes, 'a') + "\"]\n";
        // Each entry pairs bytes with a flag: true closes gracefully after writing, false aborts.
        // The unterminated ones end mid-message.
        const QList<QPair<QByteArray, bool>> bad = {
            {"garbage\n", true},
            {"{\"a\":1}\n", true},
            {"[1,2]\n", true},
            {oversized, true},
            {"[\"half", true},
            {"[\"half", false},
            {QByteArray(100, '\0'), true},
            {"\n", true},
            {"[\"a\"", false},
            {QByteArray(70000, '['), false},
        };
        // In rounds of ten at once, each sender closing or dropping its end after writing.
        for (int round = 0; round < 10; ++round) {
            std::vector<std::unique_ptr<QLocalSocket>> senders;
            for (int i = 0; i < 10; ++i) {
                // bad holds ten entries, so each round sends every entry once, in the same order.
                const auto &[bytes, close] = bad[(round * 10 + i) % bad.size()];
                auto socket = std::make_unique<QLocalSocket>();
                socket->connectToServer(first.serverName());
                QVERIFY(socket->waitForConnected(2000));
                socket->write(bytes);
                socket->flush();
                if (close)
                    socket->disconnectFromServer();
                else
                    socket->abort();
                // The sockets are kept until the round ends, so none is destroyed while its bytes
                // are in flight.
                senders.push_back(std::move(socket));
            }
            // connectionsClosed counts across rounds, ten per round. openConnections at 0 shows
            // the server closed every one.
            QTRY_COMPARE(first.connectionsClosed(), (round + 1) * 10);
            QCOMPARE(first.openConnections(), 0);
        }
        // Connections that send nothing at all are closed after two seconds.
        QLocalSocket idle;
        idle.connectToServer(first.serverName());
        QVERIFY(idle.waitForConnected(2000));
        // The four-second timeout covers the two-second idle limit plus slack.
        QTRY_COMPARE_WITH_TIMEOUT(idle.state(), QLocalSocket::UnconnectedState, 4000);
        // Neither the hundred bad messages nor the idle connection produced a signal.
        QCOMPARE(received.size(), 0);

        // The server still accepts a real handover after all the bad input.
        SingleInstance second(name);
        QCOMPARE(awaitTask(second.ensure({"после мусора"})), Role::HandedOver);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toStringList(), QStringList{"после мусора"});
    }

    void messageEndedByClosing()
    {
        const QString name = freshName();
        SingleInstance first(name);
        QCOMPARE(awaitTask(first.ensure({})), Role::Primary);
        QSignalSpy received(&first, &SingleInstance::argumentsReceived);
        // The message has no trailing newline, and the graceful close alone ends it.
        send(first.serverName(), "[\"без перевода строки\"]", true);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().first().toStringList(), QStringList{"без перевода строки"});
    }
};

VELMORA_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
