/*
 * Pure functions behind the profile screens: completeness from a checklist, the photo limit and
 * reordering, the JSON bodies the edit sheets save, and the texts of the search row and the
 * verification card. None keeps state. The controllers call them with values from the current
 * account or pick result.
 */
#include "profile_rules.h"

#include <QJsonArray>

#include <cmath>

namespace ProfileRules {

int completenessPercent(const QList<ChecklistItem> &checklist)
{
    // An empty checklist counts as 0% rather than dividing by zero.
    if (checklist.isEmpty())
        return 0;
    qsizetype done = 0;
    for (const ChecklistItem &item : checklist)
        done += item.done;
    // std::round rounds halves away from zero.
    return int(std::round(100.0 * double(done) / double(checklist.size())));
}

QStringList missingItems(const QList<ChecklistItem> &checklist)
{
    QStringList titles;
    for (const ChecklistItem &item : checklist) {
        if (!item.done)
            titles << item.title;
    }
    return titles;
}

QList<qint64> reorderedIds(QList<qint64> ids, int from, int to)
{
    // ids is taken by value, so the caller's list is never changed. `to` is checked against the
    // full length, and after the removal that still allows inserting at the end.
    if (from < 0 || from >= ids.size() || to < 0 || to >= ids.size())
        return ids;
    const qint64 moved = ids.takeAt(from);
    // Example: [10, 20, 30] with from 2 and to 0 gives [30, 10, 20].
    ids.insert(to, moved);
    return ids;
}

int photosThatFit(int held, int picked)
{
    // Clamped at 0, so holding more than maxPhotos gives 0 rather than a negative count.
    return std::max(0, std::min(picked, maxPhotos - held));
}

JsonBody onboardingFields(const QString &bio, const std::optional<QString> &city,
                          const QString &goal, const QList<qint64> &interests)
{
    JsonBody fields;
    const QString trimmed = bio.trimmed();
    if (!trimmed.isEmpty())
        fields.insert(QStringLiteral("bio"), trimmed);
    if (city && !city->isEmpty())
        fields.insert(QStringLiteral("city"), *city);
    fields.insert(QStringLiteral("relationship_goal"), goal);
    QJsonArray ids;
    for (const qint64 id : interests)
        ids.append(id);
    fields.insert(QStringLiteral("interests"), ids);
    return fields;
}

JsonBody heightField(int height)
{
    // Any value not above zero, such as -5, becomes a JSON null.
    return JsonBody{{QStringLiteral("height"), height > 0 ? QJsonValue(height) : QJsonValue()}};
}

JsonBody searchFields(const QVariantMap &settings)
{
    JsonBody changes;
    for (const char *key :
         {"seeking", "min_age_preference", "max_age_preference", "max_distance_preference"}) {
        const QString name = QString::fromLatin1(key);
        // Keys missing from the sheet's map are left out rather than sent as null.
        if (settings.contains(name))
            changes.insert(name, QJsonValue::fromVariant(settings.value(name)));
    }
    return changes;
}

QString searchSubtitle(const Profile &profile)
{
    return profile.seekingLabel.value_or(profile.seeking) + QStringLiteral(" · ")
           + QString::number(profile.minAgePreference) + QStringLiteral("–")
           + QString::number(profile.maxAgePreference) + QStringLiteral(" лет · до ")
           + QString::number(profile.maxDistancePreference) + QStringLiteral(" км");
}

StatusCard statusCard(const VerificationState &state)
{
    // Verified wins even when a pending or rejected request is also present.
    if (state.isVerified)
        return {StatusCard::Kind::Verified, QStringLiteral("Анкета подтверждена"),
                QStringLiteral("Синяя галочка видна всем в колоде.")};
    if (state.data && state.data->isPending())
        return {StatusCard::Kind::Pending, QStringLiteral("Селфи на проверке"),
                QStringLiteral("Обычно занимает несколько часов. Мы сообщим, когда закончим.")};
    if (state.data && state.data->isRejected())
        return {StatusCard::Kind::Rejected, QStringLiteral("Заявка отклонена"),
                QStringLiteral("Лицо не удалось сверить с фотографиями анкеты. Попробуйте ещё "
                               "раз при хорошем освещении.")};
    return {StatusCard::Kind::NotVerified, QStringLiteral("Анкета не подтверждена"),
            QStringLiteral("Верификация показывает, что вы — это вы.")};
}

QString submitLabel(const VerificationState &state)
{
    // Any earlier request, whatever its state, makes the button a repeat.
    return state.data ? QStringLiteral("Отправить ещё раз") : QStringLiteral("Сделать селфи");
}

QString photosAddedNote(int added, int leftOut, const QString &refused)
{
    QString note;
    // The count appears only when something was left out: added 2 with leftOut 3 gives the count 2
    // and the limit 6.
    if (leftOut > 0)
        note = QStringLiteral("Добавлено фото: %1. Больше %2 фото в анкете быть не может.")
                   .arg(added)
                   .arg(maxPhotos);
    if (refused.isEmpty())
        return note;
    // The refused text comes first, joined to the count by one space.
    return note.isEmpty() ? refused : refused + QLatin1Char(' ') + note;
}

} // namespace ProfileRules
