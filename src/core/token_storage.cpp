#include "token_storage.h"
#include "core/logging.h"

#include <QDebug>

QCoro::Task<std::optional<QString>> TokenStorage::read()
{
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
    co_await m_store.write(QString::fromLatin1(key), token);
}

QCoro::Task<> TokenStorage::clear()
{
    co_await m_store.remove(QString::fromLatin1(key));
}
