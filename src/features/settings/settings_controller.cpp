#include "settings_controller.h"

#include "core/env.h"
#include "core/follow.h"
#include "providers/account_actions.h"
#include "widgets/modal_request.h"

#include <QCoroTask>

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
    if (follow(m_actions, actions, this, &AccountActions::accountChanged,
               &SettingsController::accountChanged))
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
    m_saving.append(key);
    emit savingChanged();
    JsonBody changes;
    changes.insert(key, on);
    QCoro::connect(attempt(m_actions->saveProfile(std::move(changes)), {}, AlsoFailing::Unreadable),
                   this, [this, key](const Outcome &outcome) {
                       m_saving.removeAll(key);
                       emit savingChanged();
                       // The switch still shows the account's value, which the failed save left
                       // as it was.
                       if (outcome.isFailed())
                           emit toast(outcome.message, true);
                   });
}

void SettingsController::logout()
{
    if (!m_actions || !m_logoutConfirm)
        return;
    QCoro::connect(m_logoutConfirm->askFor<bool>(), this, [this](const std::optional<bool> &yes) {
        // The router shows the sign-in screen once the session is a guest's.
        if (m_actions && yes.value_or(false))
            QCoro::connect(m_actions->logout(), this, [] {});
    });
}

void SettingsController::changeEmail()
{
    if (!m_actions || !m_emailDialog)
        return;
    QCoro::connect(m_emailDialog->askFor<bool>(), this, [this](const std::optional<bool> &done) {
        if (!m_actions || !done.value_or(false))
            return;
        // The row shows the new address once the account is read again.
        QCoro::connect(m_actions->refreshAccount(), this,
                       [this] { emit toast(QStringLiteral("Почта обновлена"), false); });
    });
}

void SettingsController::changePassword()
{
    if (!m_actions || !m_passwordDialog)
        return;
    QCoro::connect(m_passwordDialog->askFor<bool>(), this, [this](const std::optional<bool> &done) {
        if (done.value_or(false))
            emit toast(QStringLiteral("Пароль обновлён"), false);
    });
}

void SettingsController::deleteAccount()
{
    // The dialog deletes the account and the token goes with it (AccountActions); the router
    // then shows the sign-in screen, so no answer needs hearing here.
    if (m_deleteDialog)
        m_deleteDialog->open();
}
