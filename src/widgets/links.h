#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Toasts;
class QQmlEngine;
class QJSEngine;

// Opens pages of the service site and a mail to support in the user's own programs. Nothing
// else is ever opened: a path that would lead off the site is refused.
class Links : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using Opener = std::function<bool(const QUrl &)>;

    // `opener` launches an address and tells whether it could (the desktop's by default).
    explicit Links(Toasts *toasts, Opener opener = {}, QObject *parent = nullptr);
    static Links *create(QQmlEngine *engine, QJSEngine *);

    // False when the path was refused or the launch failed (then a toast says so).
    Q_INVOKABLE bool openSite(const QString &path);
    Q_INVOKABLE bool openSupportEmail();

    // The site address of `path` ("/terms"), or an invalid URL when the path is not a path
    // on the site (no leading "/", a "//" host, a scheme, a backslash or a control character).
    static QUrl siteAddress(const QString &path);
    static QUrl siteAddress(const QString &siteUrl, const QString &path);
    // mailto:<support>?subject=<subject as a query parameter: "+" for spaces, UTF-8 %XX>.
    static QUrl supportMailAddress();

    // `text` with every web address in it kept on one line when the text wraps: a word joiner
    // after each character at which a line may otherwise break inside the address
    // ("http://" is never split). Only for display; the text is otherwise unchanged.
    Q_INVOKABLE static QString keepAddressesWhole(const QString &text);

private:
    QPointer<Toasts> m_toasts;
    Opener m_opener;
};
