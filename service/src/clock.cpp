#include "clock.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <chrono>
#include <ctime>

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

std::string iso(int64_t unixSeconds)
{
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

static QDate parse(const std::string &isoDate)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString text = QString::fromStdString(isoDate);
    if (!shape.match(text).hasMatch())
        return {};
    return QDate::fromString(text, Qt::ISODate);
}

bool isValidDate(const std::string &isoDate)
{
    return parse(isoDate).isValid();
}

std::string todayShiftedYears(int years)
{
    return QDate::currentDate().addYears(years).toString(Qt::ISODate).toStdString();
}

int ageOn(const std::string &isoDate)
{
    const QDate born = parse(isoDate);
    if (!born.isValid())
        return -1;
    const QDate today = QDate::currentDate();
    int age = today.year() - born.year();
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day()))
        --age;
    return age;
}

std::string zodiacOf(const std::string &isoDate)
{
    const QDate d = parse(isoDate);
    if (!d.isValid())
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
    const char *result = "Козерог";
    for (const Sign &s : signs) {
        if (d.month() > s.month || (d.month() == s.month && d.day() >= s.day))
            result = s.name;
    }
    return result;
}

} // namespace Clock
