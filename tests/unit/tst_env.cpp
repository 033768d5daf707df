/*
 * Checks how Env picks the site URL. resolveSiteUrl keeps an override only if it uses https, or
 * plain http on a loopback host, and has no credentials. Otherwise it returns the URL built from
 * the given host and writes a warning. The derived getters read VELMORA_SITE_URL from the
 * environment.
 */
#include "core/env.h"
#include "support/test_registry.h"

#include <QTest>

class TestEnv : public QObject
{
    Q_OBJECT
private slots:
    void resolveSiteUrl_data()
    {
        QTest::addColumn<QString>("override");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("warned");
        // The fallback: https plus the host handed to resolveSiteUrl below.
        const QString built = "https://velmora.test";
        QTest::newRow("none") << "" << built << false;
        QTest::newRow("loopback http") << "http://127.0.0.1:8080"
                                       << "http://127.0.0.1:8080" << false;
        // Any 127.x address counts as loopback, and a trailing slash is dropped.
        QTest::newRow("loopback 127.5") << "http://127.5.0.1:81/"
                                        << "http://127.5.0.1:81" << false;
        QTest::newRow("localhost") << "http://localhost:9000"
                                   << "http://localhost:9000" << false;
        QTest::newRow("ipv6 loopback") << "http://[::1]:9000"
                                       << "http://[::1]:9000" << false;
        QTest::newRow("https elsewhere") << "https://staging.velmora.test"
                                         << "https://staging.velmora.test" << false;
        QTest::newRow("plain http elsewhere") << "http://evil.example" << built << true;
        // The host only begins with a loopback address, so it is not loopback.
        QTest::newRow("plain http lookalike") << "http://127.0.0.1.evil.example" << built << true;
        // Without a scheme the text is not taken as a URL.
        QTest::newRow("not a url") << "127.0.0.1:8080" << built << true;
        QTest::newRow("other scheme") << "ftp://127.0.0.1" << built << true;
        // A user and password are refused even over https.
        QTest::newRow("credentials") << "https://u:p@velmora.test" << built << true;
    }
    void resolveSiteUrl()
    {
        QFETCH(QString, override);
        QFETCH(QString, site);
        QFETCH(bool, warned);
        QString warning;
        QCOMPARE(Env::resolveSiteUrl("velmora.test", override, &warning), site);
        QCOMPARE(!warning.isEmpty(), warned);
    }

    void derived()
    {
        // Sets the variable for the whole process before the getters run. apiBaseUrl appends
        // /api/v1, and siteAddress is the host with its port.
        qputenv("VELMORA_SITE_URL", "http://127.0.0.1:8123");
        QCOMPARE(Env::siteUrl(), QStringLiteral("http://127.0.0.1:8123"));
        QCOMPARE(Env::apiBaseUrl(), QStringLiteral("http://127.0.0.1:8123/api/v1"));
        QCOMPARE(Env::host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(Env::siteAddress(), QStringLiteral("127.0.0.1:8123"));
        QVERIFY(Env::supportEmail().contains('@'));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestEnv)
#include "tst_env.moc"
