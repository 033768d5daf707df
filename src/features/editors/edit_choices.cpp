/*
 * Reads choice lists for the editor's sheets from AsyncHolder sources and shapes them into QML
 * rows: cities filtered by a query, goals as {value, text}, interests as {id, text}, plus the
 * interest ids picked. Each setSource drops its connections to the old holder, connects the new
 * one and emits, so the rows are read again. A holder that is null, has no value or holds another
 * type yields an empty list.
 */
#include "edit_choices.h"

#include "providers/async_value.h"

namespace EditRules {

QStringList filterCities(const QStringList &cities, const QString &query)
{
    const QString wanted = query.trimmed().toLower();
    // Matching is a case-insensitive substring test, so a query of " mos " finds "Moscow".
    if (wanted.isEmpty())
        return cities;
    QStringList found;
    for (const QString &city : cities) {
        if (city.toLower().contains(wanted))
            found << city;
    }
    return found;
}

QString choiceText(const std::optional<QString> &emoji, const QString &label)
{
    // An empty emoji counts as none, so no leading space appears.
    return emoji && !emoji->isEmpty() ? *emoji + QLatin1Char(' ') + label : label;
}

} // namespace EditRules

namespace {
template<typename T>
std::optional<T> valueOf(const AsyncHolder *holder)
{
    if (!holder || !holder->hasValue())
        return std::nullopt;
    const QVariant data = holder->data();
    if (!data.canConvert<T>())
        return std::nullopt;
    return data.value<T>();
}

// Points `slot` at `source`, dropping the connections to the previous one.
void follow(QObject *self, QPointer<AsyncHolder> &slot, AsyncHolder *source)
{
    // Disconnecting all of the old holder's signals from `self` keeps a replaced source from still
    // triggering this object's signals.
    if (slot)
        QObject::disconnect(slot, nullptr, self, nullptr);
    slot = source;
}
} // namespace

void CityChoice::setSource(AsyncHolder *source)
{
    if (m_source == source)
        return;
    follow(this, m_source, source);
    // A null source connects nothing; the emit below still refreshes the rows, now empty.
    if (m_source)
        connect(m_source, &AsyncHolder::changed, this, &CityChoice::changed);
    emit changed();
}

void CityChoice::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit changed();
}

QStringList CityChoice::cities() const
{
    return EditRules::filterCities(valueOf<QStringList>(m_source).value_or(QStringList()), m_query);
}

void GoalChoice::setSource(AsyncHolder *source)
{
    if (m_source == source)
        return;
    follow(this, m_source, source);
    if (m_source)
        connect(m_source, &AsyncHolder::changed, this, &GoalChoice::changed);
    emit changed();
}

QVariantList GoalChoice::goals() const
{
    QVariantList rows;
    const auto options = valueOf<Options>(m_source);
    if (!options)
        return rows;
    for (const Option &goal : options->relationshipGoals) {
        rows << QVariantMap{
            {QStringLiteral("value"), goal.value},
            {QStringLiteral("text"), EditRules::choiceText(goal.emoji, goal.label)}};
    }
    return rows;
}

void InterestChoice::setSource(AsyncHolder *source)
{
    if (m_source == source)
        return;
    follow(this, m_source, source);
    if (m_source)
        connect(m_source, &AsyncHolder::changed, this, &InterestChoice::itemsChanged);
    emit itemsChanged();
}

QVariantList InterestChoice::items() const
{
    QVariantList rows;
    const auto interests = valueOf<QList<Interest>>(m_source);
    if (!interests)
        return rows;
    for (const Interest &interest : *interests) {
        // Ids go out as doubles for QML's numbers; toggle converts them back.
        rows << QVariantMap{{QStringLiteral("id"), double(interest.id)},
                            {QStringLiteral("text"), interest.label()}};
    }
    return rows;
}

QVariantList InterestChoice::chosen() const
{
    QVariantList ids;
    for (const qint64 id : m_chosen)
        ids << double(id);
    return ids;
}

QString InterestChoice::subtitle() const
{
    // The count chosen fills the first placeholder and the limit the second.
    return QStringLiteral("Выбрано %1 из %2").arg(m_chosen.size()).arg(limit);
}

void InterestChoice::start(const QVariantList &ids)
{
    m_chosen.clear();
    for (const QVariant &id : ids) {
        const qint64 value = id.toLongLong();
        // Duplicate ids are dropped, keeping the first one's position.
        if (!m_chosen.contains(value))
            m_chosen << value;
    }
    emit changed();
}

void InterestChoice::toggle(double id)
{
    const qint64 value = qint64(id);
    // Removal is tried first, so a chosen id can be deselected even at the limit.
    if (m_chosen.removeOne(value)) {
        emit changed();
        return;
    }
    // With ten chosen, a new id is refused and the message is sent instead.
    if (m_chosen.size() >= limit) {
        emit limitReached(QStringLiteral("Можно выбрать не больше 10"));
        return;
    }
    m_chosen << value;
    emit changed();
}
