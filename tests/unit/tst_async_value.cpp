#include "core/next_signal.h"
#include "models/json_read.h"
#include "providers/async_value.h"

#include "support/await.h"
#include "support/test_registry.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;

class Pinger : public QObject
{
    Q_OBJECT
signals:
    void ping(int n);
};

class TestAsyncValue : public QObject
{
    Q_OBJECT
private slots:
    void init() { RetryPolicy::standard() = RetryPolicy(); }

    void delays()
    {
        const RetryPolicy policy;
        QList<qint64> delays;
        for (int i = 0; i < 12; ++i) {
            if (const auto d = policy.delayFor(i))
                delays << d->count();
        }
        QCOMPARE(delays, (QList<qint64>{200, 400, 800, 1600, 3200, 6400, 6400, 6400, 6400, 6400}));
    }

    void retriesFailedExchangesOnly_data()
    {
        QTest::addColumn<bool>("apiFailure");
        QTest::addColumn<int>("calls");
        QTest::newRow("ApiException: 1 + 10 retries") << true << 11;
        QTest::newRow("reading error: no retry") << false << 1;
    }
    void retriesFailedExchangesOnly()
    {
        QFETCH(bool, apiFailure);
        QFETCH(int, calls);
        RetryPolicy::standard().scale = 0.005; // 1 ms … 32 ms
        int count = 0;
        AsyncValue<int> value([&]() -> QCoro::Task<int> {
            ++count;
            if (apiFailure)
                throw ApiException("Нет связи");
            throw JsonReadError("Deck", "data", "not a list");
            co_return 0;
        });
        // An unreadable answer reads as a Russian sentence; its detail goes to the log only.
        if (!apiFailure)
            QTest::ignoreMessage(QtWarningMsg, "Ответ сервера не прочитан: Deck.data: not a list");
        spin(600);
        QCOMPARE(count, calls);
        QVERIFY(value.hasError());
        QCOMPARE(value.errorMessage(), apiFailure
                                           ? QStringLiteral("Нет связи")
                                           : QStringLiteral("Не удалось прочитать ответ сервера."));
    }

    void retrySucceedsLater()
    {
        RetryPolicy::standard().scale = 0.01;
        int count = 0;
        AsyncValue<int> value([&]() -> QCoro::Task<int> {
            if (++count < 3)
                throw ApiException("Сервер не отвечает. Проверьте соединение.");
            co_return 7;
        });
        QTRY_VERIFY(value.hasValue());
        QCOMPARE(*value.value(), 7);
        QVERIFY(!value.hasError());
        QCOMPARE(count, 3);
    }

    void staleKeepsValueReloadDropsIt()
    {
        int next = 1;
        int delayMs = 0;
        AsyncValue<int> value([&]() -> QCoro::Task<int> {
            const int result = next++;
            if (delayMs)
                co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
            co_return result;
        });
        QVERIFY(value.isLoading());
        QTRY_VERIFY(value.hasValue());
        QCOMPARE(*value.value(), 1);

        delayMs = 50;
        value.invalidate();
        QVERIFY(value.isRefreshing());
        QCOMPARE(*value.value(), 1); // still visible while refreshing
        QTRY_COMPARE(*value.value(), 2);
        QVERIFY(!value.isRefreshing());

        value.reload();
        QVERIFY(value.isLoading());
        QVERIFY(!value.hasValue());
        QTRY_COMPARE(value.value().value_or(0), 3);
    }

    // A screen that becomes visible fetches again only what is stale or old, keeping the value.
    void refreshIfDue()
    {
        int next = 1;
        AsyncValue<int> value([&]() -> QCoro::Task<int> { co_return next++; });
        QVERIFY(!value.refreshIfDue()); // still loading
        QTRY_VERIFY(value.hasValue());
        QVERIFY(!value.refreshIfDue()); // fresh
        value.markStale();
        QVERIFY(value.isStale());
        QVERIFY(value.refreshIfDue());
        QVERIFY(!value.isStale());
        QTRY_COMPARE(*value.value(), 2);
        QVERIFY(!value.refreshIfDue());
        bool due = false; // older than no time at all, once a millisecond has passed
        QTRY_VERIFY((due = due || value.refreshIfDue(0)));
        QTRY_COMPARE(*value.value(), 3);
        // Emptied (signed out): nothing is fetched until a reload.
        value.setLoading();
        value.markStale();
        QVERIFY(!value.refreshIfDue());
        QVERIFY(!value.hasValue());
    }

    // A wait takes the first emission after it began, once: a second emission in the same
    // go is not handed to the wait that follows (it would resume a wait that has moved on).
    void nextSignalTakesOnlyWhatItWaitedFor()
    {
        Pinger pinger;
        QList<int> heard;
        auto listen = [&]() -> QCoro::Task<> {
            for (int i = 0; i < 2; ++i) {
                const auto [n] = co_await NextSignal(&pinger, &Pinger::ping);
                heard << n;
            }
        };
        auto running = listen();
        emit pinger.ping(1);
        emit pinger.ping(2); // before the first was delivered: nobody waits for it
        spin(20);
        QCOMPARE(heard, QList<int>{1});
        emit pinger.ping(3);
        QTRY_COMPARE(heard, (QList<int>{1, 3}));
    }

    // A refresh waits through several changes that come in one go (loading, then the answer
    // at once); each must wake the wait once, never a wait that has moved on.
    void refreshOutlivesChangesInARow()
    {
        int next = 0;
        AsyncValue<int> value([&]() -> QCoro::Task<int> { co_return ++next; });
        QTRY_VERIFY(value.hasValue());
        for (int round = 0; round < 50; ++round) {
            awaitTask(value.refresh());
            // Changes emitted back to back while nobody waits any more.
            value.invalidate();
            value.invalidate();
        }
        QTRY_VERIFY(!value.isRefreshing());
        QVERIFY(*value.value() > 50);
    }

    void newerComputationWins()
    {
        int next = 0;
        AsyncValue<int> value([&]() -> QCoro::Task<int> {
            const int n = ++next;
            // The first computation answers last.
            co_await QCoro::sleepFor(n == 1 ? 150ms : 20ms);
            co_return n;
        });
        spin(5);
        value.invalidate();
        spin(300);
        QCOMPARE(*value.value(), 2);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestAsyncValue)
#include "tst_async_value.moc"
