/*
 * Turns messages and times into display strings. Each result depends only on the arguments, and
 * listTime compares against the caller's now rather than reading the clock.
 */
#include "chat_texts.h"

#include <QLocale>

namespace ChatTexts {

QString preview(const Message &message)
{
    const QString prefix = message.isMine ? QStringLiteral("Вы: ") : QString();
    // The photo is checked before the gift, so a message with both shows the photo mark, and any
    // body is dropped in these two cases.
    if (message.photoUrl)
        return prefix + QStringLiteral("📷 Фото");
    if (message.gift)
        return prefix + QStringLiteral("🎁 Подарок");
    return prefix + message.body;
}

QString listTime(const QDateTime &at, const QDateTime &now)
{
    // The locale is built once, so the month abbreviation is Russian whatever the system locale.
    static const QLocale russian(QLocale::Russian);
    // Only calendar dates are compared: a message from 23:59 yesterday, seen at 00:01, shows its
    // date.
    if (at.date() == now.date())
        return russian.toString(at.time(), QStringLiteral("HH:mm"));
    return russian.toString(at.date(), QStringLiteral("d MMM"));
}

QString clock(const QDateTime &at)
{
    return at.time().toString(QStringLiteral("HH:mm"));
}

QString spokenName(const Message &message, const QString &partnerName)
{
    QString what = message.body;
    // Text wins over an attachment. With neither, the text part is empty.
    if (what.isEmpty())
        what = message.photoUrl ? QStringLiteral("Фото")
               : message.gift   ? QStringLiteral("Подарок")
                                : QString();
    const QString who = message.isMine ? QStringLiteral("Вы") : partnerName;
    // An empty partner name drops the "name: " prefix. Example: "<partner>: hi, 14:05".
    QString spoken = (who.isEmpty() ? QString() : who + QStringLiteral(": ")) + what
                     + QStringLiteral(", ") + clock(message.createdAt);
    if (message.isMine)
        spoken += message.isRead() ? QStringLiteral(", Прочитано") : QStringLiteral(", Отправлено");
    return spoken;
}

} // namespace ChatTexts
