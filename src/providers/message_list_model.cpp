/*
 * Exposes Message records to QML through named roles, formatting times and the spoken name through
 * ChatTexts. The partner's name is kept here because the spoken name of each row depends on it,
 * and changing it re-announces that one role across all rows. countChanged follows row insertions
 * and removals.
 */
#include "message_list_model.h"

#include "models/chat_texts.h"

MessageListModel::MessageListModel(QObject *parent)
    : RecordListModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &MessageListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &MessageListModel::countChanged);
}

namespace {
// An empty optional becomes a null QVariant, so QML sees null rather than a default value.
template<typename T>
QVariant orNull(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}
} // namespace

QVariant MessageListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Message &m = items().at(index.row());
    switch (role) {
    case IdRole:
        return m.id;
    case BodyRole:
        return m.body;
    case IsMineRole:
        return m.isMine;
    case ReactionRole:
        return orNull(m.reaction);
    case GiftEmojiRole:
        return m.gift ? QVariant(m.gift->emoji) : QVariant();
    case GiftNameRole:
        return m.gift ? QVariant(m.gift->name) : QVariant();
    case PhotoUrlRole:
        return orNull(m.photoUrl);
    case ReadAtRole:
        return orNull(m.readAt);
    case CreatedAtRole:
        return m.createdAt;
    case TimeTextRole:
        // Formatted at each read from createdAt.
        return ChatTexts::clock(m.createdAt);
    case SpokenNameRole:
        return ChatTexts::spokenName(m, m_partnerName);
    case HasReactionRole:
        return m.reaction.has_value();
    case MessageRole:
        // The whole message, for delegates that need more than the single roles.
        return QVariant::fromValue(m);
    }
    return {};
}

void MessageListModel::setPartnerName(const QString &name)
{
    // The same name changes nothing and emits nothing.
    if (name == m_partnerName)
        return;
    m_partnerName = name;
    // With no rows there is no range to announce; index(0) to index(rowCount() - 1) covers every
    // row.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {SpokenNameRole});
}

QHash<int, QByteArray> MessageListModel::roleNames() const
{
    // The id role is named messageId in QML.
    return {{IdRole, "messageId"},          {BodyRole, "body"},
            {IsMineRole, "isMine"},         {ReactionRole, "reaction"},
            {GiftEmojiRole, "giftEmoji"},   {GiftNameRole, "giftName"},
            {PhotoUrlRole, "photoUrl"},     {ReadAtRole, "readAt"},
            {CreatedAtRole, "createdAt"},   {TimeTextRole, "timeText"},
            {SpokenNameRole, "spokenName"}, {HasReactionRole, "hasReaction"},
            {MessageRole, "message"}};
}
