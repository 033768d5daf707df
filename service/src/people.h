#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Database;

// One row of `users`, as the handlers and the presenter need it.
struct Person
{
    int64_t id = 0;
    std::optional<std::string> email;
    std::string name;
    std::string gender;
    std::string birthdate;
    std::optional<std::string> bio;
    std::optional<std::string> city;
    std::optional<double> lat;
    std::optional<double> lon;
    std::optional<int64_t> height;
    std::string seeking;
    std::string goal;
    int minAge = 18;
    int maxAge = 60;
    int maxDistance = 100;
    bool isAdmin = false;
    bool isBanned = false;
    bool isVerified = false;
    std::optional<int64_t> boostedUntil;
    bool isOnboarded = false;
    bool isHidden = false;
    bool notifyMatches = true;
    bool notifyMessages = true;
    bool isBot = false;
    bool botOnline = false;
    int botWarmth = 0;
    int64_t lastSeenAt = 0;

    bool isBoosted(int64_t now) const { return boostedUntil && *boostedUntil > now; }
    bool isOnline(int64_t now) const { return botOnline || now - lastSeenAt < 300; }
    std::string lastSeenLabel(int64_t now) const;
};

class Query;

namespace People {
// The columns of `users` that make a Person, in the order fromRow reads them (prefix "u.").
extern const char *const kColumns;
// The Person in the columns of kColumns starting at `first`.
Person fromRow(const Query &q, int first = 0);
std::optional<Person> load(Database &db, int64_t id);
// Kilometres between two people, when both have a place.
std::optional<int> distanceKm(const Person &a, const Person &b);
double distanceKm(double lat1, double lon1, double lat2, double lon2);
bool isBlockedEitherWay(Database &db, int64_t a, int64_t b);
// The matchup of two people, if any.
std::optional<int64_t> matchupBetween(Database &db, int64_t a, int64_t b);
// Removes a matchup with its messages; returns the photo files that were attached.
std::vector<std::string> removeMatchup(Database &db, int64_t matchupId);
} // namespace People
