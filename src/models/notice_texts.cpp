/*
 * Builds the texts of the new-match, new-message and new-likes notifications from a Matchup or a
 * count. The helpers in the anonymous namespace decide whose name to show and whether the newest
 * message came from the partner. Message bodies reuse ChatTexts::preview and are then shortened by
 * startOf.
 */
#include "notice_texts.h"

#include "chat_texts.h"

#include <QRegularExpression>

namespace NoticeTexts {

namespace {
QString partnerName(const Matchup &matchup)
{
    return matchup.partner ? matchup.partner->name.trimmed() : QString();
}

// The partner's newest message, when the newest one is theirs.
const Message *partnerMessage(const Matchup &matchup)
{
    // The result points into the matchup's own lastMessage, so it stays valid only as long as that
    // matchup does.
    return matchup.lastMessage && !matchup.lastMessage->isMine ? &*matchup.lastMessage : nullptr;
}
} // namespace

QString matchTitle(const Matchup &matchup)
{
    const QString name = partnerName(matchup);
    return name.isEmpty() ? QStringLiteral("Новая пара") : QStringLiteral("Новая пара: ") + name;
}

QString matchBody(const Matchup &matchup)
{
    // When the partner has already written, the notification shows their message instead of the
    // generic match text.
    if (partnerMessage(matchup))
        return messageBody(matchup);
    return QStringLiteral("Вы понравились друг другу");
}

QString messageTitle(const Matchup &matchup)
{
    const QString name = partnerName(matchup);
    return name.isEmpty() ? QStringLiteral("Новое сообщение") : name;
}

QString messageBody(const Matchup &matchup)
{
    const Message *message = partnerMessage(matchup);
    const QString text = message ? startOf(ChatTexts::preview(*message)) : QString();
    return text.isEmpty() ? QStringLiteral("Новое сообщение") : text;
}

QString likesTitle(qint64 count)
{
    // Russian plural choice: 1, 21 and 101 take "новая"; 2–4 and 22–24 take "новые"; 11–14 and
    // 111–114 fall through to "новых" because the tens checks exclude them.
    const qint64 tens = count % 100;
    const qint64 ones = count % 10;
    const QString number = QString::number(count);
    if (ones == 1 && tens != 11)
        return number + QStringLiteral(" новая симпатия");
    if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
        return number + QStringLiteral(" новые симпатии");
    return number + QStringLiteral(" новых симпатий");
}

QString likesBody()
{
    return QStringLiteral("Посмотрите, кто вас лайкнул");
}

QString startOf(const QString &text, int limit)
{
    // Runs of whitespace, line breaks included, become single spaces so the text stays on one
    // line.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QString line = QString(text).replace(space, QStringLiteral(" ")).trimmed();
    // Lengths count UTF-16 units, not visible characters.
    if (line.size() <= limit)
        return line;
    int cut = limit;
    // Never between the two halves of a character outside the basic plane (most emoji).
    if (line.at(cut - 1).isHighSurrogate())
        --cut;
    // Spaces before the cut are trimmed so the ellipsis follows a word: a 150-unit line with the
    // default limit keeps 100 units, or 99 when the hundredth is a high surrogate, then "…".
    return line.left(cut).trimmed() + QStringLiteral("…");
}

} // namespace NoticeTexts
