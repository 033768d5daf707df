#pragma once

#include "secure_store.h"

// The operating system's credential store through QtKeychain: Windows Credential Manager,
// Secret Service or KWallet on Linux. The plain-text fallback is never used.
class KeychainStore : public SecureStore
{
public:
    explicit KeychainStore(QString service = QStringLiteral("velmora"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};
