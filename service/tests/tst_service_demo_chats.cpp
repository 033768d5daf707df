// The conversations the demo account starts with: new matches, a talk of several pages over
// several days, photos that load, gifts, reactions and read marks, and a partner who answers
// within seconds. One seeded service with the delays a newcomer gets; the cases that change the
// conversations come last.
#include "service_fixture.h"
#include "support/test_registry.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace Fixture;

namespace {

struct Conversation
{
    Json matchup;
    std::vector<Json> messages; // newest first, page after page
    int pages = 0;
};

struct DemoChats
{
    std::vector<Json> newMatches; // matchups without a message
    std::vector<Conversation> conversations;
};

// Parses ISO 8601 text; a null or non-string value gives an invalid QDateTime, so callers use
// isValid() to mean "the time is set" (an unread message's null read_at comes back invalid).
QDateTime timeOf(const Json &value)
{
    return value.is_string() ? QDateTime::fromString(
               QString::fromStdString(value.get<std::string>()), Qt::ISODate)
                             : QDateTime();
}

// Counts the messages of one conversation that satisfy pick; the result is cast to int to fit the
// Measure type.
int countMessages(const Conversation &c, const std::function<bool(const Json &)> &pick)
{
    return static_cast<int>(std::count_if(c.messages.begin(), c.messages.end(), pick));
}

bool hasText(const Json &m)
{
    // A body that is present but empty counts as no text, so a gift or photo sent without words is
    // told apart from one with a caption.
    return !m["body"].get<std::string>().empty();
}

// How many new matches, conversations or messages across them show one thing the chats screens
// draw; named like the rows of the table that asks for them.
using Measure = std::function<int(const DemoChats &)>;

// Turns a per-conversation test into a Measure that counts matching conversations of the snapshot;
// pick is captured by value, so the Measure does not depend on the argument's lifetime.
Measure conversationsWhere(std::function<bool(const Conversation &)> pick)
{
    return [pick](const DemoChats &all) {
        return static_cast<int>(
            std::count_if(all.conversations.begin(), all.conversations.end(), pick));
    };
}

// Sums countMessages over every conversation; new matches hold no messages, so they never add to
// these counts.
Measure messagesWhere(std::function<bool(const Json &)> pick)
{
    return [pick](const DemoChats &all) {
        int n = 0;
        for (const Conversation &c : all.conversations)
            n += countMessages(c, pick);
        return n;
    };
}

// Walks newest to oldest and decides on the first own message met. Example: partner, mine without
// read_at, mine read gives true. A conversation with no own message gives false.
bool newestOwnUnread(const Conversation &c)
{
    for (const Json &m : c.messages) {
        if (m["is_mine"].get<bool>())
            return m["read_at"].is_null();
    }
    return false;
}

// Keyed by the exact row names of seededChats_data. seededChats looks a row up with at(), so a row
// name with no entry here throws instead of passing quietly. The map is built once, on the first
// call.
const std::map<std::string, Measure> &measures()
{
    static const std::map<std::string, Measure> list = {
        {"new matches",
         [](const DemoChats &all) { return static_cast<int>(all.newMatches.size()); }},
        {"conversations", conversationsWhere([](const Conversation &) { return true; })},
        {"conversations of 3 pages or more",
         conversationsWhere([](const Conversation &c) { return c.pages >= 3; })},
        {"conversations with unread messages of the partner",
         conversationsWhere(
             [](const Conversation &c) { return c.matchup["unread_count"].get<int>() > 0; })},
        {"conversations whose newest own message is unread", conversationsWhere(newestOwnUnread)},
        {"own photos", messagesWhere([](const Json &m) {
             // A photo message is one whose photo_url is a string; null means no photo.
             return m["is_mine"].get<bool>() && m["photo_url"].is_string();
         })},
        {"photos of partners", messagesWhere([](const Json &m) {
             return !m["is_mine"].get<bool>() && m["photo_url"].is_string();
         })},
        {"gifts with a text",
         messagesWhere([](const Json &m) { return m["gift"].is_object() && hasText(m); })},
        {"gifts without a text",
         messagesWhere([](const Json &m) { return m["gift"].is_object() && !hasText(m); })},
        {"reactions on own messages", messagesWhere([](const Json &m) {
             // A reaction is present when the reaction field is a string; the owner of the reacted
             // message decides which row counts it.
             return m["is_mine"].get<bool>() && m["reaction"].is_string();
         })},
        {"reactions on partners' messages", messagesWhere([](const Json &m) {
             return !m["is_mine"].get<bool>() && m["reaction"].is_string();
         })},
        {"own messages read", messagesWhere([](const Json &m) {
             // Own messages with a read_at string have been read by the partner.
             return m["is_mine"].get<bool>() && m["read_at"].is_string();
         })},
    };
    return list;
}

} // namespace

