#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// What the report sheet answered: the reason, and the description when one was written.
struct ReportChoice
{
    QString reason;
    std::optional<QString> description;

    // Nothing when the answer names no reason.
    static std::optional<ReportChoice> fromAnswer(const QVariantMap &answer)
    {
        ReportChoice choice{answer.value(QStringLiteral("reason")).toString(), std::nullopt};
        if (choice.reason.isEmpty())
            return std::nullopt;
        if (answer.contains(QStringLiteral("description")))
            choice.description = answer.value(QStringLiteral("description")).toString();
        return choice;
    }
};
