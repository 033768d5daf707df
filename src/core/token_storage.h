#pragma once

#include "secure_store.h"

// The signed-in user's API token, kept only in the secure store together with the origin of
// the service that issued it: a start against another service (a changed developer override, a
// build for another host) neither sends it there nor deletes it, and reads as signed out. When
// the store refuses a new token, it is held in memory for this run alone (never written
// elsewhere), so a sign-in the service granted still works until the program ends.
class TokenStorage
{
public:
    // `serviceUrl` is any URL of the service; only its origin (scheme, host, port) is kept.
    TokenStorage(SecureStore &store, const QString &serviceUrl);

    static constexpr auto key = "velmora_api_token";
    static constexpr auto originKey = "velmora_api_token_origin";

    // "https://host" or "http://127.0.0.1:8080": scheme and host in lower case, the port only
    // when it is not the scheme's default.
    static QString originOf(const QString &url);

    // The run's own copy if there is one; otherwise the store's token when it was issued by
    // this service. A store failure reads as no token.
    QCoro::Task<std::optional<QString>> read();
    // A store failure raises SecureStoreError after the token was kept for the run.
    QCoro::Task<> write(QString token);
    // Drops the run's copy first, so that a failing store still ends its use in this run.
    QCoro::Task<> clear();

    const QString &origin() const { return m_origin; }

private:
    SecureStore &m_store;
    QString m_origin;
    std::optional<QString> m_runOnly;
};
