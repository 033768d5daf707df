#pragma once

#include "secure_store.h"

// The signed-in user's API token, kept only in the secure store. When the store refuses a new
// token, it is held in memory for this run alone (never written elsewhere), so a sign-in the
// service granted still works until the program ends.
class TokenStorage
{
public:
    explicit TokenStorage(SecureStore &store)
        : m_store(store)
    {}

    static constexpr auto key = "velmora_api_token";

    // The run's own copy if there is one; otherwise the store, whose failure reads as no token.
    QCoro::Task<std::optional<QString>> read();
    // A store failure raises SecureStoreError after the token was kept for the run.
    QCoro::Task<> write(QString token);
    // Drops the run's copy first, so that a failing store still ends its use in this run.
    QCoro::Task<> clear();

private:
    SecureStore &m_store;
    std::optional<QString> m_runOnly;
};
