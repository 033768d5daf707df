/*
 * Validates a partial profile update key by key, collects the column changes, and applies them
 * only once every key has passed, all in one transaction. Also manages photo uploads, ordering,
 * deletion and the choice of the main photo, and serves the public reference lists. Photo
 * positions are kept as 0..n-1 in display order: writeOrder rewrites them after a reorder, a
 * deletion or a change of the main photo, and uploads append after the current count. Every photo
 * handler answers with the full photo list, read inside its transaction before the commit. The
 * interest ids served by /interests are 1-based list positions, the same range PATCH /profile
 * accepts.
 */
#include "service.h"

#include "clock.h"
#include "field_rules.h"
#include "reference_data.h"
#include "validator.h"

#include <algorithm>
#include <set>

namespace {

// Enforced twice on upload: before decoding, and again inside the insert transaction.
constexpr int kMaxPhotos = 6;
constexpr int kMaxInterests = 10;
constexpr int kWelcomeDelayMs = 8000;

// One column change of PATCH /profile. The SQL text comes from this file only.
struct Change
{
    // Has two placeholders, the new value first and then the user's id, matching how the apply
    // loop binds every Change.
    const char *sql;
    // The values queued in this file are null, booleans, integers or strings.
    Json value;
};

// Returns the value only when it lies within min..max inclusive. An out-of-range value records
// message under key and returns nullopt, so callers skip the change; a value integer() rejects
// also yields nullopt.
std::optional<int64_t> boundedInt(Validator &v, const std::string &key, int64_t min, int64_t max,
                                  const std::string &message)
{
    const auto value = v.integer(key, message);
    if (value && (*value < min || *value > max)) {
        v.fail(key, message);
        return std::nullopt;
    }
    return value;
}

// Queues the column change only for a text value found in the given reference list; any other text
// records message under key.
void optionChange(Validator &v, std::vector<Change> &changes, const std::string &key,
                  const std::vector<OptionEntry> &list, const char *sql, const char *message)
{
    const auto value = v.text(key, message);
    if (value && !Reference::find(list, *value))
        v.fail(key, message);
    else if (value)
        changes.push_back({sql, *value});
}

// Chooses the bind overload from the JSON type, so null binds an empty optional and clears the
// column. Anything not null, boolean or numeric is bound as a string.
void bindJson(Query &q, int index, const Json &value)
{
    if (value.is_null())
        q.bind(index, std::nullopt);
    else if (value.is_boolean())
        q.bind(index, value.get<bool>());
    else if (value.is_number_integer())
        q.bind(index, value.get<int64_t>());
    else if (value.is_number_float())
        q.bind(index, value.get<double>());
    else
        q.bind(index, value.get<std::string>());
}

Json photoList(const Presenter &presenter, int64_t userId)
{
    return {{"data", presenter.photos(userId)}};
}

std::vector<int64_t> photoIds(Database &db, int64_t userId)
{
    // Ordered by position, with id breaking ties, which is the display order the position column
    // describes.
    return db.column("SELECT id FROM photos WHERE user_id = ? ORDER BY position, id", userId);
}

void writeOrder(Database &db, const std::vector<int64_t> &ids)
{
    // Rewrites positions to 0..n-1 in the given order; for example, ids [9,4,7] get positions 0, 1
    // and 2.
    for (size_t i = 0; i < ids.size(); ++i)
        db.run("UPDATE photos SET position = ? WHERE id = ?", static_cast<int64_t>(i), ids[i]);
}

} // namespace

