#pragma once

#include "presenter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class Database;

// Everyone's card as last read, for the deck and the lists of people. It is read again, whole,
// once a write has changed the people's tables (Database::generations); until then the
// cards are the same as reading them anew would give.
class CardIndex
{
public:
    struct Cards
    {
        uint64_t generation = 0;
        std::vector<PersonCard> people; // by id

        const PersonCard *find(int64_t id) const;
    };

    // The cards as of the view of `presenter`'s connection, or as of a later one.
    std::shared_ptr<const Cards> current(const Presenter &presenter);

private:
    std::mutex m_mutex;   // guards m_current
    std::mutex m_reading; // one reads the cards at a time; the others take what it read
    std::shared_ptr<const Cards> m_current;
};
