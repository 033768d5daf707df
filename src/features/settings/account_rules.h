#pragma once

#include <QString>

#include <optional>

// What the account dialogs accept before anything is sent, and the texts of the blocked list.
namespace AccountRules {

// The shortest new password, counted in characters as the user sees them.
constexpr int minPasswordLength = 8;

// The e-mail as it is sent: without surrounding whitespace.
QString normalizedEmail(const QString &email);
// "Введите email" for an address that is empty or has no "@" (after trimming); "" otherwise.
QString emailError(const QString &email);
// "Введите пароль" for an empty current password; "" otherwise. Spaces count as typed.
QString passwordError(const QString &password);
// "Минимум 8 символов" for a new password of fewer than eight visible characters (an emoji or
// a letter with its accent is one); "" otherwise.
QString newPasswordError(const QString &password);
// Characters as the user sees them (grapheme clusters), not UTF-16 units.
int visibleLength(const QString &text);

// The blocked list's line under a name: "<age> лет", or "Скрыт от вас" without an age.
QString blockedSubtitle(std::optional<qint64> age);
// "Разблокировать <name>?"
QString unblockQuestion(const QString &name);

} // namespace AccountRules