void Service::routesProfile()
{
    authed(
        Method::Patch, "/api/v1/profile",
        [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
            const Json body = Http::body(req);
            Validator v(body);
            // Holds validated column updates; they are applied only after check() has passed.
            std::vector<Change> changes;
            // Empty means the interests are left alone; a value replaces the whole interest list.
            std::optional<std::vector<int64_t>> interests;
            // Starts from the stored range, so a body carrying only one bound is still checked
            // against the other.
            int minAge = auth.me.minAge;
            int maxAge = auth.me.maxAge;
            // Has three states: empty leaves the city alone, nullptr clears it together with its
            // coordinates, and an entry sets the name and coordinates together.
            std::optional<const CityEntry *> city;

            // Keys are checked in the order the client sent them, so refusals come back in the
            // order of its form. Keys this service does not know are ignored.
            for (const auto &[key, value] : body.items()) {
                if (key == "name") {
                    if (const auto name = AccountRules::name(v, key))
                        changes.push_back({"UPDATE users SET name = ? WHERE id = ?", *name});
                } else if (key == "bio") {
                    // An explicit null clears the bio; any other value goes through text
                    // validation.
                    if (value.is_null()) {
                        changes.push_back({"UPDATE users SET bio = ? WHERE id = ?", nullptr});
                        continue;
                    }
                    const auto bio = v.text(key, "");
                    // The limit applies to the trimmed text, and the trimmed text is what gets
                    // stored, so surrounding spaces neither count nor persist.
                    if (bio && textLength(trimmed(*bio)) > 500)
                        v.fail(key, "Текст о себе — не длиннее 500 символов.");
                    else if (bio && hasControlChars(*bio, true))
                        v.fail(key, "Текст содержит недопустимые символы.");
                    else if (bio)
                        changes.push_back({"UPDATE users SET bio = ? WHERE id = ?", trimmed(*bio)});
                } else if (key == "city") {
                    if (value.is_null()) {
                        city = nullptr;
                        continue;
                    }
                    const auto name = v.text(key, "");
                    // A failed text read leaves name empty, so there is no lookup and no change.
                    const CityEntry *entry = name ? Reference::findCity(*name) : nullptr;
                    if (name && !entry)
                        v.fail(key, "Выберите город из списка.");
                    else if (entry)
                        city = entry;
                } else if (key == "height") {
                    if (value.is_null()) {
                        changes.push_back({"UPDATE users SET height = ? WHERE id = ?", nullptr});
                        continue;
                    }
                    if (const auto h = boundedInt(v, key, 100, 250, "Рост — от 100 до 250 см."))
                        changes.push_back({"UPDATE users SET height = ? WHERE id = ?", *h});
                } else if (key == "relationship_goal") {
                    optionChange(v, changes, key, Reference::relationshipGoals(),
                                 "UPDATE users SET relationship_goal = ? WHERE id = ?",
                                 "Выберите цель знакомства из списка.");
                } else if (key == "seeking") {
                    optionChange(v, changes, key, Reference::seeking(),
                                 "UPDATE users SET seeking = ? WHERE id = ?",
                                 "Выберите, кого показывать: женщин, мужчин или всех.");
                } else if (key == "interests") {
                    const auto ids = v.integers(key, "Выберите интересы.");
                    // A value that is not an integer list is skipped here; integers() has already
                    // recorded the failure.
                    if (!ids)
                        continue;
                    const std::set<int64_t> distinct(ids->begin(), ids->end());
                    // Ids are 1-based positions in the reference list, as /interests numbers them,
                    // so valid ids run from 1 to the list size.
                    const auto known = static_cast<int64_t>(Reference::interests().size());
                    // The checks run in turn and only the first one that fails is reported. The
                    // accepted order becomes each interest's stored position.
                    if (ids->size() > kMaxInterests)
                        v.fail(key, "Можно выбрать не больше 10 интересов.");
                    else if (distinct.size() != ids->size())
                        v.fail(key, "Интересы не должны повторяться.");
                    else if (std::any_of(ids->begin(), ids->end(),
                                         [&](int64_t id) { return id < 1 || id > known; }))
                        v.fail(key, "Такого интереса нет.");
                    else
                        interests = ids;
                } else if (key == "min_age_preference" || key == "max_age_preference") {
                    // Both keys share one rule, and an accepted value overrides the stored bound
                    // it names.
                    const auto age = boundedInt(v, key, 18, 99, "Возраст — от 18 до 99 лет.");
                    if (age)
                        (key == "min_age_preference" ? minAge : maxAge) = static_cast<int>(*age);
                } else if (key == "max_distance_preference") {
                    if (const auto km = boundedInt(v, key, 1, 500, "Расстояние — от 1 до 500 км."))
                        changes.push_back({"UPDATE users SET max_distance = ? WHERE id = ?", *km});
                } else if (key == "is_hidden" || key == "notify_matches"
                           || key == "notify_messages") {
                    const auto flag = v.boolean(key, "Ожидается да или нет.");
                    if (!flag)
                        continue;
                    // Picks the statement for whichever flag key matched, so column names come
                    // only from these literals.
                    const char *sql = key == "is_hidden"
                                          ? "UPDATE users SET is_hidden = ? WHERE id = ?"
                                      : key == "notify_matches"
                                          ? "UPDATE users SET notify_matches = ? WHERE id = ?"
                                          : "UPDATE users SET notify_messages = ? WHERE id = ?";
                    changes.push_back({sql, *flag});
                }
            }
            // Compares only when both bounds are valid. The refusal goes on max_age_preference if
            // the body sent it, otherwise on min. For example, a stored 20–30 with a body sending
            // only min_age_preference 35 gives 35 > 30, reported on min_age_preference.
            if (!v.failed("min_age_preference") && !v.failed("max_age_preference")
                && minAge > maxAge)
                v.fail(body.contains("max_age_preference") ? "max_age_preference"
                                                           : "min_age_preference",
                       "Минимальный возраст не может быть больше максимального.");
            // Throws with every collected field failure before anything is written.
            v.check();

            Transaction tx(*m_db);
            const int64_t me = auth.me.id;
            for (const Change &c : changes) {
                Query q = tx->query(c.sql);
                bindJson(q, 1, c.value);
                q.bind(2, me);
                q.run();
            }
            // Written on every PATCH; when no age key was sent, the stored values are written back
            // unchanged.
            tx->run("UPDATE users SET min_age = ?, max_age = ? WHERE id = ?", minAge, maxAge, me);
            if (city) {
                const CityEntry *c = *city;
                tx->run("UPDATE users SET city = ?, lat = ?, lon = ? WHERE id = ?",
                        c ? std::optional<std::string>(c->name) : std::nullopt,
                        c ? std::optional<double>(c->lat) : std::nullopt,
                        c ? std::optional<double>(c->lon) : std::nullopt, me);
            }
            if (interests) {
                // Replaces the interests: old rows are deleted, and the new ones are inserted with
                // their list index as position.
                tx->run("DELETE FROM user_interests WHERE user_id = ?", me);
                for (size_t i = 0; i < interests->size(); ++i)
                    tx->run("INSERT INTO user_interests (user_id, interest_id, position)"
                            " VALUES (?, ?, ?)",
                            me, (*interests)[i], static_cast<int64_t>(i));
            }
            // The first save with a photo finishes the sign-up; the demo people notice.
            if (!auth.me.isOnboarded && tx->scalar("SELECT 1 FROM photos WHERE user_id = ?", me)) {
                // Sets the flag and queues the welcome job for this user, delayed by
                // kWelcomeDelayMs, in the same transaction as the profile save.
                tx->run("UPDATE users SET is_onboarded = 1 WHERE id = ?", me);
                Jobs::schedule(tx.db(), "welcome", me, kWelcomeDelayMs);
            }
            // Loaded inside the transaction, so the answer already shows the changes written
            // above.
            Json answer = {{"data", presenter(tx.db()).me(*People::load(tx.db(), me))}};
            tx.commit();
            Http::json(res, 200, answer);
        });
}

