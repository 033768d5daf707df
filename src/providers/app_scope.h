#pragma once

#include "core/secure_store.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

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
class Push;
class SystemTheme;
class SessionNotifier;
class ThemeNotifier;
class Router;
struct Options;
struct Interest;
struct UserCard;
template<typename T>
class AsyncValue;

class QQmlEngine;
class QJSEngine;

Q_MOC_INCLUDE("providers/session_notifier.h")
Q_MOC_INCLUDE("providers/theme_notifier.h")
Q_MOC_INCLUDE("router/router.h")

// The one container of run-long holders. Each is created on first use and kept for the run;
// holders get what they need from here explicitly. Tests build a fresh scope with fakes.
class AppScope : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Scope)
    QML_SINGLETON
    Q_PROPERTY(SessionNotifier *session READ sessionProvider CONSTANT)
    Q_PROPERTY(ThemeNotifier *theme READ themeProvider CONSTANT)
    Q_PROPERTY(Router *router READ routerProvider CONSTANT)

public:
    struct Overrides
    {
        std::unique_ptr<SecureStore> secureStore; // default: the OS keychain
        QString apiBaseUrl;                       // default: the build's (or override's) API
        Push *push = nullptr;                     // default: an inert facade of the scope's own
    };

    // No default constructor: Qt 6.4 would then build a second scope for QML instead of
    // calling create().
    explicit AppScope(QObject *parent);
    explicit AppScope(Overrides overrides, QObject *parent = nullptr);
    ~AppScope() override;

    SecureStore &secureStore();
    TokenStorage &tokenStorage();
    Preferences &preferences();
    ApiClient &apiClient();
    AuthRepository &authRepository();
    SettingsRepository &settingsRepository();
    ProfileRepository &profileRepository();
    ModerationRepository &moderationRepository();

    // QML reaches the run's scope as the singleton `Scope`; the start-up (or a test) sets it.
    static void setQmlInstance(AppScope *scope);
    static AppScope *create(QQmlEngine *, QJSEngine *);

    Push &push();
    SystemTheme &systemTheme();
    SessionNotifier *sessionProvider();
    ThemeNotifier *themeProvider();
    Router *routerProvider();
    AsyncValue<Options> *optionsProvider();
    AsyncValue<QStringList> *citiesProvider();
    AsyncValue<QList<Interest>> *interestsProvider();
    AsyncValue<QList<UserCard>> *blocksProvider();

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
    std::unique_ptr<Push> m_ownPush;
    std::unique_ptr<SystemTheme> m_systemTheme;
    std::unique_ptr<SessionNotifier> m_session;
    std::unique_ptr<ThemeNotifier> m_theme;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<AsyncValue<Options>> m_options;
    std::unique_ptr<AsyncValue<QStringList>> m_cities;
    std::unique_ptr<AsyncValue<QList<Interest>>> m_interests;
    std::unique_ptr<AsyncValue<QList<UserCard>>> m_blocks;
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
