#pragma once

#include "models/chat.h"

#include <QList>

// How a conversation's list takes in what an answer brought, always by message id and in time
// linear in the messages involved.
namespace MessageMerge {

// `first`, then the messages of `then` whose ids `first` does not hold, in their order.
QList<Message> appendUnknown(const QList<Message> &first, const QList<Message> &then);
// The messages of `older` whose ids `held` does not hold, then `held`.
QList<Message> prependUnknown(const QList<Message> &older, const QList<Message> &held);
// `held` with the message of that id replaced, or with the message appended when it is new.
QList<Message> upsert(QList<Message> held, const Message &message);
// `held` with every message of that id replaced; unknown ids change nothing.
QList<Message> replace(QList<Message> held, const Message &message);
QList<Message> without(QList<Message> held, qint64 id);

} // namespace MessageMerge