void Service::routesPhotos()
{
    authed(Method::Post, "/api/v1/photos",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               std::vector<const httplib::MultipartFormData *> parts;
               // Both field names are accepted, and their files are combined, with photos[] first.
               for (const char *field : {"photos[]", "photos"}) {
                   auto range = req.files.equal_range(field);
                   for (auto it = range.first; it != range.second; ++it)
                       parts.push_back(&it->second);
               }
               if (parts.empty())
                   throw ApiError::field("photos", "Прикрепите хотя бы одно фото.");
               // Built once so that both limit checks throw the same error.
               const auto tooMany
                   = ApiError::field("photos", "Больше шести фото загрузить нельзя.");
               int64_t existing = 0;
               {
                   // An early count under a read lock refuses before any decoding; for example, 4
                   // stored plus 3 sent gives 7, above kMaxPhotos.
                   ReadLock db(*m_db);
                   existing
                       = db->scalar("SELECT COUNT(*) FROM photos WHERE user_id = ?", auth.me.id)
                             .value_or(0);
               }
               if (existing + static_cast<int64_t>(parts.size()) > kMaxPhotos)
                   throw tooMany;

               // Starts from an empty body and is used only to collect failures keyed
               // photos.<index>. Every part is decoded before check(), so each bad file is
               // reported in one response.
               Validator v(Json::object());
               std::vector<QImage> images;
               for (size_t i = 0; i < parts.size(); ++i) {
                   MediaStore::Decoded decoded = m_media.decodeUpload(parts[i]->content);
                   if (!decoded.error.empty())
                       v.fail("photos." + std::to_string(i), decoded.error);
                   images.push_back(std::move(decoded.image));
               }
               v.check();

               std::vector<std::string> files;
               // Files are written before the transaction, and the catch below removes them if
               // anything later fails.
               for (const QImage &image : images)
                   files.push_back(m_media.save(image));
               try {
                   Transaction tx(*m_db);
                   std::vector<int64_t> ids = photoIds(tx.db(), auth.me.id);
                   // Counted again inside the transaction, because another upload may have landed
                   // after the read lock was released.
                   if (ids.size() + files.size() > kMaxPhotos)
                       throw tooMany;
                   const int64_t now = Clock::now();
                   for (size_t i = 0; i < files.size(); ++i) {
                       // New photos continue after the existing ones: with positions 0 and 1
                       // taken, three uploads get 2, 3 and 4. This relies on positions staying
                       // compact.
                       tx->run("INSERT INTO photos (user_id, file, position, created_at)"
                               " VALUES (?, ?, ?, ?)",
                               auth.me.id, files[i], static_cast<int64_t>(ids.size() + i), now);
                   }
                   Json answer = photoList(presenter(tx.db()), auth.me.id);
                   tx.commit();
                   Http::json(res, 201, answer);
               } catch (...) {
                   m_media.remove(files);
                   throw;
               }
           });

    authed(Method::Post, "/api/v1/photos/reorder",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const Json body = Http::body(req);
               Validator v(body);
               const auto ids = v.integers("ids", "Передайте порядок фото.");
               v.check();
               Transaction tx(*m_db);
               std::vector<int64_t> mine = photoIds(tx.db(), auth.me.id);
               // Sorting both copies turns the comparison into a permutation test, requiring each
               // own photo exactly once. With photos {4,7,9}, [9,4,4] sorts to [4,4,9] and fails,
               // while [9,4,7] passes.
               std::vector<int64_t> given = *ids;
               std::sort(mine.begin(), mine.end());
               std::sort(given.begin(), given.end());
               if (mine != given)
                   throw ApiError::field("ids",
                                         "Порядок должен включать каждое ваше фото один раз.");
               // Writes the order as sent, not the sorted copy.
               writeOrder(tx.db(), *ids);
               Json answer = photoList(presenter(tx.db()), auth.me.id);
               tx.commit();
               Http::json(res, 200, answer);
           });

    authed(Method::Delete, R"(/api/v1/photos/(\d+))",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const int64_t id = Http::pathId(req);
               Transaction tx(*m_db);
               std::string file;
               {
                   // Filtering on user_id as well makes another user's photo look absent, giving
                   // not found.
                   Query q = tx->query("SELECT file FROM photos WHERE id = ? AND user_id = ?", id,
                                       auth.me.id);
                   if (!q.next())
                       throw ApiError::notFound();
                   file = q.text(0);
               }
               tx->run("DELETE FROM photos WHERE id = ?", id);
               // Renumbers the remaining photos to close the gap: after deleting the middle photo,
               // positions 0, 1, 2 become 0, 1.
               writeOrder(tx.db(), photoIds(tx.db(), auth.me.id));
               Json answer = photoList(presenter(tx.db()), auth.me.id);
               tx.commit();
               // The file is deleted only after the commit, so a failed transaction leaves it
               // present and still referenced.
               m_media.remove({file});
               Http::json(res, 200, answer);
           });

    authed(Method::Post, R"(/api/v1/photos/(\d+)/primary)",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const int64_t id = Http::pathId(req);
               Transaction tx(*m_db);
               std::vector<int64_t> ids = photoIds(tx.db(), auth.me.id);
               auto it = std::find(ids.begin(), ids.end(), id);
               if (it == ids.end())
                   throw ApiError::notFound();
               // Moves the chosen photo to the front and shifts the ones before it back by one:
               // [a,b,c,d] with c chosen becomes [c,a,b,d].
               std::rotate(ids.begin(), it, it + 1);
               writeOrder(tx.db(), ids);
               Json answer = photoList(presenter(tx.db()), auth.me.id);
               tx.commit();
               Http::json(res, 200, answer);
           });
}

