/*
 * Checks what the deck, likes, chat and verification repositories put on the wire to a local HTTP
 * peer, and how they read its answers. All four repositories share one ApiClient, built over
 * TokenStorage on an in-memory store, so every request goes under the /api/v1 prefix and carries
 * the stored token. Before every slot, init clears the recorded requests, sets a default answer,
 * and stores the token "tok" for the peer's address. Slots then set answers for single method and
 * path pairs before the calls they check.
 */
#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/token_storage.h"
#include "data/repositories/chat_repository.h"
#include "data/repositories/discover_repository.h"
#include "data/repositories/likes_repository.h"
#include "data/repositories/verification_repository.h"
#include "models/json_read.h"

#include "support/await.h"
#include "support/http_peer.h"
#include "support/stored_token.h"
#include "support/test_registry.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {
// Carries ids, sender, body, ownership flag and status, so every operation's reader accepts it;
// failuresPassThrough shows that a message with only "id" fails to read.
const QByteArray storedMessage
    = R"({"data":{"id":40,"matchup_id":5,"sender_id":1,"body":"Привет","is_mine":true,"status":"pending"}})";
} // namespace

// Members are constructed in declaration order: peer and store first, then TokenStorage over them,
// then ApiClient over TokenStorage, then the repositories over the client. Reordering these fields
// would hand a constructor a member not yet built.
class TestDeckChatWire : public QObject
{
    Q_OBJECT

    HttpPeer peer;
    MemoryStore store;
    TokenStorage tokens{store, peer.baseUrl()};
    // The base URL gets the /api/v1 prefix here, which is why every path check below prepends it.
    ApiClient api{tokens, {}, peer.baseUrl() + "/api/v1"};
    DiscoverRepository discover{api};
    LikesRepository likes{api};
    ChatRepository chat{api};
    VerificationRepository verification{api};

private slots:
    // QTest runs init before each slot, so no slot sees requests, answers or tokens left by
    // another.
    void init()
    {
        peer.clear();
        // Default answer for any method and path not given its own answer.
        peer.answerAll({200, storedMessage, "application/json"});
        // Keyed by the peer's base URL, the same URL TokenStorage was built with, so requests
        // carry "Bearer tok".
        keepToken(store, QStringLiteral("tok"), peer.baseUrl());
    }

    // Each operation sends exactly one request: method, path, raw query and raw body (key
    // order included). The canned answer is one that every operation can read.
    void endpoints()
    {
        // One row: a label used in failure messages, the awaited call, and the expected method,
        // path below /api/v1, raw query and raw body, all compared byte for byte.
        struct Case
        {
            const char *name;
            std::function<void()> call;
            QByteArray method;
            QString path;
            QByteArray query;
            QByteArray body;
        };
        const QList<Case> cases = {
            {"deck, no filters", [&] { awaitTask(discover.deck({})); }, "GET", "/discover", "", ""},
            {"deck, verified and common interests",
             [&] {
                 // With the first flag false and the other two true, only the two true filters
                 // appear in the query, in that order; the empty filter in the row above sends no
                 // query at all.
                 awaitTask(discover.deck({false, true, true}));
             },
             "GET", "/discover", "verified=true&common_interests=true", ""},
            {"swipe", [&] { awaitTask(discover.swipe(12, SwipeAction::SuperLike)); }, "POST",
             "/swipes", "", R"({"target_user_id":12,"action":"superlike"})"},
            {"rewind", [&] { awaitTask(discover.rewind()); }, "POST", "/discover/rewind", "", ""},
            {"reset", [&] { awaitTask(discover.reset()); }, "POST", "/discover/reset", "", ""},
            {"attention", [&] { awaitTask(discover.activateAttention()); }, "POST",
             "/discover/attention", "", ""},
            {"likes", [&] { awaitTask(likes.likes()); }, "GET", "/likes", "", ""},
            {"visitors", [&] { awaitTask(likes.visitors()); }, "GET", "/visitors", "", ""},
            {"messages, page 1 sent too", [&] { awaitTask(chat.messages(5)); }, "GET",
             "/matchups/5/messages", "page=1", ""},
            {"messages, page 3", [&] { awaitTask(chat.messages(5, 3)); }, "GET",
             "/matchups/5/messages", "page=3", ""},
            {"send", [&] { awaitTask(chat.send(5, "Привет")); }, "POST", "/matchups/5/messages", "",
             R"({"body":"Привет"})"},
            {"gift", [&] { awaitTask(chat.sendGift(5, "rose")); }, "POST", "/matchups/5/gifts", "",
             R"({"gift":"rose"})"},
            {"react", [&] { awaitTask(chat.react(40, "🔥")); }, "POST", "/messages/40/reaction", "",
             R"({"reaction":"🔥"})"},
            {"delete message", [&] { awaitTask(chat.deleteMessage(40)); }, "DELETE", "/messages/40",
             "", ""},
            {"mark read", [&] { awaitTask(chat.markRead(5)); }, "POST", "/matchups/5/read", "", ""},
            {"unmatch", [&] { awaitTask(chat.unmatch(5)); }, "DELETE", "/matchups/5", "", ""},
            {"verification state", [&] { awaitTask(verification.state()); }, "GET", "/verification",
             "", ""},
        };
        // Clearing before each call makes count() == 1 prove a single request and makes last()
        // that call's request.
        for (const Case &c : cases) {
            peer.clear();
            c.call();
            QVERIFY2(peer.count() == 1, c.name);
            const auto r = peer.last();
            QVERIFY2(r.method == c.method, c.name);
            QVERIFY2(r.path == "/api/v1" + c.path, c.name);
            QVERIFY2(r.rawQuery == c.query, c.name);
            QVERIFY2(r.body == c.body, c.name);
            // Every operation must also send the stored token.
            QVERIFY2(r.header("authorization") == "Bearer tok", c.name);
        }
    }

