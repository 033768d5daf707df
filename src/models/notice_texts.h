#pragma once

#include "chat.h"

#include <QString>

// The texts of the desktop notifications: a new match, new messages of a conversation, new
// likes.
namespace NoticeTexts {

// How much of a message a notification shows, in characters.
constexpr int messageStart = 100;

// "Новая пара: " and the partner's name.
QString matchTitle(const Matchup &matchup);
// The partner's first message when there is one already, otherwise that both liked each other.
QString matchBody(const Matchup &matchup);
// The sender's name.
QString messageTitle(const Matchup &matchup);
// The start of the newest message on one line, photos and gifts as the chat list shows them.
QString messageBody(const Matchup &matchup);
// How many likes are new: "1 новая симпатия", "3 новые симпатии", "5 новых симпатий".
QString likesTitle(qint64 count);
QString likesBody();
// `text` on one line, cut after `limit` characters with "…".
QString startOf(const QString &text, int limit = messageStart);

} // namespace NoticeTexts
