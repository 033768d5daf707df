/*
 * Works out the service's site URL once per run from the build-time host and the optional
 * VELMORA_SITE_URL override, and derives the API base, the bare host and the host-with-port from
 * it. When the build defines no host or support address, the defaults below are used.
 */
#include "env.h"

#include <QHostAddress>
#include <QtGlobal>

#include <cstdio>

#ifndef VELMORA_SERVICE_HOST
#define VELMORA_SERVICE_HOST "velmora.example"
#endif
#ifndef VELMORA_SUPPORT_EMAIL
#define VELMORA_SUPPORT_EMAIL "support@velmora.example"
#endif

bool Env::isLoopbackHost(const QString &host)
{
    // Only the name "localhost" (any case) or a literal loopback IP counts; other host names are
    // not resolved, so plain http to them is refused.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

QString Env::resolveSiteUrl(const QString &buildHost, const QString &overrideValue,
                            QString *warning)
{
    const QString built = QStringLiteral("https://") + buildHost;
    if (overrideValue.isEmpty())
        return built;

    const QUrl url(overrideValue, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool usable = url.isValid() && !url.host().isEmpty()
                        && (scheme == QLatin1String("https")
                            || (scheme == QLatin1String("http") && isLoopbackHost(url.host())))
                        && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment();
    if (!usable) {
        if (warning)
            *warning = QStringLiteral("VELMORA_SITE_URL refused (%1): only https, or plain http "
                                      "to a loopback host, is accepted; using %2")
                           .arg(overrideValue, built);
        return built;
    }
    QString site = url.toString(QUrl::NormalizePathSegments);
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

QString Env::siteUrl()
{
    // A function-local static: the override is read and any warning printed once per process;
    // later changes to the environment are not seen.
    static const QString site = [] {
        QString warning;
        const QString value = resolveSiteUrl(QStringLiteral(VELMORA_SERVICE_HOST),
                                             qEnvironmentVariable("VELMORA_SITE_URL"), &warning);
        if (!warning.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(warning));
        return value;
    }();
    return site;
}

QString Env::apiBaseUrl()
{
    return siteUrl() + QStringLiteral("/api/v1");
}

QString Env::host()
{
    return QUrl(siteUrl()).host();
}

QString Env::siteAddress()
{
    const QUrl site(siteUrl());
    return site.port() == -1 ? site.host()
                             : site.host() + QLatin1Char(':') + QString::number(site.port());
}

QString Env::supportEmail()
{
    return QStringLiteral(VELMORA_SUPPORT_EMAIL);
}
