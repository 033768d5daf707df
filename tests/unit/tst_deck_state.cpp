/*
 * Drives DeckNotifier and AppScope providers against an HttpPeer that answers queued responses by
 * method and path and records each request. The fixture chains a memory store, TokenStorage,
 * ApiClient and DiscoverRepository. Each test gets fresh filters, and loadDeck builds the notifier
 * once a deck answer is queued. The slots cover a swipe removing its card and refetching a short
 * deck, a failed swipe, a batch landing mid-swipe, filter changes, a reload error, and the
 * per-provider holders of AppScope.
 */
#include "app/app_scope.h"
#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/token_storage.h"
#include "data/repositories/discover_repository.h"
#include "models/deck.h"
#include "providers/chat_notifier.h"
#include "providers/deck_filters_notifier.h"
#include "providers/deck_notifier.h"

#include "support/await.h"
#include "support/http_peer.h"
#include "support/test_registry.h"

#include <QTest>

namespace {
// Cards are named N<id>, can_rewind is false and the boost flag is set as given; {1, 2} yields
// data [{"id":1,"name":"N1"},{"id":2,"name":"N2"}].
QByteArray deckJson(const QList<qint64> &ids, bool boosted = true)
{
    QByteArray cards;
    for (qint64 id : ids)
        cards += (cards.isEmpty() ? "" : ",")
                 + QStringLiteral(R"({"id":%1,"name":"N%1"})").arg(id).toUtf8();
    return R"({"data":[)" + cards + R"(],"meta":{"can_rewind":false,"attention":{"is_boosted":)"
           + (boosted ? "true" : "false") + "}}}";
}

// A state without a deck gives an empty list, so QTRY comparisons can poll before any value
// exists.
QList<qint64> idsOf(const std::optional<Deck> &deck)
{
    QList<qint64> ids;
    for (const UserCard &c : deck ? deck->cards : QList<UserCard>())
        ids.append(c.id);
    return ids;
}

// Inclusive at both ends: range(1, 4) is {1, 2, 3, 4}, and a start above the end gives an empty
// list.
QList<qint64> range(qint64 from, qint64 to)
{
    QList<qint64> ids;
    for (qint64 id = from; id <= to; ++id)
        ids.append(id);
    return ids;
}
} // namespace

class TestDeckState : public QObject
{
    Q_OBJECT

    HttpPeer peer;
    // Declaration order is construction order: tokens needs store and the peer's URL, api needs
    // tokens, and repository needs api.
    MemoryStore store;
    TokenStorage tokens{store, peer.baseUrl()};
    ApiClient api{tokens, {}, peer.baseUrl() + "/api/v1"};
    DiscoverRepository repository{api};
    std::unique_ptr<DeckFiltersNotifier> filters;
    std::unique_ptr<DeckNotifier> deck;

    // Counts only discover requests among those recorded since the peer's last clear; each bool
    // adds 0 or 1.
    int deckRequests() const
    {
        int n = 0;
        for (const auto &r : peer.requests())
            n += r.path == "/api/v1/discover";
        return n;
    }

    // The answer is queued first because constructing the notifier starts the first fetch.
    // Clearing afterwards makes each test's counts start at zero.
    void loadDeck(const QList<qint64> &ids)
    {
        peer.answer("GET", "/api/v1/discover", {200, deckJson(ids)});
        deck = std::make_unique<DeckNotifier>(repository, *filters);
        QTRY_VERIFY(deck->state().hasValue());
        peer.clear();
    }

private slots:
    // With no retries, each error answer (422, 500) is final and a failed request is never
    // repeated into the counts.
    void initTestCase() { RetryPolicy::standard().maxRetries = 0; }
    void init()
    {
        peer.clear();
        // Fallback for requests without their own answer, such as the swipe POST in swipe(), whose
        // "{}" reads as no match.
        peer.answerAll({200, "{}"});
        filters = std::make_unique<DeckFiltersNotifier>();
    }
    void cleanup()
    {
        // The notifier goes before the filters it was built from.
        deck.reset();
        filters.reset();
    }

