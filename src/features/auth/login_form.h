#pragma once

#include "providers/session_notifier.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The sign-in form: validation on submit only, the error line, the busy flag.
class LoginForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionNotifier *session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    using QObject::QObject;

    SessionNotifier *session() const { return m_session; }
    void setSession(SessionNotifier *session);
    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }
    QString error() const { return m_error; }
    bool busy() const { return m_busy; }

    // Signs in; a press while busy sends nothing.
    Q_INVOKABLE void submit(const QString &email, const QString &password);

    static QString validateEmail(const QString &email);
    static QString validatePassword(const QString &password);

signals:
    void sessionChanged();
    void changed();

private:
    QPointer<SessionNotifier> m_session;
    QString m_emailError;
    QString m_passwordError;
    QString m_error;
    bool m_busy = false;
};
