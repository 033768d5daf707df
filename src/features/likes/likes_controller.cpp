#include "likes_controller.h"

#include "models/deck.h"
#include "providers/async_value.h"
#include "providers/people_actions.h"

#include <QCoroTask>

LikesController::LikesController(QObject *parent)
    : QObject(parent)
{
    m_likesModel.setLikesTab(true);
}

void LikesController::setLikes(AsyncHolder *holder)
{
    follow(m_likes, holder, m_likesModel, m_likesTotal);
}

void LikesController::setVisitors(AsyncHolder *holder)
{
    follow(m_visitors, holder, m_visitorsModel, m_visitorsTotal);
}

void LikesController::follow(QPointer<AsyncHolder> &slot, AsyncHolder *holder,
                             PeopleListModel &model, int &total)
{
    if (holder == slot)
        return;
    if (slot)
        disconnect(slot, nullptr, this, nullptr);
    slot = holder;
    if (holder) {
        connect(holder, &AsyncHolder::changed, this, [this, holder, &model, &total] {
            read(holder, model, total);
            emit totalsChanged();
        });
    }
    read(holder, model, total);
    emit sourcesChanged();
    emit totalsChanged();
}

void LikesController::read(const AsyncHolder *holder, PeopleListModel &model, int &total)
{
    // Without a value (loading, or failed without an earlier one) the rows stay as they were:
    // a refresh or a retry does not blank the grid.
    if (!holder || !holder->hasValue())
        return;
    const PeopleList list = holder->data().value<PeopleList>();
    model.setItems(list.cards);
    total = int(list.total);
}

void LikesController::swipe(qint64 userId, const QString &action)
{
    if (!m_actions)
        return;
    const SwipeAction swipeAction
        = action == QLatin1String("like") ? SwipeAction::Like : SwipeAction::Pass;
    // No busy state: each press sends its own request, as the tile's buttons stay enabled.
    QCoro::connect(m_actions->swipe(userId, swipeAction), this,
                   [this](const OutcomeOf<SwipeResult> &outcome) {
                       if (outcome.isFailed()) {
                           emit failed(outcome.message);
                           return;
                       }
                       // The tile leaves when the refetched list comes without that person.
                       if (const SwipeResult &result = *outcome.value; result.isMatch())
                           emit matched(*result.matchedUser, result.matchup->id);
                   });
}
