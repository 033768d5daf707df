#pragma once

#include "session_form.h"

// The sign-in form: validation on submit only.
class LoginForm : public SessionForm
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed FINAL)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed FINAL)

public:
    using SessionForm::SessionForm;

    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }

    // Signs in; a press while busy sends nothing.
    Q_INVOKABLE void submit(const QString &email, const QString &password);

    static QString validateEmail(const QString &email);
    static QString validatePassword(const QString &password);

private:
    QString m_emailError;
    QString m_passwordError;
};
