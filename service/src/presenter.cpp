/*
 * Turns users, photos, interests, messages and matchups into the JSON the API returns. Person
 * cards and messages are split into text fragments that do not depend on the viewer, prepared once
 * by finish and printMessage. writeCard and writeMessage then splice the viewer-dependent values
 * between those fragments, so cards built by everyone() can be printed for many viewers without
 * querying again. Single objects go through the same writers into text and are parsed back with
 * Json::parse, which keeps one format for both paths.
 */
#include "presenter.h"

#include "clock.h"
#include "database.h"
#include "json_out.h"
#include "reference_data.h"

#include <algorithm>
#include <charconv>

// Empty optionals become JSON null.
Json optionalJson(const std::optional<std::string> &v)
{
    return v ? Json(*v) : Json(nullptr);
}

Json optionalJson(const std::optional<int64_t> &v)
{
    return v ? Json(*v) : Json(nullptr);
}

static Json optionalTime(const std::optional<int64_t> &v)
{
    return v ? Json(Clock::iso(*v)) : Json(nullptr);
}

// Origin O and file a.jpg give O/media/a.jpg.
std::string Presenter::mediaUrl(const std::string &file) const
{
    return m_origin + "/media/" + file;
}

// The first photo in the given order is marked primary; photoRows and everyone() both sort by
// position then id, so that is the lowest position. url is one buffer reused for every photo.
void Presenter::writePhotos(JsonOut &out, const std::vector<PhotoRow> &photos) const
{
    std::string url;
    out.beginArray();
    bool first = true;
    for (const PhotoRow &photo : photos) {
        url.assign(m_origin).append("/media/").append(photo.file);
        out.beginObject()
            .key("id")
            .number(photo.id)
            .key("url")
            .text(url)
            .key("position")
            .number(photo.position)
            .key("is_primary")
            .boolean(first)
            .endObject();
        first = false;
    }
    out.endArray();
}

void Presenter::writeInterests(JsonOut &out, const std::vector<InterestRow> &interests)
{
    out.beginArray();
    for (const InterestRow &item : interests) {
        out.beginObject()
            .key("id")
            .number(item.id)
            .key("name")
            .text(item.name)
            .key("emoji")
            .optText(item.emoji)
            .endObject();
    }
    out.endArray();
}

std::vector<Presenter::PhotoRow> Presenter::photoRows(int64_t userId) const
{
    std::vector<PhotoRow> rows;
    Query q = m_db.query("SELECT id, file, position FROM photos WHERE user_id = ?"
                         " ORDER BY position, id",
                         userId);
    while (q.next())
        rows.push_back(PhotoRow{q.i64(0), q.text(1), q.i64(2)});
    return rows;
}

// The LEFT JOIN keeps user_interests rows whose interest no longer exists. Their id still goes
// into ids but no InterestRow is made, so ids can be longer than the returned list.
std::vector<Presenter::InterestRow> Presenter::interestRows(int64_t userId,
                                                            std::vector<int64_t> *ids) const
{
    std::vector<InterestRow> rows;
    Query q = m_db.query("SELECT ui.interest_id, i.id, i.name, i.emoji FROM user_interests ui"
                         " LEFT JOIN interests i ON i.id = ui.interest_id"
                         " WHERE ui.user_id = ? ORDER BY ui.position",
                         userId);
    while (q.next()) {
        if (ids)
            ids->push_back(q.i64(0));
        if (!q.isNull(1))
            rows.push_back(InterestRow{q.i64(1), q.text(2), q.optText(3)});
    }
    return rows;
}

// Written as text and parsed back, so this and the card share writePhotos.
Json Presenter::photos(int64_t userId) const
{
    std::string text;
    JsonOut out(text);
    writePhotos(out, photoRows(userId));
    return Json::parse(text);
}

