#include "session_form.h"
#include "core/logging.h"

#include "core/api_exception.h"

#include <QDebug>

void SessionForm::setSession(SessionNotifier *session)
{
    if (session == m_session)
        return;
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
        } catch (const UnreadableAnswer &) {
            // Said in Russian; the detail goes to the log.
            error = displayText(std::current_exception());
        } catch (const std::exception &e) {
            // Not a refusal but a fault of our own: the user still learns that nothing happened.
            qCWarning(lcSession).noquote() << "Запрос формы не выполнен: " << e.what();
            error = QStringLiteral("Не удалось выполнить запрос. Попробуйте ещё раз.");
        }
        if (!self)
            co_return;
        self->m_error = error;
        self->m_busy = false;
        emit self->changed();
    }(this, m_session, std::move(request));
}
