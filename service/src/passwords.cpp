/*
 * Hashes passwords with PBKDF2-SHA256 under a random 16-byte salt into a string that describes
 * itself, checks passwords against such strings, and makes random tokens and their SHA-256
 * digests. hash and verify share derive, and verify takes the iteration count from the stored
 * string.
 */
#include "passwords.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <string>

namespace Passwords {

static QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // Fills count / 4 whole 32-bit words from the system generator; 16 bytes take 4 words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
    return bytes;
}

static QByteArray derive(const std::string &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, QByteArray::fromStdString(password), salt, iterations, 32);
}

// Looks at every byte before answering, so the time taken does not depend on where the first
// difference lies.
static bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::string hash(const std::string &password, int iterations)
{
    const QByteArray salt = randomBytes(16);
    const QByteArray key = derive(password, salt, iterations);
    // The stored form is the scheme, the iteration count, the base64 salt and the base64 32-byte
    // key, joined by '$'.
    return "pbkdf2_sha256$" + std::to_string(iterations) + "$" + salt.toBase64().toStdString() + "$"
           + key.toBase64().toStdString();
}

bool verify(const std::string &password, const std::string &stored)
{
    const QList<QByteArray> parts = QByteArray::fromStdString(stored).split('$');
    // Any other layout or scheme fails verification rather than raising an error.
    if (parts.size() != 4 || parts[0] != "pbkdf2_sha256")
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2]);
    const QByteArray expected = QByteArray::fromBase64(parts[3]);
    return sameBytes(derive(password, salt, iterations), expected);
}

void burn(int iterations)
{
    derive("no such account", QByteArrayLiteral("0123456789abcdef"), iterations);
}

std::string randomHex(int bytes)
{
    return randomBytes(bytes).toHex().toStdString();
}

std::string newToken()
{
    // 256 random bits, URL-safe.
    return randomBytes(32)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
}

// Hex SHA-256 of the token, 64 characters long.
std::string tokenDigest(const std::string &token)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(token), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

} // namespace Passwords
