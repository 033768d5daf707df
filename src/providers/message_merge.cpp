#include "message_merge.h"

#include <QSet>

namespace {
QSet<qint64> idsOf(const QList<Message> &messages)
{
    QSet<qint64> ids;
    ids.reserve(messages.size());
    for (const Message &m : messages)
        ids.insert(m.id);
    return ids;
}

// The messages of `from` whose ids are not in `known`, keeping their order.
QList<Message> unknownTo(const QSet<qint64> &known, const QList<Message> &from)
{
    QList<Message> fresh;
    for (const Message &m : from) {
        if (!known.contains(m.id))
            fresh.append(m);
    }
    return fresh;
}
} // namespace

namespace MessageMerge {

QList<Message> appendUnknown(const QList<Message> &first, const QList<Message> &then)
{
    const QList<Message> fresh = unknownTo(idsOf(first), then);
    if (fresh.isEmpty())
        return first; // shares the held list: no copy when nothing is new
    QList<Message> merged;
    merged.reserve(first.size() + fresh.size());
    merged.append(first);
    merged.append(fresh);
    return merged;
}

QList<Message> prependUnknown(const QList<Message> &older, const QList<Message> &held)
{
    // Pages shift as new messages arrive, so an older page may repeat some held ones.
    QList<Message> merged = unknownTo(idsOf(held), older);
    merged.reserve(merged.size() + held.size());
    merged.append(held);
    return merged;
}

QList<Message> upsert(QList<Message> held, const Message &message)
{
    const bool known = std::any_of(held.cbegin(), held.cend(),
                                   [&](const Message &m) { return m.id == message.id; });
    if (known)
        return replace(std::move(held), message);
    held.append(message);
    return held;
}

QList<Message> replace(QList<Message> held, const Message &message)
{
    for (Message &m : held) {
        if (m.id == message.id)
            m = message;
    }
    return held;
}

QList<Message> without(QList<Message> held, qint64 id)
{
    held.removeIf([id](const Message &m) { return m.id == id; });
    return held;
}

} // namespace MessageMerge
