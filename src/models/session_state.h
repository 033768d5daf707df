#pragma once

#include "models/me.h"

#include <QString>

#include <optional>

// Whether somebody is signed in, and who. Loading and a plain Guest carry nothing and are
// single values: setting the one already held notifies nobody. Every Authenticated (and
// Offline) state is a new value and always notifies.
struct SessionState
{
    enum Kind { Loading, Guest, Authenticated, Offline };
    Kind kind = Loading;
    std::optional<Me> me; // Authenticated only
    // Offline: why the session could not be restored. Guest: why the user was signed out (a
    // banned account), empty for an ordinary sign-out.
    QString message;

    bool isOnboarded() const { return me && me->profile.isOnboarded; }
};
