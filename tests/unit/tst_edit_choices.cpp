// The edit sheets' rules: the city filter and the ten-interest limit with its order.
#include "features/editors/edit_choices.h"
#include "providers/async_value.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QtTest>

class TestEditChoices : public QObject
{
    Q_OBJECT

private slots:
    void filterCities_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{"Москва", "Мытищи", "Санкт-Петербург", "Химки"};
        // An empty or whitespace-only query keeps the whole list in its order. Otherwise the
        // trimmed query matches case-insensitively anywhere in a name.
        QTest::newRow("empty: all, in order") << "" << all;
        QTest::newRow("spaces only: all") << "   " << all;
        QTest::newRow("capitals") << "МЫТ" << QStringList{"Мытищи"};
        QTest::newRow("surrounding spaces") << "  мыт " << QStringList{"Мытищи"};
        QTest::newRow("anywhere in the name") << "петер" << QStringList{"Санкт-Петербург"};
        // Matches keep the input list's order.
        QTest::newRow("several, in the list's order")
            << "м" << QStringList{"Москва", "Мытищи", "Химки"};
        QTest::newRow("none") << "Казань" << QStringList{};
    }
    void filterCities()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        // Repeated here because the rows carry only the query and the expected result.
        const QStringList all{"Москва", "Мытищи", "Санкт-Петербург", "Химки"};
        QCOMPARE(EditRules::filterCities(all, query), expected);
    }

    // Ten at most; the eleventh is refused with the toast and changes nothing; after a
    // deselection another one fits; the order is the order of choosing.
    void interestLimit()
    {
        InterestChoice choice;
        QSignalSpy refused(&choice, &InterestChoice::limitReached);
        // start drops repeats and keeps first occurrences: {5, 3, 5} becomes {5, 3}.
        choice.start({5, 3, 5});
        QCOMPARE(choice.chosenIds(), (QList<qint64>{5, 3}));
        // Eight more ids, 10 to 17, reach the limit of ten.
        for (int id = 10; id < 18; ++id)
            choice.toggle(id);
        QCOMPARE(choice.chosenIds().size(), 10);
        QCOMPARE(choice.subtitle(), QStringLiteral("Выбрано 10 из 10"));
        // The eleventh emits limitReached with the toast text as its first argument and leaves the
        // list unchanged.
        choice.toggle(99);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("Можно выбрать не больше 10"));
        QVERIFY(!choice.chosenIds().contains(99));
        // Toggling a chosen id deselects it. 99 then fits without a new signal and goes to the
        // end, while 5 stays first.
        choice.toggle(3);
        choice.toggle(99);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(choice.chosenIds().first(), 5);
        QCOMPARE(choice.chosenIds().last(), 99);
        QCOMPARE(choice.subtitle(), QStringLiteral("Выбрано 10 из 10"));
    }

    void choiceText()
    {
        // An emoji is joined to the name with one space; a missing or empty emoji gives the name
        // alone.
        QCOMPARE(EditRules::choiceText(QStringLiteral("💍"), QStringLiteral("Семья")),
                 QStringLiteral("💍 Семья"));
        QCOMPARE(EditRules::choiceText(std::nullopt, QStringLiteral("Семья")),
                 QStringLiteral("Семья"));
        QCOMPARE(EditRules::choiceText(QString(), QStringLiteral("Семья")),
                 QStringLiteral("Семья"));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestEditChoices)
#include "tst_edit_choices.moc"