Json Presenter::interests(int64_t userId) const
{
    std::string text;
    JsonOut out(text);
    writeInterests(out, interestRows(userId, nullptr));
    return Json::parse(text);
}

static Json label(const std::vector<OptionEntry> &list, const std::string &value)
{
    const OptionEntry *e = Reference::find(list, value);
    return e ? Json(e->label) : Json(nullptr);
}

// Includes settings that cards leave out. A negative ageOn result shows as 0, boosted_until
// appears only while the boost is active, and a missing email becomes an empty string.
Json Presenter::me(const Person &p) const
{
    const int64_t now = Clock::now();
    Json profile = Json::object();
    profile["gender"] = p.gender;
    profile["gender_label"] = label(Reference::genders(), p.gender);
    profile["birthdate"] = p.birthdate;
    profile["age"] = std::max(0, Clock::ageOn(p.birthdate));
    profile["zodiac"] = Clock::zodiacOf(p.birthdate);
    profile["bio"] = optionalJson(p.bio);
    profile["city"] = optionalJson(p.city);
    profile["height"] = optionalJson(p.height);
    profile["seeking"] = p.seeking;
    profile["seeking_label"] = label(Reference::seeking(), p.seeking);
    profile["relationship_goal"] = p.goal;
    profile["relationship_goal_label"] = label(Reference::relationshipGoals(), p.goal);
    profile["min_age_preference"] = p.minAge;
    profile["max_age_preference"] = p.maxAge;
    profile["max_distance_preference"] = p.maxDistance;
    profile["is_verified"] = p.isVerified;
    profile["is_boosted"] = p.isBoosted(now);
    profile["boosted_until"] = p.isBoosted(now) ? optionalTime(p.boostedUntil) : Json(nullptr);
    profile["is_onboarded"] = p.isOnboarded;
    profile["is_hidden"] = p.isHidden;
    profile["notify_matches"] = p.notifyMatches;
    profile["notify_messages"] = p.notifyMessages;

    Json me = Json::object();
    me["id"] = p.id;
    me["name"] = p.name;
    me["email"] = p.email.value_or("");
    me["is_admin"] = p.isAdmin;
    me["profile"] = std::move(profile);
    me["photos"] = photos(p.id);
    me["interests"] = interests(p.id);
    return me;
}

// Builds cards for every user with three whole-table queries instead of three per person. ORDER BY
// u.id is required, because the at lookup below binary-searches cards by id.
std::vector<PersonCard> Presenter::everyone() const
{
    std::vector<PersonCard> cards;
    {
        static const std::string sql
            = std::string("SELECT ") + People::kColumns + " FROM users u ORDER BY u.id";
        Query q = m_db.query(sql);
        while (q.next()) {
            PersonCard &card = cards.emplace_back();
            // Reading from column 0 makes the indexes below kColumns positions: 16 banned, 17
            // verified, 19 onboarded, 20 hidden, 24 bot_online, 7 and 8 lat and lon.
            card.person = People::fromRow(q);
            // The stored values, which the deck compares as they are.
            card.isBanned = q.i64(16);
            card.isVerified = q.i64(17);
            card.isOnboarded = q.i64(19);
            card.isHidden = q.i64(20);
            card.botOnline = q.i64(24);
            if (!q.isNull(7))
                card.lat = q.real(7);
            if (!q.isNull(8))
                card.lon = q.real(8);
        }
    }
    // Photo and interest rows per card, kept only until finish turns them into text.
    std::vector<Parts> parts(cards.size());
    // The index of a person's card, for the rows of the other tables.
    const auto at = [&cards](int64_t userId) -> std::optional<size_t> {
        const auto it = std::lower_bound(
            cards.begin(), cards.end(), userId,
            [](const PersonCard &card, int64_t id) { return card.person.id < id; });
        // Rows whose user id has no card are skipped by the loops below.
        if (it == cards.end() || it->person.id != userId)
            return std::nullopt;
        return static_cast<size_t>(it - cards.begin());
    };
    {
        // Sorted by user, then position, so each person's photos arrive in display order and the
        // first one becomes primary.
        Query q = m_db.query("SELECT user_id, id, file, position FROM photos"
                             " ORDER BY user_id, position, id");
        while (q.next()) {
            if (const auto i = at(q.i64(0))) {
                ++cards[*i].photoCount;
                parts[*i].photos.push_back(PhotoRow{q.i64(1), q.text(2), q.i64(3)});
            }
        }
    }
    {
        Query q
            = m_db.query("SELECT ui.user_id, ui.interest_id, i.id, i.name, i.emoji"
                         " FROM user_interests ui LEFT JOIN interests i ON i.id = ui.interest_id"
                         " ORDER BY ui.user_id, ui.position");
        while (q.next()) {
            if (const auto i = at(q.i64(0))) {
                // Every interest id is kept, even when the join found no interest row.
                cards[*i].interestIds.push_back(q.i64(1));
                if (!q.isNull(2))
                    parts[*i].interests.push_back(InterestRow{q.i64(2), q.text(3), q.optText(4)});
            }
        }
    }
    for (size_t i = 0; i < cards.size(); ++i)
        finish(cards[i], parts[i]);
    return cards;
}

