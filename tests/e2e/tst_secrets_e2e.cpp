#include "app/app_scope.h"
#include "core/push.h"
#include "core/secure_store.h"
#include "providers/session_notifier.h"
#include "router/router.h"
#include "widgets/image_cache.h"

#include "support/await.h"
#include "support/quick_find.h"

#include <QDirIterator>
#include <QLoggingCategory>
#include <QMutex>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUuid>

namespace {

// Everything the client printed, through any category and level.
QMutex printedLock;
QStringList printed;
QtMessageHandler passOn = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        QMutexLocker lock(&printedLock);
        printed << QString::fromLatin1(context.category ? context.category : "") + ' ' + text;
    }
    if (type != QtDebugMsg && passOn)
        passOn(type, context, text);
}

// The ways a secret could be written down: as text in UTF-8 or UTF-16 (Qt's own binary
// formats), or percent-encoded in a URL.
QList<QByteArray> spellings(const QString &secret)
{
    QList<QByteArray> out{secret.toUtf8(), QUrl::toPercentEncoding(secret)};
    QByteArray le, be;
    for (const QChar c : secret) {
        le += char(c.unicode() & 0xff);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xff);
    }
    out << le << be;
    return out;
}

int occurrences(const QByteArray &haystack, const QList<QByteArray> &needles)
{
    int found = 0;
    for (const QByteArray &needle : needles)
        found += int(haystack.count(needle));
    return found;
}

} // namespace

