#include "presenter.h"

#include "clock.h"
#include "database.h"
#include "reference_data.h"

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

static Json nonEmpty(const std::optional<std::string> &v)
{
    return v && !v->empty() ? Json(*v) : Json(nullptr);
}

std::string Presenter::mediaUrl(const std::string &file) const
{
    return m_origin + "/media/" + file;
}

Json Presenter::photos(int64_t userId) const
{
    Json list = Json::array();
    Query q = m_db.query("SELECT id, file, position FROM photos WHERE user_id = ?"
                         " ORDER BY position, id",
                         userId);
    bool first = true;
    while (q.next()) {
        Json photo = Json::object();
        photo["id"] = q.i64(0);
        photo["url"] = mediaUrl(q.text(1));
        photo["position"] = q.i64(2);
        photo["is_primary"] = first;
        first = false;
        list.push_back(std::move(photo));
    }
    return list;
}

Json Presenter::interests(int64_t userId) const
{
    Json list = Json::array();
    Query q = m_db.query("SELECT i.id, i.name, i.emoji FROM user_interests ui"
                         " JOIN interests i ON i.id = ui.interest_id"
                         " WHERE ui.user_id = ? ORDER BY ui.position",
                         userId);
    while (q.next()) {
        Json item = Json::object();
        item["id"] = q.i64(0);
        item["name"] = q.text(1);
        item["emoji"] = optionalJson(q.optText(2));
        list.push_back(std::move(item));
    }
    return list;
}

static Json label(const std::vector<OptionEntry> &list, const std::string &value)
{
    const OptionEntry *e = Reference::find(list, value);
    return e ? Json(e->label) : Json(nullptr);
}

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

Json Presenter::card(const Person &viewer, const Person &p, std::optional<int64_t> visitedAt) const
{
    const int64_t now = Clock::now();
    const OptionEntry *goal = Reference::find(Reference::relationshipGoals(), p.goal);
    std::optional<std::string> theirSwipe;
    {
        Query q = m_db.query("SELECT action FROM swipes WHERE user_id = ? AND target_id = ?", p.id,
                             viewer.id);
        if (q.next())
            theirSwipe = q.text(0);
    }
    const int age = Clock::ageOn(p.birthdate);
    const auto distance = People::distanceKm(viewer, p);

    Json card = Json::object();
    card["id"] = p.id;
    card["name"] = p.name;
    card["age"] = age >= 0 ? Json(age) : Json(nullptr);
    card["bio"] = nonEmpty(p.bio);
    card["city"] = optionalJson(p.city);
    card["height"] = optionalJson(p.height);
    card["zodiac"] = Clock::zodiacOf(p.birthdate);
    card["relationship_goal"] = p.goal;
    card["relationship_goal_label"] = goal ? Json(goal->label) : Json(nullptr);
    card["relationship_goal_emoji"] = goal && *goal->emoji ? Json(goal->emoji) : Json(nullptr);
    card["is_verified"] = p.isVerified;
    card["is_boosted"] = p.isBoosted(now);
    card["is_online"] = p.isOnline(now);
    card["last_seen_label"] = p.lastSeenLabel(now);
    card["distance_km"] = distance ? Json(*distance) : Json(nullptr);
    card["liked_you"] = theirSwipe && *theirSwipe != "pass";
    card["super_liked"] = theirSwipe && *theirSwipe == "superlike";
    card["visited_at"] = optionalTime(visitedAt);
    card["photos"] = photos(p.id);
    card["interests"] = interests(p.id);
    return card;
}

Json Presenter::cardById(const Person &viewer, int64_t id) const
{
    const auto p = People::load(m_db, id);
    return p ? card(viewer, *p) : Json(nullptr);
}

Json Presenter::messageFromRow(const Query &q, int64_t viewerId) const
{
    Json m = Json::object();
    m["id"] = q.i64(0);
    m["matchup_id"] = q.i64(1);
    m["sender_id"] = q.i64(2);
    m["body"] = q.text(3);
    m["is_mine"] = q.i64(2) == viewerId;
    m["reaction"] = optionalJson(q.optText(6));
    Json gift(nullptr);
    if (const auto key = q.optText(5)) {
        if (const NamedEmoji *g = Reference::findGift(*key)) {
            gift = Json::object();
            gift["key"] = g->key;
            gift["emoji"] = g->emoji;
            gift["name"] = g->name;
        }
    }
    m["gift"] = std::move(gift);
    const auto photo = q.optText(4);
    m["photo_url"] = photo ? Json(mediaUrl(*photo)) : Json(nullptr);
    m["read_at"] = optionalTime(q.optI64(7));
    m["created_at"] = Clock::iso(q.i64(8));
    return m;
}

Json Presenter::message(int64_t id, int64_t viewerId) const
{
    Query q
        = m_db.query(std::string("SELECT ") + kMessageColumns + " FROM messages WHERE id = ?", id);
    return q.next() ? messageFromRow(q, viewerId) : Json(nullptr);
}

Json Presenter::matchup(const Person &viewer, int64_t matchupId) const
{
    int64_t partnerId = 0;
    int64_t createdAt = 0;
    {
        Query q
            = m_db.query("SELECT user_a, user_b, created_at FROM matchups WHERE id = ?", matchupId);
        if (!q.next())
            return nullptr;
        partnerId = q.i64(0) == viewer.id ? q.i64(1) : q.i64(0);
        createdAt = q.i64(2);
    }
    Json last(nullptr);
    std::optional<int64_t> lastAt;
    {
        Query q = m_db.query(std::string("SELECT ") + kMessageColumns
                                 + " FROM messages WHERE matchup_id = ? ORDER BY id DESC LIMIT 1",
                             matchupId);
        if (q.next()) {
            last = messageFromRow(q, viewer.id);
            lastAt = q.i64(8);
        }
    }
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