class TestServiceDemoChats : public QObject
{
    Q_OBJECT

    Api &api() { return *m_api; }

    // Whether the partner has the last word in a conversation; `page` gets its newest page.
    bool partnerAnswered(int64_t matchup, Json &page)
    {
        // Only page 1 is read, and pages run newest first, so page[0] is the latest message.
        const Reply r
            = api().get("/matchups/" + std::to_string(matchup) + "/messages?page=1", m_demo);
        // A failed request or an empty page counts as "not yet", so the polling caller keeps
        // waiting instead of failing at once.
        if (r.status != 200 || r.body["data"].empty())
            return false;
        page = r.body["data"];
        return !page[0]["is_mine"].get<bool>();
    }

    // Returns the first match in list order as a pointer into m_seeded, or null. Only initTestCase
    // fills that vector, so the pointer stays valid for the later cases.
    const Conversation *conversationWhere(const std::function<bool(const Conversation &)> &pick)
    {
        const auto it
            = std::find_if(m_seeded.conversations.begin(), m_seeded.conversations.end(), pick);
        return it == m_seeded.conversations.end() ? nullptr : &*it;
    }

    // Uses the same threshold as the "conversations of 3 pages or more" row.
    static bool isLong(const Conversation &c) { return c.pages >= 3; }

private slots:
    // Runs once before every case. One seeded service serves the whole class, so cases share its
    // state; slots run in declaration order, which is why the cases that change conversations come
    // last.
    void initTestCase()
    {
        // If start fails, the service's output becomes the failure message.
        QVERIFY2(m_service.start({"--seed"}), qPrintable(m_service.output()));
        m_api = std::make_unique<Api>(m_service.port());
        const Reply login = api().send(
            "POST", "/auth/login", {{"email", "demo@velmora.local"}, {"password", "velmora-demo"}});
        QCOMPARE(login.status, 200);
        m_demo = login.body["token"];

        // The whole of every conversation, read the way the chat screen pages back in time.
        const Reply list = api().get("/matchups", m_demo);
        QCOMPARE(list.status, 200);
        // Each matchup goes to exactly one of the two lists, depending on whether last_message is
        // null.
        for (const Json &matchup : list.body["data"]) {
            if (matchup["last_message"].is_null()) {
                m_seeded.newMatches.push_back(matchup);
                continue;
            }
            Conversation c{matchup, {}, 0};
            const std::string path
                = "/matchups/" + std::to_string(matchup["id"].get<int64_t>()) + "/messages?page=";
            size_t total = 0;
            // Reads from page 1 until the reported last_page. Each page must be non-empty and
            // report its own number, so a pager that repeats or skips a page fails here.
            for (int page = 1;; ++page) {
                const Reply r = api().get(path + std::to_string(page), m_demo);
                QCOMPARE(r.status, 200);
                QCOMPARE(r.body["meta"]["current_page"], page);
                QVERIFY(!r.body["data"].empty());
                for (const Json &m : r.body["data"])
                    c.messages.push_back(m);
                c.pages = page;
                // The total from the last page read is compared with the collected count after the
                // loop, which exposes duplicates or gaps between pages.
                total = r.body["meta"]["total"].get<size_t>();
                if (page >= r.body["meta"]["last_page"].get<int>())
                    break;
            }
            QCOMPARE(c.messages.size(), total);
            m_seeded.conversations.push_back(std::move(c));
        }
    }

    // The row's name is the measure it reads.
    void seededChats_data()
    {
        // atLeast is a lower bound, so seeded data may hold more of each thing.
        QTest::addColumn<int>("atLeast");
        QTest::newRow("new matches") << 3;
        QTest::newRow("conversations") << 4;
        QTest::newRow("conversations of 3 pages or more") << 1;
        QTest::newRow("conversations with unread messages of the partner") << 2;
        QTest::newRow("conversations whose newest own message is unread") << 1;
        QTest::newRow("own photos") << 1;
        QTest::newRow("photos of partners") << 1;
        QTest::newRow("gifts with a text") << 1;
        QTest::newRow("gifts without a text") << 1;
        QTest::newRow("reactions on own messages") << 1;
        QTest::newRow("reactions on partners' messages") << 1;
        QTest::newRow("own messages read") << 1;
    }

