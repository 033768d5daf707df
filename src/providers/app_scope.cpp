/*
 * Builds the scope's run-long holders on demand: each accessor fills its unique_ptr slot through
 * lazy() on the first call and returns the same object afterwards. Holders take their dependencies
 * through the other accessors, so the first call for a repository creates the API client, which
 * creates the token storage, which creates the secure store. The Overrides given at construction
 * replace the keychain store and the API base URL.
 */
#include "app_scope.h"

#include "core/api_client.h"
#include "core/env.h"
#include "core/keychain_store.h"
#include "core/preferences.h"
#include "core/token_storage.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/moderation_repository.h"
#include "data/repositories/profile_repository.h"
#include "data/repositories/settings_repository.h"

namespace {
// Creates the holder in `slot` on first use.
template<typename T, typename Make>
T &lazy(std::unique_ptr<T> &slot, Make make)
{
    // make runs only while the slot is empty, so each holder is built at most once while its slot
    // stays filled.
    if (!slot)
        slot = make();
    return *slot;
}
} // namespace

AppScope::AppScope(Overrides overrides, QObject *parent)
    : QObject(parent), m_overrides(std::move(overrides))
{
}

AppScope::~AppScope() = default;

SecureStore &AppScope::secureStore()
{
    return lazy(m_secureStore, [this]() -> std::unique_ptr<SecureStore> {
        // The override is moved out, leaving m_overrides.secureStore empty; from then on the slot
        // owns the store.
        if (m_overrides.secureStore)
            return std::move(m_overrides.secureStore);
        return std::make_unique<KeychainStore>();
    });
}

TokenStorage &AppScope::tokenStorage()
{
    // Token storage and preferences are built on the one secure store this scope holds.
    return lazy(m_tokenStorage, [this] { return std::make_unique<TokenStorage>(secureStore()); });
}

Preferences &AppScope::preferences()
{
    return lazy(m_preferences, [this] { return std::make_unique<Preferences>(secureStore()); });
}

ApiClient &AppScope::apiClient()
{
    return lazy(m_apiClient, [this] {
        // An empty override string falls back to Env::apiBaseUrl().
        const QString base = m_overrides.apiBaseUrl.isEmpty() ? Env::apiBaseUrl()
                                                              : m_overrides.apiBaseUrl;
        // The client gets a callback that runs handleExpiredSession on this scope.
        return std::make_unique<ApiClient>(tokenStorage(), [this] { handleExpiredSession(); },
                                           base);
    });
}

AuthRepository &AppScope::authRepository()
{
    return lazy(m_authRepository, [this] { return std::make_unique<AuthRepository>(apiClient()); });
}

SettingsRepository &AppScope::settingsRepository()
{
    return lazy(m_settingsRepository,
                [this] { return std::make_unique<SettingsRepository>(apiClient()); });
}

ProfileRepository &AppScope::profileRepository()
{
    return lazy(m_profileRepository,
                [this] { return std::make_unique<ProfileRepository>(apiClient()); });
}

ModerationRepository &AppScope::moderationRepository()
{
    return lazy(m_moderationRepository,
                [this] { return std::make_unique<ModerationRepository>(apiClient()); });
}

void AppScope::handleExpiredSession()
{
    // The session joins the scope with its own holder; until then nothing is signed in.
}
