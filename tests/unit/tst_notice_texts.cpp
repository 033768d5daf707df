/*
 * Checks the notification texts built from a count of new likes and from a matchup's partner and
 * last message, using Qt data-driven tests. Each _data slot fills a table, and its paired slot
 * fetches every row and compares the NoticeTexts results against it. The two helpers build Matchup
 * and Message values with only the fields these texts read. A null name leaves the partner unset,
 * and the "no partner" row relies on that.
 */
#include "models/notice_texts.h"

#include "support/test_registry.h"

#include <QTest>

namespace {
// Builds a matchup with a fixed id of 7. A partner card is attached only when the name is
// non-null, so passing QString() gives a matchup with no partner. An empty but non-null string
// would still create one.
Matchup withMessage(const QString &name, std::optional<Message> last)
{
    Matchup matchup;
    matchup.id = 7;
    if (!name.isNull()) {
        UserCard partner;
        partner.name = name;
        matchup.partner = partner;
    }
    matchup.lastMessage = std::move(last);
    return matchup;
}

// Leaves every Message field except body and isMine at its default. The photo and gift rows set
// their extra field on the returned copy.
Message message(const QString &body, bool mine = false)
{
    Message m;
    m.body = body;
    m.isMine = mine;
    return m;
}
} // namespace

// Registers Matchup with the meta-type system, so addColumn<Matchup> and QFETCH can carry it
// through the test table as a QVariant.
Q_DECLARE_METATYPE(Matchup)

class TestNoticeTexts : public QObject
{
    Q_OBJECT
private slots:
    void likes_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("title");
        // The rows follow Russian plural forms, which depend on the last digits of the count. A
        // count ending in 1 takes the singular, 2–4 take "новые симпатии", and others take "новых
        // симпатий". The teens are the exception: 21 and 101 end in 1 and take the singular, but
        // 11, 111 and 112 end in 11 or 12 and take "новых".
        for (const auto &[count, title] :
             std::initializer_list<std::pair<qint64, const char *>>{{1, "1 новая симпатия"},
                                                                    {2, "2 новые симпатии"},
                                                                    {4, "4 новые симпатии"},
                                                                    {5, "5 новых симпатий"},
                                                                    {11, "11 новых симпатий"},
                                                                    {12, "12 новых симпатий"},
                                                                    {14, "14 новых симпатий"},
                                                                    {21, "21 новая симпатия"},
                                                                    {22, "22 новые симпатии"},
                                                                    {25, "25 новых симпатий"},
                                                                    {101, "101 новая симпатия"},
                                                                    {111, "111 новых симпатий"},
                                                                    {112, "112 новых симпатий"}}) {
            // The expected title doubles as the row name. It is decoded from UTF-8 because the
            // literal is a plain char pointer.
            QTest::newRow(title) << count << QString::fromUtf8(title);
        }
    }
    void likes()
    {
        QFETCH(qint64, count);
        QFETCH(QString, title);
        QCOMPARE(NoticeTexts::likesTitle(count), title);
    }

    void conversation_data()
    {
        QTest::addColumn<Matchup>("matchup");
        QTest::addColumn<QString>("matchTitle");
        QTest::addColumn<QString>("matchBody");
        QTest::addColumn<QString>("messageTitle");
        QTest::addColumn<QString>("messageBody");
        // Has an empty body and a photo URL, so the expected texts are the fixed photo label
        // rather than any body text.
        Message photo = message(QString());
        photo.photoUrl = QStringLiteral("http://x/p.jpg");
        Message gift = message(QString());
        // The gift carries its own display name, yet both expected bodies are the generic gift
        // label.
        gift.gift = Gift{QStringLiteral("rose"), QStringLiteral("🌹"), QStringLiteral("Роза")};
        // At 120 characters, the body must be cut to its first 100 characters with an ellipsis
        // appended.
        const QString longText = QString(120, QLatin1Char('a'));
        // 99 letters, then an emoji whose two halves straddle the cut.
        const QString emojiAtCut = QString(99, QLatin1Char('b')) + QStringLiteral("😀 и ещё");

        // With no last message, the match body falls back to the mutual-like sentence and the
        // message body to the generic new-message text.
        QTest::newRow("no message yet") << withMessage("Анна", std::nullopt) << "Новая пара: Анна"
                                        << "Вы понравились друг другу"
                                        << "Анна"
                                        << "Новое сообщение";
        // The padded name appears trimmed in both titles. The newline and the blank line in the
        // body collapse into single spaces.
        QTest::newRow("partner wrote first")
            << withMessage(" Анна ", message("Привет!\n\nКак ты?")) << "Новая пара: Анна"
            << "Привет! Как ты?"
            << "Анна"
            << "Привет! Как ты?";
        // The user's own last message is treated as if there were no message, so both bodies use
        // their fallbacks.
        QTest::newRow("own message last")
            << withMessage("Анна", message("Я первый", true)) << "Новая пара: Анна"
            << "Вы понравились друг другу"
            << "Анна"
            << "Новое сообщение";
        QTest::newRow("photo") << withMessage("Борис", photo) << "Новая пара: Борис"
                               << "📷 Фото"
                               << "Борис"
                               << "📷 Фото";
        QTest::newRow("gift") << withMessage("Борис", gift) << "Новая пара: Борис"
                              << "🎁 Подарок"
                              << "Борис"
                              << "🎁 Подарок";
        QTest::newRow("long") << withMessage("Вера", message(longText)) << "Новая пара: Вера"
                              << QString(100, QLatin1Char('a')) + "…"
                              << "Вера" << QString(100, QLatin1Char('a')) + "…";
        // The emoji is a surrogate pair at positions 99 and 100, so a plain cut at 100 would split
        // it. The expected text keeps only the 99 letters before the ellipsis.
        QTest::newRow("emoji at the cut")
            << withMessage("Вера", message(emojiAtCut)) << "Новая пара: Вера"
            << QString(99, QLatin1Char('b')) + "…"
            << "Вера" << QString(99, QLatin1Char('b')) + "…";
        // With no partner, the match title drops the colon and name, and the message title falls
        // back to the generic text.
        QTest::newRow("no partner") << withMessage(QString(), message("Эй")) << "Новая пара"
                                    << "Эй"
                                    << "Новое сообщение"
                                    << "Эй";
    }
    void conversation()
    {
        QFETCH(Matchup, matchup);
        QFETCH(QString, matchTitle);
        QFETCH(QString, matchBody);
        QFETCH(QString, messageTitle);
        QFETCH(QString, messageBody);
        // All four texts come from the same matchup in each row, so one table covers the match
        // notice and the message notice.
        QCOMPARE(NoticeTexts::matchTitle(matchup), matchTitle);
        QCOMPARE(NoticeTexts::matchBody(matchup), matchBody);
        QCOMPARE(NoticeTexts::messageTitle(matchup), messageTitle);
        QCOMPARE(NoticeTexts::messageBody(matchup), messageBody);
    }
};

VELMORA_TEST_APPLESS_MAIN(TestNoticeTexts)
#include "tst_notice_texts.moc"