    void seededChats()
    {
        QFETCH(int, atLeast);
        // The row's data tag picks the measure; it is run on the snapshot taken in initTestCase.
        const int found = measures().at(QTest::currentDataTag())(m_seeded);
        // On failure the message reads, for example, "0 of 1".
        QVERIFY2(found >= atLeast, qPrintable(QStringLiteral("%1 of %2").arg(found).arg(atLeast)));
    }

    // What the list and the pages say agrees, and every value is one the client can draw.
    void seededMessagesHangTogether()
    {
        // The reaction names from /options and the gift keys from /gifts are the only values a
        // message may carry.
        const Reply options = api().get("/options", m_demo);
        const Reply catalogue = api().get("/gifts", m_demo);
        std::set<std::string> reactions;
        for (const Json &r : options.body["reactions"])
            reactions.insert(r.get<std::string>());
        std::set<std::string> gifts;
        for (const Json &g : catalogue.body["data"])
            gifts.insert(g["key"].get<std::string>());
        QVERIFY(!reactions.empty() && !gifts.empty());
        // Five seconds of slack, so a timestamp written just before this read is not judged to be
        // in the future.
        const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(5);

        for (const Conversation &c : m_seeded.conversations) {
            const std::string who = c.matchup["partner"]["name"];
            // The list's last_message must be the newest message the pages returned.
            QCOMPARE(c.matchup["last_message"]["id"], c.messages.front()["id"]);
            int unread = 0;
            bool unreadOwnSeen = false;
            // Index 0 is the newest message. Each later one must have a strictly smaller id and a
            // created_at no later than the one before it; equal times are allowed.
            for (size_t i = 0; i < c.messages.size(); ++i) {
                const Json &m = c.messages[i];
                const QDateTime at = timeOf(m["created_at"]);
                QVERIFY2(at.isValid() && at <= now, who.c_str());
                if (i > 0) {
                    QVERIFY2(m["id"] < c.messages[i - 1]["id"], who.c_str());
                    QVERIFY2(at <= timeOf(c.messages[i - 1]["created_at"]), who.c_str());
                }
                // Every message must show something: text, a gift or a photo.
                QVERIFY2(hasText(m) || m["gift"].is_object() || m["photo_url"].is_string(),
                         who.c_str());
                if (m["gift"].is_object())
                    QVERIFY2(gifts.count(m["gift"]["key"]), m.dump().c_str());
                if (m["reaction"].is_string())
                    QVERIFY2(reactions.count(m["reaction"]), m.dump().c_str());
                // A missing read_at means unread. A set read_at must lie between the message's
                // creation and now.
                const QDateTime read = timeOf(m["read_at"]);
                if (read.isValid())
                    QVERIFY2(read >= at && read <= now, m.dump().c_str());
                // Partner messages without read_at are counted and must equal unread_count. For
                // own messages, the flag records that a read one has already been passed on the
                // way back.
                if (!m["is_mine"].get<bool>()) {
                    unread += !read.isValid();
                } else if (read.isValid()) {
                    unreadOwnSeen = true;
                } else {
                    // Walking back in time: the partner reads in order, so nothing unread lies
                    // behind a message that was read.
                    QVERIFY2(!unreadOwnSeen, m.dump().c_str());
                }
            }
            QCOMPARE(c.matchup["unread_count"], unread);
        }

        // The long talk goes over several days and does not repeat itself.
        const Conversation *longest = conversationWhere(isLong);
        QVERIFY(longest);
        // back() is the oldest message and front() the newest, because messages are stored newest
        // first.
        const QDateTime first = timeOf(longest->messages.back()["created_at"]);
        const QDateTime last = timeOf(longest->messages.front()["created_at"]);
        // daysTo counts the midnights crossed, so a talk from 23:00 on one day to 01:00 three days
        // later counts as 3.
        QVERIFY2(first.daysTo(last) >= 3, qPrintable(first.toString(Qt::ISODate)));
        std::set<std::string> bodies;
        int texts = 0;
        for (const Json &m : longest->messages) {
            if (hasText(m)) {
                ++texts;
                bodies.insert(m["body"].get<std::string>());
            }
        }
        // Requires at least 90% of text bodies to be distinct, checked in integers: 40 texts need
        // 36 distinct bodies, since 360 >= 360.
        QVERIFY2(bodies.size() * 10 >= static_cast<size_t>(texts) * 9,
                 qPrintable(QStringLiteral("%1 of %2").arg(bodies.size()).arg(texts)));
    }