    // Answers that leave members out still read: the first matchup has no partner and the second
    // no unread_count, and a likes answer without "meta" gives a total of 0.
    void lists()
    {
        peer.answer(
            "GET", "/api/v1/matchups",
            {200,
             R"({"data":[{"id":2,"unread_count":3},{"id":1,"partner":{"id":9,"name":"Оля"}}]})"});
        const QList<Matchup> matchups = awaitTask(chat.matchups());
        QCOMPARE(matchups.size(), 2);
        QCOMPARE(matchups.at(0).unreadCount, 3);
        QCOMPARE(matchups.at(1).partner->name, QStringLiteral("Оля"));

        peer.answer("GET", "/api/v1/gifts",
                    {200, R"({"data":[{"key":"rose","emoji":"🌹","name":"Роза"}]})"});
        // A gift is compared whole, as key, emoji and name in that order.
        QCOMPARE(awaitTask(chat.gifts()), (QList<Gift>{{"rose", "🌹", "Роза"}}));

        peer.answer("GET", "/api/v1/likes",
                    {200, R"({"data":[{"id":3,"name":"Ира","super_liked":true}]})"});
        const PeopleList people = awaitTask(likes.likes());
        QVERIFY(people.cards.at(0).superLiked);
        // No "meta" in the answer, so the total falls back to 0.
        QCOMPARE(people.total, 0);
    }

