#include "settings_controller.h"

#include "core/api_exception.h"
#include "core/env.h"
#include "providers/account_actions.h"
#include "widgets/modal_request.h"

namespace {
const QString notifyMatchesKey = QStringLiteral("notify_matches");
const QString notifyMessagesKey = QStringLiteral("notify_messages");
const QString hiddenKey = QStringLiteral("is_hidden");
} // namespace

SettingsController::SettingsController(QObject *parent)
    : QObject(parent)
{}

void SettingsController::setActions(AccountActions *actions)
{
    if (m_actions == actions)
        return;
    if (m_actions)
        disconnect(m_actions, nullptr, this, nullptr);
    m_actions = actions;
    if (m_actions)
        connect(m_actions, &AccountActions::accountChanged, this,
                &SettingsController::accountChanged);
    emit accountChanged();
}

bool SettingsController::hasAccount() const
{
    return m_actions && m_actions->me();
}

bool SettingsController::notifyMatches() const
{
    return hasAccount() ? m_actions->me()->profile.notifyMatches : true;
}

bool SettingsController::notifyMessages() const
{
    return hasAccount() ? m_actions->me()->profile.notifyMessages : true;
}

bool SettingsController::hidden() const
{
    return hasAccount() && m_actions->me()->profile.isHidden;
}

QString SettingsController::email() const
{
    return hasAccount() ? m_actions->me()->email : QStringLiteral("—");
}

QString SettingsController::verificationText() const
{
    return hasAccount() && m_actions->me()->profile.isVerified
               ? QStringLiteral("Анкета подтверждена")
               : QStringLiteral("Подтвердите анкету селфи");
}

QString SettingsController::supportEmail()
{
    return Env::supportEmail();
}

QString SettingsController::siteHost()
{
    return Env::siteAddress();
}

bool SettingsController::savingNotifyMatches() const
{
    return m_saving.contains(notifyMatchesKey);
}

bool SettingsController::savingNotifyMessages() const
{
    return m_saving.contains(notifyMessagesKey);
}

bool SettingsController::savingHidden() const
{
    return m_saving.contains(hiddenKey);
}

void SettingsController::setNotifyMatches(bool on)
{
    saveSwitch(notifyMatchesKey, on);
}

void SettingsController::setNotifyMessages(bool on)
{
    saveSwitch(notifyMessagesKey, on);
}

void SettingsController::setHidden(bool on)
{
    saveSwitch(hiddenKey, on);
}

void SettingsController::saveSwitch(const QString &key, bool on)
{
    // One change of a switch at a time: a second flip waits for the first answer.
    if (!hasAccount() || m_saving.contains(key))
        return;
    runSave(key, on);
}

QCoro::Task<> SettingsController::runSave(QString key, bool on)
{
    QPointer<SettingsController> self(this);
    QPointer<AccountActions> actions = m_actions;
    m_saving.append(key);
    emit savingChanged();
    JsonBody changes;
    changes.insert(key, on);
    QString failure;
    try {
        co_await actions->saveProfile(std::move(changes));
    } catch (const ApiException &e) {
        failure = e.message();
    } catch (const UnreadableAnswer &) {
        failure = displayText(std::current_exception());
    }
    if (!self)
        co_return;
    m_saving.removeAll(key);
    emit savingChanged();
    // The switch still shows the account's value, which the failed save left as it was.
    if (!failure.isEmpty())
        emit toast(failure, true);
}

void SettingsController::logout()
{
    if (m_actions && m_logoutConfirm)
        runLogout();
}

QCoro::Task<> SettingsController::runLogout()
{
    QPointer<SettingsController> self(this);
    QPointer<AccountActions> actions = m_actions;
    const std::optional<bool> yes = co_await m_logoutConfirm->askFor<bool>();
    if (!self || !actions || !yes.value_or(false))
        co_return;
    // The router shows the sign-in screen once the session is a guest's.
    co_await actions->logout();
}

void SettingsController::changeEmail()
{
    if (m_actions && m_emailDialog)
        runChangeEmail();
}

QCoro::Task<> SettingsController::runChangeEmail()
{
    QPointer<SettingsController> self(this);
    QPointer<AccountActions> actions = m_actions;
    const std::optional<bool> done = co_await m_emailDialog->askFor<bool>();
    if (!self || !actions || !done.value_or(false))
        co_return;
    // The row shows the new address once the account is read again.
    co_await actions->refreshAccount();
    if (self)
        emit toast(QStringLiteral("Почта обновлена"), false);
}

void SettingsController::changePassword()
{
    if (m_actions && m_passwordDialog)
        runChangePassword();
}

QCoro::Task<> SettingsController::runChangePassword()
{
    QPointer<SettingsController> self(this);
    const std::optional<bool> done = co_await m_passwordDialog->askFor<bool>();
    if (self && done.value_or(false))
        emit toast(QStringLiteral("Пароль обновлён"), false);
}

void SettingsController::deleteAccount()
{
    // The dialog deletes the account and the token goes with it (AccountActions); the router
    // then shows the sign-in screen, so no answer needs hearing here.
    if (m_deleteDialog)
        m_deleteDialog->open();
}
