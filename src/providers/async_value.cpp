/*
 * Implements the retry schedule and the state changes shared by every asynchronous value. Each
 * start, direct set, loading or error bumps a generation counter, and a computation's outcome is
 * applied only while its generation is still current, so late answers from superseded runs are
 * dropped. A failure carrying ApiException is retried on a single-shot timer whose delay
 * RetryPolicy gives for the retries done so far; a landed value or a fresh start resets that
 * count. Every state change emits changed.
 */
#include "async_value.h"

#include "core/next_signal.h"

std::optional<std::chrono::milliseconds> RetryPolicy::delayFor(int retry) const
{
    // With the defaults, retries 0 to 9 get a delay, so a failure after ten retries gets none.
    if (retry < 0 || retry >= maxRetries)
        return std::nullopt;
    auto delay = first;
    // Doubling stops once longest is reached, so large retry numbers cannot overflow: retry 5
    // gives 200·2^5 = 6400 ms, and retry 9 stays at 6400 ms.
    for (int i = 0; i < retry && delay < longest; ++i)
        delay *= 2;
    delay = std::min(delay, longest);
    // scale applies after the cap: with 0.01, retry 0 waits 2 ms.
    return std::chrono::milliseconds(qint64(double(delay.count()) * scale));
}

RetryPolicy &RetryPolicy::standard()
{
    static RetryPolicy policy;
    return policy;
}

AsyncHolder::AsyncHolder(QObject *parent)
    : QObject(parent)
{
    m_retryTimer.setSingleShot(true);
    // A retry keeps any value on screen as refreshing, and the new generation lets only this
    // attempt's answer count.
    connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        ++m_retries;
        ++m_generation;
        m_refreshing = true;
        emit changed();
        launch(m_generation);
    });
}

void AsyncHolder::invalidate()
{
    start(true);
}

void AsyncHolder::reload()
{
    start(false);
}

QCoro::Task<> AsyncHolder::refresh()
{
    QPointer<AsyncHolder> alive(this);
    invalidate();
    while (alive && (isLoading() || isRefreshing()))
        co_await NextSignal(this, &AsyncHolder::changed);
}

void AsyncHolder::markStale()
{
    m_stale = true;
}

bool AsyncHolder::refreshIfDue(int maxAgeMs)
{
    // A computation already under way is left alone, so repeated calls do not pile up runs.
    if (m_status == Status::Loading || m_refreshing)
        return false;
    // Nothing having landed yet counts as old.
    const bool old = !m_settled.isValid() || m_settled.hasExpired(maxAgeMs);
    if (!m_stale && !old)
        return false;
    invalidate();
    return true;
}

void AsyncHolder::setLoading()
{
    ++m_generation;
    m_retryTimer.stop();
    dropValue();
    m_status = Status::Loading;
    m_refreshing = false;
    m_error = nullptr;
    m_errorMessage.clear();
    emit changed();
}

void AsyncHolder::amendData()
{
    // A computation is under way exactly while loading; it goes on behind the new value.
    m_refreshing = m_refreshing || m_status == Status::Loading;
    m_status = Status::Data;
    m_error = nullptr;
    m_errorMessage.clear();
    emit changed();
}

void AsyncHolder::start(bool keepValue)
{
    m_stale = false;
    m_retryTimer.stop();
    m_retries = 0;
    ++m_generation;
    if (keepValue && hasValue()) {
        m_refreshing = true;
    } else {
        dropValue();
        m_status = Status::Loading;
        m_refreshing = false;
        m_error = nullptr;
        m_errorMessage.clear();
    }
    emit changed();
    launch(m_generation);
}

void AsyncHolder::setData()
{
    ++m_generation; // a value set directly wins over any computation still under way
    m_retryTimer.stop();
    m_settled.start();
    m_status = Status::Data;
    m_refreshing = false;
    m_error = nullptr;
    m_errorMessage.clear();
    emit changed();
}

void AsyncHolder::setError(std::exception_ptr error)
{
    ++m_generation;
    m_retryTimer.stop();
    m_status = Status::Error;
    m_refreshing = false;
    m_error = error;
    m_errorMessage = ::displayText(error);
    emit changed();
}

void AsyncHolder::finishWithValue(quint64 generation)
{
    if (!isCurrent(generation))
        return;
    m_retries = 0;
    m_status = Status::Data;
    m_refreshing = false;
    m_error = nullptr;
    m_errorMessage.clear();
    m_settled.start();
    emit changed();
}

void AsyncHolder::finishWithError(quint64 generation, std::exception_ptr error)
{
    if (!isCurrent(generation))
        return;
    m_status = Status::Error;
    m_refreshing = false;
    m_error = error;
    m_errorMessage = ::displayText(error);
    // An error restarts the age clock too, so refreshIfDue leaves a failed holder alone until it
    // ages out or is marked stale.
    m_settled.start();
    emit changed();

    // Only failed exchanges are worth another try; a reading error will fail the same way.
    bool retryable = false;
    try {
        // Rethrowing is how the type of the exception inside an exception_ptr is tested here.
        std::rethrow_exception(error);
    } catch (const ApiException &) {
        retryable = true;
    } catch (...) {
    }
    if (!retryable)
        return;
    if (const auto delay = RetryPolicy::standard().delayFor(m_retries))
        m_retryTimer.start(*delay);
}
