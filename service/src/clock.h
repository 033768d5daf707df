#pragma once

#include <cstdint>
#include <string>

// Wall-clock helpers. Times are kept as Unix seconds in storage and sent as ISO 8601 UTC.
namespace Clock {
int64_t now();
int64_t nowMs();
std::string iso(int64_t unixSeconds);
// Today's date in UTC as YYYY-MM-DD, shifted by whole years (negative = back in time).
std::string todayShiftedYears(int years);
// Whole years between an ISO date and today; -1 when the date is not valid.
int ageOn(const std::string &isoDate);
bool isValidDate(const std::string &isoDate);
std::string zodiacOf(const std::string &isoDate);
} // namespace Clock
