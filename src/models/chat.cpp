/*
 * Builds the conversation models from the service's JSON through JsonReader, each reader labelled
 * with its record's name. Optional parts become empty optionals. Nested records are read by
 * optionalRecord with the target type's own fromJson. MessagePage reverses its list and derives
 * hasMore from the page meta.
 */
#include "chat.h"

#include "json_read.h"

#include <algorithm>

Gift Gift::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, "Gift");
    return Gift{read.requiredString("key"), read.requiredString("emoji"),
                read.requiredString("name")};
}

Message Message::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, "Message");
    Message m;
    m.id = read.requiredInt("id");
    // Required by the contract although the conversation already says whose it is.
    read.requiredInt("matchup_id");
    // Read for its check only; the value is discarded, and ownership comes from is_mine.
    read.requiredInt("sender_id");
    // A photo or gift message may come without text, which then reads as empty.
    m.body = read.optionalString("body").value_or(QString());
    m.isMine = read.boolean("is_mine", false);
    m.reaction = read.optionalString("reaction");
    m.gift = read.optionalRecord<Gift>("gift");
    m.photoUrl = read.optionalString("photo_url");
    m.readAt = read.date("read_at");
    // A message without created_at takes the moment of parsing.
    m.createdAt = read.date("created_at").value_or(QDateTime::currentDateTime());
    return m;
}

Matchup Matchup::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, "Matchup");
    Matchup m;
    m.id = read.requiredInt("id");
    m.partner = read.optionalRecord<UserCard>("partner");
    m.lastMessage = read.optionalRecord<Message>("last_message");
    m.unreadCount = read.intOr("unread_count", 0);
    m.lastMessageAt = read.date("last_message_at");
    return m;
}

MessagePage MessagePage::fromJson(const QJsonValue &body)
{
    const JsonReader read(body, "MessagePage");
    MessagePage page;
    page.messages = read.list<Message>("data");
    // The service sends newest first, so [m3, m2, m1] becomes [m1, m2, m3], oldest first.
    std::reverse(page.messages.begin(), page.messages.end());
    const JsonReader meta(read.optionalObject("meta").value_or(QJsonObject()), "MessagePage.meta");
    page.currentPage = meta.intOr("current_page", 1);
    // A missing last_page defaults to the current page, so hasMore is false. current_page 1 with
    // last_page 3 gives true. A missing meta gives 1 < 1, which is false.
    page.hasMore = page.currentPage < meta.intOr("last_page", page.currentPage);
    return page;
}
