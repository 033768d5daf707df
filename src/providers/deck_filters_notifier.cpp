/*
 * Each toggle flips one filter through copyWith, passing nullopt for the earlier filters to keep
 * them, and set stores and announces only a real change, returning the filters held afterwards.
 */
#include "deck_filters_notifier.h"

DeckFilters DeckFiltersNotifier::toggleOnline()
{
    return set(m_value.copyWith(!m_value.online));
}

DeckFilters DeckFiltersNotifier::toggleVerified()
{
    return set(m_value.copyWith(std::nullopt, !m_value.verified));
}

DeckFilters DeckFiltersNotifier::toggleCommonInterests()
{
    return set(m_value.copyWith(std::nullopt, std::nullopt, !m_value.commonInterests));
}

DeckFilters DeckFiltersNotifier::reset()
{
    return set(DeckFilters());
}

DeckFilters DeckFiltersNotifier::set(DeckFilters value)
{
    if (value != m_value) {
        m_value = value;
        emit changed();
    }
    return m_value;
}
