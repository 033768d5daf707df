#pragma once

#include "models/chat.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the chats tab and the chat screen that are more than layout.
namespace ChatRules {

// The search field shows only on a long list.
bool showsSearch(qsizetype matchups);
// The query as matching uses it: trimmed and lower-cased.
QString normalizedQuery(const QString &typed);

// The matchups that pass the query, split into new matches (no message yet) and conversations,
// each in the service's order, and the line that closes the list.
struct MatchupSplit
{
    QList<Matchup> newMatches;
    QList<Matchup> conversations;
    QString closingLine;
};
MatchupSplit split(const QList<Matchup> &all, const QString &query);

// Whether the send button sends: something besides white space, and no send under way.
bool canSend(const QString &text, bool sending);

// The entries of a message's actions sheet, in order: "react" always, "copy" with a text,
// "delete" on own messages.
QStringList actionsFor(const Message &message);
QString reactionEntryLabel(const Message &message);

} // namespace ChatRules
