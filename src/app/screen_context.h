#pragma once

#include "router/route.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class AppScope;
class Router;

Q_MOC_INCLUDE("app/app_scope.h")
Q_MOC_INCLUDE("router/router.h")

// What a screen is given when its route is shown: the route (path, title, id), the router to
// navigate with, and the scope from which the screen hands its controller the holders it
// uses. Route pages make one per screen; a test makes one with a scope of fakes.
class ScreenContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppScope *scope READ scope WRITE setScope NOTIFY changed FINAL)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY changed FINAL)
    Q_PROPERTY(Router *router READ router NOTIFY changed FINAL)
    Q_PROPERTY(QString routeName READ routeName NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    // A number for QML, which has no 64-bit integer type.
    Q_PROPERTY(double id READ idForQml NOTIFY changed FINAL)
    // The shell tab the route belongs to, or -1 for a full-window route.
    Q_PROPERTY(int tab READ tab NOTIFY changed FINAL)
    // Whether the screen was opened above another and can go back to it.
    Q_PROPERTY(bool closable READ isClosable NOTIFY changed FINAL)

public:
    using QObject::QObject;

    AppScope *scope() const { return m_scope; }
    void setScope(AppScope *scope);
    QString path() const { return m_route.path; }
    void setPath(const QString &path);
    Router *router() const;
    QString routeName() const { return m_route.name(); }
    QString title() const;
    qint64 id() const { return m_route.id; }
    double idForQml() const { return double(m_route.id); }
    int tab() const { return m_route.tab().value_or(-1); }
    bool isClosable() const { return m_route.entry->kind == RouteKind::Pushed; }

signals:
    void changed();

private:
    QPointer<AppScope> m_scope;
    Route m_route;
};
