// How a screen action runs: a facade's flow asks, calls and says what came of it (an Outcome),
// and a controller starts it with QCoro::connect, whose continuation is dropped when the
// controller is gone while the flow itself goes on.
#include "core/api_exception.h"
#include "providers/outcome.h"
#include "providers/person_flows.h"

#include "support/await.h"
#include "support/test_registry.h"

#include <QCoroTimer>
#include <QTest>

#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {
// Selects how work() ends: normally, with an ApiException carrying a message and 422, with
// UnreadableAnswer, or with a plain std::runtime_error.
enum class Ending { Done, Refused, Unreadable, Fault };

// The 1 ms sleep makes every ending arrive after a real suspension through the event loop, not
// synchronously inside attempt.
QCoro::Task<> work(Ending ending)
{
    co_await QCoro::sleepFor(1ms);
    switch (ending) {
    case Ending::Done:
        co_return;
    case Ending::Refused:
        // This message is the exact text the "refused" row expects as the outcome's message.
        throw ApiException(QStringLiteral("Отказано"), 422);
    case Ending::Unreadable:
        throw UnreadableAnswer();
    case Ending::Fault:
        throw std::runtime_error("broken");
    }
}

// The answer arrives after 5 ms, well after work's 1 ms. That gives askedFirst time to delete the
// owner while the question is still open.
template<typename T>
QCoro::Task<std::optional<T>> answerLater(std::optional<T> answer)
{
    co_await QCoro::sleepFor(5ms);
    co_return answer;
}

// The answer is captured by value, so every call of the returned Ask starts a new task with the
// same answer.
template<typename T>
Ask<T> answering(std::optional<T> answer)
{
    return [answer] { return answerLater<T>(answer); };
}
} // namespace

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(AlsoFailing)

