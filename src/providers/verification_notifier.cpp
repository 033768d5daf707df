/*
 * Runs a selfie submission through the repository and mirrors it in an AsyncValue whose loader
 * reads the repository's state. submit marks it loading, captures either the result or the
 * exception, and applies that only if the notifier outlived the await.
 */
#include "verification_notifier.h"

#include "data/repositories/verification_repository.h"

#include <QPointer>

VerificationNotifier::VerificationNotifier(VerificationRepository &repository, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
    , m_state([this] { return m_repository.state(); }, this)
{}

QCoro::Task<> VerificationNotifier::submit(QString file)
{
    QPointer<VerificationNotifier> alive(this);
    m_state.setLoading();
    std::optional<VerificationState> submitted;
    std::exception_ptr error;
    try {
        submitted = co_await m_repository.submit(std::move(file));
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive)
        co_return;
    if (submitted)
        m_state.setValue(std::move(*submitted));
    else
        m_state.setError(error);
}
