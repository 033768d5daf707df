#include "session_notifier.h"
#include "core/logging.h"

#include "core/api_exception.h"
#include "core/push.h"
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

QCoro::Task<> SessionNotifier::restore()
{
    QPointer<SessionNotifier> alive(this);
    if (!co_await m_tokens.read()) {
        if (alive)
            setSingle(SessionState::Guest);
        co_return;
    }
    std::optional<Me> me;
    try {
        me = co_await m_auth.me();
    } catch (const ApiException &e) {
        if (!e.statusCode()) {
            // No answer: keep the token so that a later retry can still restore the session.
            if (alive)
                setOffline(e.message());
            co_return;
        }
        // Any status from the service: the token is of no use any more (cleared below).
    } catch (const std::exception &e) {
        // An unreadable answer: signed out, the token stays.
        qCDebug(lcSession).noquote() << "Сессия не восстановлена: " << e.what();
        if (alive)
            setSingle(SessionState::Guest);
        co_return;
    }
    if (!alive)
        co_return;
    if (me) {
        setAuthenticated(std::move(*me));
        registerDevice();
        co_return;
    }
    co_await m_tokens.clear();
    if (alive)
        setSingle(SessionState::Guest);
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
    co_await m_tokens.write(answer.token);
    if (!alive)
        co_return;
    setAuthenticated(std::move(answer.me));
    registerDevice();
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
    co_await m_tokens.clear();
    if (alive)
        setSingle(SessionState::Guest);
}

QCoro::Task<> SessionNotifier::forget()
{
    QPointer<SessionNotifier> alive(this);
    co_await m_tokens.clear();
    if (alive)
        setSingle(SessionState::Guest);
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

QCoro::Task<> SessionNotifier::handleExpired()
{
    if (m_state.kind == SessionState::Guest)
        co_return;
    QPointer<SessionNotifier> alive(this);
    co_await m_tokens.clear();
    if (alive)
        setSingle(SessionState::Guest);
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
