// The search settings' numbers: rounding halves away from zero, and what counts as a change.
#include "features/discover/search_settings.h"
#include "models/me.h"
#include "providers/deck_actions.h"
#include "support/test_registry.h"

#include <QtTest>

// Covers SearchSettings::rounded and SearchSettings::differs, both static, against one saved
// Profile.
class TestSearchSettings : public QObject
{
    Q_OBJECT

private slots:
    void rounded_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        // Halves go away from zero: 24.5 gives 25 and -0.5 gives -1. Round-half-to-even would give
        // 24 and 0.
        QTest::newRow("half up") << 24.5 << qint64(25);
        QTest::newRow("just under half") << 24.49 << qint64(24);
        QTest::newRow("negative half away from zero") << -0.5 << qint64(-1);
        // The distance stops lie 4.99 apart from 1: one stop is 5.99, giving 6. Twenty stops are
        // 100.8, giving 101. A hundred stops are 500.0, giving 500.
        QTest::newRow("second distance stop") << 1 + 4.99 << qint64(6);
        QTest::newRow("twentieth stop") << 1 + 4.99 * 20 << qint64(101);
        QTest::newRow("last stop") << 1 + 4.99 * 100 << qint64(500);
    }
    void rounded()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(SearchSettings::rounded(value), expected);
    }

    void differs_data()
    {
        QTest::addColumn<bool>("profile");
        QTest::addColumn<QString>("seeking");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("distance");
        QTest::addColumn<bool>("expected");
        // Saved: male, 25–35, 100 km.
        QTest::newRow("untouched") << true << "male" << 25.0 << 35.0 << 100.0 << false;
        // Values are compared after rounding: 25.4 gives 25, 34.6 gives 35 and 99.8 gives 100, all
        // equal to the saved values.
        QTest::newRow("moved and back, rounding to the same")
            << true << "male" << 25.4 << 34.6 << 99.8 << false;
        QTest::newRow("seeking") << true << "everyone" << 25.0 << 35.0 << 100.0 << true;
        // 25.5 rounds up to 26, so half a step already counts as a change.
        QTest::newRow("start") << true << "male" << 25.5 << 35.0 << 100.0 << true;
        QTest::newRow("end") << true << "male" << 25.0 << 36.0 << 100.0 << true;
        QTest::newRow("distance stop") << true << "male" << 25.0 << 35.0 << 101.0 << true;
        QTest::newRow("no profile: always") << false << "male" << 25.0 << 35.0 << 100.0 << true;
    }
    void differs()
    {
        QFETCH(bool, profile);
        QFETCH(QString, seeking);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, distance);
        QFETCH(bool, expected);
        Profile saved;
        saved.seeking = QStringLiteral("male");
        saved.minAgePreference = 25;
        saved.maxAgePreference = 35;
        saved.maxDistancePreference = 100;
        // Passing nullptr stands for having no profile, and differs then reports a change whatever
        // the values.
        QCOMPARE(SearchSettings::differs(profile ? &saved : nullptr, seeking, start, end, distance),
                 expected);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestSearchSettings)
#include "tst_search_settings.moc"
