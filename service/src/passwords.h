#pragma once

#include <string>

// Salted PBKDF2-SHA256 password hashes and random bearer tokens (only their digests are stored).
namespace Passwords {
std::string hash(const std::string &password, int iterations);
bool verify(const std::string &password, const std::string &stored);
// Spends the same time as a verification, for sign-ins of unknown e-mails.
void burn(int iterations);

std::string newToken();
std::string tokenDigest(const std::string &token);
std::string randomHex(int bytes);
} // namespace Passwords