    // The card leaves after the answer; fewer than 3 left refetches behind the remaining cards.
    void swipe_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<bool>("refetch");
        QTest::newRow("leaves 3") << 4 << false;
        QTest::newRow("leaves 2") << 3 << true;
    }
    void swipe()
    {
        QFETCH(int, cards);
        QFETCH(bool, refetch);
        loadDeck(range(1, cards));
        // A delayed answer, so the refetch is still pending when isRefreshing is read straight
        // after the swipe.
        peer.answer("GET", "/api/v1/discover",
                    {200, deckJson({20, 21, 22, 23}), "application/json", 200});

        // Expected cards after swiping card 2: with three cards, {1, 3}.
        QList<qint64> left = range(1, cards);
        left.removeAll(2);

        const SwipeResult result = awaitTask(deck->swipe(2, SwipeAction::Like));
        QVERIFY(!result.isMatch());
        const Deck &now = *deck->state().value();
        QCOMPARE(idsOf(now), left);
        // canRewind turns true after a swipe even though the loaded deck said false; isBoosted
        // keeps the loaded true.
        QVERIFY(now.canRewind);
        QVERIFY(now.isBoosted);
        QVERIFY(!deck->state().isLoading());
        QCOMPARE(deck->state().isRefreshing(), refetch);
        if (refetch) {
            QTRY_COMPARE(idsOf(deck->state().value()), (QList<qint64>{20, 21, 22, 23}));
        } else {
            // Waits past the refetch delay, so any stray fetch would have replaced the cards by
            // now.
            spin(300);
            QCOMPARE(idsOf(deck->state().value()).size(), cards - 1);
        }
        QCOMPARE(deckRequests(), refetch ? 1 : 0);
    }

    void swipeFailureLeavesDeck()
    {
        loadDeck({1, 2});
        const Deck before = *deck->state().value();
        peer.answer("POST", "/api/v1/swipes", {422, R"({"message":"Уже оценено"})"});
        // A 422 comes back as ApiException; the deck, its refresh flag and the request count stay
        // as before.
        QVERIFY_THROWS_EXCEPTION(ApiException, awaitTask(deck->swipe(1, SwipeAction::Pass)));
        spin(100);
        QCOMPARE(*deck->state().value(), before);
        QVERIFY(!deck->state().isRefreshing());
        QCOMPARE(deckRequests(), 0);
    }

    // A batch that lands while the swipe is on its way is the one the card leaves.
    void swipeUsesDeckOfItsAnswer()
    {
        loadDeck({1, 2, 3, 4, 5});
        // The swipe's answer is held back so the invalidated fetch lands first. The removal then
        // applies to that new batch, taking 1 out of {1, 6, 7, 8}.
        peer.answer("POST", "/api/v1/swipes", {200, "{}", "application/json", 300});
        peer.answer("GET", "/api/v1/discover", {200, deckJson({1, 6, 7, 8})});
        auto swiping = deck->swipe(1, SwipeAction::Like);
        deck->state().invalidate();
        QTRY_COMPARE(idsOf(deck->state().value()), (QList<qint64>{1, 6, 7, 8}));
        awaitTask(std::move(swiping));
        QCOMPARE(idsOf(deck->state().value()), (QList<qint64>{6, 7, 8}));
    }

    // Each real filter change fetches anew behind a loading view, with the filters' query.
    void filtersRebuild()
    {
        loadDeck({1, 2, 3});
        QCOMPARE(filters->toggleVerified(), (DeckFilters{false, true, false}));
        // A filter change drops the value and shows loading, unlike a swipe refetch, which keeps
        // the cards while refreshing.
        QVERIFY(deck->state().isLoading());
        QVERIFY(!deck->state().hasValue());
        QTRY_VERIFY(deck->state().hasValue());
        QCOMPARE(peer.last().rawQuery, QByteArray("verified=true"));

        filters->toggleCommonInterests();
        QTRY_COMPARE(deckRequests(), 2);
        QCOMPARE(peer.last().rawQuery, QByteArray("verified=true&common_interests=true"));

        QCOMPARE(filters->reset(), DeckFilters());
        QTRY_COMPARE(deckRequests(), 3);
        QCOMPARE(peer.last().rawQuery, QByteArray());
        QTRY_VERIFY(deck->state().hasValue());

        filters->reset(); // nothing changes, nothing is fetched
        spin(100);
        QCOMPARE(deckRequests(), 3);
        QVERIFY(!filters->isActive());
    }

    void reloadEndsInError()
    {
        loadDeck({1});
        peer.answer("GET", "/api/v1/discover", {500, R"({"message":"Сбой колоды"})"});
        // reload also drops the value; the error text is the body's message field.
        deck->reload();
        QVERIFY(deck->state().isLoading());
        QTRY_VERIFY(deck->state().hasError());
        QCOMPARE(deck->state().errorMessage(), QStringLiteral("Сбой колоды"));
        QVERIFY(!deck->state().hasValue());
    }

    // The scope hands out one holder per provider; likes keep their list while refetching.
    void scopeProviders()
    {
        AppScope::Overrides overrides;
        overrides.secureStore = std::make_unique<MemoryStore>();
        overrides.apiBaseUrl = peer.baseUrl() + "/api/v1";
        AppScope scope(std::move(overrides));
        // The same matchup id returns the same pointer; another id gets its own holder that
        // reports that id.
        QCOMPARE(scope.chatProvider(5), scope.chatProvider(5));
        QVERIFY(scope.chatProvider(5) != scope.chatProvider(6));
        QCOMPARE(scope.chatProvider(6)->matchupId(), 6);
        QCOMPARE(scope.deckProvider(), scope.deckProvider());

        peer.answer("GET", "/api/v1/likes",
                    {200, R"({"data":[{"id":1,"name":"А"}],"meta":{"total":4}})"});
        auto *likes = scope.likesProvider();
        QTRY_VERIFY(likes->hasValue());
        QCOMPARE(likes->value()->total, 4);
        peer.answer("GET", "/api/v1/likes", {200, R"({"data":[]})", "application/json", 200});
        // invalidate keeps the old list (one card, total 4) while refreshing; the new body has no
        // meta, so total becomes 0.
        likes->invalidate();
        QVERIFY(likes->isRefreshing());
        QCOMPARE(likes->value()->cards.size(), 1);
        QTRY_COMPARE(likes->value()->total, 0);

        // The scope's deck provider refetches with the toggled filter's query.
        scope.deckFiltersProvider()->toggleOnline();
        QTRY_VERIFY(peer.last().rawQuery == "online=true");
    }
};

VELMORA_TEST_GUILESS_MAIN(TestDeckState)
#include "tst_deck_state.moc"