    void seededPhotosLoad()
    {
        // Holds the raw bytes of each photo, so identical files collapse into one entry.
        std::set<std::string> seen;
        for (const Conversation &c : m_seeded.conversations) {
            for (const Json &m : c.messages) {
                if (!m["photo_url"].is_string())
                    continue;
                const Reply photo = api().fetch(m["photo_url"]);
                QCOMPARE(photo.status, 200);
                QCOMPARE(photo.contentType, "image/jpeg");
                QImage image;
                QVERIFY(image.loadFromData(QByteArray::fromStdString(photo.raw)));
                // Requires at least 320×240 pixels.
                QVERIFY(image.width() >= 320 && image.height() >= 240);
                seen.insert(photo.raw);
            }
        }
        QVERIFY(seen.size() >= 2); // each photo is a picture of its own
    }

    // With the delay a newcomer gets, the partner answers the conversation that waits for her
    // and reads everything of his on the way.
    void partnerAnswersWithinSeconds()
    {
        // Picks the conversation whose newest own message is unread; after the send, the new
        // message becomes that newest own message.
        const Conversation *waiting = conversationWhere(newestOwnUnread);
        QVERIFY(waiting);
        const int64_t id = waiting->matchup["id"];
        // The timer starts before the send, so the time measured includes the request itself.
        QElapsedTimer timer;
        timer.start();
        const Reply sent = api().send("POST", "/matchups/" + std::to_string(id) + "/messages",
                                      {{"body", "А ты в какие игры любишь?"}}, m_demo);
        QCOMPARE(sent.status, 201);

        Json page;
        // Polls partnerAnswered until it returns true or 7 seconds pass; page then holds the
        // newest page.
        QTRY_VERIFY_WITH_TIMEOUT(partnerAnswered(id, page), 7000);
        const qint64 waited = timer.elapsed();
        // The reply must come 2 to 5 seconds after the send. The 7-second poll leaves room for a
        // late reply to fail here with its time shown, rather than as a timeout.
        QVERIFY2(waited >= 2000 && waited <= 5000, qPrintable(QString::number(waited)));
        QVERIFY(hasText(page[0]));
        // Every own message on the newest page, including the one just sent, must now carry
        // read_at.
        for (const Json &m : page) {
            if (m["is_mine"].get<bool>())
                QVERIFY2(m["read_at"].is_string(), m.dump().c_str());
        }
        const Reply list = api().get("/matchups", m_demo);
        const Json &all = list.body["data"];
        const auto it
            = std::find_if(all.begin(), all.end(), [id](const Json &m) { return m["id"] == id; });
        QVERIFY(it != all.end());
        // After the answer, unread_count must be exactly 1, meaning only the reply is unread.
        QCOMPARE((*it)["unread_count"], 1);
    }

    // A seeded photo is drawn on request only while its message is there.
    void deletedConversationTakesItsPhotos()
    {
        // Messages run newest first and each match overwrites the last, so own and theirs end up
        // as the oldest photo of each side.
        const Conversation *longest = conversationWhere(isLong);
        QVERIFY(longest);
        Json own, theirs;
        for (const Json &m : longest->messages) {
            if (m["photo_url"].is_string())
                (m["is_mine"].get<bool>() ? own : theirs) = m;
        }
        QVERIFY(own.is_object() && theirs.is_object());
        // Returns only the status code of the DELETE request.
        const auto remove = [&](const Json &m) {
            return api()
                .send("DELETE", "/messages/" + std::to_string(m["id"].get<int64_t>()), nullptr,
                      m_demo)
                .status;
        };
        // Deleting the partner's message is refused. Deleting one's own message succeeds and takes
        // its photo away, while the partner's photo still loads.
        QCOMPARE(remove(theirs), 403);
        QCOMPARE(remove(own), 200);
        QCOMPARE(api().fetch(own["photo_url"]).status, 404);
        QCOMPARE(api().fetch(theirs["photo_url"]).status, 200);

        const std::string path
            = "/matchups/" + std::to_string(longest->matchup["id"].get<int64_t>());
        // Deleting the whole matchup removes the partner's photo too, and the conversation's
        // messages are no longer served.
        QCOMPARE(api().send("DELETE", path, nullptr, m_demo).status, 200);
        QCOMPARE(api().fetch(theirs["photo_url"]).status, 404);
        QCOMPARE(api().get(path + "/messages", m_demo).status, 404);
    }

private:
    // Started in initTestCase and shared by every case.
    ServiceProcess m_service;
    std::unique_ptr<Api> m_api;
    // The demo account's token, used for every request in these cases.
    std::string m_demo;
    // Filled once in initTestCase and never refreshed, so it describes the seeded state even after
    // later cases change the service.
    DemoChats m_seeded;
};

VELMORA_TEST_GUILESS_MAIN(TestServiceDemoChats)
#include "tst_service_demo_chats.moc"
