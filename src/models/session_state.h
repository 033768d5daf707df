#pragma once

#include "models/me.h"

#include <QString>

#include <optional>

// Whether somebody is signed in, and who. Loading and Guest carry nothing and are single
// values: setting the one already held notifies nobody. Every Authenticated (and Offline)
// state is a new value and always notifies.
struct SessionState
{
    enum Kind { Loading, Guest, Authenticated, Offline };
    Kind kind = Loading;
    std::optional<Me> me; // Authenticated only
    QString message;      // Offline only: why the service could not be reached

    bool isOnboarded() const { return me && me->profile.isOnboarded; }
};
