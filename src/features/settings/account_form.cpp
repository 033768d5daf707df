#include "account_form.h"

#include "account_rules.h"
#include "core/api_exception.h"
#include "core/logging.h"
#include "providers/account_actions.h"

#include <QDebug>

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
    if (!checked(AccountRules::emailError(email), AccountRules::passwordError(password), {}))
        return;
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
    send([password](AccountActions &actions) { return actions.deleteAccount(password); });
}

void AccountForm::reset()
{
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

    [](QPointer<AccountForm> self, quint64 round, QPointer<AccountActions> actions,
       std::function<QCoro::Task<>(AccountActions &)> request) -> QCoro::Task<> {
        QString error;
        try {
            co_await request(*actions);
        } catch (const ApiException &e) {
            error = e.message();
        } catch (const UnreadableAnswer &) {
            error = displayText(std::current_exception());
        } catch (const std::exception &e) {
            // A fault of our own, not a refusal: the user still learns that nothing happened.
            qCWarning(lcUi).noquote() << "Запрос настроек не выполнен: " << e.what();
            error = QStringLiteral("Не удалось выполнить запрос. Попробуйте ещё раз.");
        }
        // Closed (or gone with its screen) meanwhile: the answer is no longer anyone's.
        if (!self || self->m_round != round)
            co_return;
        self->m_busy = false;
        self->m_error = error;
        emit self->changed();
        if (error.isEmpty())
            emit self->succeeded();
    }(this, m_round, m_actions, std::move(request));
}
