#pragma once

#include "api_error.h"
#include "people.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Database;
class JsonOut;
class Query;

// A person with what their card shows the same way to everyone at any time, already printed,
// and the columns the deck selects by, as stored.
struct PersonCard
{
    Person person;
    int64_t isBanned = 0;
    int64_t isHidden = 0;
    int64_t isOnboarded = 0;
    int64_t isVerified = 0;
    int64_t botOnline = 0;
    std::optional<double> lat;
    std::optional<double> lon;
    int64_t photoCount = 0;
    std::vector<int64_t> interestIds; // sorted
    // The card's JSON up to the age, from the bio up to the boost, and its photos and interests.
    std::string head;
    std::string middle;
    std::string tail;
    // The birth date as the age is counted from it (birthDay 0: not a valid date).
    int birthYear = 0;
    int birthMonth = 0;
    int birthDay = 0;
};

// A message as its JSON prints for any viewer: up to "is_mine" and after it.
struct PrintedMessage
{
    int64_t id = 0;
    int64_t senderId = 0;
    std::string head;
    std::string tail;
};

// Builds the JSON records the client reads. Works on a locked connection.
class Presenter
{
public:
    Presenter(Database &db, std::string origin)
        : m_db(db)
        , m_origin(std::move(origin))
    {}

    Database &db() const { return m_db; }
    std::string mediaUrl(const std::string &file) const;

    Json photos(int64_t userId) const;
    Json interests(int64_t userId) const;
    Json me(const Person &p) const;
    Json card(const Person &viewer, const Person &p,
              std::optional<int64_t> visitedAt = std::nullopt) const;
    Json cardById(const Person &viewer, int64_t id) const;

    // Everyone's card, ordered by id, read in three queries.
    std::vector<PersonCard> everyone() const;
    // The card of `p`, as given, with the photos and interests stored for them.
    PersonCard cardOf(const Person &p) const;
    // A card as `viewer` sees it at `now`: `theirSwipe` is the person's swipe on the viewer.
    static void writeCard(JsonOut &out, const Person &viewer, const PersonCard &card,
                          const std::optional<std::string> &theirSwipe,
                          std::optional<int64_t> visitedAt, int64_t now);

    // Message columns, in the order messageFromRow reads them.
    static constexpr const char *kMessageColumns
        = "id, matchup_id, sender_id, body, photo_file, gift_key, reaction, read_at, created_at";
    PrintedMessage printMessage(const Query &q) const;
    static void writeMessage(JsonOut &out, const PrintedMessage &message, int64_t viewerId);
    void writeMessage(JsonOut &out, const Query &q, int64_t viewerId) const;
    Json messageFromRow(const Query &q, int64_t viewerId) const;
    // The message `id` as printed, if it exists.
    std::optional<PrintedMessage> printedMessage(int64_t id) const;
    Json message(int64_t id, int64_t viewerId) const;
    Json matchup(const Person &viewer, int64_t matchupId) const;

private:
    struct PhotoRow
    {
        int64_t id = 0;
        std::string file;
        int64_t position = 0;
    };
    struct InterestRow
    {
        int64_t id = 0;
        std::string name;
        std::optional<std::string> emoji;
    };
    // A person's photos and interests as read, before they are printed into the card.
    struct Parts
    {
        std::vector<PhotoRow> photos;
        std::vector<InterestRow> interests;
    };

    // Prints the fixed parts of a card from its person and their photos and interests.
    void finish(PersonCard &card, const Parts &parts) const;
    void writePhotos(JsonOut &out, const std::vector<PhotoRow> &photos) const;
    static void writeInterests(JsonOut &out, const std::vector<InterestRow> &interests);
    std::vector<PhotoRow> photoRows(int64_t userId) const;
    // The interests shown (those in the catalogue) and every interest id stored.
    std::vector<InterestRow> interestRows(int64_t userId, std::vector<int64_t> *ids) const;

    Database &m_db;
    std::string m_origin;
};

Json optionalJson(const std::optional<std::string> &v);
Json optionalJson(const std::optional<int64_t> &v);