void Service::routesReference()
{
    // Reference lists are public: the forms may load them before signing in.
    route(Method::Get, "/api/v1/options", [](const httplib::Request &, httplib::Response &res) {
        auto options = [](const std::vector<OptionEntry> &list) {
            Json out = Json::array();
            for (const OptionEntry &e : list) {
                Json item = {{"value", e.value}, {"label", e.label}};
                // The emoji key is added only when the entry's emoji text is non-empty.
                if (*e.emoji)
                    item["emoji"] = e.emoji;
                out.push_back(std::move(item));
            }
            return out;
        };
        Json body = Json::object();
        body["genders"] = options(Reference::genders());
        body["seeking"] = options(Reference::seeking());
        body["relationship_goals"] = options(Reference::relationshipGoals());
        body["report_reasons"] = options(Reference::reportReasons());
        body["reactions"] = Reference::reactions();
        body["icebreakers"] = Reference::icebreakers();
        Http::json(res, 200, body);
    });

    route(Method::Get, "/api/v1/cities", [](const httplib::Request &, httplib::Response &res) {
        Json list = Json::array();
        // Ids are 1-based positions counted on each request rather than stored values, so they
        // follow the reference list order.
        int id = 1;
        for (const CityEntry &c : Reference::cities())
            list.push_back({{"id", id++}, {"name", c.name}});
        Http::json(res, 200, {{"data", list}});
    });

    route(Method::Get, "/api/v1/interests", [](const httplib::Request &, httplib::Response &res) {
        Json list = Json::array();
        // Numbered the same way as the range PATCH /profile checks for interests, so these ids are
        // the ones it accepts.
        int id = 1;
        for (const NamedEmoji &i : Reference::interests())
            list.push_back({{"id", id++}, {"name", i.name}, {"emoji", i.emoji}});
        Http::json(res, 200, {{"data", list}});
    });

    route(Method::Get, "/api/v1/gifts", [](const httplib::Request &, httplib::Response &res) {
        Json list = Json::array();
        // Gifts are identified by their key rather than by a position.
        for (const NamedEmoji &g : Reference::gifts())
            list.push_back({{"key", g.key}, {"emoji", g.emoji}, {"name", g.name}});
        Http::json(res, 200, {{"data", list}});
    });
}
