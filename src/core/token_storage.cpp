#include "token_storage.h"
#include "core/logging.h"

#include <QDebug>
#include <QUrl>

TokenStorage::TokenStorage(SecureStore &store, const QString &serviceUrl)
    : m_store(store)
    , m_origin(originOf(serviceUrl))
{}

QString TokenStorage::originOf(const QString &url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || parsed.scheme().isEmpty() || parsed.host().isEmpty())
        return {};
    const QString scheme = parsed.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https")  ? 443
                            : scheme == QLatin1String("http") ? 80
                                                              : -1;
    QString origin = scheme + QStringLiteral("://") + parsed.host(QUrl::FullyEncoded).toLower();
    if (parsed.port() != -1 && parsed.port() != defaultPort)
        origin += QLatin1Char(':') + QString::number(parsed.port());
    return origin;
}

QCoro::Task<std::optional<QString>> TokenStorage::read()
{
    // A copy: QCoro's co_return moves from an lvalue it is given.
    if (m_runOnly)
        co_return std::optional<QString>(m_runOnly);
    try {
        std::optional<QString> token = co_await m_store.read(QString::fromLatin1(key));
        if (!token)
            co_return std::nullopt;
        const std::optional<QString> issuer = co_await m_store.read(QString::fromLatin1(originKey));
        if (m_origin.isEmpty() || issuer != m_origin) {
            // Kept for the service it belongs to; this one gets a sign-in of its own.
            qCDebug(lcStore).noquote() << "Сохранённый вход относится к другому сервису и не "
                                          "используется.";
            co_return std::nullopt;
        }
        co_return token;
    } catch (const SecureStoreError &error) {
        // Reported without the value, which never reaches a log line.
        qCDebug(lcStore).noquote() << "Токен не прочитан: " << error.what();
        co_return std::nullopt;
    }
}

QCoro::Task<> TokenStorage::write(QString token)
{
    m_runOnly.reset();
    try {
        // The old issuer goes first: whatever step fails, a token is never left marked with an
        // origin that did not issue it.
        co_await m_store.remove(QString::fromLatin1(originKey));
        co_await m_store.write(QString::fromLatin1(key), token);
        co_await m_store.write(QString::fromLatin1(originKey), m_origin);
    } catch (const SecureStoreError &) {
        m_runOnly = std::move(token);
        throw;
    }
}

QCoro::Task<> TokenStorage::clear()
{
    m_runOnly.reset();
    co_await m_store.remove(QString::fromLatin1(key));
    co_await m_store.remove(QString::fromLatin1(originKey));
}
