#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class AsyncHolder;
class MatchupsNotifier;

Q_MOC_INCLUDE("providers/async_value.h")
Q_MOC_INCLUDE("providers/matchups_notifier.h")

// The counts on the shell's tabs. Watching the likes list and the conversation list makes
// both load as soon as the shell is first shown. A count shows only while its list has a
// value and the count is above 0; 0 here means no badge.
class ShellBadges : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The likes list (its value is a PeopleList).
    Q_PROPERTY(AsyncHolder *likes READ likes WRITE setLikes NOTIFY sourcesChanged FINAL)
    Q_PROPERTY(
        MatchupsNotifier *matchups READ matchups WRITE setMatchups NOTIFY sourcesChanged FINAL)
    Q_PROPERTY(int likesCount READ likesCount NOTIFY countsChanged FINAL)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY countsChanged FINAL)
    // The count per tab, by route name.
    Q_PROPERTY(QVariantMap counts READ counts NOTIFY countsChanged FINAL)

public:
    using QObject::QObject;

    AsyncHolder *likes() const { return m_likes; }
    void setLikes(AsyncHolder *likes);
    MatchupsNotifier *matchups() const { return m_matchups; }
    void setMatchups(MatchupsNotifier *matchups);
    int likesCount() const;
    int unreadCount() const;
    QVariantMap counts() const;

    static int badge(bool hasValue, qint64 count) { return hasValue && count > 0 ? int(count) : 0; }

signals:
    void sourcesChanged();
    void countsChanged();

private:
    QPointer<AsyncHolder> m_likes;
    QPointer<MatchupsNotifier> m_matchups;
};
