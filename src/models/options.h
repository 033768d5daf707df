#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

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
    Q_GADGET
    // For QML: the report reasons as {value, label}, in the service's order.
    Q_PROPERTY(QVariantList reportReasons READ reportReasonItems CONSTANT FINAL)
    // The emojis a message can be answered with, in the service's order.
    Q_PROPERTY(QStringList reactions MEMBER reactions CONSTANT FINAL)

public:
    QList<Option> genders;
    QList<Option> seeking;
    QList<Option> relationshipGoals;
    QList<Option> reportReasons;
    QStringList reactions;
    QStringList icebreakers;

    static Options fromJson(const QJsonValue &body);
    QVariantList reportReasonItems() const;
    bool operator==(const Options &) const = default;
};
