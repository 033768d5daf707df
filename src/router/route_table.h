#pragma once

#include <QStringView>

#include <span>

// How a route is shown.
enum class RouteKind {
    Tab,    // one of the home shell's tabs, in table order
    Base,   // full-window, replacing everything (splash, sign-in, registration, onboarding)
    Pushed, // full-window above the shell; closing it returns to where the user was
};

// Who may be on a route; the session redirect reads only this.
enum class RouteAccess {
    Splash,     // while the session is restored or the service is out of reach
    Guest,      // nobody signed in
    Onboarding, // signed in, profile not filled in yet
    Member,     // signed in and onboarded
};

// One entry of the route table. Adding a screen is adding one entry here.
struct RouteEntry
{
    QStringView name;    // stable id for views and tests ("chat")
    QStringView pattern; // "/chat/:id"; a ":name" segment is a decimal integer
    RouteKind kind;
    RouteAccess access;
    QStringView title;  // the screen's title
    QStringView screen; // the screen's QML file inside the module Velmora
    // Tabs only: the icon, and the one shown while the tab is selected.
    QStringView icon = {};
    QStringView selectedIcon = {};
};

// The whole table, in order: the first Splash, Guest, Onboarding and Tab entries are where the
// redirect sends users, and the Tab entries are the shell's tabs left to right.
std::span<const RouteEntry> routeTable();
// What a path outside the table shows.
const RouteEntry &notFoundRoute();