    // The catalogue and the conversation list must be lists of objects.
    void strictLists_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("matchups not a list") << "/matchups" << QByteArray(R"({"data":{}})");
        QTest::newRow("matchups holds a number")
            << "/matchups" << QByteArray(R"({"data":[{"id":1},2]})");
        QTest::newRow("gifts absent") << "/gifts" << QByteArray("{}");
        QTest::newRow("gift without key")
            << "/gifts" << QByteArray(R"({"data":[{"emoji":"x","name":"y"}]})");
    }
    // Each row answers its path with a malformed body; the call picks matchups or gifts by that
    // path, and either must throw JsonReadError rather than return a partial list.
    void strictLists()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        peer.answer("GET", "/api/v1" + path, {200, body});
        // A coroutine lambda lets both repositories' differently typed tasks go through one
        // awaitTask.
        const auto call = [&]() -> QCoro::Task<> {
            if (path == "/matchups")
                co_await chat.matchups();
            else
                co_await chat.gifts();
        };
        QVERIFY_THROWS_EXCEPTION(JsonReadError, awaitTask(call()));
    }

    void rewindAndReset()
    {
        peer.answer("POST", "/api/v1/discover/rewind", {200, R"({"user":null})"});
        // A null user reads as an empty result.
        QVERIFY(!awaitTask(discover.rewind()));
        peer.answer("POST", "/api/v1/discover/rewind", {200, R"({"user":{"id":4,"name":"Вера"}})"});
        QCOMPARE(awaitTask(discover.rewind())->id, 4);

        peer.answer("POST", "/api/v1/discover/reset", {200, R"({"message":null})"});
        // A null message falls back to the text "Готово"; a present one is passed through
        // unchanged.
        QCOMPARE(awaitTask(discover.reset()), QStringLiteral("Готово"));
        peer.answer("POST", "/api/v1/discover/reset", {200, R"({"message":"Колода сброшена"})"});
        QCOMPARE(awaitTask(discover.reset()), QStringLiteral("Колода сброшена"));

        peer.answer("POST", "/api/v1/swipes",
                    {200, R"({"matchup":{"id":8},"matched_user":{"id":4,"name":"Вера"}})"});
        const SwipeResult result = awaitTask(discover.swipe(4, SwipeAction::Like));
        // An answer carrying both a matchup and a matched user counts as a match.
        QVERIFY(result.isMatch());
        QCOMPARE(peer.last().body, QByteArray(R"({"target_user_id":4,"action":"like"})"));
        // Only the body is checked for Pass; the action is written in lower case, as for Like and
        // SuperLike.
        awaitTask(discover.swipe(4, SwipeAction::Pass));
        QCOMPARE(peer.last().body, QByteArray(R"({"target_user_id":4,"action":"pass"})"));
    }

    // Photo messages and selfies go as one "photo" file part.
    void photoParts()
    {
        // The directory and the file in it are removed when dir leaves scope at the end of the
        // slot.
        QTemporaryDir dir;
        QFile file(dir.filePath("selfie.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("jpeg bytes");
        file.close();

        // No answer is set for this path, so the default message comes back and its id is 40.
        const Message sent = awaitTask(chat.sendPhoto(5, file.fileName()));
        QCOMPARE(sent.id, 40);
        auto r = peer.last();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QStringLiteral("/api/v1/matchups/5/photos"));
        QCOMPARE(r.parts.size(), 1);
        QCOMPARE(r.parts[0].name, QStringLiteral("photo"));
        QCOMPARE(r.parts[0].fileName, QStringLiteral("selfie.jpg"));
        QCOMPARE(r.parts[0].contentType, QStringLiteral("image/jpeg"));
        QCOMPARE(r.parts[0].content, QByteArray("jpeg bytes"));

        // A 201 with a pending record: not yet verified, and no new submission is allowed while it
        // is pending.
        peer.answer("POST", "/api/v1/verification",
                    {201, R"({"data":{"id":3,"status":"pending","url":"x/s.jpg"}})"});
        const VerificationState state = awaitTask(verification.submit(file.fileName()));
        QVERIFY(!state.isVerified);
        QVERIFY(state.data->isPending());
        QVERIFY(!state.canSubmit());
        r = peer.last();
        QCOMPARE(r.path, QStringLiteral("/api/v1/verification"));
        QCOMPARE(r.parts.size(), 1);
        QCOMPARE(r.parts[0].name, QStringLiteral("photo"));
        QCOMPARE(r.parts[0].content, QByteArray("jpeg bytes"));

        // A missing file must fail with FileReadError before anything is sent, which the zero
        // count checks.
        peer.clear();
        QVERIFY_THROWS_EXCEPTION(FileReadError,
                                 awaitTask(chat.sendPhoto(5, dir.filePath("no.jpg"))));
        QCOMPARE(peer.count(), 0);
    }

    // A 404 comes back as ApiException for operations both with and without a result body; a 200
    // whose stored message lacks required members fails as JsonReadError instead.
    void failuresPassThrough()
    {
        peer.answerAll({404, R"({"message":"Анкета не найдена"})"});
        QVERIFY_THROWS_EXCEPTION(ApiException, awaitTask(discover.swipe(1, SwipeAction::Like)));
        QVERIFY_THROWS_EXCEPTION(ApiException, awaitTask(chat.markRead(1)));
        peer.answerAll({200, R"({"data":{"id":1}})"}); // a stored message without its ids
        QVERIFY_THROWS_EXCEPTION(JsonReadError, awaitTask(chat.send(1, "x")));
    }
};

// The .moc include after it is needed because the Q_OBJECT class is declared in this .cpp file.
VELMORA_TEST_GUILESS_MAIN(TestDeckChatWire)
#include "tst_deck_chat_wire.moc"
