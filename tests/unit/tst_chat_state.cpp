/*
 * Tests the chat, matchups and verification notifiers against a local HttpPeer that records every
 * request and replies with canned answers chosen by method and path. init builds a fresh
 * MatchupsNotifier and waits until it has loaded an empty list, so one exists before any
 * ChatNotifier is opened for matchup 5. loadChat then waits until the first page is shown and the
 * matchups reload it starts has gone out, and clears the record so that counts start from zero.
 * The message list's signals are watched with QSignalSpy and checked by a
 * QAbstractItemModelTester, and retries are off for the whole case so that each failure is seen
 * exactly once.
 */
#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/token_storage.h"
#include "data/repositories/chat_repository.h"
#include "data/repositories/verification_repository.h"
#include "models/json_read.h"
#include "providers/chat_notifier.h"
#include "providers/matchups_notifier.h"
#include "providers/verification_notifier.h"

#include "support/await.h"
#include "support/http_peer.h"
#include "support/test_registry.h"

#include <QAbstractItemModelTester>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {
// Builds one message of matchup 5 from sender 2 whose body is "m" plus the id; extra is raw JSON
// spliced before the closing brace, so it must begin with a comma, as in messageJson(9,
// ",\"is_mine\":true").
QByteArray messageJson(qint64 id, const QByteArray &extra = {})
{
    return QStringLiteral(R"({"id":%1,"matchup_id":5,"sender_id":2,"body":"m%1")").arg(id).toUtf8()
           + extra + "}";
}

// A page as the service sends it: newest first. `ids` are given oldest first.
QByteArray pageJson(const QList<qint64> &ids, int current = 1, int last = 1)
{
    QByteArray data;
    // Walking the ids backwards puts the newest first: {1, 2, 3} is sent as 3, 2, 1.
    for (auto it = ids.crbegin(); it != ids.crend(); ++it)
        data += (data.isEmpty() ? "" : ",") + messageJson(*it);
    // current and last go into meta, from which the notifier tells whether older pages remain:
    // page 1 of 2 leaves more, page 3 of 3 leaves none.
    return R"({"data":[)" + data
           + QStringLiteral(R"(],"meta":{"current_page":%1,"last_page":%2}})")
                 .arg(current)
                 .arg(last)
                 .toUtf8();
}

// Wraps one message in a data envelope, the form of the reply to a send, a reaction or a gift.
QByteArray stored(qint64 id, const QByteArray &extra = {})
{
    return R"({"data":)" + messageJson(id, extra) + "}";
}

QList<qint64> idsOf(const QList<Message> &messages)
{
    QList<qint64> ids;
    for (const Message &m : messages)
        ids.append(m.id);
    return ids;
}

// Every message request of the chat under test uses this path.
const QString messagesPath = "/api/v1/matchups/5/messages";
} // namespace

class TestChatState : public QObject
{
    Q_OBJECT

    HttpPeer peer;
    MemoryStore store;
    // Members are initialized in declaration order and each of these is built from one above it,
    // so reordering them would hand a constructor an object not yet built.
    TokenStorage tokens{store, peer.baseUrl()};
    ApiClient api{tokens, {}, peer.baseUrl() + "/api/v1"};
    ChatRepository repository{api};
    // Held through unique_ptr so each test gets new ones; the chat is built from *matchups, so
    // cleanup must destroy it first.
    std::unique_ptr<MatchupsNotifier> matchups;
    std::unique_ptr<ChatNotifier> chat;
    std::unique_ptr<QAbstractItemModelTester> messagesTester;

    // Each matching request adds one through the bool; the query string is not compared, so pages
    // of the same path count together.
    int count(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        for (const auto &r : peer.requests())
            n += r.method == method && r.path == path;
        return n;
    }
    // When the state holds no list, held() reports an empty one instead of failing.
    QList<qint64> held() const { return idsOf(chat->state().value().value_or(QList<Message>())); }
    // The view's rows run newest first; read back oldest first to compare with the list.
    QList<qint64> rows() const
    {
        QList<qint64> ids = idsOf(chat->messages()->items());
        std::reverse(ids.begin(), ids.end());
        return ids;
    }

