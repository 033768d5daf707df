#pragma once

#include "core/api_exception.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

// When a failed computation is tried again: up to 10 retries, the first after 200 ms, each
// delay doubled, never more than 6.4 s apart. Tests shrink the delays with `scale`.
struct RetryPolicy
{
    int maxRetries = 10;
    std::chrono::milliseconds first{200};
    std::chrono::milliseconds longest{6400};
    double scale = 1.0;

    // The delay before retry number `retry` (0-based), or nothing when retries are used up.
    std::optional<std::chrono::milliseconds> delayFor(int retry) const;

    static RetryPolicy &standard(); // the run's policy; tests may shorten it
};

// The non-template half of an asynchronous value: what QML watches. The value is loading,
// holds data, or holds an error; while it is recomputed after being marked stale the previous
// value stays visible and `refreshing` is set. A newer computation always wins over an older
// one that answers late.
//
// This is also the one object through which QML sees any asynchronous value: its state, the
// value itself as `data`, the error's display text, and retry().
class AsyncHolder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the scope")
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed FINAL)
    Q_PROPERTY(QVariant data READ data NOTIFY changed FINAL)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY changed FINAL)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed FINAL)
    Q_PROPERTY(bool refreshing READ isRefreshing NOTIFY changed FINAL)

public:
    enum class Status { Loading, Data, Error };

    explicit AsyncHolder(QObject *parent = nullptr);

    Status status() const { return m_status; }
    bool isLoading() const { return m_status == Status::Loading; }
    bool hasError() const { return m_status == Status::Error; }
    virtual bool hasValue() const = 0;
    // The value for QML, or an invalid QVariant without one.
    virtual QVariant data() const = 0;
    bool isRefreshing() const { return m_refreshing; }
    std::exception_ptr error() const { return m_error; }
    // The display text: an ApiException's message, any other error's own text.
    QString errorMessage() const { return m_errorMessage; }
    int retriesDone() const { return m_retries; }

    // Mark stale: compute again, keeping the current value visible meanwhile.
    Q_INVOKABLE void invalidate();
    // Show loading (no value), then compute again.
    Q_INVOKABLE void reload();
    // The error state's "Повторить": compute again, keeping a value if there is one.
    Q_INVOKABLE void retry() { invalidate(); }
    // Mark stale and wait until the recomputation has landed (a value or an error).
    QCoro::Task<> refresh();

    // Something changed on the service that this holder shows: the next screen that shows it
    // fetches it again (refreshIfDue); nothing is fetched for a holder nobody looks at.
    Q_INVOKABLE void markStale();
    bool isStale() const { return m_stale; }
    // What a screen calls when it becomes visible: computes again, keeping the value on screen,
    // when the holder was marked stale or its value is older than `maxAgeMs`. Returns whether it
    // did. A holder that is loading or has no computation of its own is left as it is.
    Q_INVOKABLE bool refreshIfDue(int maxAgeMs = defaultMaxAgeMs);
    static constexpr int defaultMaxAgeMs = 60000;

    // For holders that produce their outcome themselves rather than by computing: loading
    // without a value, or an error (no automatic retry). Either cancels a computation under way.
    void setLoading();
    void setError(std::exception_ptr error);

signals:
    void changed();

protected:
    // Starts computation number `generation`; the subclass calls finish*() with its outcome.
    virtual void launch(quint64 generation) = 0;
    virtual void dropValue() = 0;

    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    void finishWithValue(quint64 generation);
    void finishWithError(quint64 generation, std::exception_ptr error);
    void start(bool keepValue);
    void setData();
    void amendData();

private:
    Status m_status = Status::Loading;
    bool m_refreshing = false;
    std::exception_ptr m_error;
    QString m_errorMessage;
    quint64 m_generation = 0;
    int m_retries = 0;
    QTimer m_retryTimer;
    bool m_stale = false;
    QElapsedTimer m_settled; // since the last value or error landed
};

// An asynchronous value of T computed by `compute`. It starts computing right after creation
// (holders are created on first read). Notifiers may also set the value directly.
template<typename T>
class AsyncValue : public AsyncHolder
{
public:
    using Compute = std::function<QCoro::Task<T>()>;

    explicit AsyncValue(Compute compute, QObject *parent = nullptr)
        : AsyncHolder(parent)
        , m_compute(std::move(compute))
    {
        QTimer::singleShot(0, this, [this] {
            if (!m_started)
                start(hasValue()); // keep a value amended before the first computation
        });
    }

    bool hasValue() const override { return m_value.has_value(); }
    QVariant data() const override { return m_value ? QVariant::fromValue(*m_value) : QVariant(); }
    const std::optional<T> &value() const { return m_value; }

    void setValue(T value)
    {
        m_started = true;
        m_value = std::move(value);
        setData();
    }

    // A local edit of the value that lets a computation under way land afterwards; that
    // computation must then build on value() as it is when it lands.
    void amendValue(T value)
    {
        m_value = std::move(value);
        amendData();
    }

    void setCompute(Compute compute) { m_compute = std::move(compute); }

protected:
    void launch(quint64 generation) override
    {
        m_started = true;
        run(generation);
    }
    void dropValue() override { m_value.reset(); }

private:
    QCoro::Task<> run(quint64 generation)
    {
        QPointer<AsyncHolder> alive(this);
        std::optional<T> result;
        std::exception_ptr error;
        try {
            result = co_await m_compute();
        } catch (...) {
            error = std::current_exception();
        }
        if (!alive || !isCurrent(generation))
            co_return;
        if (error) {
            finishWithError(generation, error);
        } else {
            m_value = std::move(result);
            finishWithValue(generation);
        }
    }

    Compute m_compute;
    std::optional<T> m_value;
    bool m_started = false;
};