// Builds the same fragments as everyone(), using per-user queries.
PersonCard Presenter::cardOf(const Person &p) const
{
    PersonCard card;
    card.person = p;
    Parts parts;
    parts.photos = photoRows(p.id);
    parts.interests = interestRows(p.id, &card.interestIds);
    card.photoCount = static_cast<int64_t>(parts.photos.size());
    finish(card, parts);
    return card;
}

void Presenter::finish(PersonCard &card, const Parts &parts) const
{
    std::sort(card.interestIds.begin(), card.interestIds.end());
    const Person &p = card.person;
    // birthDay 0 marks an unreadable birthdate; writeCard then prints a null age instead of
    // computing one.
    if (!Clock::parseDate(p.birthdate, card.birthYear, card.birthMonth, card.birthDay))
        card.birthDay = 0;
    const OptionEntry *goal = Reference::find(Reference::relationshipGoals(), p.goal);

    // The three fragments leave gaps for viewer-dependent values. head ends with the open age key,
    // middle runs from bio to the open is_boosted key, and tail runs from photos to the closing
    // brace; writeCard fills the gaps in that order.
    card.head.clear();
    JsonOut head(card.head);
    head.beginObject().key("id").number(p.id).key("name").text(p.name);
    card.head += ",\"age\":";

    card.middle.clear();
    JsonOut middle(card.middle);
    middle.key("bio");
    // An empty bio prints as null, the same as a missing one.
    if (p.bio && !p.bio->empty())
        middle.text(*p.bio);
    else
        middle.null();
    middle.key("city").optText(p.city);
    middle.key("height").optNumber(p.height);
    middle.key("zodiac").text(Clock::zodiacOf(p.birthdate));
    middle.key("relationship_goal").text(p.goal);
    middle.key("relationship_goal_label");
    if (goal)
        middle.text(goal->label);
    else
        middle.null();
    middle.key("relationship_goal_emoji");
    // A goal whose emoji string is empty prints null.
    if (goal && *goal->emoji)
        middle.text(goal->emoji);
    else
        middle.null();
    middle.key("is_verified").boolean(p.isVerified);
    // The comma before bio is added by hand, since middle is joined after the age value.
    card.middle.insert(card.middle.begin(), ',');
    card.middle += ",\"is_boosted\":";

    card.tail = ",\"photos\":";
    JsonOut tail(card.tail);
    writePhotos(tail, parts.photos);
    tail.key("interests");
    writeInterests(tail, parts.interests);
    card.tail += '}';
}

