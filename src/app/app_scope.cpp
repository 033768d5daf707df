/*
 * Builds the app's object graph on demand: each accessor creates its object on first call through
 * lazy() and asks other accessors for what it needs, so objects are built in the order they are
 * first needed. The chain runs from the secure store and token storage through the API client to
 * the repositories, the providers that hold fetched values, and the action objects that combine
 * them. Overrides can replace the secure store, push, base URL and file chooser. Session state
 * changes flow into sessionChanged(), which empties or reloads the holders tied to one account. A
 * static QPointer lets QML reach the one scope registered for it.
 */
#include "app_scope.h"

#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/env.h"
#include "core/keychain_store.h"
#include "core/preferences.h"
#include "core/push.h"
#include "core/system_theme.h"
#include "core/token_storage.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/moderation_repository.h"
#include "data/repositories/profile_repository.h"
#include "data/repositories/settings_repository.h"
#include "models/options.h"
#include "models/user_card.h"
#include "providers/async_value.h"
#include "providers/session_notifier.h"
#include "providers/theme_notifier.h"
#include "router/router.h"

#include <QJSEngine>
#include <QPointer>

#include "core/image_picker.h"
#include "data/repositories/chat_repository.h"
#include "data/repositories/discover_repository.h"
#include "data/repositories/likes_repository.h"
#include "data/repositories/verification_repository.h"
#include "providers/account_actions.h"
#include "providers/chat_actions.h"
#include "providers/chat_notifier.h"
#include "providers/deck_actions.h"
#include "providers/deck_filters_notifier.h"
#include "providers/deck_notifier.h"
#include "providers/matchups_notifier.h"
#include "providers/news_watcher.h"
#include "providers/people_actions.h"
#include "providers/profile_actions.h"
#include "providers/verification_notifier.h"

namespace {
// Creates the holder in `slot` on first use.
template<typename T, typename Make>
T &lazy(std::unique_ptr<T> &slot, Make make)
{
    // make runs only while the slot is empty, so later calls return the same object, and the
    // reference stays valid until the slot itself is reset.
    if (!slot)
        slot = make();
    return *slot;
}
} // namespace

// Delegates with default Overrides, so every member comes from its normal implementation.
AppScope::AppScope(QObject *parent)
    : AppScope(Overrides(), parent)
{}

AppScope::AppScope(Overrides overrides, QObject *parent)
    : QObject(parent)
    , m_overrides(std::move(overrides))
{}

AppScope::~AppScope() = default;

SecureStore &AppScope::secureStore()
{
    // Runs once: a supplied store is moved out of m_overrides into the slot, leaving the override
    // empty afterwards.
    return lazy(m_secureStore, [this]() -> std::unique_ptr<SecureStore> {
        if (m_overrides.secureStore)
            return std::move(m_overrides.secureStore);
        return std::make_unique<KeychainStore>();
    });
}

TokenStorage &AppScope::tokenStorage()
{
    // Building the token storage first builds the secure store if it does not exist yet.
    return lazy(m_tokenStorage,
                [this] { return std::make_unique<TokenStorage>(secureStore(), apiBaseUrl()); });
}

Preferences &AppScope::preferences()
{
    return lazy(m_preferences, [this] { return std::make_unique<Preferences>(secureStore()); });
}

QString AppScope::apiBaseUrl() const
{
    // An empty override means none was given; Env supplies the URL then.
    return m_overrides.apiBaseUrl.isEmpty() ? Env::apiBaseUrl() : m_overrides.apiBaseUrl;
}

