/*
 * Checks the shared form fields on behalf of the Validator. Each function reads its field with
 * `v.text`, trims it where the rule allows, and tests it in order. At the first failing test it
 * notes the refusal with `v.fail` and falls through to return nullopt. Only a value that passes
 * every test is returned. Lengths are counted with `textLength`, not by bytes.
 */
#include "field_rules.h"

#include <QString>

namespace {

const char *const kPasswordShort = "Пароль должен быть не короче 8 символов.";
const char *const kPasswordLong = "Пароль должен быть не длиннее 128 символов.";

// QString decodes the UTF-8 bytes, so each QChar is tested as a character, not as a byte. Both the
// straight and the typographic apostrophe are accepted.
bool isNameText(const std::string &name)
{
    const QString text = QString::fromStdString(name);
    for (const QChar c : text) {
        if (!(c.isLetter() || c == u' ' || c == u'-' || c == u'\'' || c == u'’'))
            return false;
    }
    return true;
}

} // namespace

namespace AccountRules {

std::optional<std::string> name(Validator &v, const std::string &key)
{
    auto raw = v.text(key, "Как вас зовут?");
    // When the field can't be read as text, nothing more is noted here.
    if (!raw)
        return std::nullopt;
    const std::string value = trimmed(*raw);
    // A name that is only spaces trims to empty and gets the same prompt as a missing one.
    if (value.empty())
        v.fail(key, "Как вас зовут?");
    else if (textLength(value) > 50)
        v.fail(key, "Имя должно быть не длиннее 50 символов.");
    else if (!isNameText(value))
        v.fail(key, "Имя может состоять только из букв, пробелов, дефиса и апострофа.");
    else
        return value;
    return std::nullopt;
}

std::optional<std::string> email(Validator &v, const std::string &key)
{
    auto raw = v.text(key, "Введите email.");
    if (!raw)
        return std::nullopt;
    const std::string value = lowerAscii(trimmed(*raw));
    if (!looksLikeEmail(value)) {
        v.fail(key, "Введите корректный email.");
        return std::nullopt;
    }
    return value;
}

// A new password with its confirmation; refusals go to `key`.
std::optional<std::string> newPassword(Validator &v, const std::string &key, const Json &body)
{
    auto value = v.text(key, "Введите пароль.");
    if (!value)
        return std::nullopt;
    // The password is not trimmed: spaces count towards the 8 to 128 limits and must match the
    // confirmation exactly.
    if (textLength(*value) < 8)
        v.fail(key, kPasswordShort);
    else if (textLength(*value) > 128)
        v.fail(key, kPasswordLong);
    else if (!body.contains("password_confirmation") || body["password_confirmation"] != *value)
        v.fail(key, "Пароли не совпадают.");
    else
        return value;
    return std::nullopt;
}

} // namespace AccountRules

namespace ChatRules {

std::optional<std::string> messageText(Validator &v, const std::string &key, bool required)
{
    // An empty string here means "acceptable and absent"; nullopt always means refused.
    if (!required && !v.has(key))
        return std::string();
    const auto raw = v.text(key, "Напишите сообщение.");
    if (!raw)
        return std::nullopt;
    const std::string text = trimmed(*raw);
    // An optional message that is present but blank passes as empty text.
    if (required && text.empty())
        v.fail(key, "Напишите сообщение.");
    else if (textLength(text) > kMaxMessageLength)
        v.fail(key, "Сообщение — не длиннее 2000 символов.");
    else if (hasControlChars(text, true))
        v.fail(key, "Сообщение содержит недопустимые символы.");
    else
        return text;
    return std::nullopt;
}

} // namespace ChatRules
