#include "session_notifier.h"
#include "core/logging.h"

#include "core/api_exception.h"
#include "core/push.h"
#include "core/secure_store.h"
#include "core/token_storage.h"
#include "data/repositories/auth_repository.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

SessionNotifier::SessionNotifier(AuthRepository &auth, TokenStorage &tokens, Push &push,
                                 QObject *parent)
    : QObject(parent)
    , m_auth(auth)
    , m_tokens(tokens)
    , m_push(push)
{
    QTimer::singleShot(0, this, [this] { restore(); });
    // Every renewed push token is registered; its outcome does not matter.
    connect(&m_push, &Push::refreshed, this, [this](const QString &token) {
        [](AuthRepository &auth, QString token) -> QCoro::Task<> {
            try {
                co_await auth.registerDevice(token);
            } catch (...) {
            }
        }(m_auth, token);
    });
}

void SessionNotifier::setSingle(SessionState::Kind kind)
{
    if (m_state.kind == kind)
        return;
    m_state = SessionState{kind, std::nullopt, QString()};
    emit stateChanged();
}

void SessionNotifier::setAuthenticated(Me me)
{
    m_state = SessionState{SessionState::Authenticated, std::move(me), QString()};
    emit stateChanged();
}

void SessionNotifier::setOffline(QString message)
{
    m_state = SessionState{SessionState::Offline, std::nullopt, std::move(message)};
    emit stateChanged();
}

QString SessionNotifier::signOutReason(const ApiException &error)
{
    if (!error.isBan())
        return QString();
    return error.fromService() ? error.message() : QStringLiteral("Аккаунт заблокирован.");
}

void SessionNotifier::setGuest(QString reason)
{
    if (m_state.kind == SessionState::Guest && m_state.message == reason)
        return;
    m_state = SessionState{SessionState::Guest, std::nullopt, std::move(reason)};
    emit stateChanged();
}

QCoro::Task<> SessionNotifier::clearToken()
{
    // A store that cannot delete must not keep the user signed in: the run's copy is gone
    // either way, and the failure is reported.
    try {
        co_await m_tokens.clear();
    } catch (const SecureStoreError &e) {
        qCWarning(lcSession).noquote() << "Токен не удалён: " << e.what();
    }
}

QCoro::Task<> SessionNotifier::restore()
{
    QPointer<SessionNotifier> alive(this);
    if (!co_await m_tokens.read()) {
        if (alive)
            setGuest(QString());
        co_return;
    }
    QString failure;
    std::optional<QString> signOut; // set when the token itself was rejected
    try {
        Me me = co_await m_auth.me();
        if (alive) {
            setAuthenticated(std::move(me));
            registerDevice();
        }
        co_return;
    } catch (const ApiException &e) {
        // Only a rejection of the token itself ends the session (the client has told
        // handleExpired too; both end signed out, in either order).
        if (e.statusCode() == 401 || e.isBan())
            signOut = signOutReason(e);
        failure = e.message();
    } catch (...) {
        // Any other failure (a status of a passing fault, an unreadable answer) keeps the token:
        // the splash offers a retry instead of signing the user out.
        failure = displayText(std::current_exception());
    }
    if (!alive)
        co_return;
    if (!signOut) {
        setOffline(failure);
        co_return;
    }
    co_await clearToken();
    if (alive)
        setGuest(*signOut);
}

QCoro::Task<> SessionNotifier::retry()
{
    setSingle(SessionState::Loading);
    co_await restore();
}

QCoro::Task<> SessionNotifier::signedIn(QCoro::Task<SignIn> request)
{
    QPointer<SessionNotifier> alive(this);
    SignIn answer = co_await std::move(request);
    bool kept = true;
    try {
        co_await m_tokens.write(answer.token);
    } catch (const SecureStoreError &e) {
        // The service granted the sign-in: it is used for this run rather than lost.
        qCWarning(lcSession).noquote() << "Токен не сохранён: " << e.what();
        kept = false;
    }
    if (!alive)
        co_return;
    setAuthenticated(std::move(answer.me));
    registerDevice();
    if (!kept)
        emit notice(QStringLiteral("Не удалось сохранить вход в защищённом хранилище: после "
                                   "перезапуска нужно будет войти снова."));
}

QCoro::Task<> SessionNotifier::login(QString email, QString password)
{
    co_await signedIn(m_auth.login(email, password));
}

QCoro::Task<> SessionNotifier::registerAccount(QDate birthdate, QString email, QString gender,
                                               QString name, QString password)
{
    co_await signedIn(m_auth.registerAccount(birthdate, email, gender, name, password));
}

QCoro::Task<> SessionNotifier::logout()
{
    QPointer<SessionNotifier> alive(this);
    co_await unregisterDevice();
    try {
        co_await m_auth.logout();
    } catch (const ApiException &) {
        // Signing out never fails for the service's sake.
    }
    co_await clearToken();
    if (alive)
        setGuest(QString());
}

QCoro::Task<> SessionNotifier::forget()
{
    QPointer<SessionNotifier> alive(this);
    co_await clearToken();
    if (alive)
        setGuest(QString());
}

QCoro::Task<> SessionNotifier::refresh()
{
    QPointer<SessionNotifier> alive(this);
    try {
        Me me = co_await m_auth.me();
        if (alive)
            setAuthenticated(std::move(me));
    } catch (const ApiException &) {
        // The state keeps the copy it has.
    }
}

const SessionState &SessionNotifier::apply(Me me)
{
    setAuthenticated(std::move(me));
    return m_state;
}

QCoro::Task<> SessionNotifier::handleExpired(QString reason)
{
    if (m_state.kind == SessionState::Guest)
        co_return;
    QPointer<SessionNotifier> alive(this);
    co_await clearToken();
    if (alive)
        setGuest(std::move(reason));
}

void SessionNotifier::registerDevice()
{
    // In the background, on a later turn: the state change before it is never delayed.
    QTimer::singleShot(0, this, [this] {
        [](Push &push, AuthRepository &auth) -> QCoro::Task<> {
            const std::optional<QString> token = co_await push.token();
            if (!token)
                co_return;
            try {
                co_await auth.registerDevice(*token);
            } catch (const ApiException &) {
            }
        }(m_push, m_auth);
    });
}

QCoro::Task<> SessionNotifier::unregisterDevice()
{
    const std::optional<QString> token = co_await m_push.currentToken();
    if (!token)
        co_return;
    try {
        co_await m_auth.unregisterDevice(*token);
    } catch (const ApiException &) {
    }
}
