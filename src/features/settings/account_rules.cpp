/*
 * Checks and texts for the account dialogs and the blocked list, with no state. Each check returns
 * an empty string for valid input and one fixed message otherwise.
 */
#include "account_rules.h"

#include "widgets/text_limit.h"

namespace AccountRules {

QString normalizedEmail(const QString &email)
{
    return email.trimmed();
}

QString emailError(const QString &email)
{
    const QString address = normalizedEmail(email);
    // Only the presence of "@" is checked. "  a@b " trims to "a@b" and passes, while "   " trims
    // to empty and fails.
    return address.isEmpty() || !address.contains(QLatin1Char('@'))
               ? QStringLiteral("Введите email")
               : QString();
}

QString passwordError(const QString &password)
{
    return password.isEmpty() ? QStringLiteral("Введите пароль") : QString();
}

QString newPasswordError(const QString &password)
{
    // The length is counted through TextLimit::count, not QString::size.
    return visibleLength(password) < minPasswordLength ? QStringLiteral("Минимум 8 символов")
                                                       : QString();
}

int visibleLength(const QString &text)
{
    return TextLimit::count(text);
}

QString blockedSubtitle(std::optional<qint64> age)
{
    // Only a missing age hides it, so an age of 0 still reads "0 лет".
    return age ? QString::number(*age) + QStringLiteral(" лет") : QStringLiteral("Скрыт от вас");
}

QString unblockQuestion(const QString &name)
{
    return QStringLiteral("Разблокировать ") + name + QLatin1Char('?');
}

} // namespace AccountRules
