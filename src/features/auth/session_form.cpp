/*
 * Shares the sign-in and registration forms' session pointer, busy flag and error line. setSession
 * follows the session's state so that a sign-out reason shows as the form's error. send runs a
 * request through attempt and turns its Outcome into the error line. The busy flag is cleared and
 * changed() is emitted when the request ends.
 */
#include "session_form.h"

#include "core/logging.h"
#include "providers/outcome.h"

#include <QCoroTask>
#include <QDebug>

void SessionForm::setSession(SessionNotifier *session)
{
    if (session == m_session)
        return;
    // The old session's stateChanged must stop calling showReason, which would read that old
    // session.
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (m_session) {
        // Why the user was signed out (a banned account) is the first thing the form says.
        const auto showReason = [this] {
            if (m_session->status() == SessionNotifier::Guest && !m_session->message().isEmpty())
                setError(m_session->message());
        };
        connect(m_session, &SessionNotifier::stateChanged, this, showReason);
        // Running it once now shows a reason that was already there when the form was attached.
        showReason();
    }
    emit sessionChanged();
}

void SessionForm::setError(const QString &error)
{
    m_error = error;
    emit changed();
}

void SessionForm::send(std::function<QCoro::Task<>(SessionNotifier &)> request)
{
    // The busy flag is set before the request starts, so canSubmit refuses a second press until
    // the outcome arrives.
    m_busy = true;
    m_error.clear();
    emit changed();

    // The form is the context object, which ties the continuation to the form's lifetime.
    QCoro::connect(attempt(request(*m_session), {}, AlsoFailing::Anything), this,
                   [this](const Outcome &outcome) {
                       QString error = outcome.message;
                       if (outcome.fault) {
                           // Not a refusal but a fault of our own: the user still learns that
                           // nothing happened.
                           qCWarning(lcSession).noquote() << "Запрос формы не выполнен: " << error;
                           error
                               = QStringLiteral("Не удалось выполнить запрос. Попробуйте ещё раз.");
                       }
                       // A successful outcome clears the line even if it carries a message; only a
                       // failure shows `error`.
                       m_error = outcome.isFailed() ? error : QString();
                       m_busy = false;
                       emit changed();
                   });
}
