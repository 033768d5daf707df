#include "likes_controller.h"

#include "models/deck.h"
#include "providers/async_value.h"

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
