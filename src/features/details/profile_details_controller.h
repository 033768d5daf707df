#pragma once

#include "models/user_card.h"
#include "providers/outcome.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class PeopleActions;
class ModalRequest;

Q_MOC_INCLUDE("providers/people_actions.h")
Q_MOC_INCLUDE("widgets/modal_request.h")

// The full view of another person's card, and blocking or reporting that person. The view may
// sit in a sheet (closed after a block or a report) or beside the deck (which closes nothing).
class ProfileDetailsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // For the moderation calls and the deck reload after a block.
    Q_PROPERTY(PeopleActions *actions READ actions WRITE setActions NOTIFY actionsChanged FINAL)
    // A UserCard (PeopleListModel::cardAt or a swipe result).
    Q_PROPERTY(UserCard card READ card WRITE setCard NOTIFY cardChanged FINAL)
    Q_PROPERTY(bool inSheet MEMBER m_inSheet NOTIFY inSheetChanged FINAL)
    Q_PROPERTY(qint64 userId READ userId NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString lastSeen READ lastSeen NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString primaryPhotoUrl READ primaryPhotoUrl NOTIFY cardChanged FINAL)
    // All photos in order; the view shows a strip only for two or more.
    Q_PROPERTY(QStringList photoUrls READ photoUrls NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString bio READ bio NOTIFY cardChanged FINAL)
    Q_PROPERTY(QStringList chips READ chips NOTIFY cardChanged FINAL)
    Q_PROPERTY(QStringList interests READ interests NOTIFY cardChanged FINAL)
    Q_PROPERTY(QString blockQuestion READ blockQuestion NOTIFY cardChanged FINAL)

public:
    using QObject::QObject;

    PeopleActions *actions() const { return m_actions; }
    void setActions(PeopleActions *actions);
    UserCard card() const { return m_card; }
    void setCard(const UserCard &card);
    qint64 userId() const { return m_card.id; }
    QString name() const { return m_card.name; }
    QString title() const;
    QString lastSeen() const { return m_card.lastSeenLabel.value_or(QString()); }
    QString primaryPhotoUrl() const { return m_card.primaryPhotoUrl().value_or(QString()); }
    QStringList photoUrls() const;
    QString bio() const { return m_card.bio.value_or(QString()); }
    QStringList chips() const;
    QStringList interests() const;

    // Asks with `confirm` (a yes/no dialog), then blocks, reloads the deck, closes the sheet.
    Q_INVOKABLE void block(ModalRequest *confirm);
    // Asks with `reportSheet` for a reason, then reports and closes the sheet.
    Q_INVOKABLE void report(ModalRequest *reportSheet);

    // The text of the block question.
    QString blockQuestion() const;

signals:
    void actionsChanged();
    void cardChanged();
    void inSheetChanged();
    // The hosting sheet closes itself on this (only sent when in a sheet).
    void closeSheetRequested();
    void toast(const QString &message, bool error);

private:
    void show(const Outcome &outcome);
    void closeSheetIfAny();

    QPointer<PeopleActions> m_actions;
    UserCard m_card;
    bool m_inSheet = false;
};
