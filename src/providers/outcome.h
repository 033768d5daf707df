#pragma once

#include "core/ask.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <type_traits>

// What a screen action came to, for its screen to say: dismissed (the user said no, or nothing
// was asked of the service; nothing to show), done (with the text that confirms it, if any), or
// failed (with the text of the error). A facade's flow returns one; the controller shows it.
struct Outcome
{
    enum class Kind { Dismissed, Done, Failed };

    Kind kind = Kind::Dismissed;
    QString message;
    // Failed by an error of our own rather than by the service: `message` is its text form,
    // for the log.
    bool fault = false;

    static Outcome dismissed() { return {}; }
    static Outcome done(QString message = {}) { return {Kind::Done, std::move(message)}; }
    static Outcome failed(QString message, bool fault = false)
    {
        return {Kind::Failed, std::move(message), fault};
    }

    bool isDone() const { return kind == Kind::Done; }
    bool isFailed() const { return kind == Kind::Failed; }
    // Something for the screen to say: the confirmation, or the error.
    bool hasMessage() const { return !message.isEmpty(); }
};

// An outcome with what the action gave when it was done.
template<typename T>
struct OutcomeOf : Outcome
{
    std::optional<T> value;
};

// Which errors end an attempt as failed besides the service's refusal (an ApiException, with
// its message): none (any other error goes on to the caller), an answer that could not be read
// too, or any error at all (said as displayText() does).
enum class AlsoFailing { Nothing, Unreadable, Anything };

// Awaits `work`: done with `doneText`, or failed with the text of the error.
QCoro::Task<Outcome> attempt(QCoro::Task<> work, QString doneText = {},
                             AlsoFailing also = AlsoFailing::Nothing);

// Asks, and with an answer (for a yes/no question: a yes) attempts what `act(answer)` starts.
// Dismissed without an answer, or when `owner` (the facade) is gone by then.
template<typename T, typename Act>
QCoro::Task<Outcome> askThenAttempt(QPointer<QObject> owner, Ask<T> ask, Act act,
                                    QString doneText = {})
{
    const std::optional<T> answer = co_await ask();
    if (!owner || !answer)
        co_return Outcome::dismissed();
    if constexpr (std::is_same_v<T, bool>) {
        if (!*answer)
            co_return Outcome::dismissed();
    }
    QCoro::Task<> work = act(*answer);
    co_return co_await attempt(std::move(work), std::move(doneText));
}
