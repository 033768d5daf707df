/*
 * Holds the search sheet's edits on top of the saved account profile. Seeking, the age range and
 * the distance are each an optional override. Without an override, the getter falls back to the
 * profile, or to fixed defaults when there is no account. Raw values feed values, hasChanges and
 * apply; clamped ones feed the displayed values and texts. apply sends only when the rounded
 * values differ from the profile, and restart drops every override.
 */
#include "search_settings.h"

#include "core/follow.h"
#include "core/json_body.h"
#include "models/me.h"
#include "providers/deck_actions.h"

#include <QCoroTask>

#include <algorithm>
#include <cmath>

void SearchSettings::setActions(DeckActions *actions)
{
    if (follow(m_actions, actions, this, &DeckActions::accountChanged, &SearchSettings::changed))
        emit changed();
}

const Me *SearchSettings::me() const
{
    return m_actions ? m_actions->me() : nullptr;
}

qint64 SearchSettings::rounded(double value)
{
    // llround rounds halves away from zero: 24.5 gives 25 and 24.4 gives 24.
    return qint64(std::llround(value));
}

QString SearchSettings::seeking() const
{
    // Once set, the override wins even if the account's profile changes later.
    if (m_seeking)
        return *m_seeking;
    const Me *account = me();
    return account ? account->profile.seeking : QStringLiteral("everyone");
}

void SearchSettings::setSeeking(const QString &seeking)
{
    if (m_seeking == seeking)
        return;
    m_seeking = seeking;
    emit changed();
}

double SearchSettings::rawAgeStart() const
{
    if (m_ages)
        return m_ages->first;
    const Me *account = me();
    return account ? double(account->profile.minAgePreference) : 18;
}

double SearchSettings::rawAgeEnd() const
{
    if (m_ages)
        return m_ages->second;
    const Me *account = me();
    return account ? double(account->profile.maxAgePreference) : 60;
}

double SearchSettings::rawDistance() const
{
    if (m_distance)
        return *m_distance;
    const Me *account = me();
    return account ? double(account->profile.maxDistancePreference) : 100;
}

double SearchSettings::ageStart() const
{
    return std::clamp(rawAgeStart(), minAge, maxAge);
}

double SearchSettings::ageEnd() const
{
    // The lower bound is ageStart, not minAge, so the end never falls below the start. A profile
    // with min 40 and max 30 shows 40–40, when 40 lies within minAge to maxAge.
    return std::clamp(rawAgeEnd(), ageStart(), maxAge);
}

double SearchSettings::distance() const
{
    return std::clamp(rawDistance(), minDistance, maxDistance);
}

void SearchSettings::setAgeRange(double start, double end)
{
    // The bounds are stored sorted in either order, so (40, 25) stores (25, 40).
    const std::pair<double, double> ages{std::min(start, end), std::max(start, end)};
    if (m_ages == ages)
        return;
    m_ages = ages;
    emit changed();
}

void SearchSettings::setDistance(double km)
{
    // With no override the comparison is false, so the first call always stores the value, even
    // when it matches the profile.
    if (m_distance == km)
        return;
    m_distance = km;
    emit changed();
}

QString SearchSettings::ageText() const
{
    return QStringLiteral("Возраст: %1–%2").arg(rounded(ageStart())).arg(rounded(ageEnd()));
}

QString SearchSettings::distanceText() const
{
    return QStringLiteral("Расстояние: до %1 км").arg(rounded(distance()));
}

void SearchSettings::restart()
{
    m_seeking.reset();
    m_ages.reset();
    m_distance.reset();
    m_saving = false;
    emit changed();
}

QVariantMap SearchSettings::values() const
{
    // Uses raw, unclamped values rounded to whole numbers, unlike the texts, which use clamped
    // ones.
    return {{QStringLiteral("seeking"), seeking()},
            {QStringLiteral("min_age_preference"), rounded(rawAgeStart())},
            {QStringLiteral("max_age_preference"), rounded(rawAgeEnd())},
            {QStringLiteral("max_distance_preference"), rounded(rawDistance())}};
}

bool SearchSettings::differs(const Profile *saved, const QString &seeking, double ageStart,
                             double ageEnd, double distance)
{
    // Without an account everything counts as a change, so apply sends.
    if (!saved)
        return true;
    return seeking != saved->seeking || rounded(ageStart) != saved->minAgePreference
           || rounded(ageEnd) != saved->maxAgePreference
           || rounded(distance) != saved->maxDistancePreference;
}

bool SearchSettings::hasChanges() const
{
    const Me *account = me();
    return differs(account ? &account->profile : nullptr, seeking(), rawAgeStart(), rawAgeEnd(),
                   rawDistance());
}

void SearchSettings::apply()
{
    if (m_saving || !m_actions)
        return;
    // Nothing differs, so `done` is emitted without a request.
    if (!hasChanges()) {
        emit done();
        return;
    }
    m_saving = true;
    emit changed();
    JsonBody body = JsonBody()
                        .insert("seeking", seeking())
                        .insert("min_age_preference", rounded(rawAgeStart()))
                        .insert("max_age_preference", rounded(rawAgeEnd()))
                        .insert("max_distance_preference", rounded(rawDistance()));
    // `failed` or `done` is emitted only after the update's outcome arrives.
    QCoro::connect(attempt(m_actions->updateSearch(std::move(body))), this,
                   [this](const Outcome &outcome) {
                       // Saving is cleared on both paths, so apply can run again after a failure.
                       m_saving = false;
                       emit changed();
                       if (outcome.isFailed())
                           emit failed(outcome.message);
                       else
                           emit done();
                   });
}
