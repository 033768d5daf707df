#pragma once

#include <QString>
#include <QUrl>

// Service settings fixed at build time, with one developer override: VELMORA_SITE_URL names
// a full site URL (for example http://127.0.0.1:8080 for the local service).
class Env
{
public:
    static QString siteUrl();
    static QString apiBaseUrl();
    static QString host();
    // The site's host as a user would type it: with its port when it has one.
    static QString siteAddress();
    static QString supportEmail();

    // The site URL that results from the build-time host and an override value. Plain http is
    // accepted only for loopback hosts; a refused override leaves a reason in `warning`.
    static QString resolveSiteUrl(const QString &buildHost, const QString &overrideValue,
                                  QString *warning = nullptr);
    static bool isLoopbackHost(const QString &host);
};
