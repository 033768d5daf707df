#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <initializer_list>

// A JSON object whose members are written in the order they were added. The service's request
// bodies list their keys in a fixed order, which QJsonObject (sorted keys) cannot keep.
class JsonBody
{
public:
    struct Member
    {
        QString key;
        QJsonValue value;
    };

    JsonBody() = default;
    JsonBody(std::initializer_list<Member> members)
        : m_members(members)
    {}

    JsonBody &insert(const QString &key, const QJsonValue &value);
    bool contains(const QString &key) const;
    QJsonValue value(const QString &key) const;
    bool isEmpty() const { return m_members.isEmpty(); }
    const QList<Member> &members() const { return m_members; }

    QByteArray toJson() const;

private:
    QList<Member> m_members;
};
