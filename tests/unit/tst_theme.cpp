/*
 * Checks the light and dark palettes built from the brand colours, the tonal colour helper, and
 * ThemeNotifier's choice of mode. ThemeNotifier starts in System mode and takes the system's
 * variant at once. It then loads the stored mode asynchronously, so the tests spin or use QTRY
 * before they read it. Saving goes through Preferences to a MemoryStore under the key
 * velmora_theme_mode, whose `failing` flag makes writes throw. A SystemTheme with a test setter
 * drives system changes.
 */
#include "core/system_theme.h"
#include "core/theme.h"
#include "providers/theme_notifier.h"

#include "support/await.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

class TestTheme : public QObject
{
    Q_OBJECT
private slots:
    void palettes()
    {
        const ThemePalette light = buildTheme(false), dark = buildTheme(true);
        // Fixed roles must match these exact colours; the derived roles below are only checked by
        // range.
        QCOMPARE(light.primary, QColor("#F43F6E"));
        QCOMPARE(dark.secondary, QColor("#FF6B4A"));
        QCOMPARE(dark.tertiary, QColor("#A855F7"));
        QCOMPARE(light.background, QColor("#FBF7F8"));
        QCOMPARE(dark.background, QColor("#0B0A0E"));
        QCOMPARE(light.surface, QColor(Qt::white));
        QCOMPARE(dark.surface, QColor("#15131C"));
        QCOMPARE(dark.fieldFill, QColor("#201D29"));
        // Derived roles keep the brand's hue and read on their backgrounds.
        QVERIFY(light.onSurface.lightness() < 60 && dark.onSurface.lightness() > 200);
        QVERIFY(qAbs(light.primaryContainer.hslHue() - QColor("#F43F6E").hslHue()) < 12);
        QVERIFY(light.primaryContainer.lightness() > 200
                && dark.primaryContainer.lightness() < 110);
        // 0.16 × 255 = 40.8, so the alpha of the selected tab must be 41.
        QCOMPARE(light.selectedTab.alpha(), qRound(0.16 * 255));
    }

    void tones()
    {
        // A tone is a lightness: 0 is black, 100 white, whatever the chroma asked.
        QCOMPARE(tonalColor(QColor("#F43F6E"), 60, 0), QColor(Qt::black));
        QCOMPARE(tonalColor(QColor("#F43F6E"), 60, 100), QColor(Qt::white));
        QVERIFY(tonalColor(QColor("#F43F6E"), 60, 30).lightness()
                < tonalColor(QColor("#F43F6E"), 60, 60).lightness());
    }

    void restoreSelectToggle()
    {
        MemoryStore store;
        Preferences prefs(store);
        SystemTheme system;
        system.setDarkForTesting(true);
        {
            ThemeNotifier theme(prefs, system);
            // With nothing stored, the mode stays System even after the asynchronous load has had
            // time to run.
            QCOMPARE(theme.themeMode(), ThemeMode::System); // first start follows the system
            spin(10);
            QCOMPARE(theme.themeMode(), ThemeMode::System);
            QVERIFY(theme.isDark());
            // The spy is created after start-up, so it counts only the palette change caused by
            // the next system flip.
            QSignalSpy palette(&theme, &ThemeNotifier::paletteChanged);
            system.setDarkForTesting(false);
            QCOMPARE(palette.count(), 1);
            QVERIFY(!theme.isDark());
            system.setDarkForTesting(true);

            // toggle receives the current darkness. A dark system being followed therefore flips
            // to an explicit Light, which is saved as "light".
            awaitTask(theme.toggle(theme.isDark())); // dark system, following it → light
            QCOMPARE(theme.themeMode(), ThemeMode::Light);
            QCOMPARE(store.values.value("velmora_theme_mode"), QStringLiteral("light"));
            // The block ends after Dark is stored, so the next notifier reads a store that holds
            // "dark".
            awaitTask(theme.select(ThemeMode::Dark));
        }
        // A new run: the system's variant first, then the stored choice.
        system.setDarkForTesting(false);
        ThemeNotifier again(prefs, system);
        // Before the stored choice loads, the new notifier follows the light system.
        QVERIFY(!again.isDark());
        QTRY_COMPARE(again.themeMode(), ThemeMode::Dark);
        QVERIFY(again.isDark());

        // A store failure while saving reaches the caller; the mode is applied anyway.
        store.failing = true;
        // select rethrows the store's SecureStoreError from its task, yet the following check
        // shows the mode has already changed.
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, awaitTask(again.select(ThemeMode::Light)));
        QCOMPARE(again.themeMode(), ThemeMode::Light);
    }

    void damagedStoredMode_data()
    {
        QTest::addColumn<QString>("stored");
        // Parsing is case-sensitive, so "Dark" is as unusable as "blue". Both fall back to System.
        QTest::newRow("capitalised") << "Dark";
        QTest::newRow("garbage") << "blue";
    }
    void damagedStoredMode()
    {
        QFETCH(QString, stored);
        MemoryStore store;
        store.values["velmora_theme_mode"] = stored;
        Preferences prefs(store);
        SystemTheme system;
        ThemeNotifier theme(prefs, system);
        spin(10);
        QCOMPARE(theme.themeMode(), ThemeMode::System);
    }
};

VELMORA_TEST_MAIN(TestTheme)
#include "tst_theme.moc"
