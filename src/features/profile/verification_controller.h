#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AsyncHolder;
class ProfileActions;
struct PickResult;

Q_MOC_INCLUDE("providers/async_value.h")
Q_MOC_INCLUDE("providers/profile_actions.h")

// The verification screen: the state of the user's selfie review, and sending a new selfie
// while one may go.
class VerificationController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProfileActions *actions READ actions WRITE setActions NOTIFY actionsChanged FINAL)
    // Loading, failed, or the verification state.
    Q_PROPERTY(AsyncHolder *state READ state NOTIFY actionsChanged FINAL)
    // "verified", "pending", "rejected" or "none": the status card to show.
    Q_PROPERTY(QString kind READ kind NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString text READ text NOTIFY changed FINAL)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed FINAL)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY changed FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)

public:
    using QObject::QObject;

    ProfileActions *actions() const { return m_actions; }
    void setActions(ProfileActions *actions);
    AsyncHolder *state() const;
    QString kind() const;
    QString title() const;
    QString text() const;
    bool canSubmit() const;
    QString submitLabel() const;
    bool busy() const { return m_busy; }

    // `source`: "camera" or "gallery".
    Q_INVOKABLE void submit(const QString &source);
    Q_INVOKABLE void retry();
    // Reads the state again (the review may have ended), and the account with it so the
    // profile shows its badge.
    Q_INVOKABLE void refresh();

signals:
    void actionsChanged();
    void changed();
    void busyChanged();
    void toast(const QString &message, bool error);

private:
    void selfiePicked(const PickResult &picked);
    void setBusy(bool busy);

    QPointer<ProfileActions> m_actions;
    QMetaObject::Connection m_stateConnection;
    bool m_busy = false;
};
