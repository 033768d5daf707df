/*
 * Registers the discovery endpoints: the swipe deck, swiping, rewinding the last swipe, resetting
 * the deck, a 30-minute boost, the likes and visitors lists, and opening a person's card. The deck
 * and both lists follow one pattern: a short ReadLock takes the shared card index, the user's
 * Relations and any extra rows, and the filtering, sorting and JSON printing run after the lock is
 * released. relationsOf gathers everyone to leave out and the swipes others made on the user; deck
 * applies the profile, mutual-gender, age, quick-filter and distance rules and then ranks. A swipe
 * is stored, recorded as the one rewind can undo, may be liked back by the bot partner, and opens
 * a matchup when the likes are mutual.
 */
#include "service.h"

#include "clock.h"
#include "json_out.h"
#include "partner_bot.h"
#include "validator.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace {

// Cards per deck answer; deck stops taking candidates once it holds this many.
constexpr int kDeckSize = 20;
// The boost length in seconds, 30 minutes, matching the route's message.
constexpr int64_t kBoostSeconds = 30 * 60;

// A quick filter of the deck: absent or false is off, true is on, anything else is refused.
bool flag(const httplib::Request &req, const char *key, Validator &v)
{
    if (!req.has_param(key))
        return false;
    const std::string value = req.get_param_value(key);
    if (value == "true" || value == "1")
        return true;
    // An empty value, as in ?online=, counts as off.
    if (value == "false" || value == "0" || value.empty())
        return false;
    // The error is recorded on v instead of thrown, so all three filters are checked before the
    // caller's v.check reports them together.
    v.fail(key, "Фильтр принимает значения true или false.");
    return false;
}

// The people the user has to do with: those swiped, blocked either way or paired with (left out
// of the deck), and the swipes others made on the user.
struct Relations
{
    // Ids kept out of the deck: people the user swiped, people blocked in either direction, and
    // matchup partners.
    std::unordered_set<int64_t> excluded;
    // emplace keeps the first action when a swiper appears twice.
    std::unordered_map<int64_t, std::string> swipesOnMe; // swiper -> action

    // Empty when that person has not swiped on the user.
    std::optional<std::string> theirSwipe(int64_t id) const
    {
        const auto it = swipesOnMe.find(id);
        return it == swipesOnMe.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

Relations relationsOf(Database &db, int64_t me)
{
    Relations relations;
    // Each row carries a tag. Tag 0 gives an id to exclude; tag 1 gives a swiper and their action.
    // ?1 binds the user everywhere, and the duplicates that UNION ALL keeps are absorbed by the
    // set.
    Query q = db.query("SELECT 0, target_id, NULL FROM swipes WHERE user_id = ?1"
                       " UNION ALL SELECT 0, blocked_id, NULL FROM blocks WHERE user_id = ?1"
                       " UNION ALL SELECT 0, user_id, NULL FROM blocks WHERE blocked_id = ?1"
                       " UNION ALL SELECT 0, user_b, NULL FROM matchups WHERE user_a = ?1"
                       " UNION ALL SELECT 0, user_a, NULL FROM matchups WHERE user_b = ?1"
                       " UNION ALL SELECT 1, user_id, action FROM swipes WHERE target_id = ?1",
                       me);
    while (q.next()) {
        if (q.i64(0) == 0)
            relations.excluded.insert(q.i64(1));
        else
            relations.swipesOnMe.emplace(q.i64(1), q.text(2));
    }
    return relations;
}

// The quick filters from the query string, plus the birth-date bounds computed from the user's age
// range.
struct DeckFilters
{
    bool online = false;
    bool verified = false;
    bool commonInterests = false;
    // Birth dates (ISO text, compared as text) of the user's age range: after one, up to the other.
    std::string bornAfter;
    std::string bornBy;
};

// Walks both lists like a merge, so both must be sorted ascending. For a = {1, 4, 7} and b = {2,
// 4}: 1 < 2 advances a, 4 > 2 advances b, then 4 == 4 returns true. If either list is empty, the
// result is false.
bool shareAny(const std::vector<int64_t> &a, const std::vector<int64_t> &b)
{
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i == *j)
            return true;
        if (*i < *j)
            ++i;
        else
            ++j;
    }
    return false;
}

