#pragma once

#include "providers/session_notifier.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

// What the sign-in and registration forms share: the session they sign in to, the busy flag
// that keeps a second press from sending anything, and the error line.
class SessionForm : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(SessionNotifier *session READ session WRITE setSession NOTIFY sessionChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY changed FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)

public:
    using QObject::QObject;

    SessionNotifier *session() const { return m_session; }
    void setSession(SessionNotifier *session);
    QString error() const { return m_error; }
    bool busy() const { return m_busy; }

signals:
    void sessionChanged();
    void changed();

protected:
    bool canSubmit() const { return !m_busy && m_session; }
    void setError(const QString &error);
    // Runs `request` with the busy flag set; a refusal from the service becomes the error
    // line. The form may be gone by the time it ends (a sign-in leaves the screen).
    void send(std::function<QCoro::Task<>(SessionNotifier &)> request);

private:
    QPointer<SessionNotifier> m_session;
    QString m_error;
    bool m_busy = false;
};
