/*
 * Holds the route table as a constexpr array of views over string literals, so the entries live
 * for the whole program and routeTable hands out a span without copying. Order is part of the
 * behaviour: parse takes the first matching pattern, landingPath the first entry of each access
 * kind, and the Tab entries give the shell's tabs left to right, which makes discover tab 0 and
 * the members' landing path.
 */
#include "route_table.h"

namespace {
// clang-format off
constexpr RouteEntry table[] = {
    {u"splash", u"/", RouteKind::Base, RouteAccess::Splash, u"Вельмора",
     u"router/SplashScreen.qml"},
    {u"login", u"/login", RouteKind::Base, RouteAccess::Guest, u"Вход",
     u"features/auth/LoginScreen.qml"},
    {u"register", u"/register", RouteKind::Base, RouteAccess::Guest, u"Создать анкету",
     u"features/auth/RegisterScreen.qml"},
    {u"onboarding", u"/onboarding", RouteKind::Base, RouteAccess::Onboarding, u"Анкета",
     u"features/profile/OnboardingScreen.qml"},
    {u"chat", u"/chat/:id", RouteKind::Pushed, RouteAccess::Member, u"Чат",
     u"features/chats/ChatScreen.qml"},
    {u"settings", u"/settings", RouteKind::Pushed, RouteAccess::Member, u"Настройки",
     u"features/settings/SettingsScreen.qml"},
    {u"blocks", u"/blocks", RouteKind::Pushed, RouteAccess::Member, u"Заблокированные",
     u"features/blocks/BlocksScreen.qml"},
    {u"verification", u"/verification", RouteKind::Pushed, RouteAccess::Member, u"Верификация",
     u"features/profile/VerificationScreen.qml"},
    {u"discover", u"/discover", RouteKind::Tab, RouteAccess::Member, u"Знакомства",
     u"features/discover/DiscoverScreen.qml", u"filter_none", u"style"},
    {u"likes", u"/likes", RouteKind::Tab, RouteAccess::Member, u"Симпатии",
     u"features/likes/LikesScreen.qml", u"favorite_border", u"favorite"},
    {u"matchups", u"/matches", RouteKind::Tab, RouteAccess::Member, u"Чаты",
     u"features/chats/MatchupsScreen.qml", u"chat_bubble_outline", u"chat_bubble"},
    {u"profile", u"/profile", RouteKind::Tab, RouteAccess::Member, u"Профиль",
     u"features/profile/ProfileScreen.qml", u"person_outline", u"person"},
};
// Kept outside the table, so parse never matches it and tab counts and landing paths never include
// it; a Route holds it until a pattern matches.
constexpr RouteEntry notFound{u"notFound", u"", RouteKind::Pushed, RouteAccess::Member,
                             u"Страница не найдена", u"features/common/NotFoundPage.qml"};
// clang-format on
} // namespace

std::span<const RouteEntry> routeTable()
{
    return table;
}

const RouteEntry &notFoundRoute()
{
    return notFound;
}
