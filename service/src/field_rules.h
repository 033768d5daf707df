#pragma once

#include "validator.h"

#include <optional>
#include <string>

// Checks of the fields that several forms share. Each reads one field through the Validator and
// notes a refusal there; the value is returned only when it is acceptable.
namespace AccountRules {
std::optional<std::string> name(Validator &v, const std::string &key);
// Trimmed and lower-cased.
std::optional<std::string> email(Validator &v, const std::string &key);
// A new password with its confirmation (`password_confirmation` of `body`).
std::optional<std::string> newPassword(Validator &v, const std::string &key, const Json &body);
} // namespace AccountRules

namespace ChatRules {
constexpr size_t kMaxMessageLength = 2000;
// The trimmed text of a message; an optional one may be absent (then empty).
std::optional<std::string> messageText(Validator &v, const std::string &key, bool required);
} // namespace ChatRules
