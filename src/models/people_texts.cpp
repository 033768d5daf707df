/*
 * Builds the shown and spoken texts for other people's cards from UserCard fields. An optional
 * fact joins a line only when it is present and, for texts, not empty, so info lines and chip
 * lists get shorter instead of showing blanks. swipeNews reuses spokenName and emptyDeckTitle so
 * that the spoken texts match the ones on screen.
 */
#include "people_texts.h"

namespace PeopleTexts {

QString ago(const QDateTime &time, const QDateTime &now)
{
    const qint64 seconds = time.secsTo(now);
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    // Each unit is truncated: 59 seconds give "только что", 9000 seconds give 150 minutes and so
    // "2 ч назад", and 30 hours give "1 дн назад".
    if (minutes < 1)
        return QStringLiteral("только что");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" мин назад");
    // Up to 23 hours the count stays in hours; from 24 it switches to whole days.
    if (hours > 23)
        return QString::number(hours / 24) + QStringLiteral(" дн назад");
    return QString::number(hours) + QStringLiteral(" ч назад");
}

QString tileInfoLine(const UserCard &card, bool likesTab, const QDateTime &now)
{
    QStringList parts;
    if (card.isOnline)
        parts << QStringLiteral("в сети");
    if (card.city && !card.city->isEmpty())
        parts << *card.city;
    // Only presence is tested, so a distance of 0 still shows as "0 км".
    if (card.distanceKm)
        parts << QString::number(*card.distanceKm) + QStringLiteral(" км");
    // On the likes tab the visit time is left out even when it is known.
    if (!likesTab && card.visitedAt)
        parts << ago(*card.visitedAt, now);
    return parts.join(QStringLiteral(" · "));
}

QString cardInfoLine(const UserCard &card)
{
    QStringList parts;
    if (card.city && !card.city->isEmpty())
        parts << *card.city;
    if (card.distanceKm)
        parts << QString::number(*card.distanceKm) + QStringLiteral(" км");
    if (card.relationshipGoalLabel && !card.relationshipGoalLabel->isEmpty()) {
        // Without an emoji the goal text starts with a space, which the trim below removes.
        const QString goal = card.relationshipGoalEmoji.value_or(QString()) + QLatin1Char(' ')
                             + *card.relationshipGoalLabel;
        parts << goal.trimmed();
    }
    return parts.join(QStringLiteral(" · "));
}

QString nameAndAge(const UserCard &card)
{
    // Any present age is shown, 0 included; only an absent age leaves the name alone.
    return card.age ? card.name + QStringLiteral(", ") + QString::number(*card.age) : card.name;
}

QString spokenName(const UserCard &card)
{
    QString spoken = nameAndAge(card);
    if (card.isVerified)
        spoken += QStringLiteral(", профиль подтверждён");
    if (card.isOnline)
        spoken += QStringLiteral(", в сети");
    if (card.superLiked)
        spoken += QStringLiteral(", суперлайк");
    return spoken;
}

QString swipeActionName(SwipeAction action)
{
    switch (action) {
    case SwipeAction::Pass:
        return QStringLiteral("Пропустить");
    case SwipeAction::Like:
        return QStringLiteral("Лайк");
    case SwipeAction::SuperLike:
        return QStringLiteral("Суперлайк");
    }
    // Reached only for a value outside the three named actions, and gives an empty text.
    return {};
}

QString emptyDeckTitle(bool filtersActive)
{
    return filtersActive ? QStringLiteral("Под фильтры никто не подошёл")
                         : QStringLiteral("На сегодня всё!");
}

QString swipeNews(SwipeAction action, const UserCard *next, bool filtersActive)
{
    const QString done = swipeActionName(action) + QStringLiteral(". ");
    // With nobody next and filters on, a like reads "Лайк. Под фильтры никто не подошёл".
    return next ? done + QStringLiteral("Дальше: ") + spokenName(*next)
                : done + emptyDeckTitle(filtersActive);
}

QStringList detailChips(const UserCard &card)
{
    QStringList chips;
    if (card.city && !card.city->isEmpty())
        chips << *card.city;
    if (card.distanceKm)
        chips << QString::number(*card.distanceKm) + QStringLiteral(" км от вас");
    if (card.height)
        chips << QString::number(*card.height) + QStringLiteral(" см");
    if (card.zodiac && !card.zodiac->isEmpty())
        chips << *card.zodiac;
    if (card.relationshipGoalLabel && !card.relationshipGoalLabel->isEmpty())
        chips << *card.relationshipGoalLabel;
    return chips;
}

QString blockQuestion(const QString &name)
{
    return name
           + QStringLiteral(" больше не увидит вашу анкету, а вы — её. Переписка, если она есть, "
                            "будет удалена.");
}

bool canSendFirstMessage(const QString &text, bool sending)
{
    // Text of only whitespace cannot be sent, and nothing can be sent while a send is in progress.
    return !sending && !text.trimmed().isEmpty();
}

} // namespace PeopleTexts
