#include "service.h"

#include "clock.h"
#include "partner_bot.h"
#include "validator.h"

namespace {

constexpr int kDeckSize = 20;
constexpr int64_t kBoostSeconds = 30 * 60;

// A quick filter of the deck: absent or false is off, true is on, anything else is refused.
bool flag(const httplib::Request &req, const char *key, Validator &v)
{
    if (!req.has_param(key))
        return false;
    const std::string value = req.get_param_value(key);
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0" || value.empty())
        return false;
    v.fail(key, "Фильтр принимает значения true или false.");
    return false;
}

Json people(const Presenter &presenter, Database &db, const Person &me,
            const std::vector<std::pair<int64_t, std::optional<int64_t>>> &rows)
{
    Json list = Json::array();
    for (const auto &[id, visitedAt] : rows) {
        if (const auto p = People::load(db, id))
            list.push_back(presenter.card(me, *p, visitedAt));
    }
    return list;
}

// A likes or visitors answer: the people of `sql` (id, optional visit time) and their count.
Json peopleList(Database &db, const Presenter &presenter, const Person &me, const char *sql)
{
    std::vector<std::pair<int64_t, std::optional<int64_t>>> rows;
    {
        Query q = db.query(sql, me.id);
        while (q.next())
            rows.emplace_back(q.i64(0), q.optI64(1));
    }
    Json answer = Json::object();
    answer["data"] = people(presenter, db, me, rows);
    answer["meta"] = {{"total", rows.size()}};
    return answer;
}

} // namespace