class TestScreenActions : public QObject
{
    Q_OBJECT
private slots:
    void attemptSaysWhatCame_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<AlsoFailing>("also");
        QTest::addColumn<bool>("thrown"); // the error went on to the caller
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("fault");
        // Outcome kinds are compared as ints through the `kind` column. A `kind` of 0 is never
        // read, because the rows that throw skip the comparisons.
        const int done = int(Outcome::Kind::Done);
        const int failed = int(Outcome::Kind::Failed);
        QTest::newRow("done") << Ending::Done << AlsoFailing::Nothing << false << done << "Готово"
                              << false;
        QTest::newRow("refused") << Ending::Refused << AlsoFailing::Nothing << false << failed
                                 << "Отказано" << false;
        // The rows trace AlsoFailing: an ApiException becomes Failed even with Nothing.
        // UnreadableAnswer escapes unless Unreadable is given, and then becomes Failed with
        // userText. A runtime_error escapes under Unreadable and is turned into Failed only by
        // Anything, which sets fault and uses its text "broken".
        QTest::newRow("unreadable, not caught")
            << Ending::Unreadable << AlsoFailing::Nothing << true << 0 << QString() << false;
        QTest::newRow("unreadable") << Ending::Unreadable << AlsoFailing::Unreadable << false
                                    << failed << UnreadableAnswer::userText << false;
        QTest::newRow("fault, not caught")
            << Ending::Fault << AlsoFailing::Unreadable << true << 0 << QString() << false;
        QTest::newRow("fault") << Ending::Fault << AlsoFailing::Anything << false << failed
                               << "broken" << true;
    }
    void attemptSaysWhatCame()
    {
        QFETCH(Ending, ending);
        QFETCH(AlsoFailing, also);
        QFETCH(bool, thrown);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, fault);
        try {
            const Outcome outcome
                = awaitTask(attempt(work(ending), QStringLiteral("Готово"), also));
            QVERIFY(!thrown);
            QCOMPARE(int(outcome.kind), kind);
            QCOMPARE(outcome.message, message);
            QCOMPARE(outcome.fault, fault);
        } catch (const std::exception &) {
            // Reached only when attempt let the error through. The `thrown` column says whether
            // that was expected.
            QVERIFY(thrown);
        }
    }

    // Nothing is asked of the service without a yes, or when the facade went meanwhile.
    void askedFirst_data()
    {
        // An empty optional is a dismissed question, neither yes nor no.
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::addColumn<bool>("ownerGoes");
        QTest::addColumn<bool>("acted");
        QTest::newRow("yes") << std::optional<bool>(true) << false << true;
        QTest::newRow("no") << std::optional<bool>(false) << false << false;
        QTest::newRow("dismissed") << std::optional<bool>() << false << false;
        QTest::newRow("yes, facade gone") << std::optional<bool>(true) << true << false;
    }
    void askedFirst()
    {
        QFETCH(std::optional<bool>, answer);
        QFETCH(bool, ownerGoes);
        QFETCH(bool, acted);
        auto owner = std::make_unique<QObject>();
        int calls = 0;
        QCoro::Task<Outcome> flow = askThenAttempt<bool>(
            owner.get(), answering(answer),
            [&calls](bool) {
                ++calls;
                return work(Ending::Done);
            },
            QStringLiteral("Сделано"));
        // The owner is deleted while the 5 ms answer is still pending. The flow must therefore
        // check its owner after the question, or the "facade gone" row would act.
        if (ownerGoes)
            owner.reset();
        const Outcome outcome = awaitTask(std::move(flow));
        // `calls` counts act invocations. Only the "yes" row with a living owner reaches it.
        QCOMPARE(calls, acted ? 1 : 0);
        QCOMPARE(outcome.isDone(), acted);
        QCOMPARE(outcome.message, acted ? QStringLiteral("Сделано") : QString());
    }

    // The report sheet's answer: a reason (and a description when written), or nothing sent.
    void reportSendsTheChoice_data()
    {
        QTest::addColumn<QVariantMap>("answer");
        QTest::addColumn<QString>("sent"); // reason|description, or empty: nothing sent
        QTest::newRow("reason") << QVariantMap{{"reason", "spam"}} << "spam|-";
        QTest::newRow("with description")
            << QVariantMap{{"reason", "other"}, {"description", "Грубит"}} << "other|Грубит";
        QTest::newRow("no reason") << QVariantMap{{"description", "x"}} << QString();
    }
    void reportSendsTheChoice()
    {
        QFETCH(QVariantMap, answer);
        QFETCH(QString, sent);
        QObject facade;
        QString heard;
        const Outcome outcome = awaitTask(
            PersonFlows::report(&facade, answering(std::optional<QVariantMap>(answer)),
                                [&heard](const ReportChoice &choice) {
                                    // A missing description is written as "-", so "spam|-" differs
                                    // from an empty description.
                                    heard = choice.reason + "|" + choice.description.value_or("-");
                                    return work(Ending::Done);
                                }));
        QCOMPARE(heard, sent);
        // The outcome is done, with PersonFlows::reported as its message, exactly when a choice
        // was sent. Without a reason, nothing is sent and `heard` stays empty.
        QCOMPARE(outcome.isDone(), !sent.isEmpty());
        QCOMPARE(outcome.message, sent.isEmpty() ? QString() : PersonFlows::reported);
    }

    // The one way a controller starts a flow: the flow ends either way, the continuation runs
    // only while its controller lives.
    void continuationDroppedWithItsController()
    {
        // Each pass uses a fresh controller and fresh flags, so the two cases cannot see each
        // other's continuation.
        for (const bool controllerGoes : {false, true}) {
            auto controller = std::make_unique<QObject>();
            bool flowEnded = false;
            bool continued = false;
            QCoro::connect(
                [](bool &ended) -> QCoro::Task<Outcome> {
                    co_await QCoro::sleepFor(5ms);
                    ended = true;
                    co_return Outcome::done();
                }(flowEnded),
                controller.get(), [&continued](const Outcome &) { continued = true; });
            if (controllerGoes)
                controller.reset();
            QTRY_VERIFY(flowEnded);
            // The extra wait gives a continuation time to run if it is going to, so `continued ==
            // false` is not just an early read.
            QTest::qWait(5);
            QCOMPARE(continued, !controllerGoes);
        }
    }
};

VELMORA_TEST_GUILESS_MAIN(TestScreenActions)
#include "tst_screen_actions.moc"
