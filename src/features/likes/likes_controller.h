#pragma once

#include "providers/people_list_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AsyncHolder;
class PeopleActions;

Q_MOC_INCLUDE("providers/async_value.h")
Q_MOC_INCLUDE("providers/people_actions.h")

// The likes tab's lists: the people who liked the user and those who visited the profile, each
// read from its holder into a model the grids show. The holders' own state (loading, error,
// retry) is what the screen shows around the grids.
class LikesController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Holders whose value is a PeopleList.
    Q_PROPERTY(AsyncHolder *likes READ likes WRITE setLikes NOTIFY sourcesChanged FINAL)
    Q_PROPERTY(AsyncHolder *visitors READ visitors WRITE setVisitors NOTIFY sourcesChanged FINAL)
    Q_PROPERTY(PeopleListModel *likesModel READ likesModel CONSTANT FINAL)
    Q_PROPERTY(PeopleListModel *visitorsModel READ visitorsModel CONSTANT FINAL)
    // The likes list's total as the service counts it (may exceed the rows shown).
    Q_PROPERTY(int likesTotal READ likesTotal NOTIFY totalsChanged FINAL)
    Q_PROPERTY(int visitorsTotal READ visitorsTotal NOTIFY totalsChanged FINAL)
    // For answering a like: the swipe goes straight to the service, then the likes and the
    // deck are fetched again.
    Q_PROPERTY(PeopleActions *actions MEMBER m_actions NOTIFY sourcesChanged FINAL)

public:
    explicit LikesController(QObject *parent = nullptr);

    AsyncHolder *likes() const { return m_likes; }
    void setLikes(AsyncHolder *holder);
    AsyncHolder *visitors() const { return m_visitors; }
    void setVisitors(AsyncHolder *holder);
    PeopleListModel *likesModel() { return &m_likesModel; }
    PeopleListModel *visitorsModel() { return &m_visitorsModel; }
    int likesTotal() const { return m_likesTotal; }
    int visitorsTotal() const { return m_visitorsTotal; }

    // Answers the like of `userId` with "like" or "pass". A match gives `matched` (the card
    // for the dialog and the new conversation's id); a refusal gives `failed`.
    Q_INVOKABLE void swipe(qint64 userId, const QString &action);

signals:
    void sourcesChanged();
    void totalsChanged();
    void matched(const UserCard &card, qint64 matchupId);
    void failed(const QString &message);

private:
    void follow(QPointer<AsyncHolder> &slot, AsyncHolder *holder, PeopleListModel &model,
                int &total);
    static void read(const AsyncHolder *holder, PeopleListModel &model, int &total);

    QPointer<AsyncHolder> m_likes;
    QPointer<AsyncHolder> m_visitors;
    QPointer<PeopleActions> m_actions;
    PeopleListModel m_likesModel;
    PeopleListModel m_visitorsModel;
    int m_likesTotal = 0;
    int m_visitorsTotal = 0;
};
