/*
 * Turns a UserCard into what one deck card shows and tracks which photo is on screen. setCard
 * keeps the photo index for the same person, clamped to the new photo count, and resets it to 0
 * for anyone else; flip steps it through swipe::flip.
 */
#include "swipe_card_model.h"

#include "models/people_texts.h"
#include "swipe_math.h"

void SwipeCardModel::setCard(const UserCard &card)
{
    // A card that is not someone leaves the model empty, so hasCard turns false and every text
    // reads empty.
    std::optional<UserCard> next;
    if (card.isSomeone())
        next = card;
    const bool samePerson = next && m_card && next->id == m_card->id;
    m_card = std::move(next);
    const int count = photoCount();
    // Example: on photo index 3 of a person whose refreshed card now has 2 photos, the index
    // becomes min(3, 1) = 1; with no photos max(0, -1) keeps it at 0.
    const int index = samePerson ? std::min(m_index, std::max(0, count - 1)) : 0;
    m_index = index;
    emit cardChanged();
    emit photoChanged(); // the index, or the photos themselves, may have changed
}

QString SwipeCardModel::title() const
{
    return m_card ? PeopleTexts::nameAndAge(*m_card) : QString();
}

QString SwipeCardModel::spokenTitle() const
{
    return m_card ? PeopleTexts::spokenName(*m_card) : QString();
}

QString SwipeCardModel::infoLine() const
{
    return m_card ? PeopleTexts::cardInfoLine(*m_card) : QString();
}

QStringList SwipeCardModel::interests() const
{
    QStringList labels;
    if (!m_card)
        return labels;
    for (const Interest &interest :
         m_card->interests.first(std::min<qsizetype>(shownInterests, m_card->interests.size())))
        labels << interest.label();
    return labels;
}

QStringList SwipeCardModel::photoUrls() const
{
    QStringList urls;
    if (m_card) {
        for (const Photo &photo : m_card->photos)
            urls << photo.url;
    }
    return urls;
}

QString SwipeCardModel::photoUrl() const
{
    if (!m_card)
        return {};
    // With no photo list, the card's primary photo URL, if it has one, stands in.
    if (m_card->photos.isEmpty())
        return m_card->primaryPhotoUrl().value_or(QString());
    return m_card->photos.at(std::clamp(m_index, 0, photoCount() - 1)).url;
}

void SwipeCardModel::flip(int delta)
{
    const int next = swipe::flip(m_index, delta, photoCount());
    // At either end swipe::flip returns the same index, so no signal fires.
    if (next == m_index)
        return;
    m_index = next;
    emit photoChanged();
}
