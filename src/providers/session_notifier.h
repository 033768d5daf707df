#pragma once

#include "models/me.h"
#include "models/session_state.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ApiException;
class AuthRepository;
class TokenStorage;
class Push;

class SessionNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the scope")
    Q_PROPERTY(Status status READ status NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool onboarded READ isOnboarded NOTIFY stateChanged FINAL)

public:
    enum Status {
        Loading = SessionState::Loading,
        Guest = SessionState::Guest,
        Authenticated = SessionState::Authenticated,
        Offline = SessionState::Offline
    };
    Q_ENUM(Status)

    // Restores the stored session right after creation (not inside it).
    SessionNotifier(AuthRepository &auth, TokenStorage &tokens, Push &push,
                    QObject *parent = nullptr);

    const SessionState &state() const { return m_state; }
    Status status() const { return Status(m_state.kind); }
    QString message() const { return m_state.message; }
    bool isOnboarded() const { return m_state.me && m_state.me->profile.isOnboarded; }
    // The signed-in user, or nothing.
    const std::optional<Me> &me() const { return m_state.me; }

    QCoro::Task<> retry();
    // The splash screen's "Повторить".
    Q_INVOKABLE void retryRestore() { retry(); }
    // A failure reaches the caller and leaves the state and the store untouched.
    QCoro::Task<> login(QString email, QString password);
    QCoro::Task<> registerAccount(QDate birthdate, QString email, QString gender, QString name,
                                  QString password);
    // Never fails for service reasons: the token is deleted locally in any case.
    QCoro::Task<> logout();
    // After the account was deleted: no request, just forget the token.
    QCoro::Task<> forget();
    // Re-reads the account after a change of the own profile; a failed exchange is ignored.
    QCoro::Task<> refresh();
    const SessionState &apply(Me me);
    // The service rejected the token or banned the account; `reason` is shown on the sign-in
    // screen (empty for a plain expiry).
    QCoro::Task<> handleExpired(QString reason = QString());
    // What the sign-in screen says after `error` ended the session: the ban's message, nothing
    // for a rejected token.
    static QString signOutReason(const ApiException &error);

signals:
    void stateChanged();
    // Something the user should hear once, outside any screen (a toast).
    void notice(const QString &message);

private:
    QCoro::Task<> restore();
    void registerDevice();
    QCoro::Task<> unregisterDevice();
    QCoro::Task<> signedIn(QCoro::Task<SignIn> request);
    void setSingle(SessionState::Kind kind);
    void setGuest(QString reason);
    QCoro::Task<> clearToken();
    void setAuthenticated(Me me);
    void setOffline(QString message);

    AuthRepository &m_auth;
    TokenStorage &m_tokens;
    Push &m_push;
    SessionState m_state;
};
