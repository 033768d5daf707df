#pragma once

#include "core/json_body.h"
#include "models/me.h"
#include "models/verification.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The rules of the user's own profile screens that are more than layout.
namespace ProfileRules {

constexpr int maxPhotos = 6;
constexpr int maxInterests = 10;

// "Анкета заполнена на N%": round(100 × done ÷ items), halves away from zero.
int completenessPercent(const QList<ChecklistItem> &checklist);
// The titles of the items still to do, in checklist order.
QStringList missingItems(const QList<ChecklistItem> &checklist);

// The complete list of photo ids after moving the one at `from` to `to`, where `to` counts
// positions in the list without the moved id. Out-of-range positions give the list unchanged.
QList<qint64> reorderedIds(QList<qint64> ids, int from, int to);

// How many of `picked` images fit beside `held` under the limit of six.
int photosThatFit(int held, int picked);
// What a pick that did not all fit says: how many photos were added, and the limit; with
// `refused` (a file that was not an image, say) in front when there is one.
QString photosAddedNote(int added, int leftOut, const QString &refused);

// The answers of the onboarding page, saved in this order: "bio" (trimmed, only when not empty),
// "city" (only when chosen), "relationship_goal" (always), "interests" (always, in the order
// they were chosen).
JsonBody onboardingFields(const QString &bio, const std::optional<QString> &city,
                          const QString &goal, const QList<qint64> &interests);

// The height sheet's answer as saved: 0 ("Не указывать") becomes null.
JsonBody heightField(int height);

// The search settings sheet's answer as saved: its four keys in a fixed order, only those given.
JsonBody searchFields(const QVariantMap &settings);

// "Кого показывать": "<seeking> · <min>–<max> лет · до <distance> км".
QString searchSubtitle(const Profile &profile);

// The verification screen's status card, by the first rule that applies.
struct StatusCard
{
    enum class Kind { Verified, Pending, Rejected, NotVerified };
    Kind kind = Kind::NotVerified;
    QString title;
    QString text;
};
StatusCard statusCard(const VerificationState &state);
// The main button's label while a new selfie may go.
QString submitLabel(const VerificationState &state);

} // namespace ProfileRules
