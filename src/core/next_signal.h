#pragma once

#include <QMetaObject>
#include <QObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

// Waits for the next emission of a signal: `auto [a, b] = co_await NextSignal(obj, &T::sig);`.
// QCoro's signal awaiter resumes through a queued call that nothing cancels, so a signal
// emitted twice before the first delivery resumes a frame that has already moved on (or is
// gone). This one takes the first emission only and resumes through a context object that
// dies with the awaiter, so a delivery that comes too late is dropped with it.
template<typename Sender, typename... Args>
class NextSignal
{
public:
    using Result = std::tuple<std::decay_t<Args>...>;

    NextSignal(Sender *sender, void (Sender::*signal)(Args...))
        : m_sender(sender)
        , m_signal(signal)
    {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        QObject *context = m_context.get();
        QObject::connect(
            m_sender, m_signal, context,
            [this, context, waiting](const std::decay_t<Args> &...args) {
                m_result.emplace(args...);
                // Never resumed inside the emission: the sender finishes its own work first.
                QMetaObject::invokeMethod(
                    context, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
            },
            Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    }

    Result await_resume() { return std::move(*m_result); }

private:
    Sender *m_sender;
    void (Sender::*m_signal)(Args...);
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    std::optional<Result> m_result;
};
