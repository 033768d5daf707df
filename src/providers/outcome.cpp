/*
 * Awaits a task and turns how it ends into an Outcome: a service refusal always fails with its
 * message, and other errors fail or are rethrown depending on `also`.
 */
#include "outcome.h"

#include "core/api_exception.h"

QCoro::Task<Outcome> attempt(QCoro::Task<> work, QString doneText, AlsoFailing also)
{
    try {
        co_await work;
    } catch (const ApiException &e) {
        co_return Outcome::failed(e.message());
    } catch (const UnreadableAnswer &) {
        if (also == AlsoFailing::Nothing)
            throw;
        co_return Outcome::failed(displayText(std::current_exception()));
    } catch (...) {
        if (also != AlsoFailing::Anything)
            throw;
        // `true` marks the failure as our own fault rather than the service's.
        co_return Outcome::failed(displayText(std::current_exception()), true);
    }
    co_return Outcome::done(std::move(doneText));
}
