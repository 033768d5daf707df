/*
 * Turns service JSON into typed values under one set of rules, and throws a JsonReadError whose
 * text names the record and the key when a value breaks them. A JsonReader wraps one object. Every
 * keyed getter except date() goes through present(), which treats null the same as an absent key.
 * So the required getters report "missing" for both, and the optional ones return nothing for
 * both. A wrong type goes to fail(), which always throws, so a getter's final return runs only for
 * a value of the right kind. asInt and parseDate are static so list helpers and other code can
 * apply the same integer and date rules to loose values.
 */
#include "json_read.h"

#include <QJsonDocument>

#include <cmath>

JsonReadError::JsonReadError(const QString &record, const QString &key, const QString &problem)
    : m_what(QStringLiteral("%1.%2: %3").arg(record, key, problem).toUtf8())
{}

JsonReader::JsonReader(const QJsonValue &value, const char *record)
    : m_record(record)
{
    // Any non-object value, an array or null included, fails at construction, so every getter
    // works on an object that really was one.
    if (!value.isObject())
        throw JsonReadError(QString::fromLatin1(record), QString(),
                            QStringLiteral("not an object"));
    m_object = value.toObject();
}

void JsonReader::fail(const char *key, const char *problem) const
{
    // Declared noreturn: each caller relies on this to skip its normal return after a bad value.
    throw JsonReadError(QString::fromLatin1(m_record), QString::fromLatin1(key),
                        QString::fromLatin1(problem));
}

QJsonValue JsonReader::present(const char *key) const
{
    const QJsonValue value = m_object.value(QLatin1String(key));
    // Mapping null to undefined lets every caller test only isUndefined() to cover both absent and
    // null keys.
    return value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
}

std::optional<qint64> JsonReader::asInt(const QJsonValue &value)
{
    // Only JSON numbers qualify: 3.0 comes back as 3, while the text "3" gives nothing because it
    // is not a number at all.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Integers only: 2.5 is not an id or an age. Limit to the range a double holds exactly.
    if (!std::isfinite(number) || std::trunc(number) != number
        || std::fabs(number) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<qint64>(number);
}

qint64 JsonReader::requiredInt(const char *key) const
{
    const QJsonValue value = present(key);
    if (value.isUndefined())
        fail(key, "missing");
    const auto number = asInt(value);
    if (!number)
        fail(key, "not an integer");
    return *number;
}

QString JsonReader::requiredString(const char *key) const
{
    const QJsonValue value = present(key);
    if (value.isUndefined())
        fail(key, "missing");
    if (!value.isString())
        fail(key, "not a text");
    return value.toString();
}

QJsonObject JsonReader::requiredObject(const char *key) const
{
    const QJsonValue value = present(key);
    if (value.isUndefined())
        fail(key, "missing");
    if (!value.isObject())
        fail(key, "not an object");
    return value.toObject();
}

QJsonArray JsonReader::requiredArray(const char *key) const
{
    const QJsonValue value = present(key);
    // One check covers both cases: absent or null reads as "missing", and any other non-array
    // reads as "not a list".
    if (!value.isArray())
        fail(key, value.isUndefined() ? "missing" : "not a list");
    return value.toArray();
}

std::optional<qint64> JsonReader::optionalInt(const char *key) const
{
    const QJsonValue value = present(key);
    if (value.isUndefined())
        return std::nullopt;
    const auto number = asInt(value);
    if (!number)
        fail(key, "not an integer");
    return number;
}

std::optional<QString> JsonReader::optionalString(const char *key) const
{
    const QJsonValue value = present(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isString())
        fail(key, "not a text");
    return value.toString();
}

std::optional<QJsonObject> JsonReader::optionalObject(const char *key) const
{
    const QJsonValue value = present(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isObject())
        fail(key, "not an object");
    return value.toObject();
}

qint64 JsonReader::intOr(const char *key, qint64 fallback) const
{
    // A present value that is not an integer still throws through optionalInt; only an absent or
    // null key takes the fallback.
    return optionalInt(key).value_or(fallback);
}

bool JsonReader::boolean(const char *key, bool fallback) const
{
    const QJsonValue value = present(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isBool())
        fail(key, "not a boolean");
    return value.toBool();
}

QStringList JsonReader::strings(const char *key) const
{
    const QJsonValue value = present(key);
    // Absent or null gives an empty list, but a present non-array throws, unlike the lenient
    // record lists of list().
    if (value.isUndefined())
        return {};
    if (!value.isArray())
        fail(key, "not a list");
    QStringList texts;
    for (const QJsonValue &element : value.toArray()) {
        // Each element becomes exactly one text, so the list length matches the array: ["a", 2,
        // 2.5, true, null, [1]] gives "a", "2", "2.5", "true", "null" and "[1]".
        switch (element.type()) {
        case QJsonValue::String:
            texts.append(element.toString());
            break;
        case QJsonValue::Double: {
            // Whole numbers go through asInt so that a large id such as 1234567 prints in full,
            // instead of the six-significant-digit double form "1.23457e+06".
            const auto whole = asInt(element);
            texts.append(whole ? QString::number(*whole) : QString::number(element.toDouble()));
            break;
        }
        case QJsonValue::Bool:
            texts.append(element.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            break;
        case QJsonValue::Null:
            texts.append(QStringLiteral("null"));
            break;
        default: { // nested lists and objects: their JSON text
            const QJsonDocument doc = element.isArray() ? QJsonDocument(element.toArray())
                                                        : QJsonDocument(element.toObject());
            texts.append(QString::fromUtf8(doc.toJson(QJsonDocument::Compact)));
        }
        }
    }
    return texts;
}

std::optional<QDateTime> JsonReader::parseDate(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString().trimmed();
    // A space at index 10, right after the yyyy-MM-dd part, becomes the 'T' that Qt's ISO parser
    // expects between the date and the time.
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    // A valid moment is handed back in local time, whatever offset the text carried.
    return moment.toLocalTime();
}

std::optional<QDateTime> JsonReader::date(const char *key) const
{
    // This reads the key directly, not through present(): null, absent and any non-date value all
    // give nothing, never a failure.
    return parseDate(m_object.value(QLatin1String(key)));
}

QJsonValue dataOf(const QJsonValue &body, const char *record)
{
    if (!body.isObject())
        throw JsonReadError(QString::fromLatin1(record), QString(),
                            QStringLiteral("not an object"));
    // An absent `data` member comes back as an undefined value, not a failure; whoever reads it
    // decides, and strictListOf, for one, rejects it as not a list.
    return body.toObject().value(QLatin1String("data"));
}
