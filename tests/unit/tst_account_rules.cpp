/*
 * Table-driven checks of the account form rules: email checking and trimming, the current and new
 * password checks, and the texts for blocked users. Each *_data slot lists rows of input and
 * expected results, and the slot of the same name fetches each row and compares every function it
 * covers against it. An empty expected error means the input is accepted.
 */
#include "features/settings/account_rules.h"
#include "support/test_registry.h"

#include <QTest>

class TestAccountRules : public QObject
{
    Q_OBJECT
private slots:
    // Input made only of whitespace counts as empty, and an address without '@' gets the same
    // error; the address sent is trimmed and otherwise kept as typed, even when it is rejected.
    void email_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("sent");
        QTest::newRow("empty") << ""
                               << "Введите email"
                               << "";
        QTest::newRow("spaces only") << "   "
                                     << "Введите email"
                                     << "";
        QTest::newRow("no @") << "anna.example.ru"
                              << "Введите email"
                              << "anna.example.ru";
        QTest::newRow("spaces around") << "  a@b.c  "
                                       << ""
                                       << "a@b.c";
        // Trimming covers tabs and newlines, not just spaces.
        QTest::newRow("tab and newline around") << "\ta@b.c\n"
                                                << ""
                                                << "a@b.c";
    }
    void email()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(QString, sent);
        QCOMPARE(AccountRules::emailError(typed), error);
        QCOMPARE(AccountRules::normalizedEmail(typed), sent);
    }

    // The current password only has to be non-empty, while a new one needs at least 8 characters,
    // so one typed value can pass the first check and fail the second.
    void passwords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("currentError");
        QTest::addColumn<QString>("newError");
        QTest::newRow("empty") << ""
                               << "Введите пароль"
                               << "Минимум 8 символов";
        // A single space is not empty for the current password, so no trimming happens before that
        // check.
        QTest::newRow("a space is typed") << " "
                                          << ""
                                          << "Минимум 8 символов";
        QTest::newRow("7 characters") << "1234567"
                                      << ""
                                      << "Минимум 8 символов";
        QTest::newRow("8 characters") << "12345678"
                                      << ""
                                      << "";
        QTest::newRow("8 Cyrillic letters") << "пароль12"
                                            << ""
                                            << "";
        // Four emoji are eight UTF-16 units but four characters on screen.
        QTest::newRow("4 emoji + 3 letters") << QString::fromUtf8("😀😀😀😀abc") << ""
                                             << "Минимум 8 символов";
        // Eight emoji are 16 UTF-16 units but 8 characters, and they pass; together with the row
        // above, this shows that characters on screen are counted, not code units.
        QTest::newRow("8 emoji") << QString::fromUtf8("😀😀😀😀😀😀😀😀") << ""
                                 << "";
        // "é" written as "e" and a combining accent is one character.
        QTest::newRow("7 letters, one with a combining accent")
            << QString::fromUtf8("cafe\u0301abc") << ""
            << "Минимум 8 символов";
        // Eight characters including the two spaces pass, so a new password is counted untrimmed.
        QTest::newRow("8 with spaces around") << " 123456 "
                                              << ""
                                              << "";
    }
    void passwords()
    {
        QFETCH(QString, typed);
        QFETCH(QString, currentError);
        QFETCH(QString, newError);
        QCOMPARE(AccountRules::passwordError(typed), currentError);
        QCOMPARE(AccountRules::newPasswordError(typed), newError);
    }

    void blockedTexts_data()
    {
        // The age column is optional: a missing age gets its own subtitle rather than a number.
        QTest::addColumn<std::optional<qint64>>("age");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("21") << std::optional<qint64>(21) << "21 лет";
        // The age word after the number stays the same for every age.
        QTest::newRow("the same word for every age") << std::optional<qint64>(32) << "32 лет";
        QTest::newRow("no age") << std::optional<qint64>() << "Скрыт от вас";
    }
    void blockedTexts()
    {
        QFETCH(std::optional<qint64>, age);
        QFETCH(QString, subtitle);
        QCOMPARE(AccountRules::blockedSubtitle(age), subtitle);
    }

    // The name goes into the question exactly as given.
    void unblockQuestion()
    {
        QCOMPARE(AccountRules::unblockQuestion("Анна"), "Разблокировать Анна?");
    }
};

VELMORA_TEST_GUILESS_MAIN(TestAccountRules)
#include "tst_account_rules.moc"
