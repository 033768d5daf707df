#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Wall-clock helpers. Times are kept as Unix seconds in storage and sent as ISO 8601 UTC.
namespace Clock {
int64_t now();
int64_t nowMs();
std::string iso(int64_t unixSeconds);
// The same text into `out`, which holds at least kIsoSize characters; returns its length.
constexpr size_t kIsoSize = 32;
size_t isoInto(char *out, int64_t unixSeconds);
// Today's date in UTC as YYYY-MM-DD, shifted by whole years (negative = back in time).
std::string todayShiftedYears(int years);
// Whole years between an ISO date and today; -1 when the date is not valid.
int ageOn(const std::string &isoDate);
// The parts of an ISO date that ageOn and zodiacOf take as valid; false for any other text.
bool parseDate(const std::string &isoDate, int &year, int &month, int &day);
// Whole years between a valid date and today.
int yearsSince(int year, int month, int day);
bool isValidDate(const std::string &isoDate);
std::string zodiacOf(const std::string &isoDate);
} // namespace Clock
