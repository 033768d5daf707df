#pragma once

#include "chat.h"

#include <QDateTime>
#include <QString>

// The texts a conversation is shown with.
namespace ChatTexts {

// One line for the list of conversations: "Вы: " on own messages, then the photo or gift
// mark, or the text. A reaction never shows.
QString preview(const Message &message);
// The time of a conversation's last message: "HH:mm" on the current calendar day, otherwise
// day and abbreviated month ("d MMM").
QString listTime(const QDateTime &at, const QDateTime &now);
// The time in a bubble's footer.
QString clock(const QDateTime &at);
// What a bubble is called for assistive technology: who wrote it ("Вы" or the partner), its
// text or "Фото"/"Подарок", the time and, for one's own, whether it was read.
QString spokenName(const Message &message, const QString &partnerName);

} // namespace ChatTexts