// Appends one complete card for this viewer straight to the output text. It adds the age from the
// stored date parts, then boost, online state, last-seen label, distance, the other person's swipe
// and the visit time.
void Presenter::writeCard(JsonOut &out, const Person &viewer, const PersonCard &card,
                          const std::optional<std::string> &theirSwipe,
                          std::optional<int64_t> visitedAt, int64_t now)
{
    const Person &p = card.person;
    std::string &text = out.rawValue();
    const auto literal = [&text](std::string_view part) { text.append(part.data(), part.size()); };
    const auto flag = [&](bool value) { literal(value ? "true" : "false"); };
    // 24 chars hold any int64, which needs at most 20 with the sign; to_chars returns where it
    // stopped writing.
    const auto number = [&text](int64_t value) {
        char buffer[24];
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    };
    text += card.head;
    const int age
        = card.birthDay ? Clock::yearsSince(card.birthYear, card.birthMonth, card.birthDay) : -1;
    if (age >= 0)
        number(age);
    else
        literal("null");
    text += card.middle;
    flag(p.isBoosted(now));
    literal(",\"is_online\":");
    flag(p.isOnline(now));
    literal(",\"last_seen_label\":");
    JsonOut::appendString(text, p.lastSeenLabel(now));
    literal(",\"distance_km\":");
    if (const auto distance = People::distanceKm(viewer, p))
        number(*distance);
    else
        literal("null");
    literal(",\"liked_you\":");
    // Any swipe other than "pass" counts as liking the viewer, so a superlike sets both flags.
    flag(theirSwipe && *theirSwipe != "pass");
    literal(",\"super_liked\":");
    flag(theirSwipe && *theirSwipe == "superlike");
    literal(",\"visited_at\":");
    if (visitedAt) {
        char time[Clock::kIsoSize];
        JsonOut::appendString(text, std::string_view(time, Clock::isoInto(time, *visitedAt)));
    } else {
        literal("null");
    }
    text += card.tail;
}

Json Presenter::card(const Person &viewer, const Person &p, std::optional<int64_t> visitedAt) const
{
    std::optional<std::string> theirSwipe;
    {
        // Fetches the other person's swipe on the viewer, not the viewer's own.
        Query q = m_db.query("SELECT action FROM swipes WHERE user_id = ? AND target_id = ?", p.id,
                             viewer.id);
        if (q.next())
            theirSwipe = q.text(0);
    }
    std::string text;
    JsonOut out(text);
    writeCard(out, viewer, cardOf(p), theirSwipe, visitedAt, Clock::now());
    return Json::parse(text);
}

Json Presenter::cardById(const Person &viewer, int64_t id) const
{
    const auto p = People::load(m_db, id);
    return p ? card(viewer, *p) : Json(nullptr);
}

// The row is read as 0 id, 1 matchup, 2 sender, 3 body, 4 photo file, 5 gift key, 6 reaction, 7
// read_at, 8 created_at. is_mine is left open at the end of head because it depends on who looks;
// tail holds everything after it.
PrintedMessage Presenter::printMessage(const Query &q) const
{
    PrintedMessage m;
    m.id = q.i64(0);
    m.senderId = q.i64(2);
    // One buffer serves both read_at and created_at; each is written out before the next isoInto
    // overwrites it.
    char time[Clock::kIsoSize];
    JsonOut head(m.head);
    head.beginObject();
    head.key("id").number(m.id);
    head.key("matchup_id").number(q.i64(1));
    head.key("sender_id").number(m.senderId);
    head.key("body").text(q.view(3));
    m.head += ",\"is_mine\":";

    JsonOut tail(m.tail);
    tail.key("reaction");
    if (q.isNull(6))
        tail.null();
    else
        tail.text(q.view(6));
    tail.key("gift");
    // A gift key not found in Reference prints as null rather than failing.
    const NamedEmoji *gift = q.isNull(5) ? nullptr : Reference::findGift(q.text(5));
    if (gift) {
        tail.beginObject()
            .key("key")
            .text(gift->key)
            .key("emoji")
            .text(gift->emoji)
            .key("name")
            .text(gift->name)
            .endObject();
    } else {
        tail.null();
    }
    tail.key("photo_url");
    if (q.isNull(4)) {
        tail.null();
    } else {
        std::string url = m_origin;
        url.append("/media/").append(q.view(4));
        tail.text(url);
    }
    tail.key("read_at");
    if (q.isNull(7))
        tail.null();
    else
        tail.text(std::string_view(time, Clock::isoInto(time, q.i64(7))));
    tail.key("created_at").text(std::string_view(time, Clock::isoInto(time, q.i64(8))));
    m.tail.insert(m.tail.begin(), ',');
    m.tail += '}';
    return m;
}

