/*
 * Writes a JsonBody as one compact JSON object, in the order its members were added. Each key and
 * value is encoded through QJsonDocument, so escapes and number formats match Qt's own output.
 * Lookups are linear scans over the member list.
 */
#include "json_body.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
QByteArray encode(const QJsonValue &value)
{
    // QJsonDocument writes only arrays and objects; wrap the value and strip the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Example: the value "a" becomes ["a"], and dropping the first and last byte leaves "a".
    return wrapped.mid(1, wrapped.size() - 2);
}
} // namespace

JsonBody &JsonBody::insert(const QString &key, const QJsonValue &value)
{
    // A key that already exists keeps its position: inserting a, b and then a again still writes a
    // before b.
    for (Member &member : m_members) {
        if (member.key == key) {
            member.value = value;
            return *this;
        }
    }
    m_members.append({key, value});
    return *this;
}

bool JsonBody::contains(const QString &key) const
{
    for (const Member &member : m_members) {
        if (member.key == key)
            return true;
    }
    return false;
}

QJsonValue JsonBody::value(const QString &key) const
{
    for (const Member &member : m_members) {
        if (member.key == key)
            return member.value;
    }
    // Undefined, rather than Null, so a missing key can be told apart from a stored null.
    return QJsonValue(QJsonValue::Undefined);
}

QByteArray JsonBody::toJson() const
{
    QByteArray out = "{";
    // No spaces are written; an empty body gives {}.
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        if (i > 0)
            out += ',';
        out += encode(m_members[i].key);
        out += ':';
        out += encode(m_members[i].value);
    }
    out += '}';
    return out;
}
