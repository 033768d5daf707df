/*
 * Runs the flows for reporting and blocking: the user's answer is awaited, the facade is checked
 * to be still alive, and only then is the action attempted and its result turned into an Outcome.
 */
#include "person_flows.h"

QCoro::Task<Outcome> PersonFlows::report(QPointer<QObject> facade, Ask<QVariantMap> sheet,
                                         std::function<QCoro::Task<>(ReportChoice)> send)
{
    const std::optional<QVariantMap> answer = co_await sheet();
    if (!facade || !answer)
        co_return Outcome::dismissed();
    // A sheet answer that yields no choice ends dismissed, with nothing sent.
    const std::optional<ReportChoice> choice = ReportChoice::fromAnswer(*answer);
    if (!choice)
        co_return Outcome::dismissed();
    QCoro::Task<> sending = send(*choice);
    co_return co_await attempt(std::move(sending), reported);
}

QCoro::Task<Outcome> PersonFlows::block(QPointer<QObject> facade, Ask<bool> confirm,
                                        std::function<QCoro::Task<>()> block, QString doneText)
{
    return askThenAttempt<bool>(
        std::move(facade), std::move(confirm), [block = std::move(block)](bool) { return block(); },
        std::move(doneText));
}
