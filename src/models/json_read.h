#pragma once

#include "core/api_exception.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// An answer that breaks the reading rules. It is a programming or contract error, not a
// failed exchange, so it is never an ApiException and never retried.
class JsonReadError : public UnreadableAnswer
{
public:
    JsonReadError(const QString &record, const QString &key, const QString &problem);
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QByteArray m_what;
};

// The one set of reading rules every record follows:
// - required keys must be present with their type; optional ones may be absent or null;
//   a present value of the wrong type fails the whole answer;
// - booleans read as their default when absent or null;
// - record lists are lenient (not an array: empty; non-objects skipped);
// - text lists are strict (absent or null: empty; not an array: failure);
// - dates are ISO 8601 texts turned into local time; anything else is no date.
class JsonReader
{
public:
    JsonReader(const QJsonValue &value, const char *record);
    JsonReader(const QJsonObject &object, const char *record)
        : m_object(object)
        , m_record(record)
    {}

    qint64 requiredInt(const char *key) const;
    QString requiredString(const char *key) const;
    QJsonObject requiredObject(const char *key) const;
    QJsonArray requiredArray(const char *key) const;
    std::optional<qint64> optionalInt(const char *key) const;
    std::optional<QString> optionalString(const char *key) const;
    // A nested object that may be absent or null; any other value fails the answer.
    std::optional<QJsonObject> optionalObject(const char *key) const;
    qint64 intOr(const char *key, qint64 fallback) const;
    bool boolean(const char *key, bool fallback) const;
    QStringList strings(const char *key) const;
    std::optional<QDateTime> date(const char *key) const;

    // A nested record that may be absent or null, read by `T::fromJson(QJsonObject)`.
    template<typename T>
    std::optional<T> optionalRecord(const char *key) const
    {
        const auto json = optionalObject(key);
        return json ? std::optional<T>(T::fromJson(*json)) : std::nullopt;
    }

    // Lenient list of records: each object element read by `T::fromJson(QJsonObject)`.
    template<typename T>
    QList<T> list(const char *key) const
    {
        return listOf<T>(m_object.value(QLatin1String(key)));
    }

    template<typename T>
    static QList<T> listOf(const QJsonValue &value)
    {
        QList<T> items;
        if (!value.isArray())
            return items;
        const QJsonArray array = value.toArray();
        items.reserve(array.size());
        for (const QJsonValue &element : array) {
            if (element.isObject())
                items.append(T::fromJson(element.toObject()));
        }
        return items;
    }

    // A list that must be an array of objects (a repository's `data`), each read by `read`.
    template<typename T, typename Read>
    static QList<T> strictListOf(const QJsonValue &value, const char *record, Read read)
    {
        if (!value.isArray())
            throw JsonReadError(QString::fromLatin1(record), QStringLiteral("data"),
                                QStringLiteral("not a list"));
        QList<T> items;
        const QJsonArray array = value.toArray();
        items.reserve(array.size());
        for (const QJsonValue &element : array)
            items.append(read(JsonReader(element, record)));
        return items;
    }

    static std::optional<QDateTime> parseDate(const QJsonValue &value);
    static std::optional<qint64> asInt(const QJsonValue &value);

    const QJsonObject &object() const { return m_object; }

private:
    [[noreturn]] void fail(const char *key, const char *problem) const;
    QJsonValue present(const char *key) const; // undefined when absent or null

    QJsonObject m_object;
    const char *m_record;
};

// The body's `data` member of a wrapped answer; a body that is not an object fails.
QJsonValue dataOf(const QJsonValue &body, const char *record);
