/*
 * Exposes Matchup records to QML through named roles, reading each row from the items held by
 * RecordListModel. A missing partner or last message gives a null QVariant for value roles, false
 * for the flag roles and an empty string for the text roles.
 */
#include "matchup_list_model.h"

#include "models/chat_texts.h"

MatchupListModel::MatchupListModel(QObject *parent)
    : RecordListModel(parent)
{
    // countChanged follows the row insertion and removal signals only.
    connect(this, &QAbstractItemModel::rowsInserted, this, &MatchupListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &MatchupListModel::countChanged);
}

QVariant MatchupListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index, or one with a parent, gets an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Matchup &m = items().at(index.row());
    const auto &partner = m.partner;
    const auto &last = m.lastMessage;
    switch (role) {
    case IdRole:
        return m.id;
    case PartnerIdRole:
        return partner ? QVariant(partner->id) : QVariant();
    case PartnerNameRole:
        return partner ? QVariant(partner->name) : QVariant();
    case PartnerPhotoUrlRole:
        // primaryPhotoUrl gives an optional; a partner without one yields null.
        return partner && partner->primaryPhotoUrl() ? QVariant(*partner->primaryPhotoUrl())
                                                     : QVariant();
    case PartnerOnlineRole:
        return partner && partner->isOnline;
    case PartnerVerifiedRole:
        return partner && partner->isVerified;
    case LastMessageBodyRole:
        return last ? QVariant(last->body) : QVariant();
    case LastMessageIsMineRole:
        return last && last->isMine;
    case HasMessagesRole:
        // True exactly when a last message is present, whatever its body.
        return last.has_value();
    case UnreadCountRole:
        return m.unreadCount;
    case LastMessageAtRole:
        return m.lastMessageAt ? QVariant(*m.lastMessageAt) : QVariant();
    case PreviewRole:
        return last ? ChatTexts::preview(*last) : QString();
    case TimeTextRole:
        // The time text is computed against the clock at each read, so it only changes when the
        // view asks for the data again.
        return m.lastMessageAt ? ChatTexts::listTime(*m.lastMessageAt, QDateTime::currentDateTime())
                               : QString();
    }
    return {};
}

QHash<int, QByteArray> MatchupListModel::roleNames() const
{
    // These names are what QML delegates use; the id role is named matchupId.
    return {{IdRole, "matchupId"},
            {PartnerIdRole, "partnerId"},
            {PartnerNameRole, "partnerName"},
            {PartnerPhotoUrlRole, "partnerPhotoUrl"},
            {PartnerOnlineRole, "partnerOnline"},
            {PartnerVerifiedRole, "partnerVerified"},
            {LastMessageBodyRole, "lastMessageBody"},
            {LastMessageIsMineRole, "lastMessageIsMine"},
            {HasMessagesRole, "hasMessages"},
            {UnreadCountRole, "unreadCount"},
            {LastMessageAtRole, "lastMessageAt"},
            {PreviewRole, "preview"},
            {TimeTextRole, "timeText"}};
}
