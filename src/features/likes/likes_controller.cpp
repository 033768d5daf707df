#include "likes_controller.h"

#include "core/api_exception.h"
#include "data/repositories/discover_repository.h"
#include "models/deck.h"
#include "providers/async_value.h"
#include "providers/deck_notifier.h"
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
    [](QPointer<LikesController> self, QPointer<PeopleActions> actions, qint64 userId,
       SwipeAction action) -> QCoro::Task<> {
        SwipeResult result;
        try {
            result = co_await actions->swipe(userId, action);
        } catch (const ApiException &e) {
            if (self)
                emit self->failed(e.message());
            co_return;
        }
        // The tile leaves when the refetched list comes without that person.
        if (self && result.isMatch())
            emit self->matched(QVariant::fromValue(*result.matchedUser), result.matchup->id);
    }(this, m_actions, userId, swipeAction);
}