// Only is_mine depends on the viewer, so one PrintedMessage serves both people in a chat.
void Presenter::writeMessage(JsonOut &out, const PrintedMessage &m, int64_t viewerId)
{
    std::string &text = out.rawValue();
    text += m.head;
    text += m.senderId == viewerId ? std::string_view("true") : std::string_view("false");
    text += m.tail;
}

void Presenter::writeMessage(JsonOut &out, const Query &q, int64_t viewerId) const
{
    writeMessage(out, printMessage(q), viewerId);
}

Json Presenter::messageFromRow(const Query &q, int64_t viewerId) const
{
    std::string text;
    JsonOut out(text);
    writeMessage(out, q, viewerId);
    return Json::parse(text);
}

std::optional<PrintedMessage> Presenter::printedMessage(int64_t id) const
{
    static const std::string sql
        = std::string("SELECT ") + kMessageColumns + " FROM messages WHERE id = ?";
    Query q = m_db.query(sql, id);
    if (!q.next())
        return std::nullopt;
    return printMessage(q);
}

Json Presenter::message(int64_t id, int64_t viewerId) const
{
    const auto printed = printedMessage(id);
    // Unknown ids give JSON null.
    if (!printed)
        return nullptr;
    std::string text;
    JsonOut out(text);
    writeMessage(out, *printed, viewerId);
    return Json::parse(text);
}

// Returns null when the matchup does not exist; otherwise gives the other person's card, the
// newest message, the unread count and the times.
Json Presenter::matchup(const Person &viewer, int64_t matchupId) const
{
    int64_t partnerId = 0;
    int64_t createdAt = 0;
    {
        Query q
            = m_db.query("SELECT user_a, user_b, created_at FROM matchups WHERE id = ?", matchupId);
        if (!q.next())
            return nullptr;
        // Whichever side is not the viewer becomes the partner.
        partnerId = q.i64(0) == viewer.id ? q.i64(1) : q.i64(0);
        createdAt = q.i64(2);
    }
    Json last(nullptr);
    std::optional<int64_t> lastAt;
    {
        static const std::string sql
            = std::string("SELECT ") + kMessageColumns
              + " FROM messages WHERE matchup_id = ? ORDER BY id DESC LIMIT 1";
        Query q = m_db.query(sql, matchupId);
        if (q.next()) {
            last = messageFromRow(q, viewer.id);
            // Column 8 of the message columns is created_at.
            lastAt = q.i64(8);
        }
    }
    // Unread means sent by the other side and lacking read_at; the viewer's own messages never
    // count.
    const int64_t unread = m_db.scalar("SELECT COUNT(*) FROM messages WHERE matchup_id = ?"
                                       " AND sender_id != ? AND read_at IS NULL",
                                       matchupId, viewer.id)
                               .value_or(0);
    Json m = Json::object();
    m["id"] = matchupId;
    m["partner"] = cardById(viewer, partnerId);
    m["last_message"] = std::move(last);
    m["unread_count"] = unread;
    m["last_message_at"] = optionalTime(lastAt);
    m["created_at"] = Clock::iso(createdAt);
    return m;
}
