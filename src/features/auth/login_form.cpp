/*
 * Checks the sign-in fields on submit, keeps their error texts for QML, and hands a valid request
 * to SessionForm::send.
 */
#include "login_form.h"

QString LoginForm::validateEmail(const QString &email)
{
    // The only e-mail check is for an '@', so "a@" passes. An empty string means no error.
    return email.contains(QLatin1Char('@')) ? QString() : QStringLiteral("Введите email");
}

QString LoginForm::validatePassword(const QString &password)
{
    return password.isEmpty() ? QStringLiteral("Введите пароль") : QString();
}

void LoginForm::submit(const QString &email, const QString &password)
{
    if (!canSubmit())
        return;
    m_emailError = validateEmail(email);
    m_passwordError = validatePassword(password);
    // Both fields are checked first, so both errors show at once. On success, the cleared errors
    // reach QML through the changed() that send emits.
    if (!m_emailError.isEmpty() || !m_passwordError.isEmpty()) {
        emit changed();
        return;
    }
    // The e-mail without surrounding spaces, the password exactly as typed.
    send([email = email.trimmed(), password](SessionNotifier &session) {
        return session.login(email, password);
    });
}
