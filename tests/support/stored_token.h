#pragma once

#include "core/secure_store.h"
#include "core/token_storage.h"

// A sign-in kept by an earlier run against the service at `serviceUrl`, as the token storage
// writes it: the token and the origin that issued it.
inline void keepToken(MemoryStore &store, const QString &token, const QString &serviceUrl)
{
    store.values[QString::fromLatin1(TokenStorage::key)] = token;
    store.values[QString::fromLatin1(TokenStorage::originKey)] = TokenStorage::originOf(serviceUrl);
}
