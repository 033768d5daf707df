#pragma once

#include "providers/people_list_model.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class AccountActions;
class AsyncHolder;
class ModalRequest;

Q_MOC_INCLUDE("providers/account_actions.h")
Q_MOC_INCLUDE("providers/async_value.h")
Q_MOC_INCLUDE("widgets/modal_request.h")

// The blocked people as the list shows them: besides the people list's roles, `subtitle`
// ("<age> лет", or "Скрыт от вас").
class BlockedListModel : public PeopleListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its controller")

public:
    enum { SubtitleRole = InfoLineRole + 1 };

    using PeopleListModel::PeopleListModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// "Заблокированные": the list read from its holder, a pull or F5 to fetch it again, and
// unblocking a person after a confirmation.
class BlocksController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccountActions *actions READ actions WRITE setActions NOTIFY sourceChanged FINAL)
    // The blocked list's holder: loading, failed, or a list of UserCard.
    Q_PROPERTY(AsyncHolder *state READ state NOTIFY sourceChanged FINAL)
    Q_PROPERTY(BlockedListModel *people READ people CONSTANT FINAL)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY listChanged FINAL)
    // The confirmation's title for the person asked about now.
    Q_PROPERTY(QString question READ question NOTIFY questionChanged FINAL)
    Q_PROPERTY(ModalRequest *unblockConfirm MEMBER m_unblockConfirm NOTIFY questionChanged FINAL)

public:
    explicit BlocksController(QObject *parent = nullptr);

    AccountActions *actions() const { return m_actions; }
    void setActions(AccountActions *actions);
    AsyncHolder *state() const { return m_state; }
    BlockedListModel *people() { return &m_people; }
    bool isEmpty() const { return m_people.rowCount() == 0; }
    QString question() const { return m_question; }

    // Marks the list stale: it is fetched again while the rows shown stay.
    Q_INVOKABLE void refresh();
    // Asks, then unblocks; the person leaves once the list is fetched again. A number for
    // QML, which has no 64-bit integer type.
    Q_INVOKABLE void unblock(double userId);

signals:
    void sourceChanged();
    void listChanged();
    void questionChanged();
    void toast(const QString &text, bool error);

private:
    void sync();
    void confirmUnblock(const UserCard &card);

    QPointer<AccountActions> m_actions;
    QPointer<AsyncHolder> m_state;
    BlockedListModel m_people;
    QString m_question;
    QPointer<ModalRequest> m_unblockConfirm;
    // People whose unblocking is asked about or under way: a second press does nothing.
    QSet<qint64> m_pending;
};
