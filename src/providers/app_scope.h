#pragma once

#include "core/secure_store.h"

#include <QObject>
#include <QString>

#include <memory>

class TokenStorage;
class Preferences;
class ApiClient;
class AuthRepository;
class SettingsRepository;
class ProfileRepository;
class ModerationRepository;

// The one container of run-long holders. Each is created on first use and kept for the run;
// holders get what they need from here explicitly. Tests build a fresh scope with fakes.
class AppScope : public QObject
{
    Q_OBJECT
public:
    struct Overrides
    {
        std::unique_ptr<SecureStore> secureStore; // default: the OS keychain
        QString apiBaseUrl;                       // default: the build's (or override's) API
    };

    explicit AppScope(Overrides overrides = {}, QObject *parent = nullptr);
    ~AppScope() override;

    SecureStore &secureStore();
    TokenStorage &tokenStorage();
    Preferences &preferences();
    ApiClient &apiClient();
    AuthRepository &authRepository();
    SettingsRepository &settingsRepository();
    ProfileRepository &profileRepository();
    ModerationRepository &moderationRepository();

private:
    // Called by the API client on a 401 or a banned account; looks the session up only then.
    void handleExpiredSession();

    Overrides m_overrides;
    std::unique_ptr<SecureStore> m_secureStore;
    std::unique_ptr<TokenStorage> m_tokenStorage;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<ApiClient> m_apiClient;
    std::unique_ptr<AuthRepository> m_authRepository;
    std::unique_ptr<SettingsRepository> m_settingsRepository;
    std::unique_ptr<ProfileRepository> m_profileRepository;
    std::unique_ptr<ModerationRepository> m_moderationRepository;
};