// The next cards of the user's deck: people who are shown (not banned, not hidden, onboarded,
// with a photo), whom the user has not swiped, blocked or paired with, who match each other's
// gender choice, the user's age range, the quick filters and the user's distance, at most
// kDeckSize of them.
std::vector<const PersonCard *> deck(const CardIndex::Cards &everyone, const Person &me,
                                     const Relations &relations, const DeckFilters &filters,
                                     int64_t now)
{
    struct Candidate
    {
        const PersonCard *card;
        int boost;   // 2 boosted now, 1 boosted before, 0 never
        int liking;  // 2 super-liked the user, 1 liked, 0 neither
        int64_t mix; // a fixed shuffle per user
    };
    // The user's own card, used only by the common-interests filter; when it is missing, that
    // filter leaves everyone out.
    const PersonCard *mine = everyone.find(me.id);
    std::vector<Candidate> candidates;
    for (const PersonCard &card : everyone.people) {
        const Person &u = card.person;
        // Keeps only onboarded, unbanned, unhidden people with at least one photo who are not the
        // user and are not in excluded.
        if (u.id == me.id || card.isBanned != 0 || card.isHidden != 0 || card.isOnboarded != 1
            || card.photoCount == 0 || relations.excluded.count(u.id) != 0)
            continue;
        // Both gender choices must fit: "everyone" accepts any gender; otherwise the other
        // person's gender must equal the choice.
        if ((me.seeking != "everyone" && u.gender != me.seeking)
            || (u.seeking != "everyone" && u.seeking != me.gender))
            continue;
        // ISO dates compare correctly as text. With ages 18 to 30, bornBy is the date 18 years ago
        // and bornAfter the date 31 years ago. Someone turning 18 today is in; someone turning 31
        // today is out.
        if (!(u.birthdate <= filters.bornBy && u.birthdate > filters.bornAfter))
            continue;
        if (filters.verified && card.isVerified != 1)
            continue;
        // Online means a bot flagged online, or someone seen within the last 300 seconds.
        if (filters.online && card.botOnline != 1 && u.lastSeenAt <= now - 300)
            continue;
        if (filters.commonInterests && !(mine && shareAny(card.interestIds, mine->interestIds)))
            continue;
        // mix depends only on the two ids, so a user sees the same order between requests; for
        // u.id 3 and me.id 1, (23757 + 104729) % 1009 = 343.
        Candidate c{&card, 0, 0, (u.id * 7919 + me.id * 104729) % 1009};
        if (u.boostedUntil)
            c.boost = *u.boostedUntil > now ? 2 : 1;
        if (const auto swipe = relations.theirSwipe(u.id))
            c.liking = *swipe == "superlike" ? 2 : *swipe == "like" ? 1 : 0;
        candidates.push_back(c);
    }
    // Boosted people first (a boost that ran out still ranks above none), then those who
    // super-liked and liked the user, then the shuffle.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        // The arguments are swapped for boost and liking so those sort descending, and kept in
        // place for mix and id so those sort ascending; the id makes the order total.
        return std::tie(b.boost, b.liking, a.mix, a.card->person.id)
               < std::tie(a.boost, a.liking, b.mix, b.card->person.id);
    });
    std::vector<const PersonCard *> cards;
    // Distance is checked while cards are taken from the ranked list, so a far candidate is
    // skipped and the next one takes its place until kDeckSize cards are taken.
    for (const Candidate &c : candidates) {
        if (static_cast<int>(cards.size()) >= kDeckSize)
            break;
        // Distance counts only when both sides have a place.
        if (me.lat && c.card->lat
            && People::distanceKm(*me.lat, *me.lon, *c.card->lat, c.card->lon.value_or(0.0))
                   > me.maxDistance)
            continue;
        cards.push_back(c.card);
    }
    return cards;
}

// A likes or visitors answer: the people of `sql` (id, optional visit time) and their count.
// `readCards` gives everyone's cards as of a reading connection.
template<typename ReadCards>
std::string peopleList(Database &store, const ReadCards &readCards, const Person &me,
                       const char *sql)
{
    // Each row holds a person id and, for visitors, the visit time; the likes query selects NULL
    // there.
    std::vector<std::pair<int64_t, std::optional<int64_t>>> rows;
    std::shared_ptr<const CardIndex::Cards> everyone;
    Relations relations;
    {
        // All reads happen under one read lock, so the rows, the cards and the relations agree;
        // the printing below runs without the lock.
        ReadLock db(store);
        Query q = db->query(sql, me.id);
        while (q.next())
            rows.emplace_back(q.i64(0), q.optI64(1));
        everyone = readCards(db.db());
        relations = relationsOf(db.db(), me.id);
    }
    const int64_t now = Clock::now();
    std::string text;
    text.reserve(1024 + rows.size() * 1536);
    JsonOut out(text);
    out.beginObject().key("data").beginArray();
    for (const auto &[id, visitedAt] : rows) {
        // A person whose card is not in the index is skipped silently.
        if (const PersonCard *card = everyone->find(id))
            Presenter::writeCard(out, me, *card, relations.theirSwipe(id), visitedAt, now);
    }
    out.endArray();
    // total is the number of rows the query returned, so it never exceeds that query's LIMIT.
    out.key("meta").beginObject().key("total").number(static_cast<int64_t>(rows.size()));
    out.endObject().endObject();
    return text;
}

} // namespace