ApiClient &AppScope::apiClient()
{
    return lazy(m_apiClient, [this] {
        // The callback captures this; the client is owned by this scope, so the callback cannot
        // outlive it. Expired-session errors go to handleExpiredSession().
        return std::make_unique<ApiClient>(
            tokenStorage(), [this](const ApiException &e) { handleExpiredSession(e); },
            apiBaseUrl());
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

namespace {
// A QPointer turns null by itself when the registered scope is destroyed, so qmlInstance() never
// hands out a dangling pointer.
QPointer<AppScope> theQmlInstance;
}

void AppScope::setQmlInstance(AppScope *scope)
{
    theQmlInstance = scope;
}

AppScope *AppScope::qmlInstance()
{
    // Only a debug build stops here; a release build returns null when no scope was registered.
    Q_ASSERT(theQmlInstance);
    return theQmlInstance.data();
}

Push &AppScope::push()
{
    // Unlike the secure store, the push override stays owned by m_overrides and is checked on
    // every call; m_ownPush is built only when no override exists.
    if (m_overrides.push)
        return *m_overrides.push;
    return lazy(m_ownPush,
                [] { return std::make_unique<Push>(std::make_unique<UnavailablePushBackend>()); });
}

SystemTheme &AppScope::systemTheme()
{
    return lazy(m_systemTheme, [] { return std::make_unique<SystemTheme>(); });
}

SessionNotifier *AppScope::sessionProvider()
{
    return &lazy(m_session, [this] {
        auto session = std::make_unique<SessionNotifier>(authRepository(), tokenStorage(), push());
        // The connection is made once, when the session is created, so sessionChanged() sees every
        // state change from the first one on.
        connect(session.get(), &SessionNotifier::stateChanged, this, &AppScope::sessionChanged);
        return session;
    });
}

void AppScope::sessionChanged()
{
    // m_session is set here, since only its own signal calls this slot.
    const std::optional<Me> &me = m_session->me();
    if (!me) {
        // Signed out: nothing of that account stays for whoever signs in next.
        if (m_accountId != 0)
            emptyAccount();
        m_accountId = 0;
        return;
    }
    if (me->id == m_accountId) {
        // The same sign-in, read again: a review that ended shows on the verification screen.
        if (m_verification && me->profile.isVerified != m_verified)
            m_verification->stateHolder()->markStale();
        m_verified = me->profile.isVerified;
        return;
    }
    // Traced: first sign-in as 5 has m_accountId 0 and m_signedOut false, so nothing reloads;
    // sign-out then sets m_signedOut; signing in as 5 again reloads. This file never sets
    // m_signedOut back to false, so every later sign-in reloads.
    m_verified = me->profile.isVerified;
    // A sign-in after a sign-out, or another account: every holder fetches anew. The first
    // sign-in of the run finds them fresh.
    if (m_signedOut || m_accountId != 0)
        reloadAccount();
    m_accountId = me->id;
}

std::vector<AsyncHolder *> AppScope::accountHolders() const
{
    std::vector<AsyncHolder *> holders;
    // Only holders already created are listed; options, cities, interests and gifts are left out,
    // so they survive a change of account.
    for (AsyncHolder *holder : std::initializer_list<AsyncHolder *>{
             m_likes.get(), m_visitors.get(), m_blocks.get(),
             m_verification ? m_verification->stateHolder() : nullptr,
             m_deck ? m_deck->stateHolder() : nullptr,
             m_matchups ? m_matchups->stateHolder() : nullptr}) {
        if (holder)
            holders.push_back(holder);
    }
    return holders;
}

void AppScope::emptyAccount()
{
    m_signedOut = true;
    // Loading without a value and without a request: the next sign-in fetches.
    for (AsyncHolder *holder : accountHolders())
        holder->setLoading();
    // The conversations and their unsent drafts go with the account.
    m_chats.clear();
}

void AppScope::reloadAccount()
{
    // Dropping the chat notifiers is enough: chatProvider() builds a fresh one the next time a
    // conversation is opened.
    m_chats.clear();
    for (AsyncHolder *holder : accountHolders())
        holder->reload();
}

ThemeNotifier *AppScope::themeProvider()
{
    return &lazy(m_theme,
                 [this] { return std::make_unique<ThemeNotifier>(preferences(), systemTheme()); });
}

Router *AppScope::routerProvider()
{
    return &lazy(m_router, [this] {
        SessionNotifier *session = sessionProvider();
        // The router reads the session state through this lambda at each call instead of keeping a
        // copy.
        auto router = std::make_unique<Router>([session] { return session->state(); });
        connect(session, &SessionNotifier::stateChanged, router.get(), &Router::sessionChanged);
        return router;
    });
}

AsyncValue<Options> *AppScope::optionsProvider()
{
    return &lazy(m_options, [this] {
        // The repository is looked up each time the value fetches, not when the holder is made.
        return std::make_unique<AsyncValue<Options>>(
            [this] { return profileRepository().options(); });
    });
}

AsyncValue<QStringList> *AppScope::citiesProvider()
{
    return &lazy(m_cities, [this] {
        return std::make_unique<AsyncValue<QStringList>>(
            [this] { return profileRepository().cities(); });
    });
}

AsyncValue<QList<Interest>> *AppScope::interestsProvider()
{
    return &lazy(m_interests, [this] {
        return std::make_unique<AsyncValue<QList<Interest>>>(
            [this] { return profileRepository().interests(); });
    });
}

AsyncValue<QList<UserCard>> *AppScope::blocksProvider()
{
    return &lazy(m_blocks, [this] {
        return std::make_unique<AsyncValue<QList<UserCard>>>(
            [this] { return moderationRepository().blocks(); });
    });
}

void AppScope::handleExpiredSession(const ApiException &error)
{
    // Looked up at the moment of the call; started, not awaited.
    sessionProvider()->handleExpired(SessionNotifier::signOutReason(error));
}

DiscoverRepository &AppScope::discoverRepository()
{
    return lazy(m_discoverRepository,
                [this] { return std::make_unique<DiscoverRepository>(apiClient()); });
}

LikesRepository &AppScope::likesRepository()
{
    return lazy(m_likesRepository,
                [this] { return std::make_unique<LikesRepository>(apiClient()); });
}

ChatRepository &AppScope::chatRepository()
{
    return lazy(m_chatRepository, [this] { return std::make_unique<ChatRepository>(apiClient()); });
}

VerificationRepository &AppScope::verificationRepository()
{
    return lazy(m_verificationRepository,
                [this] { return std::make_unique<VerificationRepository>(apiClient()); });
}

DeckFiltersNotifier *AppScope::deckFiltersProvider()
{
    return &lazy(m_deckFilters, [] { return std::make_unique<DeckFiltersNotifier>(); });
}

DeckNotifier *AppScope::deckProvider()
{
    return &lazy(m_deck, [this] {
        return std::make_unique<DeckNotifier>(discoverRepository(), *deckFiltersProvider());
    });
}

AsyncValue<PeopleList> *AppScope::likesProvider()
{
    return &lazy(m_likes, [this] {
        return std::make_unique<AsyncValue<PeopleList>>(
            [this] { return likesRepository().likes(); });
    });
}

AsyncValue<PeopleList> *AppScope::visitorsProvider()
{
    return &lazy(m_visitors, [this] {
        return std::make_unique<AsyncValue<PeopleList>>(
            [this] { return likesRepository().visitors(); });
    });
}

MatchupsNotifier *AppScope::matchupsProvider()
{
    return &lazy(m_matchups,
                 [this] { return std::make_unique<MatchupsNotifier>(chatRepository()); });
}

ChatNotifier *AppScope::chatProvider(qint64 matchupId)
{
    // Indexing with a new id adds an empty slot, which lazy then fills, so each conversation gets
    // one notifier of its own.
    return &lazy(m_chats[matchupId], [this, matchupId] {
        return std::make_unique<ChatNotifier>(matchupId, chatRepository(), *matchupsProvider());
    });
}

AsyncValue<QList<Gift>> *AppScope::giftsProvider()
{
    return &lazy(m_gifts, [this] {
        return std::make_unique<AsyncValue<QList<Gift>>>(
            [this] { return chatRepository().gifts(); });
    });
}

VerificationNotifier *AppScope::verificationProvider()
{
    return &lazy(m_verification, [this] {
        return std::make_unique<VerificationNotifier>(verificationRepository());
    });
}

AsyncHolder *AppScope::optionsHolder()
{
    // Each holder getter creates its provider if needed and returns it through its AsyncHolder
    // base.
    return optionsProvider();
}

AsyncHolder *AppScope::likesHolder()
{
    return likesProvider();
}

AsyncHolder *AppScope::citiesHolder()
{
    return citiesProvider();
}

AsyncHolder *AppScope::interestsHolder()
{
    return interestsProvider();
}

AsyncHolder *AppScope::visitorsHolder()
{
    return visitorsProvider();
}

DeckActions *AppScope::deckActions()
{
    // Building the deck actions first builds every part listed, sessions and providers included.
    return &lazy(m_deckActions, [this] {
        return std::make_unique<DeckActions>(
            DeckActions::Parts{*deckProvider(), *deckFiltersProvider(), discoverRepository(),
                               moderationRepository(), profileRepository(), *sessionProvider(),
                               *likesProvider(), *matchupsProvider(), preferences()});
    });
}

ImagePicker &AppScope::imagePicker()
{
    // The chooser from the overrides is passed as it stands, whether or not one was given.
    return lazy(m_imagePicker,
                [this] { return std::make_unique<ImagePicker>(m_overrides.chooseFiles); });
}

ChatActions *AppScope::chatActions()
{
    return &lazy(m_chatActions, [this] {
        return std::make_unique<ChatActions>(
            ChatActions::Parts{chatRepository(), moderationRepository(), *matchupsProvider(),
                               *deckProvider(), [this] { return giftsProvider(); }, imagePicker(),
                               [this](qint64 matchupId) { return chatProvider(matchupId); },
                               [this] { blocksChanged(); }});
    });
}

ProfileActions *AppScope::profileActions()
{
    return &lazy(m_profileActions, [this] {
        return std::make_unique<ProfileActions>(
            ProfileActions::Parts{profileRepository(), *sessionProvider(), *deckProvider(),
                                  imagePicker(), [this] { return verificationProvider(); }});
    });
}

void AppScope::blocksChanged()
{
    // Not made for this: a list nobody has opened is fetched when it is first shown.
    if (m_blocks)
        m_blocks->markStale();
}

PeopleActions *AppScope::peopleActions()
{
    return &lazy(m_people, [this] {
        return std::make_unique<PeopleActions>(
            discoverRepository(), moderationRepository(), *likesProvider(), *deckProvider(),
            [this](qint64 matchupId) { return chatProvider(matchupId); },
            [this] { blocksChanged(); });
    });
}

AccountActions *AppScope::accountActions()
{
    return &lazy(m_accountActions, [this] {
        return std::make_unique<AccountActions>(AccountActions::Parts{
            profileRepository(), settingsRepository(), moderationRepository(), *sessionProvider(),
            [this] { return blocksProvider(); }, [this] { return deckProvider(); }});
    });
}

NewsWatcher *AppScope::newsWatcher()
{
    return &lazy(m_news, [this] {
        return std::make_unique<NewsWatcher>(NewsWatcher::Parts{
            chatRepository(), likesRepository(), *sessionProvider(), preferences(), push(),
            [this] { return m_matchups ? &m_matchups->state() : nullptr; },
            [this] { return m_likes.get(); }});
    });
}
