/*
 * Qt Test benchmarks, run by hand: parsing a 200-card deck answer as JSON alone and then through
 * Deck::fromJson, and MessageMerge::appendUnknown merging a 20-message page into conversations of
 * 1,000 and 10,000 messages. Each benchmark that produces a result checks it once with QCOMPARE
 * before timing, so a wrong result fails instead of being timed.
 */
#include "models/deck.h"
#include "providers/message_merge.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// A deck answer of `size` full cards, as the service sends it.
QByteArray deckAnswer(int size)
{
    QByteArray cards;
    // Card ids run from 1 to `size`; the second photo's id is offset by 100000, so it never equals
    // any card's first photo id.
    for (int i = 1; i <= size; ++i) {
        cards
            += (i > 1 ? "," : "")
               + QStringLiteral(
                     R"({"id":%1,"name":"Имя %1","age":27,"bio":"Люблю горы, кофе и долгие прогулки.",)"
                     R"("city":"Москва","height":170,"zodiac":"Лев","relationship_goal":"serious",)"
                     R"("relationship_goal_label":"Серьёзные отношения","relationship_goal_emoji":"💍",)"
                     R"("is_verified":true,"is_online":false,"last_seen_label":"был недавно",)"
                     R"("distance_km":4,"liked_you":false,"visited_at":"2024-05-01T10:00:00Z",)"
                     R"("photos":[{"id":%1,"url":"https:\/\/cdn.example\/p\/%1-1.jpg","is_primary":true},)"
                     R"({"id":%2,"url":"https:\/\/cdn.example\/p\/%1-2.jpg"}],)"
                     R"("interests":[{"id":1,"name":"Кино","emoji":"🎬"},{"id":2,"name":"Горы"}]})")
                     .arg(i)
                     .arg(i + 100000)
                     .toUtf8();
    }
    return R"({"data":[)" + cards
           + R"(],"meta":{"can_rewind":true,"attention":{"is_boosted":false}}})";
}

QList<Message> conversation(int size)
{
    QList<Message> messages;
    messages.reserve(size);
    for (int i = 1; i <= size; ++i) {
        Message m;
        m.id = i;
        m.body = QStringLiteral("Сообщение %1").arg(i);
        // Every message gets the same creation time, taken at build time.
        m.createdAt = QDateTime::currentDateTime();
        messages.append(m);
    }
    return messages;
}
} // namespace

// Run by hand: `build/tests/bench_deck_chat` (not part of the test command).
class BenchDeckChat : public QObject
{
    Q_OBJECT
    const QByteArray deck = deckAnswer(200);

private slots:
    void parseOnly()
    {
        QBENCHMARK
        {
            QJsonDocument doc = QJsonDocument::fromJson(deck);
            Q_UNUSED(doc);
        }
    }

    void readDeck()
    {
        QCOMPARE(Deck::fromJson(QJsonDocument::fromJson(deck).object()).cards.size(), 200);
        QBENCHMARK
        {
            const Deck d = Deck::fromJson(QJsonDocument::fromJson(deck).object());
            Q_UNUSED(d);
        }
    }

    // A poll whose page 1 (20 messages) brings 5 new ones into a long conversation.
    void pollMerge_data()
    {
        QTest::addColumn<int>("held");
        QTest::newRow("1000") << 1000;
        QTest::newRow("10000") << 10000;
    }
    void pollMerge()
    {
        QFETCH(int, held);
        // Builds held + 5 messages: the list holds the first `held`, and the page holds the last
        // 20, so 15 are known and 5 are new; for 1000 the page has ids 986 to 1005, of which 1001
        // to 1005 are new.
        const QList<Message> messages = conversation(held + 5);
        const QList<Message> list = messages.mid(0, held);
        const QList<Message> page = messages.mid(held + 5 - 20);
        // The merge must add exactly the 5 unknown messages.
        QCOMPARE(MessageMerge::appendUnknown(list, page).size(), held + 5);
        QBENCHMARK
        {
            const QList<Message> merged = MessageMerge::appendUnknown(list, page);
            Q_UNUSED(merged);
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(BenchDeckChat)
#include "bench_deck_chat.moc"
