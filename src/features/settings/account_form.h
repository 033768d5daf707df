#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AccountActions;

Q_MOC_INCLUDE("providers/account_actions.h")

// The state of one account dialog (new e-mail, new password, deleting the account): the
// messages under its fields, the busy flag and the service's refusal. Fields are checked on
// submit only; `succeeded` tells the dialog to close. A dialog that closes resets its form, and
// the answer to a request still under way is then dropped.
class AccountForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccountActions *actions MEMBER m_actions NOTIFY actionsChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)
    // The service's refusal, shown in the dialog.
    Q_PROPERTY(QString error READ error NOTIFY changed FINAL)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed FINAL)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed FINAL)
    Q_PROPERTY(QString newPasswordError READ newPasswordError NOTIFY changed FINAL)

public:
    using QObject::QObject;

    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }
    QString newPasswordError() const { return m_newPasswordError; }

    // Each sends nothing while busy or when a field fails its check.
    // The e-mail goes without surrounding whitespace, the password exactly as typed.
    Q_INVOKABLE void changeEmail(const QString &email, const QString &password);
    Q_INVOKABLE void changePassword(const QString &current, const QString &next);
    // No check: even an empty password goes, and the service answers for it.
    Q_INVOKABLE void deleteAccount(const QString &password);
    // A blank form; the answer to a request under way is dropped when it comes.
    Q_INVOKABLE void reset();

signals:
    void actionsChanged();
    void changed();
    void succeeded();

private:
    bool checked(QString emailError, QString passwordError, QString newPasswordError);
    void send(std::function<QCoro::Task<>(AccountActions &)> request);

    QPointer<AccountActions> m_actions;
    bool m_busy = false;
    QString m_error;
    QString m_emailError;
    QString m_passwordError;
    QString m_newPasswordError;
    // Which request an answer belongs to: a reset starts a new round.
    quint64 m_round = 0;
};
