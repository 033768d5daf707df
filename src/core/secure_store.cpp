/*
 * Each operation first throws SecureStoreError while `failing` is set, and otherwise reads,
 * inserts into or removes from the `values` hash.
 */
#include "secure_store.h"

QCoro::Task<std::optional<QString>> MemoryStore::read(QString key)
{
    if (failing)
        throw SecureStoreError(QStringLiteral("store unavailable"));
    // A missing key gives nullopt rather than an error; removing a missing key does nothing.
    const auto it = values.constFind(key);
    co_return it == values.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> MemoryStore::write(QString key, QString value)
{
    if (failing)
        throw SecureStoreError(QStringLiteral("store unavailable"));
    values.insert(key, value);
    co_return;
}

QCoro::Task<> MemoryStore::remove(QString key)
{
    if (failing)
        throw SecureStoreError(QStringLiteral("store unavailable"));
    values.remove(key);
    co_return;
}
