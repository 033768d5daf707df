#pragma once

#include "models/deck.h"
#include "models/user_card.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The texts the likes tiles, the details view and the match dialog build from a card.
namespace PeopleTexts {

// How long ago `time` was, in whole units: "только что", "5 мин назад", "3 ч назад",
// "2 дн назад". A time in the future counts as just now.
QString ago(const QDateTime &time, const QDateTime &now);

// A tile's info line: "в сети", the city, the distance and, on the visitors tab only, how long
// ago the visit was, joined with " · "; empty when none of them is there.
QString tileInfoLine(const UserCard &card, bool likesTab, const QDateTime &now);

// A deck card's info line: the city, the distance and the goal (its emoji, a space and its
// label, trimmed; only when there is a label), joined with " · "; empty when none is there.
QString cardInfoLine(const UserCard &card);

// The name, followed by ", " and the age when it is known.
QString nameAndAge(const UserCard &card);
// The person as a screen reader says them: name and age, then what the badges show (verified,
// online, a super-like).
QString spokenName(const UserCard &card);

// The deck's name for a swipe, as its buttons are named: "Пропустить", "Лайк", "Суперлайк".
QString swipeActionName(SwipeAction action);
// The title the deck shows when it has run out, with and without search filters on.
QString emptyDeckTitle(bool filtersActive);
// What a screen reader hears after a swipe: the swipe's name, then who comes next
// ("Лайк. Дальше: Аня, 27, в сети"), or with no one next the empty deck's title.
QString swipeNews(SwipeAction action, const UserCard *next, bool filtersActive);

// The fact chips of the details view, those whose value is present: the city, the distance,
// the height, the zodiac sign and the relationship goal.
QStringList detailChips(const UserCard &card);

// The question before blocking the person called `name`.
QString blockQuestion(const QString &name);

// Whether the match dialog's first message may be sent.
bool canSendFirstMessage(const QString &text, bool sending);

} // namespace PeopleTexts
