#pragma once

#include "api_error.h"
#include "people.h"

#include <cstdint>
#include <optional>
#include <string>

class Database;
class Query;

// Builds the JSON records the client reads. Works on a locked connection.
class Presenter
{
public:
    Presenter(Database &db, std::string origin)
        : m_db(db)
        , m_origin(std::move(origin))
    {}

    std::string mediaUrl(const std::string &file) const;

    Json photos(int64_t userId) const;
    Json interests(int64_t userId) const;
    Json me(const Person &p) const;
    Json card(const Person &viewer, const Person &p,
              std::optional<int64_t> visitedAt = std::nullopt) const;
    Json cardById(const Person &viewer, int64_t id) const;

    // Message columns, in the order messageFromRow reads them.
    static constexpr const char *kMessageColumns
        = "id, matchup_id, sender_id, body, photo_file, gift_key, reaction, read_at, created_at";
    Json messageFromRow(const Query &q, int64_t viewerId) const;
    Json message(int64_t id, int64_t viewerId) const;
    Json matchup(const Person &viewer, int64_t matchupId) const;

private:
    Database &m_db;
    std::string m_origin;
};

Json optionalJson(const std::optional<std::string> &v);
Json optionalJson(const std::optional<int64_t> &v);
