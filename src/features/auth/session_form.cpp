#include "session_form.h"
#include "core/logging.h"

#include "core/api_exception.h"

#include <QDebug>

void SessionForm::setSession(SessionNotifier *session)
{
    if (session == m_session)
        return;
    m_session = session;
    emit sessionChanged();
}

void SessionForm::setError(const QString &error)
{
    m_error = error;
    emit changed();
}

void SessionForm::send(std::function<QCoro::Task<>(SessionNotifier &)> request)
{
    m_busy = true;
    m_error.clear();
    emit changed();

    [](QPointer<SessionForm> self, SessionNotifier *session,
       std::function<QCoro::Task<>(SessionNotifier &)> request) -> QCoro::Task<> {
        QString error;
        try {
            co_await request(*session);
        } catch (const ApiException &e) {
            error = e.message();
        } catch (const std::exception &e) {
            // Not a refusal but a fault (an unreadable answer): no error line for it, but the
            // button must not stay busy, and the fault is reported.
            qCWarning(lcSession).noquote() << "Запрос формы не выполнен: " << e.what();
        }
        if (!self)
            co_return;
        self->m_error = error;
        self->m_busy = false;
        emit self->changed();
    }(this, m_session, std::move(request));
}
