#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Option
{
    QString value; // the key sent back to the service
    QString label; // shown to the user
    std::optional<QString> emoji;

    static Option fromJson(const QJsonObject &json);
    bool operator==(const Option &) const = default;
};

// The reference choices of forms and dialogs (GET /options, not wrapped in `data`).
struct Options
{
    QList<Option> genders;
    QList<Option> seeking;
    QList<Option> relationshipGoals;
    QList<Option> reportReasons;
    QStringList reactions;
    QStringList icebreakers;

    static Options fromJson(const QJsonValue &body);
    bool operator==(const Options &) const = default;
};
