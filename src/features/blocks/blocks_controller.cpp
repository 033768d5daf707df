/*
 * Shows the blocked people in QML and lets the user unblock them. BlockedListModel adds a subtitle
 * role, built from each person's age, to PeopleListModel. The controller mirrors the blocks holder
 * of AccountActions into that model whenever the holder changes. Unblocking asks through a modal
 * request first. The asked id stays in m_pending until the outcome arrives, and the outcome's
 * message becomes a toast.
 */
#include "blocks_controller.h"

#include "features/settings/account_rules.h"
#include "providers/account_actions.h"
#include "providers/async_value.h"
#include "widgets/modal_request.h"

#include <QCoroTask>

QVariant BlockedListModel::data(const QModelIndex &index, int role) const
{
    // Every role other than the subtitle goes to the base model.
    if (role != SubtitleRole)
        return PeopleListModel::data(index, role);
    // The index is checked before items().at(), so an out-of-range row gives an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return AccountRules::blockedSubtitle(items().at(index.row()).age);
}

QHash<int, QByteArray> BlockedListModel::roleNames() const
{
    QHash<int, QByteArray> names = PeopleListModel::roleNames();
    names.insert(SubtitleRole, "subtitle");
    return names;
}

BlocksController::BlocksController(QObject *parent)
    : QObject(parent)
{}

void BlocksController::setActions(AccountActions *actions)
{
    if (m_actions == actions)
        return;
    // The old holder's changed signal must stop calling sync.
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_actions = actions;
    // Reading the holder makes it, and so starts the first fetch.
    m_state = actions ? actions->blocksHolder() : nullptr;
    if (m_state)
        connect(m_state, &AsyncHolder::changed, this, &BlocksController::sync);
    emit sourceChanged();
    sync();
}

void BlocksController::sync()
{
    // Without a value (loading, or failed) the rows stay as they were.
    if (!m_state || !m_state->hasValue())
        return;
    // listChanged is emitted only when the list changes between empty and not empty, not on every
    // new set of rows.
    const bool wasEmpty = isEmpty();
    m_people.setItems(m_state->data().value<QList<UserCard>>());
    if (wasEmpty != isEmpty())
        emit listChanged();
}

void BlocksController::refresh()
{
    if (m_state)
        m_state->invalidate();
}

void BlocksController::unblock(double userId)
{
    if (!m_actions || !m_unblockConfirm)
        return;
    for (const UserCard &card : m_people.items()) {
        // QML passes the id as a double, which is converted to qint64 for the match. A person
        // already being asked about is skipped, so a second press does not ask again.
        if (card.id == qint64(userId) && !m_pending.contains(card.id)) {
            confirmUnblock(card);
            return;
        }
    }
}

void BlocksController::confirmUnblock(const UserCard &card)
{
    m_pending.insert(card.id);
    m_question = AccountRules::unblockQuestion(card.name);
    emit questionChanged();
    // The answer of the confirmation request goes to unblockPerson together with the id.
    QCoro::connect(m_actions->unblockPerson(m_unblockConfirm->asking<bool>(), card.id), this,
                   [this, id = card.id](const Outcome &outcome) {
                       // The id is released whatever the outcome, so the same person can be asked
                       // about again.
                       m_pending.remove(id);
                       // A toast goes out only when the outcome has a message; the failure flag
                       // goes with it.
                       if (outcome.hasMessage())
                           emit toast(outcome.message, outcome.isFailed());
                   });
}