void Service::routesDiscover()
{
    // Shared by the likes and visitors routes; each call takes the current card index through a
    // presenter on the given connection.
    const auto cardsOn = [this](Database &db) { return m_cards.current(presenter(db)); };

    authed(Method::Get, "/api/v1/discover",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               // A validator over an empty object, used only to gather errors from the
               // query-string filters.
               Validator v(Json::object());
               const bool online = flag(req, "online", v);
               const bool verified = flag(req, "verified", v);
               const bool common = flag(req, "common_interests", v);
               v.check();

               const Person &me = auth.me;
               const int64_t now = Clock::now();
               // What the database has to say; the deck is picked and printed without it.
               std::shared_ptr<const CardIndex::Cards> everyone;
               Relations relations;
               bool canRewind = false;
               {
                   ReadLock db(*m_db);
                   everyone = m_cards.current(presenter(db.db()));
                   relations = relationsOf(db.db(), me.id);
                   // Rewind is possible only when rewind_swipe_id points at a swipe that still
                   // exists; the join drops a pointer to a deleted swipe.
                   canRewind = db->scalar("SELECT 1 FROM users u JOIN swipes s"
                                          " ON s.id = u.rewind_swipe_id WHERE u.id = ?",
                                          me.id)
                                   .has_value();
               }
               DeckFilters filters;
               filters.online = online;
               filters.verified = verified;
               filters.commonInterests = common;
               // With maxAge 30 this is the date 31 years ago; the age test in deck explains the
               // bounds.
               filters.bornAfter = Clock::todayShiftedYears(-(me.maxAge + 1));
               filters.bornBy = Clock::todayShiftedYears(-me.minAge);
               const std::vector<const PersonCard *> cards
                   = deck(*everyone, me, relations, filters, now);

               std::string text;
               text.reserve(1024 + cards.size() * 1536);
               JsonOut out(text);
               out.beginObject().key("data").beginArray();
               for (const PersonCard *card : cards)
                   Presenter::writeCard(out, me, *card, relations.theirSwipe(card->person.id),
                                        std::nullopt, now);
               out.endArray();
               out.key("meta").beginObject().key("can_rewind").boolean(canRewind);
               out.key("attention").beginObject().key("is_boosted").boolean(me.isBoosted(now));
               out.key("boosted_until");
               // boosted_until is printed only while the boost runs; a boost that has ended gives
               // null.
               if (me.isBoosted(now))
                   out.text(Clock::iso(*me.boostedUntil));
               else
                   out.null();
               out.endObject().endObject().endObject();
               Http::jsonText(res, 200, std::move(text));
           });

    authed(
        Method::Post, "/api/v1/swipes",
        [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
            const Json body = Http::body(req);
            Validator v(body);
            const auto target = v.integer("target_user_id", "Не указано, чью анкету вы оценили.");
            const auto action = v.text("action", "Не указано действие.");
            // action must be one of the three words; when it is missing, action is empty and only
            // the missing-field error is reported.
            if (action && *action != "like" && *action != "pass" && *action != "superlike")
                v.fail("action", "Действие — like, pass или superlike.");
            v.check();
            const Person &me = auth.me;
            // v.check has already thrown if target was missing, so *target is set here.
            if (*target == me.id)
                throw ApiError::field("target_user_id", "Нельзя оценить собственную анкету.");

            Transaction tx(*m_db);
            const auto other = People::load(tx.db(), *target);
            // A missing target, a banned target and a block in either direction all give the same
            // 404.
            if (!other || other->isBanned || People::isBlockedEitherWay(tx.db(), me.id, other->id))
                throw ApiError(404, "Анкета не найдена.");
            const int64_t now = Clock::now();
            // Swiping the same person again replaces the action and time of the existing row
            // instead of adding a new one.
            tx->run("INSERT INTO swipes (user_id, target_id, action, created_at)"
                    " VALUES (?, ?, ?, ?) ON CONFLICT (user_id, target_id)"
                    " DO UPDATE SET action = excluded.action, created_at = excluded.created_at",
                    me.id, other->id, *action, now);
            // The id is read back instead of taken from lastInsertId, because the upsert may have
            // updated an existing row.
            const int64_t swipeId = *tx->scalar(
                "SELECT id FROM swipes WHERE user_id = ? AND target_id = ?", me.id, other->id);
            // This swipe becomes the one rewind deletes, replacing any earlier one.
            tx->run("UPDATE users SET rewind_swipe_id = ? WHERE id = ?", swipeId, me.id);

            Json matchup(nullptr);
            Json matchedUser(nullptr);
            if (*action != "pass") {
                // Counts the user's non-pass swipes on bot users other than this target; the count
                // goes to PartnerBot::likesBack together with the target and the user's id.
                const int64_t likesGiven
                    = *tx->scalar("SELECT COUNT(*) FROM swipes s JOIN users u ON u.id = s.target_id"
                                  " WHERE s.user_id = ? AND s.target_id != ? AND s.action != 'pass'"
                                  " AND u.is_bot = 1",
                                  me.id, other->id);
                if (PartnerBot::likesBack(*other, me.id, likesGiven))
                    tx->run("INSERT OR IGNORE INTO swipes (user_id, target_id, action, created_at)"
                            " VALUES (?, ?, 'like', ?)",
                            other->id, me.id, now);
                // The likes are mutual when the target's swipe on the user, whether old or just
                // added, is a like or a superlike.
                const bool mutual
                    = tx->scalar("SELECT 1 FROM swipes WHERE user_id = ? AND target_id = ?"
                                 " AND action != 'pass'",
                                 other->id, me.id)
                          .has_value();
                // matchupBetween stops a second matchup from opening when the two like each other
                // again, for example after a reset.
                if (mutual && !People::matchupBetween(tx.db(), me.id, other->id)) {
                    // The smaller id is stored as user_a, so a pair has one order however it was
                    // formed.
                    tx->run("INSERT INTO matchups (user_a, user_b, created_at) VALUES (?, ?, ?)",
                            std::min(me.id, other->id), std::max(me.id, other->id), now);
                    const int64_t matchupId = tx->lastInsertId();
                    // A match is not undone by a rewind.
                    tx->run("UPDATE users SET rewind_swipe_id = NULL WHERE id = ?", me.id);
                    matchup = presenter(tx.db()).matchup(me, matchupId);
                    matchedUser = matchup["partner"];
                }
            }
            Json answer = Json::object();
            // matched is true only when this swipe opened a matchup; a pair that already existed
            // gives false.
            answer["matched"] = !matchup.is_null();
            answer["matchup"] = std::move(matchup);
            answer["matched_user"] = std::move(matchedUser);
            tx.commit();
            Http::json(res, 200, answer);
        });

    authed(Method::Post, "/api/v1/discover/rewind",
           [this](const httplib::Request &, httplib::Response &res, const Auth &auth) {
               Transaction tx(*m_db);
               std::optional<int64_t> target;
               std::optional<int64_t> swipe;
               {
                   // The same join as the deck's canRewind check, so a pointer to a deleted swipe
                   // yields nothing.
                   Query q = tx->query("SELECT s.id, s.target_id FROM users u JOIN swipes s"
                                       " ON s.id = u.rewind_swipe_id WHERE u.id = ?",
                                       auth.me.id);
                   if (q.next()) {
                       swipe = q.i64(0);
                       target = q.i64(1);
                   }
               }
               if (swipe)
                   tx->run("DELETE FROM swipes WHERE id = ?", *swipe);
               // The pointer is cleared in both cases, so a second rewind finds nothing to return.
               tx->run("UPDATE users SET rewind_swipe_id = NULL WHERE id = ?", auth.me.id);
               Json answer = Json::object();
               answer["user"]
                   = target ? presenter(tx.db()).cardById(auth.me, *target) : Json(nullptr);
               answer["message"] = target ? "Анкета вернулась в колоду." : "Возвращать нечего.";
               tx.commit();
               Http::json(res, 200, answer);
           });

    authed(Method::Post, "/api/v1/discover/reset",
           [this](const httplib::Request &, httplib::Response &res, const Auth &auth) {
               Transaction tx(*m_db);
               // Swipes that made a pair stay: the pair is not shown in the deck again.
               tx->run("DELETE FROM swipes WHERE user_id = ?1 AND target_id NOT IN"
                       " (SELECT CASE WHEN user_a = ?1 THEN user_b ELSE user_a END FROM matchups"
                       "  WHERE user_a = ?1 OR user_b = ?1)",
                       auth.me.id);
               const int forgotten = tx->changes();
               // Leaves no swipe for rewind to undo.
               tx->run("UPDATE users SET rewind_swipe_id = NULL WHERE id = ?", auth.me.id);
               tx.commit();
               Json answer = Json::object();
               answer["message"] = "Колода начата заново: анкеты покажутся снова.";
               answer["data"] = {{"forgotten", forgotten}};
               Http::json(res, 200, answer);
           });

    authed(Method::Post, "/api/v1/discover/attention",
           [this](const httplib::Request &, httplib::Response &res, const Auth &auth) {
               const int64_t now = Clock::now();
               // Refused with 422 while a boost runs; once a boost has ended, it can be started
               // again.
               if (auth.me.isBoosted(now))
                   throw ApiError(422, "Буст уже активен.");
               // For example, now 1000 gives until 2800.
               const int64_t until = now + kBoostSeconds;
               Transaction tx(*m_db);
               tx->run("UPDATE users SET boosted_until = ? WHERE id = ?", until, auth.me.id);
               tx.commit();
               Json answer = Json::object();
               answer["message"] = "Вы в центре внимания на 30 минут.";
               answer["data"] = {{"is_boosted", true}, {"boosted_until", Clock::iso(until)}};
               Http::json(res, 200, answer);
           });

    // Likes and visits of someone who hid their profile stay stored (they count again once the
    // profile is shown) but are left out of these lists, as the profile is left out of the deck.
    authed(
        Method::Get, "/api/v1/likes",
        [this, cardsOn](const httplib::Request &, httplib::Response &res, const Auth &auth) {
            // Lists people who liked or super-liked the user and whom the user has not swiped yet,
            // with no block in either direction: super-likes first, then the newest, at most 100.
            Http::jsonText(
                res, 200,
                peopleList(*m_db, cardsOn, auth.me,
                           "SELECT s.user_id, NULL FROM swipes s JOIN users u ON u.id = s.user_id"
                           " WHERE s.target_id = ?1 AND s.action != 'pass' AND u.is_banned = 0"
                           " AND u.is_hidden = 0"
                           " AND NOT EXISTS (SELECT 1 FROM swipes mine WHERE mine.user_id = ?1"
                           "   AND mine.target_id = s.user_id)"
                           " AND NOT EXISTS (SELECT 1 FROM blocks b WHERE (b.user_id = ?1"
                           "   AND b.blocked_id = s.user_id) OR (b.user_id = s.user_id"
                           "   AND b.blocked_id = ?1))"
                           " ORDER BY s.action = 'superlike' DESC, s.created_at DESC, s.id DESC"
                           " LIMIT 100"));
        });

    authed(Method::Get, "/api/v1/visitors",
           [this, cardsOn](const httplib::Request &, httplib::Response &res, const Auth &auth) {
               // Lists the latest visitors first, at most 100, with no block in either direction;
               // visits are recorded by the card route below.
               Http::jsonText(
                   res, 200,
                   peopleList(*m_db, cardsOn, auth.me,
                              "SELECT v.visitor_id, v.visited_at FROM visits v"
                              " JOIN users u ON u.id = v.visitor_id"
                              " WHERE v.visited_id = ?1 AND u.is_banned = 0"
                              " AND u.is_hidden = 0"
                              " AND NOT EXISTS (SELECT 1 FROM blocks b WHERE (b.user_id = ?1"
                              "   AND b.blocked_id = v.visitor_id) OR (b.user_id ="
                              "   v.visitor_id AND b.blocked_id = ?1))"
                              " ORDER BY v.visited_at DESC LIMIT 100"));
           });

    // A person's card; opening it counts as a visit to their profile.
    authed(Method::Get, R"(/api/v1/users/(\d+))",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const int64_t id = Http::pathId(req);
               Transaction tx(*m_db);
               const auto p = People::load(tx.db(), id);
               // A hidden profile is out of sight for everyone but its owner: no card, no visit.
               if (!p || p->isBanned || (p->isHidden && id != auth.me.id)
                   || People::isBlockedEitherWay(tx.db(), auth.me.id, id))
                   throw ApiError::notFound();
               // Opening one's own card records no visit.
               if (id != auth.me.id)
                   tx->run("INSERT OR REPLACE INTO visits (visitor_id, visited_id, visited_at)"
                           " VALUES (?, ?, ?)",
                           auth.me.id, id, Clock::now());
               // The card is printed inside the transaction, before the commit.
               Json answer = {{"data", presenter(tx.db()).card(auth.me, *p)}};
               tx.commit();
               Http::json(res, 200, answer);
           });
}
