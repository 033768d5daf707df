/*
 * Reads users rows into Person values and answers questions about people: how long ago they were
 * seen, how far apart two of them are, and whether a block or a matchup links them. kColumns and
 * fromRow work as a pair: each query here that selects kColumns reads the row back with fromRow,
 * by column position.
 */
#include "people.h"

#include "database.h"

#include <cmath>
#include <cstring>

std::string Person::lastSeenLabel(int64_t now) const
{
    // Thresholds: under an hour in minutes (at least 1), under a day in hours, under two days
    // "вчера", up to 30 days in days, and "давно" after that. Example: 90 minutes give hours 1; 50
    // hours give days 2.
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

// Code relies on this order by index. fromRow reads columns 0 to 26, and Presenter::everyone reads
// single columns such as 7, 16 or 24 directly, so inserting a column shifts all of them.
const char *const kColumns
    = "u.id, u.email, u.name, u.gender, u.birthdate, u.bio, u.city, u.lat, u.lon, u.height,"
      " u.seeking, u.relationship_goal, u.min_age, u.max_age, u.max_distance, u.is_admin,"
      " u.is_banned, u.is_verified, u.boosted_until, u.is_onboarded, u.is_hidden,"
      " u.notify_matches, u.notify_messages, u.is_bot, u.bot_online, u.bot_warmth,"
      " u.last_seen_at";

Person fromRow(const Query &q, int first)
{
    const int c = first;
    Person p;
    p.id = q.i64(c + 0);
    p.email = q.optText(c + 1);
    p.name = q.text(c + 2);
    p.gender = q.text(c + 3);
    p.birthdate = q.text(c + 4);
    p.bio = q.optText(c + 5);
    p.city = q.optText(c + 6);
    // Latitude and longitude are set together or not at all, so checking lat alone is enough
    // elsewhere.
    if (!q.isNull(c + 7) && !q.isNull(c + 8)) {
        p.lat = q.real(c + 7);
        p.lon = q.real(c + 8);
    }
    p.height = q.optI64(c + 9);
    p.seeking = q.text(c + 10);
    p.goal = q.text(c + 11);
    p.minAge = q.i32(c + 12);
    p.maxAge = q.i32(c + 13);
    p.maxDistance = q.i32(c + 14);
    p.isAdmin = q.i64(c + 15) != 0;
    p.isBanned = q.i64(c + 16) != 0;
    p.isVerified = q.i64(c + 17) != 0;
    p.boostedUntil = q.optI64(c + 18);
    p.isOnboarded = q.i64(c + 19) != 0;
    p.isHidden = q.i64(c + 20) != 0;
    p.notifyMatches = q.i64(c + 21) != 0;
    p.notifyMessages = q.i64(c + 22) != 0;
    p.isBot = q.i64(c + 23) != 0;
    p.botOnline = q.i64(c + 24) != 0;
    p.botWarmth = q.i32(c + 25);
    p.lastSeenAt = q.i64(c + 26);
    return p;
}

std::optional<Person> load(Database &db, int64_t id)
{
    static const std::string sql
        = std::string("SELECT ") + kColumns + " FROM users u WHERE u.id = ?";
    Query q = db.query(sql, id);
    if (!q.next())
        return std::nullopt;
    return fromRow(q);
}

static double haversineKm(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double kRad = M_PI / 180.0;
    const double dLat = (lat2 - lat1) * kRad;
    const double dLon = (lon2 - lon1) * kRad;
    const double a
        = std::sin(dLat / 2) * std::sin(dLat / 2)
          + std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Great-circle distance on a sphere of 6371 km; one degree of latitude comes to about 111 km.
    return 6371.0 * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

double distanceKm(double lat1, double lon1, double lat2, double lon2)
{
    // The same few places come up again and again (the deck asks for each card twice, for every
    // deck): the last answers are kept per thread, by the exact bits of the question.
    struct Remembered
    {
        uint64_t key[4] = {};
        double km = -1;
    };
    thread_local Remembered remembered[256];
    const double in[4] = {lat1, lon1, lat2, lon2};
    uint64_t key[4];
    std::memcpy(key, in, sizeof key);
    uint64_t hash = 0;
    for (const uint64_t k : key)
        hash = (hash ^ k) * 0x9E3779B97F4A7C15ULL;
    // The cache is direct-mapped: the top 8 bits of the mixed key pick one of 256 slots, and a new
    // question overwrites that slot. A cached answer is used only when all four doubles match bit
    // for bit. km = -1 marks a slot never filled, since a real distance is never negative.
    Remembered &slot = remembered[hash >> 56];
    if (slot.km >= 0 && std::memcmp(slot.key, key, sizeof key) == 0)
        return slot.km;
    const double km = haversineKm(lat1, lon1, lat2, lon2);
    std::memcpy(slot.key, key, sizeof key);
    slot.km = km;
    return km;
}

std::optional<int> distanceKm(const Person &a, const Person &b)
{
    if (!a.lat || !b.lat)
        return std::nullopt;
    const double km = distanceKm(*a.lat, *a.lon, *b.lat, *b.lon);
    // Rounds to whole kilometres with a floor of 1, so 0.3 km shows as 1 and 12.6 km as 13.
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
    // Pairs are stored with the smaller id in user_a, so (7, 3) is looked up as user_a 3, user_b
    // 7.
    return db.scalar("SELECT id FROM matchups WHERE user_a = ? AND user_b = ?", std::min(a, b),
                     std::max(a, b));
}

std::vector<std::string> removeMatchup(Database &db, int64_t matchupId)
{
    std::vector<std::string> files;
    // File names are collected before the deletes, while the messages can still be read.
    Query q = db.query(
        "SELECT photo_file FROM messages WHERE matchup_id = ? AND photo_file IS NOT NULL",
        matchupId);
    while (q.next())
        files.push_back(q.text(0));
    // Pending reply jobs for the matchup are deleted too, so none runs for a matchup that is gone.
    db.run("DELETE FROM jobs WHERE kind = 'reply' AND subject_id = ?", matchupId);
    db.run("DELETE FROM matchups WHERE id = ?", matchupId);
    return files;
}

} // namespace People