    void openChat()
    {
        // Opens matchup 5 on the shared repository and gives it the matchups notifier, whose list
        // it reloads after reads and deletions, as the tests show.
        chat = std::make_unique<ChatNotifier>(5, repository, *matchups);
        // The tester checks each change the list model reports and fails the running test on any
        // inconsistency.
        messagesTester = std::make_unique<QAbstractItemModelTester>(
            chat->messages(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void loadChat(const QList<qint64> &ids, int last = 1)
    {
        peer.answer("GET", messagesPath, {200, pageJson(ids, 1, last)});
        openChat();
        // Waits until the first page is held and no refresh is still running.
        QTRY_VERIFY(chat->state().hasValue() && !chat->state().isRefreshing());
        QTRY_COMPARE(count("GET", "/api/v1/matchups"), 1); // the reload the first load starts
        // From here on the record holds only what the test itself causes.
        peer.clear();
    }

private slots:
    // RetryPolicy::standard() is shared by the process, so with no retries every failed exchange
    // fails at once in every test.
    void initTestCase() { RetryPolicy::standard().maxRetries = 0; }
    void init()
    {
        peer.clear();
        // Every request without its own answer gets 200 with an empty object, so side requests
        // such as marking the chat read succeed without setup.
        peer.answerAll({200, "{}"});
        peer.answer("GET", "/api/v1/matchups", {200, R"({"data":[]})"});
        matchups = std::make_unique<MatchupsNotifier>(repository);
        QTRY_VERIFY(matchups->state().hasValue());
        peer.clear();
    }
    void cleanup()
    {
        // The tester and chat go before matchups, which the chat was built from.
        messagesTester.reset();
        chat.reset();
        matchups.reset();
    }

    void firstLoad()
    {
        peer.answer("GET", messagesPath, {200, pageJson({1, 2, 3}, 1, 2)});
        openChat();
        QTRY_VERIFY(chat->state().hasValue());
        QCOMPARE(held(), (QList<qint64>{1, 2, 3}));
        QCOMPARE(rows(), held());
        QVERIFY(chat->hasMore());
        const auto requests = peer.requests();
        // The first request asks for page 1 and the second marks the chat read, in that order.
        QCOMPARE(requests.at(0).rawQuery, QByteArray("page=1"));
        QCOMPARE(requests.at(1).path, QStringLiteral("/api/v1/matchups/5/read"));
        QTRY_COMPARE(count("GET", "/api/v1/matchups"), 1);
    }

    // The conversation counts as empty while it holds an error, so a poll fills it.
    void firstLoadFailureThenPoll()
    {
        peer.answer("GET", messagesPath, {500, R"({"message":"Сбой"})"});
        openChat();
        QTRY_VERIFY(chat->state().hasError());
        // No read is posted while the chat holds an error.
        QCOMPARE(count("POST", "/api/v1/matchups/5/read"), 0);

        peer.answer("GET", messagesPath, {200, pageJson({7, 8})});
        awaitTask(chat->poll());
        QVERIFY(!chat->state().hasError());
        QCOMPARE(held(), (QList<qint64>{7, 8}));
        // The read goes out once, only after the poll has filled the chat.
        QCOMPARE(count("POST", "/api/v1/matchups/5/read"), 1);
    }

    void poll_data()
    {
        QTest::addColumn<QList<qint64>>("page");
        QTest::addColumn<QList<qint64>>("after");
        QTest::addColumn<int>("insertions");
        // The chat already holds 1, 2, 3: known ids add nothing, a page lacking 1 removes nothing,
        // and 4 and 5 arrive as one insertion of two rows.
        QTest::newRow("only known ids") << QList<qint64>{1, 2, 3} << QList<qint64>{1, 2, 3} << 0;
        QTest::newRow("page shifted, nothing new")
            << QList<qint64>{2, 3} << QList<qint64>{1, 2, 3} << 0;
        QTest::newRow("two new") << QList<qint64>{2, 3, 4, 5} << QList<qint64>{1, 2, 3, 4, 5} << 1;
    }
    void poll()
    {
        QFETCH(QList<qint64>, page);
        QFETCH(QList<qint64>, after);
        QFETCH(int, insertions);
        loadChat({1, 2, 3});
        QSignalSpy inserted(chat->messages(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(chat->messages(), &QAbstractItemModel::modelReset);
        peer.answer("GET", messagesPath, {200, pageJson(page)});

        awaitTask(chat->poll());
        QCOMPARE(held(), after);
        QCOMPARE(rows(), after);
        QCOMPARE(inserted.size(), insertions);
        if (insertions) {
            QCOMPARE(inserted.at(0).at(1).toInt(), 0); // in front of the newest row
            // The insertion ends at row 1, so rows 0 and 1 hold 5 and 4 and the older rows keep
            // their indexes without a reset.
            QCOMPARE(inserted.at(0).at(2).toInt(), 1);
        }
        QCOMPARE(reset.size(), 0);
        // A read is posted only when something new arrived, and a matchups reload follows it; spin
        // gives that reload time, since a count of zero cannot be waited for with QTRY.
        QCOMPARE(count("POST", "/api/v1/matchups/5/read"), insertions);
        spin(50);
        QCOMPARE(count("GET", "/api/v1/matchups"), insertions);
    }

    void pollFailures()
    {
        loadChat({1});
        peer.answer("GET", messagesPath, {503, "busy", "text/plain"});
        awaitTask(chat->poll()); // ignored: the next poll tries again
        QCOMPARE(held(), (QList<qint64>{1}));

        // A message lacking its fields makes poll throw JsonReadError instead of ignoring it as it
        // ignored the transport error above, and the held list stays as it was.
        peer.answer("GET", messagesPath, {200, R"({"data":[{"id":2}]})"});
        QVERIFY_THROWS_EXCEPTION(JsonReadError, awaitTask(chat->poll()));
        QCOMPARE(held(), (QList<qint64>{1}));
    }

    // A message sent before the history arrived stays when the history lands.
    void sendBeforeFirstLoad()
    {
        // The history answer is held back so the send finishes first.
        peer.answer("GET", messagesPath, {200, pageJson({1, 2}), "application/json", 300});
        peer.answer("POST", messagesPath, {201, stored(9, R"(,"is_mine":true)")});
        openChat();
        awaitTask(chat->send("Привет"));
        // Right after the send the state has a value holding only the sent message, while the
        // history is still on its way.
        QCOMPARE(held(), (QList<qint64>{9}));
        QVERIFY(chat->state().hasValue());
        // When the history lands, its messages come before the sent one and nothing is lost.
        QTRY_COMPARE(held(), (QList<qint64>{1, 2, 9}));
        QCOMPARE(rows(), held());
    }

    // A poll that lands while a send is on its way: both keep their effect, nothing twice.
    void sendDuringPoll_data()
    {
        QTest::addColumn<QList<qint64>>("page");
        QTest::addColumn<QList<qint64>>("afterPoll");
        QTest::addColumn<QList<qint64>>("afterSend");
        QTest::newRow("poll without the sent one")
            << QList<qint64>{1, 10} << QList<qint64>{1, 10} << QList<qint64>{1, 10, 9};
        QTest::newRow("poll already has it")
            << QList<qint64>{1, 9, 10} << QList<qint64>{1, 9, 10} << QList<qint64>{1, 9, 10};
    }
    void sendDuringPoll()
    {
        QFETCH(QList<qint64>, page);
        QFETCH(QList<qint64>, afterPoll);
        QFETCH(QList<qint64>, afterSend);
        loadChat({1});
        // The send's answer is held back so the poll finishes while the send is still in flight.
        peer.answer("POST", messagesPath, {201, stored(9), "application/json", 300});
        peer.answer("GET", messagesPath, {200, pageJson(page)});
        // The task is started and kept without awaiting it, so the poll below runs while the send
        // waits for its answer.
        auto sending = chat->send("x");
        awaitTask(chat->poll());
        QCOMPARE(held(), afterPoll);
        // If the poll already delivered 9, the send's stored copy is not added again; otherwise it
        // goes after 10.
        awaitTask(std::move(sending));
        QCOMPARE(held(), afterSend);
        QCOMPARE(rows(), afterSend);
    }

    void sendFailureChangesNothing()
    {
        loadChat({1});
        // The service refuses the gift, and sendGift passes the refusal on as an ApiException.
        peer.answer("POST", "/api/v1/matchups/5/gifts", {422, R"({"message":"Нет подарка"})"});
        QVERIFY_THROWS_EXCEPTION(ApiException, awaitTask(chat->sendGift("rose")));
        QCOMPARE(held(), (QList<qint64>{1}));
        spin(50);
        // A failed send leaves no matchups reload behind.
        QCOMPARE(count("GET", "/api/v1/matchups"), 0);
    }

    void loadMore()
    {
        // The chat holds 5 and 6 from page 1 of 3.
        loadChat({5, 6}, 3);
        // Page 2 repeats 5: pages shift as new messages arrive.
        peer.answer("GET", messagesPath, {200, pageJson({3, 4, 5}, 2, 3), "application/json", 100});
        auto first = chat->loadMore();
        // Awaiting the second task first shows it does not wait for the load already running.
        auto second = chat->loadMore(); // a load is running: returns at once
        QVERIFY(chat->isLoadingMore());
        awaitTask(std::move(second));
        awaitTask(std::move(first));
        // One request only, and the repeated 5 is held once after the merge.
        QCOMPARE(count("GET", messagesPath), 1);
        QCOMPARE(peer.last().rawQuery, QByteArray("page=2"));
        QCOMPARE(held(), (QList<qint64>{3, 4, 5, 6}));
        QCOMPARE(rows(), held());
        // Page 2 of 3 leaves one more to load.
        QVERIFY(chat->hasMore());
        QVERIFY(!chat->isLoadingMore());

        peer.answer("GET", messagesPath, {200, pageJson({1, 2}, 3, 3)});
        awaitTask(chat->loadMore());
        QCOMPARE(peer.last().rawQuery, QByteArray("page=3"));
        QCOMPARE(held(), (QList<qint64>{1, 2, 3, 4, 5, 6}));
        QVERIFY(!chat->hasMore());

        peer.clear();
        // With the current page equal to the last, loadMore returns without a request.
        awaitTask(chat->loadMore()); // the last page is loaded
        QCOMPARE(peer.count(), 0);
    }

    void loadMoreAfterFailure()
    {
        loadChat({5}, 2);
        peer.answer("GET", messagesPath, {500, "{}"});
        // A failed page resets isLoadingMore and keeps the list, and a later call loads the page
        // and merges it.
        QVERIFY_THROWS_EXCEPTION(ApiException, awaitTask(chat->loadMore()));
        QVERIFY(!chat->isLoadingMore());
        QCOMPARE(held(), (QList<qint64>{5}));

        peer.answer("GET", messagesPath, {200, pageJson({4}, 2, 2)});
        awaitTask(chat->loadMore());
        QCOMPARE(held(), (QList<qint64>{4, 5}));
    }

    void reactAndDelete()
    {
        loadChat({1, 2, 3});
        QSignalSpy changed(chat->messages(), &QAbstractItemModel::dataChanged);
        QSignalSpy removed(chat->messages(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(chat->messages(), &QAbstractItemModel::rowsInserted);

        // The reply carries the updated message, which replaces the held one and emits one
        // dataChanged covering only its row.
        peer.answer("POST", "/api/v1/messages/2/reaction", {200, stored(2, R"(,"reaction":"🔥")")});
        awaitTask(chat->react(2, "🔥"));
        QCOMPARE(chat->state().value()->at(1).reaction, QStringLiteral("🔥"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);
        // With three messages the middle one, message 2, is row 1 both oldest first and newest
        // first, so the reaction reads back through ReactionRole at that row.
        QCOMPARE(chat->messages()->data(chat->messages()->index(1), MessageListModel::ReactionRole),
                 QVariant(QStringLiteral("🔥")));
        spin(50);
        QCOMPARE(count("GET", "/api/v1/matchups"), 0); // a reaction reloads nothing

        // Deletion removes the single row 1 without inserting anything and then reloads the
        // matchups list.
        awaitTask(chat->deleteMessage(2));
        QCOMPARE(count("DELETE", "/api/v1/messages/2"), 1);
        QCOMPARE(held(), (QList<qint64>{1, 3}));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 1);
        QCOMPARE(inserted.size(), 0);
        QTRY_COMPARE(count("GET", "/api/v1/matchups"), 1);
    }

    void invalidateLoadsAnew()
    {
        loadChat({1, 2}, 2);
        peer.answer("GET", messagesPath, {200, pageJson({3})});
        // invalidate drops the held messages and the page count, so hasMore is false until the new
        // first page arrives, and that page posts a read again.
        chat->invalidate();
        QVERIFY(chat->state().isLoading());
        QVERIFY(!chat->hasMore());
        QTRY_COMPARE(held(), (QList<qint64>{3}));
        QCOMPARE(count("POST", "/api/v1/matchups/5/read"), 1);
    }

    void matchupsReload()
    {
        // unreadTotal sums unread_count, counting a missing one as zero: 2 + 3 + 0 = 5.
        peer.answer(
            "GET", "/api/v1/matchups",
            {200, R"({"data":[{"id":1,"unread_count":2},{"id":2,"unread_count":3},{"id":3}]})"});
        awaitTask(matchups->reload());
        QCOMPARE(matchups->list()->count(), 3);
        QCOMPARE(matchups->unreadTotal(), 5);

        QSignalSpy removed(matchups->list(), &QAbstractItemModel::rowsRemoved);
        peer.answer("GET", "/api/v1/matchups",
                    {200, R"({"data":[{"id":1},{"id":3}]})", "application/json", 200});
        // The slowed reload keeps the old list visible while it runs; the model then drops the
        // missing row with one rowsRemoved.
        auto reloading = matchups->reload();
        QVERIFY(!matchups->state().isLoading()); // the old list stays meanwhile
        QCOMPARE(matchups->state().value()->size(), 3);
        awaitTask(std::move(reloading));
        QCOMPARE(matchups->state().value()->size(), 2);
        QCOMPARE(removed.size(), 1);
        // Neither remaining matchup carries an unread_count, so the total falls to 0.
        QCOMPARE(matchups->unreadTotal(), 0);

        peer.answer("GET", "/api/v1/matchups", {500, R"({"message":"Сбой списка"})"});
        awaitTask(matchups->reload()); // never throws: the error is the state
        QVERIFY(matchups->state().hasError());
        // The error message is the message field of the service's answer.
        QCOMPARE(matchups->state().errorMessage(), QStringLiteral("Сбой списка"));
    }

    void verificationSubmit()
    {
        VerificationRepository verificationRepository(api);
        peer.answer("GET", "/api/v1/verification",
                    {200, R"({"data":{"id":1,"status":"rejected"}})"});
        VerificationNotifier verification(verificationRepository);
        QTRY_VERIFY(verification.state().hasValue());
        // A rejected verification may be submitted again.
        QVERIFY(verification.state().value()->canSubmit());

        QTemporaryDir dir;
        QFile file(dir.filePath("me.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
        file.close();
        peer.answer("POST", "/api/v1/verification",
                    {201, R"({"data":{"id":2,"status":"pending"}})", "application/json", 100});
        auto submitting = verification.submit(file.fileName());
        // submit clears the value at once and shows loading until the answer arrives.
        QVERIFY(verification.state().isLoading());
        QVERIFY(!verification.state().hasValue());
        awaitTask(std::move(submitting));
        // A pending verification cannot be submitted again.
        QVERIFY(verification.state().value()->data->isPending());
        QVERIFY(!verification.state().value()->canSubmit());

        peer.clear();
        peer.answer("POST", "/api/v1/verification", {500, R"({"message":"Не принято"})"});
        awaitTask(verification.submit(file.fileName())); // never throws
        QVERIFY(verification.state().hasError());
        // After a failed submit the value stays empty and the state holds only the error.
        QVERIFY(!verification.state().hasValue());
        QCOMPARE(verification.state().errorMessage(), QStringLiteral("Не принято"));
        spin(300);
        QCOMPARE(peer.count(), 1); // nothing is sent again by itself
    }
};

VELMORA_TEST_GUILESS_MAIN(TestChatState)
#include "tst_chat_state.moc"
