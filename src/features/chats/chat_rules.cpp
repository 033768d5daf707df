/*
 * Stateless functions that decide what the chats tab and the chat screen show, used by the
 * controllers, the composer and the message menu.
 */
#include "chat_rules.h"

namespace ChatRules {

bool showsSearch(qsizetype matchups)
{
    // More than five: five matchups hide the search, six show it.
    return matchups > 5;
}

QString normalizedQuery(const QString &typed)
{
    return typed.trimmed().toLower();
}

MatchupSplit split(const QList<Matchup> &all, const QString &query)
{
    MatchupSplit result;
    bool anyPassed = false;
    for (const Matchup &m : all) {
        // An empty query passes every matchup. Names are lower-cased here but the query is not, so
        // it must come normalized. A matchup without a partner passes only an empty query.
        if (!query.isEmpty()) {
            const QString name = m.partner ? m.partner->name.toLower() : QString();
            if (!name.contains(query))
                continue;
        }
        anyPassed = true;
        (m.lastMessage ? result.conversations : result.newMatches) << m;
    }
    // With no matchups at all, anyPassed stays false and the not-found line is set even without a
    // query. Matches that are all new matches give the write-first line; any conversation leaves
    // closingLine empty.
    if (!anyPassed)
        result.closingLine = QStringLiteral("Никого не нашли — попробуйте другое имя.");
    else if (result.conversations.isEmpty())
        result.closingLine = QStringLiteral("Напишите первым — это проще, чем кажется.");
    return result;
}

bool canSend(const QString &text, bool sending)
{
    return !sending && !text.trimmed().isEmpty();
}

QStringList actionsFor(const Message &message)
{
    QStringList entries{QStringLiteral("react")};
    if (!message.body.isEmpty())
        entries << QStringLiteral("copy");
    if (message.isMine)
        entries << QStringLiteral("delete");
    return entries;
}

QString reactionEntryLabel(const Message &message)
{
    return message.reaction ? QStringLiteral("Изменить реакцию") : QStringLiteral("Реакция");
}

} // namespace ChatRules
