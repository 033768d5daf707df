/*
 * Feeds raw JSON bodies to the fromJson readers of Deck, PeopleList, SwipeResult, MessagePage and
 * VerificationState, and checks the fields they produce; it also checks how DeckFilters builds its
 * query and copies itself. Each _data slot fills a table, and its partner slot fetches one row at
 * a time. body() turns the bytes into the QJsonValue that every reader takes. The rows set lenient
 * defaults for absent or null parts against a JsonReadError for any part of the wrong type.
 */
#include "models/chat.h"
#include "models/deck.h"
#include "models/json_read.h"
#include "models/verification.h"
#include "support/test_registry.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

namespace {
// An array document stays an array and anything else becomes the document's object, so bytes that
// fail to parse arrive as an empty object rather than a null value.
QJsonValue body(const QByteArray &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Keeps the page's order, so page() checks the ordering of the messages as well as which ones are
// present.
QList<qint64> idsOf(const QList<Message> &messages)
{
    QList<qint64> ids;
    for (const Message &m : messages)
        ids.append(m.id);
    return ids;
}

// One well-formed card, spliced into the deck, likes and swipe bodies below.
const QByteArray card = R"({"id":3,"name":"Ира"})";
} // namespace

class TestDeckChatRecords : public QObject
{
    Q_OBJECT
private slots:
    void deck_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("cards");
        QTest::addColumn<bool>("canRewind");
        QTest::addColumn<bool>("isBoosted");
        // Absent meta leaves canRewind and isBoosted false. A data value that is not a list is
        // skipped rather than refused, as is a non-object entry such as the 7 in the third row.
        QTest::newRow("no meta") << QByteArray(R"({"data":[)" + card + "]}") << 1 << false << false;
        QTest::newRow("meta null, data not a list")
            << QByteArray(R"({"data":{},"meta":null})") << 0 << false << false;
        QTest::newRow("attention absent")
            << QByteArray(R"({"data":[)" + card + R"(,7],"meta":{"can_rewind":true}})") << 1 << true
            << false;
        QTest::newRow("boosted") << QByteArray(
            R"({"data":[],"meta":{"attention":{"is_boosted":true}}})")
                                 << 0 << false << true;
    }
    void deck()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, cards);
        QFETCH(bool, canRewind);
        QFETCH(bool, isBoosted);
        const Deck deck = Deck::fromJson(body(json));
        QCOMPARE(deck.cards.size(), cards);
        QCOMPARE(deck.canRewind, canRewind);
        QCOMPARE(deck.isBoosted, isBoosted);
    }

    // Any one broken record fails the whole answer.
    void unreadable_data()
    {
        // No coercion happens: text "1" for an id, 1.5 where an integer belongs, text for a bool,
        // or a list where an object belongs each throw. So do a card without name, a message
        // without sender_id, a gift without emoji and verification data without status.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("deck meta a list") << "Deck" << QByteArray(R"({"data":[],"meta":[]})");
        QTest::newRow("deck attention text")
            << "Deck" << QByteArray(R"({"data":[],"meta":{"attention":"x"}})");
        QTest::newRow("card without name") << "Deck" << QByteArray(R"({"data":[{"id":1}]})");
        QTest::newRow("card id as text")
            << "Deck" << QByteArray(R"({"data":[{"id":"1","name":"A"}]})");
        QTest::newRow("deck body a list") << "Deck" << QByteArray("[]");
        QTest::newRow("people total text")
            << "PeopleList" << QByteArray(R"({"data":[],"meta":{"total":"3"}})");
        QTest::newRow("swipe matchup a list") << "SwipeResult" << QByteArray(R"({"matchup":[]})");
        QTest::newRow("message without sender")
            << "MessagePage" << QByteArray(R"({"data":[{"id":1,"matchup_id":2}]})");
        QTest::newRow("message id fractional")
            << "MessagePage" << QByteArray(R"({"data":[{"id":1.5,"matchup_id":2,"sender_id":3}]})");
        QTest::newRow("gift without emoji")
            << "MessagePage"
            << QByteArray(
                   R"({"data":[{"id":1,"matchup_id":2,"sender_id":3,"gift":{"key":"k","name":"n"}}]})");
        QTest::newRow("page meta text") << "MessagePage" << QByteArray(R"({"data":[],"meta":"x"})");
        QTest::newRow("verification without status")
            << "VerificationState" << QByteArray(R"({"data":{"id":1}})");
        QTest::newRow("is_verified text")
            << "VerificationState" << QByteArray(R"({"is_verified":"yes"})");
    }
    void unreadable()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        const QJsonValue value = body(json);
        // The lambdas capture the parsed value by reference and discard the result, since only the
        // throw matters; the row's record text picks the reader.
        const QMap<QString, std::function<void()>> readers = {
            {"Deck", [&] { Deck::fromJson(value); }},
            {"PeopleList", [&] { PeopleList::fromJson(value); }},
            {"SwipeResult", [&] { SwipeResult::fromJson(value); }},
            {"MessagePage", [&] { MessagePage::fromJson(value); }},
            {"VerificationState", [&] { VerificationState::fromJson(value); }},
        };
        QVERIFY_THROWS_EXCEPTION(JsonReadError, readers.value(record)());
    }

    void peopleAndSwipe()
    {
        // Without meta, total falls back to 0.
        const PeopleList likes = PeopleList::fromJson(body(R"({"data":[)" + card + "]}"));
        QCOMPARE(likes.total, 0);
        QCOMPARE(likes.cards.at(0).name, QStringLiteral("Ира"));
        QCOMPARE(PeopleList::fromJson(body(R"({"data":[],"meta":{"total":12}})")).total, 12);

        // A swipe is a match only with both a matchup and a non-null matched_user. A matchup
        // holding only an id gets unreadCount 0 and no partner or last message.
        QVERIFY(!SwipeResult::fromJson(body("{}")).isMatch());
        QVERIFY(
            !SwipeResult::fromJson(body(R"({"matchup":{"id":4},"matched_user":null})")).isMatch());
        const SwipeResult match
            = SwipeResult::fromJson(body(R"({"matchup":{"id":4},"matched_user":)" + card + "}"));
        QVERIFY(match.isMatch());
        QCOMPARE(match.matchup->id, 4);
        QCOMPARE(match.matchup->unreadCount, 0);
        QVERIFY(!match.matchup->partner);
        QVERIFY(!match.matchup->lastMessage);
    }

    void filterQuery_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<bool>("common");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("active");
        // Set flags join with & in the fixed order online, verified, common_interests; no flags
        // give an empty query and an inactive filter.
        QTest::newRow("none") << false << false << false << "" << false;
        QTest::newRow("verified, common")
            << false << true << true << "verified=true&common_interests=true" << true;
        QTest::newRow("online, common")
            << true << false << true << "online=true&common_interests=true" << true;
        QTest::newRow("all") << true << true << true
                             << "online=true&verified=true&common_interests=true" << true;
    }
    void filterQuery()
    {
        QFETCH(bool, online);
        QFETCH(bool, verified);
        QFETCH(bool, common);
        QFETCH(QString, query);
        QFETCH(bool, active);
        // Brace order is online, verified, common, the same as the table's first three columns.
        const DeckFilters f{online, verified, common};
        QCOMPARE(f.toQuery().query(), query);
        QCOMPARE(f.isActive(), active);
    }

    void copyWithKeepsOmittedFlags()
    {
        // Each copyWith argument is optional and follows field order, and nullopt or an omitted
        // argument keeps the current flag. So copyWith() equals f, and copyWith(nullopt, true)
        // changes only verified.
        const DeckFilters f{true, false, true};
        QCOMPARE(f.copyWith(), f);
        QCOMPARE(f.copyWith(std::nullopt, true), (DeckFilters{true, true, true}));
        QCOMPARE(f.copyWith(false, std::nullopt, false), (DeckFilters{false, false, false}));
    }

    void message()
    {
        // Taken before parsing: an unreadable created_at such as "soon" becomes the current time,
        // so it must fall between this moment and the clock after parsing.
        const QDateTime before = QDateTime::currentDateTime();
        const MessagePage page = MessagePage::fromJson(body(
            R"({"data":[{"id":1,"matchup_id":2,"sender_id":3,"body":null,"created_at":"soon"},
                {"id":2,"matchup_id":2,"sender_id":3,"gift":{"key":"rose","emoji":"🌹","name":"Роза"},
                 "is_mine":true,"read_at":"2024-05-01T10:00:00Z","created_at":"2024-05-01T09:00:00Z"}]})"));
        // Messages come out in reverse of the data order: id 2, listed second, sits at index 0.
        // The same reversal turns page_data's 9, 8 into {8, 9}.
        const Message &stamped = page.messages.at(1);
        QCOMPARE(stamped.id, 1);
        // A null body reads as an empty string, and an absent is_mine reads as false.
        QCOMPARE(stamped.body, QString(""));
        QVERIFY(!stamped.isMine);
        QVERIFY(stamped.createdAt >= before && stamped.createdAt <= QDateTime::currentDateTime());
        const Message &gift = page.messages.at(0);
        QCOMPARE(gift.gift->emoji, QStringLiteral("🌹"));
        QVERIFY(gift.isMine);
        // read_at keeps its instant of 10:00 UTC, while created_at is converted to local time.
        QCOMPARE(gift.readAt->toUTC(), QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
        QCOMPARE(gift.createdAt.timeSpec(), Qt::LocalTime);
    }

    void page_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<bool>("hasMore");
        // The "x" entry between the two messages is skipped, and the reversal yields ids {8, 9}.
        const QByteArray two
            = R"("data":[{"id":9,"matchup_id":1,"sender_id":1},"x",{"id":8,"matchup_id":1,"sender_id":1}])";
        // 1LL matches the qint64 column's exact type. Without meta the current page defaults to 1
        // and hasMore to false.
        QTest::newRow("no meta") << "{" + two + "}" << QList<qint64>{8, 9} << 1LL << false;
        QTest::newRow("data not a list") << QByteArray(R"({"data":"x","meta":{"current_page":3}})")
                                         << QList<qint64>{} << 3LL << false;
        // hasMore holds while current_page is below last_page: page 1 of 3 has more, 2 of 2 has
        // not, and an absent last_page counts as no more.
        QTest::newRow("older pages") << "{" + two + R"(,"meta":{"current_page":1,"last_page":3}})"
                                     << QList<qint64>{8, 9} << 1LL << true;
        QTest::newRow("last page")
            << QByteArray(R"({"data":[],"meta":{"current_page":2,"last_page":2}})")
            << QList<qint64>{} << 2LL << false;
        QTest::newRow("last_page absent")
            << QByteArray(R"({"meta":{"current_page":4}})") << QList<qint64>{} << 4LL << false;
    }
    void page()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<qint64>, ids);
        QFETCH(qint64, current);
        QFETCH(bool, hasMore);
        const MessagePage page = MessagePage::fromJson(body(json));
        QCOMPARE(idsOf(page.messages), ids);
        QCOMPARE(page.currentPage, current);
        QCOMPARE(page.hasMore, hasMore);
    }

    void verification_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("canSubmit");
        // canSubmit is true with no data or any status but pending, and false whenever is_verified
        // is true, even with a rejected status as in the last row.
        QTest::newRow("nothing") << QByteArray("{}") << false << "" << true;
        QTest::newRow("data null")
            << QByteArray(R"({"is_verified":null,"data":null})") << false << "" << true;
        QTest::newRow("pending") << QByteArray(R"({"data":{"id":1,"status":"pending"}})") << false
                                 << "pending" << false;
        QTest::newRow("rejected") << QByteArray(R"({"data":{"id":1,"status":"rejected"}})") << false
                                  << "rejected" << true;
        QTest::newRow("other status")
            << QByteArray(R"({"data":{"id":1,"status":"expired"}})") << false << "expired" << true;
        QTest::newRow("verified, rejected")
            << QByteArray(R"({"is_verified":true,"data":{"id":1,"status":"rejected"}})") << true
            << "rejected" << false;
    }
    void verification()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, verified);
        QFETCH(QString, status);
        QFETCH(bool, canSubmit);
        const VerificationState s = VerificationState::fromJson(body(json));
        QCOMPARE(s.isVerified, verified);
        // Absent or null data leaves s.data empty; QString() then equals the empty status of those
        // rows.
        QCOMPARE(s.data ? s.data->status : QString(), status);
        QCOMPARE(s.canSubmit(), canSubmit);
        // Checked only when data exists; each predicate matches its exact status string.
        if (s.data) {
            QCOMPARE(s.data->isPending(), status == "pending");
            QCOMPARE(s.data->isRejected(), status == "rejected");
        }
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDeckChatRecords)
#include "tst_deck_chat_records.moc"
