/*
 * Tests Preferences and TokenStorage against MemoryStore, an in-memory key/value store whose
 * failing flag makes its calls fail. awaitTask runs each asynchronous call to completion,
 * returning its result or letting a SecureStoreError escape. The tests cover the window-bounds
 * text format and parser, the keys and words stored for each setting, and the fallbacks when the
 * store fails. They also check that a stored token is released only to a client of the service
 * that wrote it.
 */
#include "core/preferences.h"
#include "core/token_storage.h"

#include "support/await.h"
#include "support/test_registry.h"

#include <QTest>

class TestPreferences : public QObject
{
    Q_OBJECT
private slots:
    void boundsText_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QString>("text");
        // Bounds are written as x,y,width,height, with whole numbers given one decimal place.
        QTest::newRow("whole numbers") << QRectF(120, 80, 1000, 720) << "120.0,80.0,1000.0,720.0";
        QTest::newRow("negative edges")
            << QRectF(QPointF(-8, -8), QPointF(1928, 1048)) << "-8.0,-8.0,1936.0,1056.0";
        // Fractions keep their shortest digits, and a huge value switches to exponent form.
        QTest::newRow("fractions") << QRectF(0.1, 2.5, 1280.25, 1e21) << "0.1,2.5,1280.25,1e+21";
    }
    void boundsText()
    {
        QFETCH(QRectF, rect);
        QFETCH(QString, text);
        QCOMPARE(Preferences::boundsText(rect), text);
        // Parsing the written text must give back the same rect, so the two functions round-trip.
        QCOMPARE(Preferences::parseBounds(text), rect);
    }

    void parseBounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QRectF>("rect");
        // Blanks around parts are allowed. The parts are x, y, width and height, so the right edge
        // is 10 + 300 = 310 and the bottom is 20 + 400 = 420.
        QTest::newRow("spaces") << "10, 20 ,300,400" << true
                                << QRectF(QPointF(10, 20), QPointF(310, 420));
        // Exactly four non-empty numeric parts are needed; any other count, or an empty part,
        // yields no value.
        QTest::newRow("three parts") << "1,2,3" << false << QRectF();
        QTest::newRow("five parts") << "1,2,3,4,5" << false << QRectF();
        QTest::newRow("one part") << "abc" << false << QRectF();
        QTest::newRow("empty part") << "1,,3,4" << false << QRectF();
        QTest::newRow("empty") << "" << false << QRectF();
    }
    void parseBounds()
    {
        QFETCH(QString, text);
        QFETCH(bool, usable);
        QFETCH(QRectF, rect);
        const auto read = Preferences::parseBounds(text);
        QCOMPARE(read.has_value(), usable);
        if (usable)
            QCOMPARE(*read, rect);
    }

    void storedValues()
    {
        MemoryStore store;
        Preferences prefs(store);
        // On an empty store, no theme is set and the swipe hint counts as unseen.
        QVERIFY(!awaitTask(prefs.readTheme()));
        QVERIFY(!awaitTask(prefs.swipeHintSeen()));
        awaitTask(prefs.writeTheme(ThemeMode::Dark));
        // The theme is stored as a lowercase word.
        QCOMPARE(store.values.value("velmora_theme_mode"), QStringLiteral("dark"));
        QCOMPARE(awaitTask(prefs.readTheme()), ThemeMode::Dark);
        // Reading is case-sensitive, so a capitalised value is not recognised and yields no theme.
        store.values["velmora_theme_mode"] = "Dark";
        QVERIFY(!awaitTask(prefs.readTheme()));
        // Any stored value, even "0", marks the hint as seen; only the key's presence matters.
        store.values["velmora_swipe_hint"] = "0";
        QVERIFY(awaitTask(prefs.swipeHintSeen()));
        store.values.clear();
        awaitTask(prefs.markSwipeHintSeen());
        QCOMPARE(store.values.value("velmora_swipe_hint"), QStringLiteral("1"));
        awaitTask(prefs.writeWindowBounds(QRectF(120, 80, 1000, 720)));
        QCOMPARE(store.values.value("velmora_window_bounds"),
                 QStringLiteral("120.0,80.0,1000.0,720.0"));
        // A single non-numeric part makes the stored bounds unreadable, giving no value instead of
        // a partial rect.
        store.values["velmora_window_bounds"] = "1,2,x,4";
        QVERIFY(!awaitTask(prefs.readWindowBounds()));
        // Desktop notifications are on unless turned off.
        QVERIFY(awaitTask(prefs.readDesktopNotices()));
        awaitTask(prefs.writeDesktopNotices(false));
        // The desktop-notices setting is stored as the words "off" and "on".
        QCOMPARE(store.values.value("velmora_desktop_notices"), QStringLiteral("off"));
        QVERIFY(!awaitTask(prefs.readDesktopNotices()));
        awaitTask(prefs.writeDesktopNotices(true));
        QCOMPARE(store.values.value("velmora_desktop_notices"), QStringLiteral("on"));
        // Only the exact lowercase "off" turns notices off; the capitalised form falls back to the
        // default of on.
        store.values["velmora_desktop_notices"] = "Off";
        QVERIFY(awaitTask(prefs.readDesktopNotices()));

        // The theme's store failures reach the caller.
        store.failing = true;
        // Unlike the swipe hint and the token read, the theme read and write propagate store
        // failures as SecureStoreError.
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, awaitTask(prefs.readTheme()));
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, awaitTask(prefs.writeTheme(ThemeMode::Light)));
    }

    // Without a working store (no Secret Service) the swipe hint is still shown once a run.
    void swipeHintWithoutAStore()
    {
        MemoryStore store;
        store.failing = true;
        Preferences prefs(store);
        // A failing read counts as unseen, and marking the hint does not throw.
        QVERIFY(!awaitTask(prefs.swipeHintSeen()));
        awaitTask(prefs.markSwipeHintSeen());
        // The mark is kept in this Preferences object's memory, so the same run reports the hint
        // as seen despite the failed write.
        QVERIFY(awaitTask(prefs.swipeHintSeen()));
        // A new run that cannot read the store shows it again.
        Preferences next(store);
        QVERIFY(!awaitTask(next.swipeHintSeen()));
    }

    void tokenStorage()
    {
        MemoryStore store;
        TokenStorage tokens(store, QStringLiteral("https://velmora.example/api/v1"));
        // Clearing when nothing is stored does not throw.
        awaitTask(tokens.clear()); // nothing stored: still fine
        QVERIFY(!awaitTask(tokens.read()));
        awaitTask(tokens.write("abc|1"));
        // The token is stored under its key exactly as given.
        QCOMPARE(store.values.value("velmora_api_token"), QStringLiteral("abc|1"));
        QCOMPARE(awaitTask(tokens.read()), QStringLiteral("abc|1"));
        store.failing = true;
        // A failing store makes read return no value instead of throwing.
        QVERIFY(!awaitTask(tokens.read()));
        // The write throws, yet the refused token is kept in memory for later reads, as the next
        // lines show.
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, awaitTask(tokens.write("x")));
        // The refused token serves this run, from memory only, as often as it is read.
        QCOMPARE(awaitTask(tokens.read()), QStringLiteral("x"));
        QCOMPARE(awaitTask(tokens.read()), QStringLiteral("x"));
        // The store still holds the earlier token, since the failed write never reached it.
        QCOMPARE(store.values.value("velmora_api_token"), QStringLiteral("abc|1"));
        // The clear throws, but it has already dropped the memory copy.
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, awaitTask(tokens.clear()));
        QVERIFY(!awaitTask(tokens.read())); // gone from memory although the store failed
        store.failing = false;
        awaitTask(tokens.clear());
        QVERIFY(!awaitTask(tokens.read()));
    }

    // A token is used only by the service that issued it; another one neither gets it nor
    // removes it.
    void tokenBelongsToItsService_data()
    {
        QTest::addColumn<QString>("issuedBy");
        QTest::addColumn<QString>("startedWith");
        QTest::addColumn<bool>("used");
        const QString base = QStringLiteral("https://velmora.example/api/v1");
        // Only the path differs, so the service still counts as the same.
        QTest::newRow("same service")
            << base << QStringLiteral("https://velmora.example/api/v2") << true;
        // Host case is ignored, and an explicit default port 443 equals the implicit one for
        // https.
        QTest::newRow("default port written out")
            << base << QStringLiteral("https://VELMORA.example:443/api/v1") << true;
        QTest::newRow("other host")
            << base << QStringLiteral("https://evil.example/api/v1") << false;
        // A different scheme alone is enough to withhold the token.
        QTest::newRow("plain http")
            << base << QStringLiteral("http://velmora.example/api/v1") << false;
        // A different port on the same host also withholds the token.
        QTest::newRow("other port") << QStringLiteral("http://127.0.0.1:8080/api/v1")
                                    << QStringLiteral("http://127.0.0.1:8081/api/v1") << false;
        // A token with no recorded origin is never released.
        QTest::newRow("origin not recorded") << QString() << base << false;
    }
    void tokenBelongsToItsService()
    {
        QFETCH(QString, issuedBy);
        QFETCH(QString, startedWith);
        QFETCH(bool, used);
        MemoryStore store;
        // An empty issuer writes the token key directly, bypassing TokenStorage, so no origin is
        // recorded for it.
        if (issuedBy.isEmpty()) {
            store.values[QStringLiteral("velmora_api_token")] = QStringLiteral("abc|1");
        } else {
            TokenStorage first(store, issuedBy);
            awaitTask(first.write(QStringLiteral("abc|1")));
        }
        // The snapshot checks that the second storage neither writes nor deletes anything, even
        // when it refuses the token.
        const QHash<QString, QString> before = store.values;
        TokenStorage next(store, startedWith);
        QCOMPARE(awaitTask(next.read()),
                 used ? std::optional<QString>(QStringLiteral("abc|1")) : std::optional<QString>());
        QCOMPARE(store.values, before);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
