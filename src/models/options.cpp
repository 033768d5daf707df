/*
 * Reads the reference choices from an object that is not wrapped in `data`. The four option lists
 * are lenient and skip entries that are not objects. Reactions and icebreakers must be arrays when
 * they are present. reportReasonItems repackages the reasons as maps for QML.
 */
#include "options.h"

#include "json_read.h"

Option Option::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, "Option");
    return Option{read.requiredString("value"), read.requiredString("label"),
                  read.optionalString("emoji")};
}

Options Options::fromJson(const QJsonValue &body)
{
    const JsonReader read(body, "Options");
    return Options{read.list<Option>("genders"),
                   read.list<Option>("seeking"),
                   read.list<Option>("relationship_goals"),
                   read.list<Option>("report_reasons"),
                   read.strings("reactions"),
                   read.strings("icebreakers")};
}

QVariantList Options::reportReasonItems() const
{
    QVariantList items;
    for (const Option &reason : reportReasons)
        items.append(QVariantMap{{QStringLiteral("value"), reason.value},
                                 {QStringLiteral("label"), reason.label}});
    return items;
}
