/*
 * Opens the site's pages and the support mail, and reports a failed launch through toasts.
 * siteAddress joins a site root and a path, and returns an invalid URL unless the result keeps
 * that root's origin. The opener defaults to the desktop handler but can be replaced through the
 * constructor. keepAddressesWhole inserts word joiners inside addresses found in a text.
 */
#include "links.h"

#include "core/logging.h"
#include <QRegularExpression>

#include "core/env.h"
#include "toasts.h"

#include <QDebug>
#include <QDesktopServices>
#include <QQmlEngine>

Links::Links(Toasts *toasts, Opener opener, QObject *parent)
    : QObject(parent)
    , m_toasts(toasts)
    , m_opener(opener ? std::move(opener) : Opener(&QDesktopServices::openUrl))
{}

// Looks up the Toasts singleton of the same module. It may come back null, which openSite and
// openSupportEmail check before showing anything. No opener is passed, so the desktop default is
// used.
Links *Links::create(QQmlEngine *engine, QJSEngine *)
{
    // The toasts of the same engine, so a failed launch shows in that engine's window.
    const int toastsType = qmlTypeId("Velmora.Widgets", 1, 0, "Toasts");
    auto *toasts = engine->singletonInstance<Toasts *>(toastsType);
    return new Links(toasts);
}

QUrl Links::siteAddress(const QString &path)
{
    return siteAddress(Env::siteUrl(), path);
}

QUrl Links::siteAddress(const QString &siteUrl, const QString &path)
{
    // Only a single leading slash passes. "//" begins a scheme-relative address to another host,
    // and a path without "/" would be glued onto the host or port.
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("//")))
        return {};
    // Browsers read "\" as "/", so "/\host" would be another site.
    for (const QChar c : path) {
        if (c == QLatin1Char('\\') || c.category() == QChar::Other_Control || c.isSpace())
            return {};
    }
    // Strict parsing turns malformed input invalid instead of repairing it.
    const QUrl site(siteUrl, QUrl::StrictMode);
    const QUrl address(siteUrl + path, QUrl::StrictMode);
    const QString scheme = address.scheme();
    // The joined string is parsed again and its origin compared, so any path that still changes
    // the host or port, or adds user info, is refused. Only http and https are allowed.
    const bool sameOrigin = address.isValid() && site.isValid()
                            && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
                            && scheme == site.scheme() && address.host() == site.host()
                            && address.port() == site.port() && address.userInfo().isEmpty();
    return sameOrigin ? address : QUrl();
}

QUrl Links::supportMailAddress()
{
    const QString subject = QStringLiteral("Вельмора — вопрос из приложения");
    // Query-parameter form: spaces become "+", everything else outside the unreserved set is
    // percent-encoded as UTF-8.
    QByteArray encoded = subject.toUtf8().toPercentEncoding(" ");
    encoded.replace(' ', '+');
    // Only "@" stays literal in the address, so its other reserved characters cannot start query
    // parts of their own.
    const QByteArray address = QUrl::toPercentEncoding(Env::supportEmail(), "@");
    return QUrl::fromEncoded("mailto:" + address + "?subject=" + encoded, QUrl::StrictMode);
}

bool Links::openSite(const QString &path)
{
    const QUrl address = siteAddress(path);
    if (!address.isValid()) {
        qCDebug(lcUi).noquote() << QStringLiteral("Ссылка отклонена: ") + path;
        return false;
    }
    // A false return from the opener means the launch failed. A path rejected above never reaches
    // the opener and shows no toast.
    if (m_opener(address))
        return true;
    if (m_toasts)
        m_toasts->show(QStringLiteral("Не удалось открыть ") + address.toString(), true);
    return false;
}

bool Links::openSupportEmail()
{
    if (m_opener(supportMailAddress()))
        return true;
    if (m_toasts)
        m_toasts->show(QStringLiteral("Не удалось открыть почту. Пишите на ")
                       + Env::supportEmail());
    return false;
}

QString Links::keepAddressesWhole(const QString &text)
{
    // A scheme (a letter, then letters, digits, "+", "." or "-"), then "://", then everything up
    // to the next whitespace.
    static const QRegularExpression address(QStringLiteral(R"(\b[a-z][a-z0-9+.-]*://\S+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QString breakers = QStringLiteral("/:.-?&=#_~%");
    // A word joiner forbids a line break, so a wrapping label does not split an address after one
    // of these characters.
    constexpr QChar wordJoiner(0x2060);
    QString result;
    qsizetype done = 0;
    auto it = address.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        result += QStringView(text).mid(done, match.capturedStart() - done);
        const QString url = match.captured();
        for (qsizetype i = 0; i < url.size(); ++i) {
            result += url.at(i);
            // No joiner follows the last character: in "a/b." a joiner goes after "/" only, so the
            // text after the address can still break there.
            if (i + 1 < url.size() && breakers.contains(url.at(i)))
                result += wordJoiner;
        }
        done = match.capturedEnd();
    }
    // The tail after the last match, or the whole text when nothing matched.
    result += QStringView(text).mid(done);
    return result;
}
