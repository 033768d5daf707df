#pragma once

#include <QCoroTask>
#include <QString>

#include <QHash>
#include <exception>
#include <optional>

// A failure of the secure store itself (unavailable, locked, damaged).
class SecureStoreError : public std::exception
{
public:
    explicit SecureStoreError(const QString &message)
        : m_what(message.toUtf8())
    {}
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QByteArray m_what;
};

// The per-user encrypted store of small text values. Reading a key that holds nothing gives
// nothing; removing such a key succeeds. Every other failure raises SecureStoreError.
class SecureStore
{
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

// Values kept in memory for the run: the store tests inject.
class MemoryStore : public SecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Tests use these to look at or damage what is stored, and to make the store fail.
    QHash<QString, QString> values;
    bool failing = false;
};
