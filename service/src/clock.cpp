/*
 * Turns Unix seconds into ISO 8601 UTC text and reads ISO dates into year, month and day, which
 * the age, zodiac and validity checks build on. isoInto prints four-digit years by hand from a
 * days-to-civil conversion and leaves other years to strftime. parseDate reads the exact
 * YYYY-MM-DD form by hand and gives the rest to a regular expression and QDate. Today's date is
 * cached per thread for the current second.
 */
#include "clock.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <chrono>
#include <ctime>
#include <iterator>

namespace Clock {

int64_t now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
static void civilFromDays(int64_t days, int64_t &year, unsigned &month, unsigned &day)
{
    // Counting from 0000-03-01 puts the leap day at the end of each shifted year, and 146097 is
    // the number of days in 400 Gregorian years. Traced for days 0: 719468, era 4, dayOfEra
    // 135080, yearOfEra 369, dayOfYear 306, shifted 10, giving day 1, month 1 and year 369 + 1600
    // + 1 = 1970.
    days += 719468;
    // Subtracting 146096 first makes the division round down for days before 0000-03-01.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra
        = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    month = shifted < 10 ? shifted + 3 : shifted - 9;
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

size_t isoInto(char *out, int64_t unixSeconds)
{
    int64_t days = unixSeconds / 86400;
    int64_t rest = unixSeconds % 86400;
    // Division truncates toward zero, so a negative remainder borrows a day: -1 seconds gives days
    // -1 and rest 86399, printed as 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days, year, month, day);
    if (year < 1000 || year > 9999) {
        // Four digits are all that the fast way prints; the C library does the rest.
        std::time_t t = static_cast<std::time_t>(unixSeconds);
        std::tm tm{};
        gmtime_r(&t, &tm);
        return std::strftime(out, kIsoSize, "%Y-%m-%dT%H:%M:%SZ", &tm);
    }
    // Writes the digits right to left with leading zeros, so month 3 becomes "03".
    const auto put = [&out](size_t at, unsigned value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            out[at + static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    };
    put(0, static_cast<unsigned>(year), 4);
    out[4] = '-';
    put(5, month, 2);
    out[7] = '-';
    put(8, day, 2);
    out[10] = 'T';
    put(11, static_cast<unsigned>(rest / 3600), 2);
    out[13] = ':';
    put(14, static_cast<unsigned>(rest / 60 % 60), 2);
    out[16] = ':';
    put(17, static_cast<unsigned>(rest % 60), 2);
    out[19] = 'Z';
    // The text takes 20 characters plus the terminator, well inside kIsoSize.
    out[20] = '\0';
    return 20;
}

std::string iso(int64_t unixSeconds)
{
    char buf[kIsoSize];
    const size_t length = isoInto(buf, unixSeconds);
    return std::string(buf, length);
}

static bool isLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

static QDate parseSlowly(const std::string &isoDate)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString text = QString::fromStdString(isoDate);
    if (!shape.match(text).hasMatch())
        return {};
    return QDate::fromString(text, Qt::ISODate);
}

// Year, month and day of an ISO date; false when it is not a valid one. The common form,
// exactly "YYYY-MM-DD", is read by hand; anything else the slow way.
bool parseDate(const std::string &isoDate, int &year, int &month, int &day)
{
    // Only called after the size check, and the && chain stops early, so every index is in range.
    const auto digit = [&isoDate](size_t i) { return isoDate[i] >= '0' && isoDate[i] <= '9'; };
    if (isoDate.size() == 10 && isoDate[4] == '-' && isoDate[7] == '-' && digit(0) && digit(1)
        && digit(2) && digit(3) && digit(5) && digit(6) && digit(8) && digit(9)) {
        const auto number = [&isoDate](size_t at, size_t count) {
            int value = 0;
            for (size_t i = at; i < at + count; ++i)
                value = value * 10 + (isoDate[i] - '0');
            return value;
        };
        year = number(0, 4);
        month = number(5, 2);
        day = number(8, 2);
        static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // There is no year 0 in the calendar of QDate, which decides the rest.
        if (year < 1 || month < 1 || month > 12 || day < 1)
            return false;
        // 2024-02-29 gives 28 + 1 and passes; 1900-02-29 fails, since 1900 is divisible by 100 but
        // not by 400.
        return day <= kDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0);
    }
    // Any other text must still match four, two and two digits before QDate reads it; the rest is
    // refused.
    const QDate d = parseSlowly(isoDate);
    if (!d.isValid())
        return false;
    year = d.year();
    month = d.month();
    day = d.day();
    return true;
}

// Today's local date, looked up at most once a second per thread.
static void today(int &year, int &month, int &day)
{
    struct Cached
    {
        std::time_t second = -1;
        int year = 0;
        int month = 0;
        int day = 0;
    };
    thread_local Cached cached;
    const std::time_t second = std::time(nullptr);
    // The initial -1 forces the first lookup; later calls within the same second of time() reuse
    // the cached local date.
    if (second != cached.second) {
        const QDate d = QDate::currentDate();
        cached = {second, d.year(), d.month(), d.day()};
    }
    year = cached.year;
    month = cached.month;
    day = cached.day;
}

bool isValidDate(const std::string &isoDate)
{
    int year = 0;
    int month = 0;
    int day = 0;
    return parseDate(isoDate, year, month, day);
}

std::string todayShiftedYears(int years)
{
    // Asked for twice per deck: the last few answers are kept for the second they hold.
    struct Cached
    {
        std::time_t second = -1;
        int years = 0;
        std::string date;
    };
    // Four answers per thread, replaced in turn by next; an entry counts only while time() still
    // returns the second it was made in.
    thread_local Cached cached[4];
    thread_local size_t next = 0;
    const std::time_t second = std::time(nullptr);
    for (const Cached &c : cached) {
        if (c.second == second && c.years == years)
            return c.date;
    }
    Cached &c = cached[next++ % std::size(cached)];
    c = {second, years, QDate::currentDate().addYears(years).toString(Qt::ISODate).toStdString()};
    return c.date;
}

int ageOn(const std::string &isoDate)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!parseDate(isoDate, year, month, day))
        return -1;
    return yearsSince(year, month, day);
}