// A whole run of the client against the local service, signed in with a token no other run has
// (the service's fresh 256-bit token) and a password typed at sign-in that no other run has;
// afterwards neither is anywhere the client wrote: its data, cache, config and temp folders,
// the photo cache, nor anything it printed. The secure store (in memory here) alone held it.
class TestSecretsEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir m_serviceData; // the service's own files hold the token, by design
    QTemporaryDir m_home;        // HOME, XDG_*_HOME and TMPDIR of the client
    QProcess m_service;
    QString m_site;
    const QString m_password = "kanareika-" + QUuid::createUuid().toString(QUuid::Id128);

    std::unique_ptr<Push> m_push;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;

    QQuickItem *find(const char *objectName)
    {
        return QuickFind::find(m_window->contentItem(), QLatin1String(objectName));
    }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_serviceData.isValid() && m_home.isValid());
        // The service first, with the ordinary environment: its files are not the client's.
        m_service.setProgram(QStringLiteral(VELMORA_SERVICE_EXE));
        m_service.setArguments({"--port", "0", "--data", m_serviceData.path(), "--seed",
                                "--hash-iterations", "1000", "--reply-delay", "500",
                                "--demo-password", m_password});
        m_service.setProcessChannelMode(QProcess::MergedChannels);
        m_service.start();
        QVERIFY(m_service.waitForStarted());
        const QRegularExpression listening("listening on (http://127\\.0\\.0\\.1:\\d+)");
        QString output;
        QTRY_VERIFY_WITH_TIMEOUT(
            (output += QString::fromUtf8(m_service.readAll()), listening.match(output).hasMatch()),
            60000);
        m_site = listening.match(output).captured(1);

        // Every folder the client may write to lies in one place that is searched afterwards.
        for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME",
                                 "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
            const QString folder = m_home.filePath(QString::fromLatin1(name).toLower());
            QVERIFY(QDir().mkpath(folder));
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner);
            qputenv(name, QFile::encodeName(folder));
        }
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));

        // The client's own categories at their most talkative, all caught.
        QLoggingCategory::setFilterRules(QStringLiteral("velmora.*=true"));
        passOn = qInstallMessageHandler(capture);
        m_push = std::make_unique<Push>(std::make_unique<UnavailablePushBackend>());
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(passOn);
        m_engine.reset();
        AppScope::setQmlInstance(nullptr);
        m_scope.reset();
        m_service.terminate();
        m_service.waitForFinished(10000);
    }

    void secretsLeaveNoTrace()
    {
        auto storeOwned = std::make_unique<MemoryStore>();
        MemoryStore *store = storeOwned.get();
        AppScope::Overrides o;
        o.secureStore = std::move(storeOwned);
        o.apiBaseUrl = m_site + "/api/v1";
        o.push = m_push.get();
        m_scope = std::make_unique<AppScope>(std::move(o));
        AppScope::setQmlInstance(m_scope.get());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        installImageCache(*m_engine, QUrl(m_scope->apiClient().baseUrl()));
        m_engine->load(QUrl(QStringLiteral("qrc:/Velmora/app/Main.qml")));
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        Router *router = m_scope->routerProvider();

        // Sign in, the password typed key by key as a user types it.
        QTRY_COMPARE_WITH_TIMEOUT(router->location(), QStringLiteral("/login"), 10000);
        find("emailInput")->setProperty("text", "demo@velmora.local");
        // The screen gives the e-mail field the keyboard once open; then the password takes it.
        QTRY_VERIFY(find("emailInput")->hasActiveFocus());
        find("passwordInput")->forceActiveFocus();
        for (const QChar c : m_password)
            QTest::keyClick(m_window, c.toLatin1());
        QCOMPARE(find("passwordInput")->property("text").toString(), m_password);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(router->location(), QStringLiteral("/discover"), 10000);
        const QString token = store->values.value(QStringLiteral("velmora_api_token"));
        QVERIFY(token.size() >= 40);

        // A little use, every request carrying the token: the deck and its photos, a like,
        // the likes and the chats.
        QTRY_VERIFY_WITH_TIMEOUT(find("hintOk") && find("hintOk")->isVisible(), 10000);
        click(find("hintOk"));
        QTRY_VERIFY_WITH_TIMEOUT(find("topCard") && find("topCard")->isVisible(), 10000);
        spin(1500); // photos arrive
        QObject *deck = find("discoverScreen")->findChild<QObject *>("discoverController");
        QVERIFY(deck);
        const double liked = deck->property("topId").toDouble();
        QTest::keyClick(m_window, Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(deck->property("topId").toDouble() != liked, 5000);
        // A like may be mutual: the match dialog, closed.
        const auto match = [this] {
            return QuickFind::findShown(m_window->contentItem(), QLatin1String("matchSubtitle"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(!deck->property("busy").toBool() || match(), 10000);
        if (match()) {
            click(QuickFind::findShown(m_window->contentItem(), QLatin1String("matchContinue")));
            QTRY_VERIFY(!match());
        }
        router->selectTab(1);
        QTRY_VERIFY_WITH_TIMEOUT(
            find("likesGrid") && QuickFind::find(find("likesGrid"), "infoLine"), 10000);
        spin(1500);
        router->selectTab(2);
        spin(1500);

        awaitTask(m_scope->sessionProvider()->logout());
        QCOMPARE(router->location(), QStringLiteral("/login"));
        QVERIFY(!store->values.contains(QStringLiteral("velmora_api_token")));
        // Gone with the engine: whatever the caches still held is on disk now.
        m_engine.reset();
        m_window = nullptr;
        QCoreApplication::processEvents();

        const QString photos
            = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/images";
        QVERIFY2(photos.startsWith(m_home.path()), qPrintable(photos));
        QVERIFY2(!QDir(photos).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot),
                 "the photo cache is searched too, so it must have been used");

        const QList<QByteArray> tokenSpellings = spellings(token);
        const QList<QByteArray> passwordSpellings = spellings(m_password);
        QStringList foundIn;
        int files = 0;
        qint64 bytes = 0;
        for (QDirIterator it(m_home.path(), QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile file(it.next());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const QByteArray content = file.readAll();
            ++files;
            bytes += content.size();
            if (occurrences(content, tokenSpellings) + occurrences(content, passwordSpellings))
                foundIn << file.fileName();
        }

        QStringList lines;
        {
            QMutexLocker lock(&printedLock);
            lines = printed;
        }
        int apiLines = 0;
        for (const QString &line : std::as_const(lines)) {
            const QByteArray raw = line.toUtf8();
            if (occurrences(raw, tokenSpellings) + occurrences(raw, passwordSpellings))
                foundIn << QStringLiteral("output: ") + line.left(80);
            apiLines += line.startsWith(QLatin1String("velmora.api")) ? 1 : 0;
        }
        QVERIFY2(apiLines >= 5, "the client's requests are logged, so its output is searched");

        qInfo().noquote() << QStringLiteral("canary: %1 files (%2 bytes) and %3 lines of output "
                                            "searched, token and password found %4 times")
                                 .arg(files)
                                 .arg(bytes)
                                 .arg(lines.size())
                                 .arg(foundIn.size());
        QVERIFY2(foundIn.isEmpty(), qPrintable(foundIn.join('\n')));
    }
};

QTEST_MAIN(TestSecretsEndToEnd)
#include "tst_secrets_e2e.moc"
