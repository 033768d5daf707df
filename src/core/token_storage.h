#pragma once

#include "secure_store.h"

// The signed-in user's API token, kept only in the secure store.
class TokenStorage
{
public:
    explicit TokenStorage(SecureStore &store)
        : m_store(store)
    {}

    static constexpr auto key = "velmora_api_token";

    // Any failure of the store reads as no token.
    QCoro::Task<std::optional<QString>> read();
    QCoro::Task<> write(QString token);
    QCoro::Task<> clear();

private:
    SecureStore &m_store;
};
