#include "login_form.h"

#include "core/api_exception.h"
#include "providers/session_notifier.h"

#include <QCoroTask>

void LoginForm::setSession(SessionNotifier *session)
{
    if (session == m_session)
        return;
    m_session = session;
    emit sessionChanged();
}

QString LoginForm::validateEmail(const QString &email)
{
    return email.contains(QLatin1Char('@')) ? QString() : QStringLiteral("Введите email");
}

QString LoginForm::validatePassword(const QString &password)
{
    return password.isEmpty() ? QStringLiteral("Введите пароль") : QString();
}

void LoginForm::submit(const QString &email, const QString &password)
{
    if (m_busy || !m_session)
        return;
    m_emailError = validateEmail(email);
    m_passwordError = validatePassword(password);
    if (!m_emailError.isEmpty() || !m_passwordError.isEmpty()) {
        emit changed();
        return;
    }
    m_busy = true;
    m_error.clear();
    emit changed();

    [](QPointer<LoginForm> self, SessionNotifier *session, QString email,
       QString password) -> QCoro::Task<> {
        QString error;
        try {
            co_await session->login(email, password);
        } catch (const ApiException &e) {
            error = e.message();
        }
        // The screen may be gone: a successful sign-in takes the user elsewhere.
        if (!self)
            co_return;
        self->m_error = error;
        self->m_busy = false;
        emit self->changed();
    }(this, m_session, email.trimmed(), password);
}
