/*
 * Checks the helpers that open site pages and the support mail. It covers how addresses in shown
 * text are kept from wrapping, which paths are joined to a site and which are refused, and how
 * opening reports failure. Links takes a launcher and a Toasts, so the tests record launched URLs
 * and requested toasts instead of starting anything.
 */
#include "core/env.h"
#include "support/test_registry.h"
#include "widgets/links.h"
#include "widgets/toasts.h"

#include <QSignalSpy>
#include <QTest>

class TestLinks : public QObject
{
    Q_OBJECT
private slots:
    // A wrapped message never breaks inside an address; the rest of the text is untouched.
    void keepAddressesWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // "^" stands for the word joiner
        QTest::newRow("offline message")
            << "Нет связи с сервером. Проверьте, что http://127.0.0.1:9/api/v1 доступен."
            << "Нет связи с сервером. Проверьте, что http:^/^/^127.^0.^0.^1:^9/^api/^v1 доступен.";
        QTest::newRow("no address") << "Проверьте соединение: сеть/кабель."
                                    << "Проверьте соединение: сеть/кабель.";
        QTest::newRow("two addresses") << "https://a.b и ftp://c"
                                       << "https:^/^/^a.^b и ftp:^/^/^c";
        QTest::newRow("address at the end") << "адрес https://x/"
                                            << "адрес https:^/^/^x/";
    }
    void keepAddressesWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(Links::keepAddressesWhole(text), shown.replace(u'^', QChar(0x2060)));
    }

    void siteAddress_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // empty: refused

        const QString site = QStringLiteral("https://velmora.example");
        QTest::newRow("root") << site << "/"
                              << "https://velmora.example/";
        QTest::newRow("terms") << site << "/terms"
                               << "https://velmora.example/terms";
        QTest::newRow("forgot") << site << "/forgot-password"
                                << "https://velmora.example/forgot-password";
        QTest::newRow("query stays on the site") << site << "/privacy?lang=ru"
                                                 << "https://velmora.example/privacy?lang=ru";
        QTest::newRow("local override") << "http://127.0.0.1:8080"
                                        << "/rules"
                                        << "http://127.0.0.1:8080/rules";
        QTest::newRow("empty") << site << ""
                               << "";
        QTest::newRow("relative") << site << "terms"
                                  << "";
        QTest::newRow("other host") << site << "//evil.example/x"
                                    << "";
        QTest::newRow("backslash host") << site << "/\\evil.example"
                                        << "";
        QTest::newRow("scheme") << site << "javascript:alert(1)"
                                << "";
        QTest::newRow("file") << site << "file:///etc/passwd"
                              << "";
        QTest::newRow("user info") << site << "@evil.example/"
                                   << "";
        QTest::newRow("port change") << site << ":8443/x"
                                     << "";
        QTest::newRow("newline") << site << "/terms\nHost: x"
                                 << "";
        QTest::newRow("space") << site << "/a b"
                               << "";
    }
    void siteAddress()
    {
        QFETCH(QString, site);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const QUrl url = Links::siteAddress(site, path);
        if (expected.isEmpty()) {
            QVERIFY2(!url.isValid(), qPrintable(url.toString()));
        } else {
            QVERIFY(url.isValid());
            QCOMPARE(url.toString(), expected);
        }
    }

    void siteAddressUsesTheSiteOfTheBuild()
    {
        // The one-argument form joins the path to Env::siteUrl().
        QCOMPARE(Links::siteAddress("/terms"), QUrl(Env::siteUrl() + "/terms"));
    }

    void supportMailAddressBytes()
    {
        // Comparing encoded bytes pins the exact percent-encoded subject, so a change in how the
        // query is encoded fails here even when the decoded text is the same.
        const QByteArray expected
            = "mailto:" + Env::supportEmail().toUtf8()
              + "?subject=%D0%92%D0%B5%D0%BB%D1%8C%D0%BC%D0%BE%D1%80%D0%B0+%E2%80%94+"
                "%D0%B2%D0%BE%D0%BF%D1%80%D0%BE%D1%81+%D0%B8%D0%B7+"
                "%D0%BF%D1%80%D0%B8%D0%BB%D0%BE%D0%B6%D0%B5%D0%BD%D0%B8%D1%8F";
        const QUrl url = Links::supportMailAddress();
        QVERIFY(url.isValid());
        QCOMPARE(url.toEncoded(), expected);
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), Env::supportEmail());
    }

    // What is launched, and the toast when the launch fails.
    void opening_data()
    {
        // The launcher's result is returned as is. A failed site launch asks for an error-style
        // toast naming the address, while a failed mail launch asks for a plain toast that gives
        // the support address instead.
        QTest::addColumn<bool>("mail");
        QTest::addColumn<bool>("launches");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("errorStyle");

        const QString site = Links::siteAddress("/terms").toString();
        QTest::newRow("site opened") << false << true << QString() << false;
        QTest::newRow("site failed") << false << false << "Не удалось открыть " + site << true;
        QTest::newRow("mail opened") << true << true << QString() << false;
        QTest::newRow("mail failed")
            << true << false << "Не удалось открыть почту. Пишите на " + Env::supportEmail()
            << false;
    }
    void opening()
    {
        QFETCH(bool, mail);
        QFETCH(bool, launches);
        QFETCH(QString, toast);
        QFETCH(bool, errorStyle);

        Toasts toasts;
        QSignalSpy shown(&toasts, &Toasts::requested);
        QList<QUrl> launched;
        // The fake launcher records each URL and returns the row's result, so exactly one launch
        // of the expected address is checked.
        Links links(&toasts, [&](const QUrl &url) {
            launched << url;
            return launches;
        });
        const bool ok = mail ? links.openSupportEmail() : links.openSite("/terms");
        QCOMPARE(ok, launches);
        QCOMPARE(launched,
                 QList<QUrl>{mail ? Links::supportMailAddress() : Links::siteAddress("/terms")});
        if (toast.isEmpty()) {
            QCOMPARE(shown.count(), 0);
        } else {
            QCOMPARE(shown.count(), 1);
            QCOMPARE(shown.first().at(0).toString(), toast);
            QCOMPARE(shown.first().at(1).toBool(), errorStyle);
        }
    }

    // A refused path returns false before the launcher is called and shows no toast, so an
    // absolute address passed as a path opens nothing.
    void refusedPathLaunchesNothing()
    {
        Toasts toasts;
        QSignalSpy shown(&toasts, &Toasts::requested);
        int launches = 0;
        // The comma operator counts the call and then reports success.
        Links links(&toasts, [&](const QUrl &) { return ++launches, true; });
        QVERIFY(!links.openSite("https://evil.example/"));
        QVERIFY(!links.openSite("//evil.example"));
        QCOMPARE(launches, 0);
        QCOMPARE(shown.count(), 0);
    }
};

VELMORA_TEST_MAIN(TestLinks)
#include "tst_links.moc"
