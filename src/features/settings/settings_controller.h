#pragma once

#include "core/json_body.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AccountActions;
class ModalRequest;

Q_MOC_INCLUDE("providers/account_actions.h")
Q_MOC_INCLUDE("widgets/modal_request.h")

// The settings screen: what it shows of the signed-in account, the three profile switches
// (saved, then shown once the session holds what the service confirmed), and what follows the
// questions it asks (signing out, the account dialogs). It keeps no copy of the account.
class SettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccountActions *actions READ actions WRITE setActions NOTIFY accountChanged FINAL)
    Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY accountChanged FINAL)
    Q_PROPERTY(bool notifyMatches READ notifyMatches NOTIFY accountChanged FINAL)
    Q_PROPERTY(bool notifyMessages READ notifyMessages NOTIFY accountChanged FINAL)
    Q_PROPERTY(bool hidden READ hidden NOTIFY accountChanged FINAL)
    Q_PROPERTY(QString email READ email NOTIFY accountChanged FINAL)
    Q_PROPERTY(QString verificationText READ verificationText NOTIFY accountChanged FINAL)
    // A switch's new value is on its way to the service.
    Q_PROPERTY(bool savingNotifyMatches READ savingNotifyMatches NOTIFY savingChanged FINAL)
    Q_PROPERTY(bool savingNotifyMessages READ savingNotifyMessages NOTIFY savingChanged FINAL)
    Q_PROPERTY(bool savingHidden READ savingHidden NOTIFY savingChanged FINAL)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT FINAL)
    Q_PROPERTY(QString siteHost READ siteHost CONSTANT FINAL)

    // The questions, asked and awaited from here; the screen declares them.
    Q_PROPERTY(ModalRequest *logoutConfirm MEMBER m_logoutConfirm NOTIFY questionsChanged FINAL)
    Q_PROPERTY(ModalRequest *emailDialog MEMBER m_emailDialog NOTIFY questionsChanged FINAL)
    Q_PROPERTY(ModalRequest *passwordDialog MEMBER m_passwordDialog NOTIFY questionsChanged FINAL)
    Q_PROPERTY(ModalRequest *deleteDialog MEMBER m_deleteDialog NOTIFY questionsChanged FINAL)

public:
    explicit SettingsController(QObject *parent = nullptr);

    AccountActions *actions() const { return m_actions; }
    void setActions(AccountActions *actions);
    bool hasAccount() const;
    // Without an account the notices read as on and the profile as shown.
    bool notifyMatches() const;
    bool notifyMessages() const;
    bool hidden() const;
    // "—" without an account.
    QString email() const;
    QString verificationText() const;
    bool savingNotifyMatches() const;
    bool savingNotifyMessages() const;
    bool savingHidden() const;
    static QString supportEmail();
    static QString siteHost();

    Q_INVOKABLE void setNotifyMatches(bool on);
    Q_INVOKABLE void setNotifyMessages(bool on);
    Q_INVOKABLE void setHidden(bool on);
    Q_INVOKABLE void logout();
    Q_INVOKABLE void changeEmail();
    Q_INVOKABLE void changePassword();
    Q_INVOKABLE void deleteAccount();

signals:
    void accountChanged();
    void savingChanged();
    void questionsChanged();
    void toast(const QString &text, bool error);

private:
    void saveSwitch(const QString &key, bool on);

    QPointer<AccountActions> m_actions;
    QStringList m_saving;
    QPointer<ModalRequest> m_logoutConfirm;
    QPointer<ModalRequest> m_emailDialog;
    QPointer<ModalRequest> m_passwordDialog;
    QPointer<ModalRequest> m_deleteDialog;
};
