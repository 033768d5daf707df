#include "token_storage.h"
#include "core/logging.h"

#include <QDebug>

QCoro::Task<std::optional<QString>> TokenStorage::read()
{
    // A copy: QCoro's co_return moves from an lvalue it is given.
    if (m_runOnly)
        co_return std::optional<QString>(m_runOnly);
    try {
        co_return co_await m_store.read(QString::fromLatin1(key));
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
        co_await m_store.write(QString::fromLatin1(key), token);
    } catch (const SecureStoreError &) {
        m_runOnly = std::move(token);
        throw;
    }
}

QCoro::Task<> TokenStorage::clear()
{
    m_runOnly.reset();
    co_await m_store.remove(QString::fromLatin1(key));
}
