#pragma once

#include "providers/app_scope.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The counts on the shell's tabs. Watching the likes list and the conversation list makes
// both load as soon as the shell is first shown. A count shows only while its list has a
// value and the count is above 0; 0 here means no badge.
class ShellBadges : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppScope *scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(int likes READ likes NOTIFY countsChanged)
    Q_PROPERTY(int chats READ chats NOTIFY countsChanged)

public:
    using QObject::QObject;

    AppScope *scope() const { return m_scope; }
    void setScope(AppScope *scope);
    int likes() const;
    int chats() const;

    static int badge(bool hasValue, qint64 count) { return hasValue && count > 0 ? int(count) : 0; }

signals:
    void scopeChanged();
    void countsChanged();

private:
    QPointer<AppScope> m_scope;
};
