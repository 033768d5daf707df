// The texts built from another person's card: how long ago, a tile's info line, the details
// chips, and when the match dialog may send.
#include "models/people_texts.h"
#include "support/test_registry.h"

#include <QtTest>

// Covers PeopleTexts' static helpers for relative time, info lines, detail chips, spoken names and
// the first-message check.
class TestPeopleTexts : public QObject
{
    Q_OBJECT

private slots:
    void ago_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        // Anything under a minute, and any time in the future (a negative offset), reads as "just
        // now".
        QTest::newRow("59 s") << qint64(59) << "только что";
        QTest::newRow("future") << qint64(-3600) << "только что";
        QTest::newRow("1 min") << qint64(60) << "1 мин назад";
        // Units are truncated, not rounded. For example, 3599 s gives 59 minutes, 23 h 59 min
        // gives 23 hours, and 49 h gives 49/24 = 2 days.
        QTest::newRow("59 min 59 s") << qint64(59 * 60 + 59) << "59 мин назад";
        QTest::newRow("60 min") << qint64(3600) << "1 ч назад";
        QTest::newRow("23 h 59 min") << qint64(23 * 3600 + 59 * 60) << "23 ч назад";
        QTest::newRow("24 h") << qint64(24 * 3600) << "1 дн назад";
        QTest::newRow("49 h") << qint64(49 * 3600) << "2 дн назад";
    }
    void ago()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        // Both moments derive from one fixed instant, so the result depends only on the offset and
        // not on the clock.
        const QDateTime now(QDate(2024, 5, 10), QTime(12, 0));
        QCOMPARE(PeopleTexts::ago(now.addSecs(-secondsAgo), now), expected);
    }

    void cardInfoLine_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<int>("distance"); // -1: none
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        // Parts are joined with " · " in a fixed order: city, distance in km, then goal emoji and
        // label.
        QTest::newRow("all") << "Казань" << 7 << "💍"
                             << "Серьёзные отношения"
                             << "Казань · 7 км · 💍 Серьёзные отношения";
        // A goal label alone is emitted without the space that would separate it from an emoji.
        QTest::newRow("only a goal label: no leading blank")
            << QString() << -1 << QString() << "Дружба"
            << "Дружба";
        // The emoji counts only together with a label; on its own it adds nothing.
        QTest::newRow("an emoji without a label is no goal")
            << "Казань" << -1 << "💍" << QString() << "Казань";
        QTest::newRow("nothing") << QString() << -1 << QString() << QString() << "";
    }
    void cardInfoLine()
    {
        QFETCH(QString, city);
        QFETCH(int, distance);
        QFETCH(QString, emoji);
        QFETCH(QString, label);
        QFETCH(QString, expected);
        UserCard card;
        // Empty table values leave the optional fields unset rather than setting them to empty
        // strings.
        if (!city.isEmpty())
            card.city = city;
        if (distance >= 0)
            card.distanceKm = distance;
        if (!emoji.isEmpty())
            card.relationshipGoalEmoji = emoji;
        if (!label.isEmpty())
            card.relationshipGoalLabel = label;
        QCOMPARE(PeopleTexts::cardInfoLine(card), expected);
    }

    void tileInfoLine_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("city");
        QTest::addColumn<int>("distance"); // -1: none
        QTest::addColumn<bool>("visited");
        QTest::addColumn<bool>("likesTab");
        QTest::addColumn<QString>("expected");
        // The online marker, when present, always comes first.
        QTest::newRow("online only") << true << QString() << -1 << false << true << "в сети";
        // On the likes tab the visit time is never appended, even when the card has one.
        QTest::newRow("all, likes tab never tells the visit")
            << true << "Казань" << 7 << true << true << "в сети · Казань · 7 км";
        QTest::newRow("all, visitors tab")
            << true << "Казань" << 7 << true << false << "в сети · Казань · 7 км · 2 ч назад";
        QTest::newRow("visit only, visitors tab")
            << false << QString() << -1 << true << false << "2 ч назад";
        QTest::newRow("visit only, likes tab") << false << QString() << -1 << true << true << "";
        // A distance of 0 km is still shown, so the presence of the optional decides and not a
        // non-zero value.
        QTest::newRow("distance without city")
            << false << QString() << 0 << false << false << "0 км";
        QTest::newRow("nothing") << false << QString() << -1 << false << false << "";
    }
    void tileInfoLine()
    {
        QFETCH(bool, online);
        QFETCH(QString, city);
        QFETCH(int, distance);
        QFETCH(bool, visited);
        QFETCH(bool, likesTab);
        QFETCH(QString, expected);
        const QDateTime now(QDate(2024, 5, 10), QTime(12, 0));
        UserCard card;
        card.isOnline = online;
        if (!city.isNull())
            card.city = city;
        if (distance >= 0)
            card.distanceKm = distance;
        if (visited)
            card.visitedAt = now.addSecs(-2 * 3600 - 5);
        QCOMPARE(PeopleTexts::tileInfoLine(card, likesTab, now), expected);
    }

    void detailChips()
    {
        UserCard card;
        card.name = "Аня";
        // A card with only a name yields no chips, and without an age nameAndAge is just the name.
        QCOMPARE(PeopleTexts::detailChips(card), QStringList());
        QCOMPARE(PeopleTexts::nameAndAge(card), "Аня");

        card.age = 27;
        card.city = "Москва";
        card.distanceKm = 3;
        card.height = 168;
        card.zodiac = "Весы";
        card.relationshipGoalLabel = "Серьёзные отношения";
        // Chips come in a fixed order: city, distance phrased as "from you", height in cm, zodiac,
        // goal label.
        QCOMPARE(PeopleTexts::detailChips(card),
                 QStringList({"Москва", "3 км от вас", "168 см", "Весы", "Серьёзные отношения"}));
        QCOMPARE(PeopleTexts::nameAndAge(card), "Аня, 27");
        // spokenName appends the verified, online and super-like flags in that order, each after a
        // comma, and skips those that are false.
        QCOMPARE(PeopleTexts::spokenName(card), "Аня, 27");
        card.isVerified = true;
        card.isOnline = true;
        card.superLiked = true;
        QCOMPARE(PeopleTexts::spokenName(card), "Аня, 27, профиль подтверждён, в сети, суперлайк");
        card.isOnline = false;
        QCOMPARE(PeopleTexts::spokenName(card), "Аня, 27, профиль подтверждён, суперлайк");

        // Empty texts are no values.
        card.city = "";
        // Empty strings count as missing values, just like unset optionals, so only height and
        // goal remain.
        card.zodiac = "";
        card.distanceKm.reset();
        QCOMPARE(PeopleTexts::detailChips(card), QStringList({"168 см", "Серьёзные отношения"}));
    }

    void canSendFirstMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sending");
        QTest::addColumn<bool>("expected");
        QTest::newRow("text") << "Привет" << false << true;
        // Text of whitespace only counts as empty, and an ongoing send blocks a second one
        // whatever the text.
        QTest::newRow("blanks only") << " \n\t " << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("while sending") << "Привет" << true << false;
    }
    void canSendFirstMessage()
    {
        QFETCH(QString, text);
        QFETCH(bool, sending);
        QFETCH(bool, expected);
        QCOMPARE(PeopleTexts::canSendFirstMessage(text, sending), expected);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestPeopleTexts)
#include "tst_people_texts.moc"
