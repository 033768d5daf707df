#pragma once

#include <QString>

#include <optional>

// One location of the route table, read from its path.
struct Route
{
    enum Page {
        Splash,       // "/"
        Login,        // "/login"
        Register,     // "/register"
        Onboarding,   // "/onboarding"
        Chat,         // "/chat/:id"
        Settings,     // "/settings"
        Blocks,       // "/blocks"
        Verification, // "/verification"
        Discover,     // "/discover", tab 1
        Likes,        // "/likes", tab 2
        Matches,      // "/matches", tab 3
        Profile,      // "/profile", tab 4
        NotFound,     // anything else, or "/chat/" with an id that is not a decimal integer
    };

    Page page = NotFound;
    QString path;      // as asked for
    qint64 chatId = 0; // Chat only

    // The table: a path with a query or fragment, trailing garbage, or an id out of range is
    // not found.
    static Route parse(const QString &path);

    // The tab a shell route belongs to (0–3), or nothing for a top-level route.
    std::optional<int> tab() const;
    bool isTopLevelBase() const; // splash, sign-in, registration, onboarding
    QString title() const;

    static QString tabPath(int tab);
};
