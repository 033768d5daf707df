#pragma once

#include "core/secure_store.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class ApiException;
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
class PeopleActions;
class DeckActions;
class ChatActions;
class ProfileActions;
class AccountActions;
class NewsWatcher;
class ImagePicker;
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
class AsyncHolder;
template<typename T>
class AsyncValue;

class QQmlEngine;
class QJSEngine;

Q_MOC_INCLUDE("providers/session_notifier.h")
Q_MOC_INCLUDE("providers/theme_notifier.h")
Q_MOC_INCLUDE("router/router.h")
Q_MOC_INCLUDE("providers/async_value.h")
Q_MOC_INCLUDE("providers/matchups_notifier.h")
Q_MOC_INCLUDE("providers/people_actions.h")
Q_MOC_INCLUDE("providers/deck_actions.h")
Q_MOC_INCLUDE("providers/chat_actions.h")
Q_MOC_INCLUDE("providers/profile_actions.h")
Q_MOC_INCLUDE("providers/account_actions.h")
Q_MOC_INCLUDE("providers/news_watcher.h")

// The one container of run-long holders. Each is created on first use and kept for the run;
// holders get what they need from here explicitly. Tests build a fresh scope with fakes.
class AppScope : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the start-up or a test")
    Q_PROPERTY(SessionNotifier *session READ sessionProvider CONSTANT FINAL)
    Q_PROPERTY(ThemeNotifier *theme READ themeProvider CONSTANT FINAL)
    Q_PROPERTY(Router *router READ routerProvider CONSTANT FINAL)
    // Holders that screens hand to their controllers; each is created when first read.
    Q_PROPERTY(AsyncHolder *options READ optionsHolder CONSTANT FINAL)
    Q_PROPERTY(AsyncHolder *likes READ likesHolder CONSTANT FINAL)
    Q_PROPERTY(AsyncHolder *visitors READ visitorsHolder CONSTANT FINAL)
    // The city names and all interests, for the edit sheets.
    Q_PROPERTY(AsyncHolder *cities READ citiesHolder CONSTANT FINAL)
    Q_PROPERTY(AsyncHolder *interests READ interestsHolder CONSTANT FINAL)
    Q_PROPERTY(MatchupsNotifier *matchups READ matchupsProvider CONSTANT FINAL)
    Q_PROPERTY(PeopleActions *people READ peopleActions CONSTANT FINAL)
    Q_PROPERTY(DeckActions *deck READ deckActions CONSTANT FINAL)
    Q_PROPERTY(ChatActions *chats READ chatActions CONSTANT FINAL)
    Q_PROPERTY(ProfileActions *profile READ profileActions CONSTANT FINAL)
    Q_PROPERTY(AccountActions *account READ accountActions CONSTANT FINAL)
    // Notifications on the desktop while the window is out of sight.
    Q_PROPERTY(NewsWatcher *news READ newsWatcher CONSTANT FINAL)

public:
    struct Overrides
    {
        std::unique_ptr<SecureStore> secureStore; // default: the OS keychain
        QString apiBaseUrl;                       // default: the build's (or override's) API
        Push *push = nullptr;                     // default: an inert facade of the scope's own
        // default: the system's file dialog
        std::function<QCoro::Task<QStringList>(int maxCount)> chooseFiles;
    };

    explicit AppScope(QObject *parent);
    explicit AppScope(Overrides overrides, QObject *parent = nullptr);
    ~AppScope() override;

    SecureStore &secureStore();
    TokenStorage &tokenStorage();
    // The service's API base: the override's, or the build's.
    QString apiBaseUrl() const;
    Preferences &preferences();
    ApiClient &apiClient();
    AuthRepository &authRepository();
    SettingsRepository &settingsRepository();
    ProfileRepository &profileRepository();
    ModerationRepository &moderationRepository();

    // The run's scope, as the window reads it (`Scope.current`); the start-up sets it.
    static void setQmlInstance(AppScope *scope);
    static AppScope *qmlInstance();

    Push &push();
    SystemTheme &systemTheme();
    SessionNotifier *sessionProvider();
    ThemeNotifier *themeProvider();
    Router *routerProvider();
    AsyncValue<Options> *optionsProvider();
    AsyncValue<QStringList> *citiesProvider();
    AsyncHolder *citiesHolder();
    AsyncHolder *interestsHolder();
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
    PeopleActions *peopleActions();
    DeckActions *deckActions();
    ChatActions *chatActions();
    ProfileActions *profileActions();
    AccountActions *accountActions();
    NewsWatcher *newsWatcher();
    ImagePicker &imagePicker();
    // One member per conversation, kept for the run: reopening a chat shows its list at once.
    ChatNotifier *chatProvider(qint64 matchupId);
    AsyncValue<QList<Gift>> *giftsProvider();
    VerificationNotifier *verificationProvider();

private:
    AsyncHolder *optionsHolder();
    AsyncHolder *likesHolder();
    AsyncHolder *visitorsHolder();
    // A different account than the last one signed in: the holders are fetched again.
    void sessionChanged();
    std::vector<AsyncHolder *> accountHolders() const;
    void emptyAccount();
    void blocksChanged();
    void reloadAccount();
    // Called by the API client on a 401 or a banned account; looks the session up only then.
    void handleExpiredSession(const ApiException &error);

    Overrides m_overrides;
    qint64 m_accountId = 0;
    bool m_signedOut = false;
    bool m_verified = false;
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
    std::unique_ptr<PeopleActions> m_people;
    std::unique_ptr<DeckActions> m_deckActions;
    std::unique_ptr<ImagePicker> m_imagePicker;
    std::unique_ptr<ChatActions> m_chatActions;
    std::unique_ptr<ProfileActions> m_profileActions;
    std::unique_ptr<AccountActions> m_accountActions;
    std::unique_ptr<NewsWatcher> m_news;
};

// The run's scope for the window: the one global QML reads, in one place (the window), which
// hands it down to the route pages.
class ScopeSingleton : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Scope)
    QML_SINGLETON
    Q_PROPERTY(AppScope *current READ current CONSTANT FINAL)

public:
    using QObject::QObject;
    AppScope *current() const { return AppScope::qmlInstance(); }
};