int yearsSince(int year, int month, int day)
{
    int nowYear = 0;
    int nowMonth = 0;
    int nowDay = 0;
    today(nowYear, nowMonth, nowDay);
    int age = nowYear - year;
    // The year counts only once the birthday is reached: born 2000-06-15, on 2024-06-14 the age is
    // 23.
    if (nowMonth < month || (nowMonth == month && nowDay < day))
        --age;
    return age;
}

std::string zodiacOf(const std::string &isoDate)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!parseDate(isoDate, year, month, day))
        return {};
    // The first day of each sign, from Capricorn's tail in January onwards.
    struct Sign
    {
        int month;
        int day;
        const char *name;
    };
    static const Sign signs[] = {
        {1, 20, "Водолей"},  {2, 19, "Рыбы"},      {3, 21, "Овен"},     {4, 20, "Телец"},
        {5, 21, "Близнецы"}, {6, 21, "Рак"},       {7, 23, "Лев"},      {8, 23, "Дева"},
        {9, 23, "Весы"},     {10, 23, "Скорпион"}, {11, 22, "Стрелец"}, {12, 22, "Козерог"},
    };
    // Signs are in calendar order, so the last one whose start is on or before the date wins: 3-25
    // ends on Овен, while January 1 to 19 and December 22 onwards keep Козерог.
    const char *result = "Козерог";
    for (const Sign &s : signs) {
        if (month > s.month || (month == s.month && day >= s.day))
            result = s.name;
    }
    return result;
}

} // namespace Clock
