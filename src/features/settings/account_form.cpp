/*
 * Runs the account dialogs' requests. Each public action returns at once while busy or without
 * actions, checks its fields through AccountRules into the per-field messages, then hands send a
 * function that builds the request. send marks the form busy, clears every message and awaits the
 * outcome. When it comes, and reset has not moved the round on, send stores the refusal text and
 * emits succeeded on a done outcome. reset and the answer handler share m_round, m_busy and the
 * message fields, and changed follows each change of them.
 */
#include "account_form.h"

#include "account_rules.h"
#include "core/logging.h"
#include "providers/account_actions.h"

#include <QCoroTask>
#include <QDebug>

// All three messages are stored, empty ones too, so an error from an earlier attempt disappears.
// changed is emitted here only on failure, because on success send emits it right after. Example:
// an empty e-mail sets m_emailError to "Введите email" and returns false.
bool AccountForm::checked(QString emailError, QString passwordError, QString newPasswordError)
{
    m_emailError = std::move(emailError);
    m_passwordError = std::move(passwordError);
    m_newPasswordError = std::move(newPasswordError);
    const bool valid
        = m_emailError.isEmpty() && m_passwordError.isEmpty() && m_newPasswordError.isEmpty();
    if (!valid)
        emit changed();
    return valid;
}

void AccountForm::changeEmail(const QString &email, const QString &password)
{
    if (m_busy || !m_actions)
        return;
    // No new password is asked here, so its message is passed empty and cleared.
    if (!checked(AccountRules::emailError(email), AccountRules::passwordError(password), {}))
        return;
    // The trimmed address is captured when the lambda is made, and emailError judged that same
    // trimmed value.
    send([email = AccountRules::normalizedEmail(email), password](AccountActions &actions) {
        return actions.changeEmail(email, password);
    });
}

void AccountForm::changePassword(const QString &current, const QString &next)
{
    if (m_busy || !m_actions)
        return;
    if (!checked({}, AccountRules::passwordError(current), AccountRules::newPasswordError(next)))
        return;
    send(
        [current, next](AccountActions &actions) { return actions.changePassword(current, next); });
}

void AccountForm::deleteAccount(const QString &password)
{
    if (m_busy || !m_actions)
        return;
    // Nothing is checked, so the field messages stay empty and only the service's refusal can
    // show.
    send([password](AccountActions &actions) { return actions.deleteAccount(password); });
}

void AccountForm::reset()
{
    // Bumping the round makes the handler of any request still under way see a different round and
    // drop its answer. busy is cleared at once, so the dialog can send again.
    ++m_round;
    m_busy = false;
    m_error.clear();
    m_emailError.clear();
    m_passwordError.clear();
    m_newPasswordError.clear();
    emit changed();
}

void AccountForm::send(std::function<QCoro::Task<>(AccountActions &)> request)
{
    m_busy = true;
    m_error.clear();
    m_emailError.clear();
    m_passwordError.clear();
    m_newPasswordError.clear();
    emit changed();

    // request runs at once on *m_actions, which every caller checked to be non-null. The handler
    // captures the round current at sending.
    QCoro::connect(attempt(request(*m_actions), {}, AlsoFailing::Anything), this,
                   [this, round = m_round](const Outcome &outcome) {
                       // Closed meanwhile: the answer is no longer anyone's.
                       if (m_round != round)
                           return;
                       QString error = outcome.message;
                       if (outcome.fault) {
                           // A fault of our own, not a refusal: the user still learns that
                           // nothing happened.
                           qCWarning(lcUi).noquote() << "Запрос настроек не выполнен: " << error;
                           error
                               = QStringLiteral("Не удалось выполнить запрос. Попробуйте ещё раз.");
                       }
                       m_busy = false;
                       // Any outcome that is not failed clears the refusal. succeeded comes after
                       // changed, so the dialog sees busy off before it closes.
                       m_error = outcome.isFailed() ? error : QString();
                       emit changed();
                       if (outcome.isDone())
                           emit succeeded();
                   });
}
