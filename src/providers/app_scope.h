#pragma once

#include "core/secure_store.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>

class TokenStorage;
class Preferences;
class ApiClient;
class AuthRepository;
class SettingsRepository;
class ProfileRepository;
class ModerationRepository;
class DiscoverRepository;
class LikesRepository;
class ChatRepository;
class VerificationRepository;
class DeckFiltersNotifier;
class DeckNotifier;
class MatchupsNotifier;
class ChatNotifier;
class VerificationNotifier;
struct PeopleList;
struct Gift;
template<typename T>
class AsyncValue;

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

    DiscoverRepository &discoverRepository();
    LikesRepository &likesRepository();
    ChatRepository &chatRepository();
    VerificationRepository &verificationRepository();
    DeckFiltersNotifier *deckFiltersProvider();
    DeckNotifier *deckProvider();
    AsyncValue<PeopleList> *likesProvider();
    AsyncValue<PeopleList> *visitorsProvider();
    MatchupsNotifier *matchupsProvider();
    // One member per conversation, kept for the run: reopening a chat shows its list at once.
    ChatNotifier *chatProvider(qint64 matchupId);
    AsyncValue<QList<Gift>> *giftsProvider();
    VerificationNotifier *verificationProvider();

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
    std::unique_ptr<DiscoverRepository> m_discoverRepository;
    std::unique_ptr<LikesRepository> m_likesRepository;
    std::unique_ptr<ChatRepository> m_chatRepository;
    std::unique_ptr<VerificationRepository> m_verificationRepository;
    std::unique_ptr<DeckFiltersNotifier> m_deckFilters;
    std::unique_ptr<DeckNotifier> m_deck;
    std::unique_ptr<AsyncValue<PeopleList>> m_likes;
    std::unique_ptr<AsyncValue<PeopleList>> m_visitors;
    std::unique_ptr<MatchupsNotifier> m_matchups;
    // Declared after the matchups: members reload that list and must go first.
    std::map<qint64, std::unique_ptr<ChatNotifier>> m_chats;
    std::unique_ptr<AsyncValue<QList<Gift>>> m_gifts;
    std::unique_ptr<VerificationNotifier> m_verification;
};