void Service::routesDiscover()
{
    authed(Method::Get, "/api/v1/discover",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               Validator v(Json::object());
               const bool online = flag(req, "online", v);
               const bool verified = flag(req, "verified", v);
               const bool common = flag(req, "common_interests", v);
               v.check();

               const Person &me = auth.me;
               const int64_t now = Clock::now();
               ReadLock db(*m_db);
               std::vector<int64_t> ids;
               {
                   Query q = db->query(
                       "SELECT u.id, u.lat, u.lon FROM users u"
                       " WHERE u.id != ?1 AND u.is_banned = 0 AND u.is_hidden = 0"
                       " AND u.is_onboarded = 1"
                       " AND EXISTS (SELECT 1 FROM photos p WHERE p.user_id = u.id)"
                       " AND NOT EXISTS (SELECT 1 FROM swipes s WHERE s.user_id = ?1"
                       "   AND s.target_id = u.id)"
                       " AND NOT EXISTS (SELECT 1 FROM blocks b WHERE (b.user_id = ?1"
                       "   AND b.blocked_id = u.id) OR (b.user_id = u.id AND b.blocked_id = ?1))"
                       " AND NOT EXISTS (SELECT 1 FROM matchups m WHERE (m.user_a = ?1"
                       "   AND m.user_b = u.id) OR (m.user_b = ?1 AND m.user_a = u.id))"
                       " AND (?3 = 'everyone' OR u.gender = ?3)"
                       " AND (u.seeking = 'everyone' OR u.seeking = ?4)"
                       " AND u.birthdate <= ?5 AND u.birthdate > ?6"
                       " AND (?7 = 0 OR u.is_verified = 1)"
                       " AND (?8 = 0 OR u.bot_online = 1 OR u.last_seen_at > ?2 - 300)"
                       " AND (?9 = 0 OR EXISTS (SELECT 1 FROM user_interests a"
                       "   JOIN user_interests b ON a.interest_id = b.interest_id"
                       "   WHERE a.user_id = u.id AND b.user_id = ?1))"
                       // Boosted people first, then those who super-liked and liked the user.
                       " ORDER BY (u.boosted_until > ?2) DESC,"
                       "   COALESCE((SELECT CASE s.action WHEN 'superlike' THEN 2 WHEN 'like'"
                       "     THEN 1 END FROM swipes s WHERE s.user_id = u.id"
                       "     AND s.target_id = ?1), 0) DESC,"
                       "   (u.id * 7919 + ?1 * 104729) % 1009, u.id",
                       me.id, now, me.seeking, me.gender, Clock::todayShiftedYears(-me.minAge),
                       Clock::todayShiftedYears(-(me.maxAge + 1)), verified, online, common);
                   while (q.next() && static_cast<int>(ids.size()) < kDeckSize) {
                       // Distance counts only when both sides have a place.
                       if (me.lat && !q.isNull(1)
                           && People::distanceKm(*me.lat, *me.lon, q.real(1), q.real(2))
                                  > me.maxDistance)
                           continue;
                       ids.push_back(q.i64(0));
                   }
               }
               std::vector<std::pair<int64_t, std::optional<int64_t>>> rows;
               for (int64_t id : ids)
                   rows.emplace_back(id, std::nullopt);
               const bool canRewind
                   = db->scalar("SELECT 1 FROM users u JOIN swipes s ON s.id = u.rewind_swipe_id"
                                " WHERE u.id = ?",
                                me.id)
                         .has_value();
               Json attention = Json::object();
               attention["is_boosted"] = me.isBoosted(now);
               attention["boosted_until"]
                   = me.isBoosted(now) ? Json(Clock::iso(*me.boostedUntil)) : Json(nullptr);
               Json answer = Json::object();
               answer["data"] = people(presenter(db.db()), db.db(), me, rows);
               answer["meta"] = {{"can_rewind", canRewind}, {"attention", attention}};
               Http::json(res, 200, answer);
           });

    authed(
        Method::Post, "/api/v1/swipes",
        [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
            const Json body = Http::body(req);
            Validator v(body);
            const auto target = v.integer("target_user_id", "Не указано, чью анкету вы оценили.");
            const auto action = v.text("action", "Не указано действие.");
            if (action && *action != "like" && *action != "pass" && *action != "superlike")
                v.fail("action", "Действие — like, pass или superlike.");
            v.check();
            const Person &me = auth.me;
            if (*target == me.id)
                throw ApiError::field("target_user_id", "Нельзя оценить собственную анкету.");

            Transaction tx(*m_db);
            const auto other = People::load(tx.db(), *target);
            if (!other || other->isBanned || People::isBlockedEitherWay(tx.db(), me.id, other->id))
                throw ApiError(404, "Анкета не найдена.");
            const int64_t now = Clock::now();
            tx->run("INSERT INTO swipes (user_id, target_id, action, created_at)"
                    " VALUES (?, ?, ?, ?) ON CONFLICT (user_id, target_id)"
                    " DO UPDATE SET action = excluded.action, created_at = excluded.created_at",
                    me.id, other->id, *action, now);
            const int64_t swipeId = *tx->scalar(
                "SELECT id FROM swipes WHERE user_id = ? AND target_id = ?", me.id, other->id);
            tx->run("UPDATE users SET rewind_swipe_id = ? WHERE id = ?", swipeId, me.id);

            Json matchup(nullptr);
            Json matchedUser(nullptr);
            if (*action != "pass") {
                const int64_t likesGiven
                    = *tx->scalar("SELECT COUNT(*) FROM swipes s JOIN users u ON u.id = s.target_id"
                                  " WHERE s.user_id = ? AND s.target_id != ? AND s.action != 'pass'"
                                  " AND u.is_bot = 1",
                                  me.id, other->id);
                if (PartnerBot::likesBack(*other, me.id, likesGiven))
                    tx->run("INSERT OR IGNORE INTO swipes (user_id, target_id, action, created_at)"
                            " VALUES (?, ?, 'like', ?)",
                            other->id, me.id, now);
                const bool mutual
                    = tx->scalar("SELECT 1 FROM swipes WHERE user_id = ? AND target_id = ?"
                                 " AND action != 'pass'",
                                 other->id, me.id)
                          .has_value();
                if (mutual && !People::matchupBetween(tx.db(), me.id, other->id)) {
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
               if (auth.me.isBoosted(now))
                   throw ApiError(422, "Буст уже активен.");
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
        [this](const httplib::Request &, httplib::Response &res, const Auth &auth) {
            ReadLock db(*m_db);
            Http::json(
                res, 200,
                peopleList(db.db(), presenter(db.db()), auth.me,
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
           [this](const httplib::Request &, httplib::Response &res, const Auth &auth) {
               ReadLock db(*m_db);
               Http::json(res, 200,
                          peopleList(db.db(), presenter(db.db()), auth.me,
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
               if (id != auth.me.id)
                   tx->run("INSERT OR REPLACE INTO visits (visitor_id, visited_id, visited_at)"
                           " VALUES (?, ?, ?)",
                           auth.me.id, id, Clock::now());
               Json answer = {{"data", presenter(tx.db()).card(auth.me, *p)}};
               tx.commit();
               Http::json(res, 200, answer);
           });
}
