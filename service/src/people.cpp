#include "people.h"

#include "database.h"

#include <cmath>

std::string Person::lastSeenLabel(int64_t now) const
{
    if (isOnline(now))
        return "в сети";
    const std::string was = gender == "female" ? "была в сети " : "был в сети ";
    const int64_t minutes = (now - lastSeenAt) / 60;
    if (minutes < 60)
        return was + std::to_string(std::max<int64_t>(minutes, 1)) + " мин назад";
    const int64_t hours = minutes / 60;
    if (hours < 24)
        return was + std::to_string(hours) + " ч назад";
    if (hours < 48)
        return was + "вчера";
    const int64_t days = hours / 24;
    if (days <= 30)
        return was + std::to_string(days) + " дн назад";
    return was + "давно";
}

namespace People {

std::optional<Person> load(Database &db, int64_t id)
{
    Query q = db.query(
        "SELECT id, email, name, gender, birthdate, bio, city, lat, lon, height, seeking,"
        " relationship_goal, min_age, max_age, max_distance, is_admin, is_banned, is_verified,"
        " boosted_until, is_onboarded, is_hidden, notify_matches, notify_messages, is_bot,"
        " bot_online, bot_warmth, last_seen_at FROM users WHERE id = ?",
        id);
    if (!q.next())
        return std::nullopt;
    Person p;
    p.id = q.i64(0);
    p.email = q.optText(1);
    p.name = q.text(2);
    p.gender = q.text(3);
    p.birthdate = q.text(4);
    p.bio = q.optText(5);
    p.city = q.optText(6);
    if (!q.isNull(7) && !q.isNull(8)) {
        p.lat = q.real(7);
        p.lon = q.real(8);
    }
    p.height = q.optI64(9);
    p.seeking = q.text(10);
    p.goal = q.text(11);
    p.minAge = q.i32(12);
    p.maxAge = q.i32(13);
    p.maxDistance = q.i32(14);
    p.isAdmin = q.i64(15) != 0;
    p.isBanned = q.i64(16) != 0;
    p.isVerified = q.i64(17) != 0;
    p.boostedUntil = q.optI64(18);
    p.isOnboarded = q.i64(19) != 0;
    p.isHidden = q.i64(20) != 0;
    p.notifyMatches = q.i64(21) != 0;
    p.notifyMessages = q.i64(22) != 0;
    p.isBot = q.i64(23) != 0;
    p.botOnline = q.i64(24) != 0;
    p.botWarmth = q.i32(25);
    p.lastSeenAt = q.i64(26);
    return p;
}

double distanceKm(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double kRad = M_PI / 180.0;
    const double dLat = (lat2 - lat1) * kRad;
    const double dLon = (lon2 - lon1) * kRad;
    const double a
        = std::sin(dLat / 2) * std::sin(dLat / 2)
          + std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 6371.0 * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

std::optional<int> distanceKm(const Person &a, const Person &b)
{
    if (!a.lat || !b.lat)
        return std::nullopt;
    const double km = distanceKm(*a.lat, *a.lon, *b.lat, *b.lon);
    return std::max(1, static_cast<int>(std::lround(km)));
}

bool isBlockedEitherWay(Database &db, int64_t a, int64_t b)
{
    return db
        .scalar("SELECT 1 FROM blocks WHERE (user_id = ? AND blocked_id = ?)"
                " OR (user_id = ? AND blocked_id = ?)",
                a, b, b, a)
        .has_value();
}

std::optional<int64_t> matchupBetween(Database &db, int64_t a, int64_t b)
{
    return db.scalar("SELECT id FROM matchups WHERE user_a = ? AND user_b = ?", std::min(a, b),
                     std::max(a, b));
}

std::vector<std::string> removeMatchup(Database &db, int64_t matchupId)
{
    std::vector<std::string> files;
    Query q = db.query(
        "SELECT photo_file FROM messages WHERE matchup_id = ? AND photo_file IS NOT NULL",
        matchupId);
    while (q.next())
        files.push_back(q.text(0));
    db.run("DELETE FROM jobs WHERE kind = 'reply' AND subject_id = ?", matchupId);
    db.run("DELETE FROM matchups WHERE id = ?", matchupId);
    return files;
}

} // namespace People
