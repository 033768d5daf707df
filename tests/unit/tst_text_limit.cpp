/*
 * Checks that TextLimit::count measures text in characters as a reader sees them and that
 * TextLimit::cut keeps only whole ones. A surrogate pair, a joined family, a flag, an emoji with a
 * variation selector and a letter with a combining accent each count as one and are never split.
 * Each row gives the text, its expected count, a limit and the expected cut.
 */
#include "support/test_registry.h"
#include "widgets/text_limit.h"

#include <QTest>

// Limits count what the reader sees as one character, whatever it is made of.
class TestTextLimit : public QObject
{
    Q_OBJECT

private slots:
    void countsAndCuts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("cut");

        const QString heart = QStringLiteral("❤️");             // heart + variation selector
        const QString face = QString::fromUtf8("\xF0\x9F\x98\x82"); // one surrogate pair
        const QString family = QString::fromUtf8( // man ZWJ woman ZWJ girl: five code points
            "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
        const QString flag = QString::fromUtf8("\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA"); // RU
        const QString accented = QStringLiteral("е\u0301"); // е with a combining accent

        QTest::newRow("plain") << "Привет" << 6 << 3 << "При";
        QTest::newRow("empty") << "" << 0 << 5 << "";
        QTest::newRow("shorter than the limit") << "abc" << 3 << 10 << "abc";
        QTest::newRow("emoji pairs") << face.repeated(3) << 3 << 2 << face.repeated(2);
        QTest::newRow("joined family") << family + family << 2 << 1 << family;
        QTest::newRow("flag") << flag + "!" << 2 << 1 << flag;
        QTest::newRow("variation selector") << heart + heart << 2 << 1 << heart;
        QTest::newRow("combining accent") << accented + "ж" << 2 << 1 << accented;
        // Each face is two UTF-16 units, so 501 faces are 1002 units. The cut still keeps 500
        // whole faces (1000 units), because the limit counts characters.
        QTest::newRow("500 emoji of 501") << face.repeated(501) << 501 << 500 << face.repeated(500);
        // A limit of zero gives the empty string even when the text is not empty.
        QTest::newRow("nothing allowed") << "abc" << 3 << 0 << "";
    }

    void countsAndCuts()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(int, max);
        QFETCH(QString, cut);
        QCOMPARE(TextLimit::count(text), count);
        QCOMPARE(TextLimit::cut(text, max), cut);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestTextLimit)
#include "tst_text_limit.moc"
