// Matchups, paged messages, read marks, reactions, gifts, photo messages and the demo partner.
#include "service_fixture.h"
#include "support/test_registry.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Fixture;

// The service runs with seed data and a 200 ms reply delay. Each test builds its own pair through
// matched(), so conversations never mix between tests. Only the demo test uses the seeded demo
// account.
class TestServiceChat : public QObject
{
    Q_OBJECT

    struct Pair
    {
        Account a;
        Account b;
        // A path such as "/matchups/17", not the bare id.
        std::string matchup;
    };

    // Two people who liked each other; returns the matchup path "/matchups/N".
    Pair matched()
    {
        // The same city and "everyone" for both people, so they can like each other.
        const Json profile = {{"city", "Москва"}, {"seeking", "everyone"}};
        // The third member starts empty and is set once the mutual like returns the id.
        Pair p{person(*m_api, uniqueEmail("pa"), "male", "1992-02-02", profile),
               person(*m_api, uniqueEmail("pb"), "female", "1993-03-03", profile),
               {}};
        m_api->send("POST", "/swipes", {{"target_user_id", p.b.id}, {"action", "like"}}, p.a.token);
        // Only the second like completes the pair, so only its reply holds matchup.id.
        const Reply r = m_api->send("POST", "/swipes",
                                    {{"target_user_id", p.a.id}, {"action", "like"}}, p.b.token);
        p.matchup = "/matchups/" + std::to_string(r.body["matchup"]["id"].get<int64_t>());
        return p;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_service.start({"--seed", "--reply-delay", "200"}),
                 qPrintable(m_service.output()));
        m_api = std::make_unique<Api>(m_service.port());
    }

    void messagesPageNewestFirst()
    {
        const Pair p = matched();
        // Each body has surrounding spaces, and the checks below expect them trimmed.
        for (int i = 1; i <= 65; ++i) {
            const Reply sent
                = m_api->send("POST", p.matchup + "/messages",
                              {{"body", "  сообщение " + std::to_string(i) + " "}}, p.a.token);
            QCOMPARE(sent.status, 201);
        }
        const Reply first = m_api->get(p.matchup + "/messages?page=1", p.b.token);
        QCOMPARE(first.status, 200);
        // 30 messages a page, newest first. With 65 messages that gives 3 pages of 30, 30 and 5.
        QCOMPARE(first.body["data"].size(), 30u);
        QCOMPARE(first.body["data"][0]["body"], "сообщение 65");
        // b reads the page, and a sent every message, so is_mine is false.
        QCOMPARE(first.body["data"][0]["is_mine"], false);
        QCOMPARE(first.body["meta"]["current_page"], 1);
        QCOMPARE(first.body["meta"]["last_page"], 3);

        const Reply last = m_api->get(p.matchup + "/messages?page=3", p.a.token);
        // Page 3 holds 65 − 60 = 5 messages, the oldest last, so index 4 is message 1. a reads it,
        // so is_mine is true.
        QCOMPARE(last.body["data"].size(), 5u);
        QCOMPARE(last.body["data"][4]["body"], "сообщение 1");
        QCOMPARE(last.body["data"][4]["is_mine"], true);
        QCOMPARE(last.body["meta"]["current_page"], 3);

        // A page past the last one is an empty success, not an error.
        const Reply beyond = m_api->get(p.matchup + "/messages?page=4", p.a.token);
        QCOMPARE(beyond.status, 200);
        QVERIFY(beyond.body["data"].empty());
        // Zero, words, negatives, fractions and a 14-digit number are all refused with 422.
        for (const char *bad : {"0", "abc", "-1", "1.5", "99999999999999"})
            QCOMPARE(m_api->get(p.matchup + "/messages?page=" + bad, p.a.token).status, 422);

        // Someone outside the pair sees nothing of it.
        const Account stranger = signUp(*m_api, uniqueEmail("stranger"));
        // A stranger gets 404, the same as for a missing matchup, for reading as well as for
        // sending.
        QCOMPARE(m_api->get(p.matchup + "/messages", stranger.token).status, 404);
        QCOMPARE(
            m_api->send("POST", p.matchup + "/messages", {{"body", "hi"}}, stranger.token).status,
            404);
    }

    void readMarksFollowTheReader()
    {
        const Pair p = matched();
        for (const char *text : {"раз", "два", "три"})
            m_api->send("POST", p.matchup + "/messages", {{"body", text}}, p.a.token);
        Reply list = m_api->get("/matchups", p.b.token);
        // b has not read a's three messages yet, and the list shows the newest of them.
        QCOMPARE(list.body["data"][0]["unread_count"], 3);
        QCOMPARE(list.body["data"][0]["last_message"]["body"], "три");
        QVERIFY(list.body["data"][0]["last_message_at"].is_string());
        QCOMPARE(m_api->get("/matchups", p.a.token).body["data"][0]["unread_count"], 0);
        QVERIFY(
            m_api->get(p.matchup + "/messages", p.a.token).body["data"][0]["read_at"].is_null());

        // The body is nullptr, so the request carries no JSON.
        QCOMPARE(m_api->send("POST", p.matchup + "/read", nullptr, p.b.token).status, 200);
        QCOMPARE(m_api->get("/matchups", p.b.token).body["data"][0]["unread_count"], 0);
        const Reply page = m_api->get(p.matchup + "/messages", p.a.token);
        // After b's read, every message on a's page has a read time ending in 'Z', a UTC
        // timestamp.
        for (const Json &m : page.body["data"])
            QVERIFY(m["read_at"].get<std::string>().back() == 'Z');
    }

    void reactionsGiftsAndDeletion()
    {
        const Pair p = matched();
        const int64_t id
            = m_api->send("POST", p.matchup + "/messages", {{"body", "Привет"}}, p.a.token)
                  .body["data"]["id"];
        const std::string message = "/messages/" + std::to_string(id);

        // b reacts to a's message, so b sees is_mine false.
        Reply r = m_api->send("POST", message + "/reaction", {{"reaction", "❤️"}}, p.b.token);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body["data"]["reaction"], "❤️");
        QCOMPARE(r.body["data"]["is_mine"], false);
        // An emoji outside the allowed set and a non-string are both refused with 422. null clears
        // the reaction.
        QCOMPARE(m_api->send("POST", message + "/reaction", {{"reaction", "💩"}}, p.b.token).status,
                 422);
        QCOMPARE(m_api->send("POST", message + "/reaction", {{"reaction", 1}}, p.b.token).status,
                 422);
        QVERIFY(m_api->send("POST", message + "/reaction", {{"reaction", nullptr}}, p.b.token)
                    .body["data"]["reaction"]
                    .is_null());

        const Reply gifts = m_api->get("/gifts", p.a.token);
        // At least four gifts are expected; the first one is used here.
        QVERIFY(gifts.body["data"].size() >= 4);
        const std::string key = gifts.body["data"][0]["key"];
        const Reply gift = m_api->send("POST", p.matchup + "/gifts", {{"gift", key}}, p.a.token);
        QCOMPARE(gift.status, 201);
        QCOMPARE(gift.body["data"]["gift"]["key"], key);
        QCOMPARE(gift.body["data"]["gift"]["emoji"], gifts.body["data"][0]["emoji"]);
        // A gift message has an empty text body. Its key and emoji match the catalogue entry.
        QCOMPARE(gift.body["data"]["body"], "");
        QCOMPARE(m_api->send("POST", p.matchup + "/gifts", {{"gift", "diamond"}}, p.a.token).status,
                 422);

        // Only the author may delete a message. The other person gets 403 with a message.
        const Reply notMine = m_api->send("DELETE", message, nullptr, p.b.token);
        QCOMPARE(notMine.status, 403);
        QVERIFY(!notMine.message().empty());
        QCOMPARE(m_api->send("DELETE", message, nullptr, p.a.token).status, 200);
        // Deleting twice gives 404 the second time.
        QCOMPARE(m_api->send("DELETE", message, nullptr, p.a.token).status, 404);
        const Reply page = m_api->get(p.matchup + "/messages", p.b.token);
        // Refused reactions and gifts left no messages, so after the deletion only the gift
        // message remains.
        QCOMPARE(dataIds(page), std::vector<int64_t>{gift.body["data"]["id"]});
    }

    // A page read again shows every change since, also to the messages it showed before: a
    // reaction, a read mark, a deletion, and a new message numbered as a deleted one was.
    void pagesShowEveryChangeAtOnce()
    {
        const Pair p = matched();
        // Sends as a and returns the new message's id.
        const auto send = [&](const char *text) {
            return m_api->send("POST", p.matchup + "/messages", {{"body", text}}, p.a.token)
                .body["data"]["id"]
                .get<int64_t>();
        };
        // The newest message on page 1 as the given reader sees it.
        const auto newest = [&](const Account &reader) {
            return m_api->get(p.matchup + "/messages", reader.token).body["data"][0];
        };
        const int64_t first = send("первое");
        const std::string message = "/messages/" + std::to_string(first);
        QVERIFY(newest(p.b)["reaction"].is_null());
        QCOMPARE(
            m_api->send("POST", message + "/reaction", {{"reaction", "❤️"}}, p.b.token).status,
            200);
        QCOMPARE(newest(p.b)["reaction"], "❤️");
        // The same message shows is_mine true to its author and false to the other person.
        QCOMPARE(newest(p.a)["is_mine"], true);
        QCOMPARE(newest(p.b)["is_mine"], false);

        QVERIFY(newest(p.a)["read_at"].is_null());
        QCOMPARE(m_api->send("POST", p.matchup + "/read", nullptr, p.b.token).status, 200);
        QVERIFY(newest(p.a)["read_at"].is_string());

        const int64_t second = send("второе");
        QCOMPARE(newest(p.b)["body"], "второе");
        QCOMPARE(
            m_api->send("DELETE", "/messages/" + std::to_string(second), nullptr, p.a.token).status,
            200);
        // After the newest message is deleted, the older one is newest again.
        QCOMPARE(newest(p.b)["id"], first);
        // The storage may give the next message the number of the deleted newest one.
        const int64_t third = send("третье");
        // Even if the new message gets the deleted one's id, nothing of the old message may show
        // on it: no reaction and no read mark.
        const Json shown = newest(p.b);
        QCOMPARE(shown["id"], third);
        QCOMPARE(shown["body"], "третье");
        QVERIFY(shown["reaction"].is_null());
        QVERIFY(shown["read_at"].is_null());
    }

    void photoMessages()
    {
        const Pair p = matched();
        const Reply sent = m_api->upload(
            p.matchup + "/photos", {{"photo", image(800, 600, "JPEG"), "cat.jpg", "image/jpeg"}},
            p.a.token);
        QCOMPARE(sent.status, 201);
        // The returned URL must serve the stored image as JPEG.
        const Reply photo = m_api->fetch(sent.body["data"]["photo_url"]);
        QCOMPARE(photo.status, 200);
        QCOMPARE(photo.contentType, "image/jpeg");
        // The bytes begin like a GIF but are not an image, so the upload is refused on the "photo"
        // field.
        const Reply notImage
            = m_api->upload(p.matchup + "/photos",
                            {{"photo", "GIF89a but not really", "x.gif", "image/gif"}}, p.a.token);
        QCOMPARE(notImage.status, 422);
        QCOMPARE(notImage.firstErrorField(), "photo");
        // A total of 1 shows that the refused upload created no message.
        QCOMPARE(m_api->get(p.matchup + "/messages", p.b.token).body["meta"]["total"], 1);
    }

    void unmatchAndBlockEndTheConversation()
    {
        Pair p = matched();
        m_api->send("POST", p.matchup + "/messages", {{"body", "пока"}}, p.a.token);
        // Unmatching by either person removes the conversation for both. Its messages then give
        // 404.
        QCOMPARE(m_api->send("DELETE", p.matchup, nullptr, p.b.token).status, 200);
        QVERIFY(dataIds(m_api->get("/matchups", p.a.token)).empty());
        QCOMPARE(m_api->get(p.matchup + "/messages", p.a.token).status, 404);

        p = matched();
        // A block ends the match for the blocked person too, and the block appears in the
        // blocker's list.
        QCOMPARE(m_api->send("POST", "/blocks", {{"user_id", p.b.id}}, p.a.token).status, 201);
        QVERIFY(dataIds(m_api->get("/matchups", p.b.token)).empty());
        QCOMPARE(dataIds(m_api->get("/blocks", p.a.token)), std::vector<int64_t>{p.b.id});
        const std::string unblock = "/blocks/" + std::to_string(p.b.id);
        QCOMPARE(m_api->send("DELETE", unblock, nullptr, p.a.token).status, 200);
        // Removing a block twice gives 404 the second time.
        QCOMPARE(m_api->send("DELETE", unblock, nullptr, p.a.token).status, 404);
        QVERIFY(dataIds(m_api->get("/blocks", p.a.token)).empty());
    }

    // Whatever the user sends, a demo partner answers after the reply delay (200 ms here) and
    // reads the user's messages on the way.
    void demoPartnerAnswers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("photo") << "photo";
        QTest::newRow("gift") << "gift";
    }

    void demoPartnerAnswers()
    {
        QFETCH(QString, kind);
        // Credentials of the account created by --seed.
        const Reply login = m_api->send(
            "POST", "/auth/login", {{"email", "demo@velmora.local"}, {"password", "velmora-demo"}});
        const std::string token = login.body["token"];
        const Reply list = m_api->get("/matchups", token);
        // One of the fresh matches of the seed, with no messages yet.
        Json fresh;
        // This keeps the last matchup that has no message yet. Each row uses the demo account, so
        // after the text row fills one matchup, the next row finds another.
        for (const Json &m : list.body["data"]) {
            if (m["last_message"].is_null())
                fresh = m;
        }
        // This fails if the seed has no unused matchup left.
        QVERIFY(fresh.is_object());
        const std::string path = "/matchups/" + std::to_string(fresh["id"].get<int64_t>());
        // The third gift, so the catalogue must hold at least three.
        const Json gift = m_api->get("/gifts", token).body["data"][2];

        // The timer starts before the send, so elapsed() is at least the time since the message
        // went out.
        QElapsedTimer timer;
        timer.start();
        Reply sent;
        if (kind == "text")
            sent = m_api->send("POST", path + "/messages", {{"body", "Привет!"}}, token);
        else if (kind == "photo")
            sent = m_api->upload(path + "/photos",
                                 {{"photo", image(640, 480, "JPEG"), "walk.jpg", "image/jpeg"}},
                                 token);
        else
            sent = m_api->send("POST", path + "/gifts", {{"gift", gift["key"]}}, token);
        QCOMPARE(sent.status, 201);
        Reply page = m_api->get(path + "/messages", token);
        // Only when fewer than 200 ms have passed can the answer be known to be absent. On a slow
        // run this check is skipped rather than failing.
        if (timer.elapsed() < 200)
            QCOMPARE(page.body["data"].size(), 1u);

        // Polls until two messages exist or 3000 ms pass. The assignment leaves the last reply in
        // page.
        QTRY_VERIFY_WITH_TIMEOUT(
            (page = m_api->get(path + "/messages", token)).body["data"].size() == 2, 3000);
        // Newest first: index 0 is the partner's answer and index 1 is the user's own message.
        const Json &answer = page.body["data"][0];
        QCOMPARE(answer["is_mine"], false);
        const std::string body = answer["body"];
        QVERIFY(!body.empty());
        // A gift answer must mention the gift's emoji.
        if (kind == "gift")
            QVERIFY2(body.find(gift["emoji"].get<std::string>()) != std::string::npos,
                     body.c_str());
        // The partner read the user's message before answering, so it has a read time.
        QVERIFY(page.body["data"][1]["read_at"].is_string());
    }

    // A chat photo may be far larger than a profile photo, up to 50 MB.
    void photoMessageSizes_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("BMP of over 10 MB") << 201;
        QTest::newRow("over 50 MB") << 422;
    }

    void photoMessageSizes()
    {
        QFETCH(int, status);
        const Pair p = matched();
        // 2600×2600 is 6,760,000 pixels. The refused case is three leading bytes followed by 50 ×
        // 1024 × 1024 = 52,428,800 zero bytes, 52,428,803 in all.
        const std::string bytes = status == 201
                                      ? image(2600, 2600, "BMP")
                                      : "\xff\xd8\xff" + std::string(50 * 1024 * 1024, '\0');
        // Both cases exceed 10 MB, so the accepted BMP shows that the chat limit is above that
        // size.
        QVERIFY(bytes.size() > 10 * 1024 * 1024);
        // Both are labelled as BMP, so size alone decides the outcome.
        const Reply sent = m_api->upload(p.matchup + "/photos",
                                         {{"photo", bytes, "camera.bmp", "image/bmp"}}, p.a.token);
        QCOMPARE(sent.status, status);
        if (status == 201)
            QCOMPARE(m_api->fetch(sent.body["data"]["photo_url"]).contentType, "image/jpeg");
        else
            QCOMPARE(sent.firstErrorField(), "photo");
    }

private:
    ServiceProcess m_service;
    // This is a pointer because Api needs the port, which is known only after the service starts.
    std::unique_ptr<Api> m_api;
};

VELMORA_TEST_GUILESS_MAIN(TestServiceChat)
#include "tst_service_chat.moc"
