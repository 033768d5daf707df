// The attack table: every endpoint with broken and hostile input. Each request must be refused
// with a 4xx and a message, never a 5xx; the service must stay up; and at the end the stored
// data (database rows and media files) is exactly what it was before the first attack.
#include "service_fixture.h"
#include "support/test_registry.h"

#include <QDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <map>

using namespace Fixture;

namespace {

// Chooses which passes reach an endpoint: tokens() and hostilePathIds build a validBody only for
// Json rows, malformedBodies sends its broken texts only to Json rows, and hostileUploads works
// only on Multipart rows.
enum class Body { None, Json, Multipart };
// How a body field may be attacked: free text is stored verbatim, so SQL in it is no attack.
enum class Kind { Text, FreeText, TypeOnly, Id, Ids, Int, Bool };

// One attackable body field: hostileFieldValues swaps just this field of an otherwise valid body
// for each value hostileValues(kind) returns, so the refusal can only come from that field.
struct Field
{
    std::string name;
    Kind kind;
};

// One row of the attack table, walked by every test slot; each slot picks the rows its attack
// applies to.
struct Endpoint
{
    std::string method;
    std::string path; // placeholders {PHOTO}, {MATCHUP}, {MESSAGE}, {USER}, {BLOCKED}
    Body body;
    // When false the row is sent with no token (register and login); tokens() skips such rows, and
    // other passes send m_me's token only to rows where this is true.
    bool authed;
    // Empty for rows with no body fields; hostileFieldValues then sends nothing for them.
    std::vector<Field> fields;
};

// Sent as a JSON string to Text fields and, through notNumber, to Id and Int fields.
const std::string kSql = "1'; DROP TABLE users; --";
const std::string kPath = "../../../../etc/passwd";

// Builds `depth` levels of nesting around the literal 1, e.g. nested(2, true) gives {"a":{"a":1}}
// and nested(3, false) gives [[[1]]].
std::string nested(int depth, bool objects)
{
    std::string out;
    // Each object level adds five opening and one closing character and each list level two, so
    // depth * 6 or depth * 2 plus two spare covers the whole result.
    out.reserve(size_t(depth) * (objects ? 6 : 2) + 2);
    for (int i = 0; i < depth; ++i)
        out += objects ? "{\"a\":" : "[";
    out += "1";
    for (int i = 0; i < depth; ++i)
        out += objects ? "}" : "]";
    return out;
}

// Values that must be refused for a field of each kind, as JSON text.
std::vector<std::string> hostileValues(Kind kind)
{
    // Well-formed JSON that is not a string, for fields that must hold text.
    const std::vector<std::string> notText = {"1", "1.5", "true", "[]", "{}", "[\"x\"]"};
    // Values that are not integers: a quoted number, a fraction, a boolean, containers, 1e400
    // (beyond double range) and the SQL text as a JSON string.
    const std::vector<std::string> notNumber
        = {"\"1\"", "1.5", "true", "[]", "{}", "1e400", Json(kSql).dump()};
    // A 100 KiB string, already quoted as JSON text like every other returned value.
    const std::string overlong = Json(std::string(100 * 1024, 'x')).dump();
    // 100000 nested lists, 200001 characters, to probe how deep the service's JSON parser
    // recurses.
    const std::string deep = nested(100000, false);
    switch (kind) {
    case Kind::Text: {
        auto v = notText;
        // Well-formed JSON strings with hostile content: SQL, a path traversal, a percent-encoded
        // NUL, an empty string, a control byte and a right-to-left override character.
        for (const std::string &s : {kSql, kPath, std::string("%00"), std::string(),
                                     std::string("\x01"), std::string("\u202Eevil")})
            v.push_back(Json(s).dump());
        v.push_back(overlong);
        v.push_back(deep);
        return v;
    }
    case Kind::FreeText: {
        auto v = notText;
        // The literal is split so that b is not read as more hex digits of the \x01 escape; the
        // control byte is the one string value free text still must refuse.
        v.push_back(Json(std::string("a\x01"
                                     "b"))
                        .dump());
        v.push_back(overlong);
        v.push_back(deep);
        return v;
    }
    // Only the wrong JSON types, for a field whose content is not otherwise checked.
    case Kind::TypeOnly:
        return notText;
    // Numbers beyond the wrong types: negative, zero, the largest and smallest signed 64-bit
    // values and 2^64 - 1, which no signed 64-bit column can hold.
    case Kind::Id: {
        auto v = notNumber;
        for (const char *n :
             {"-1", "0", "9223372036854775807", "18446744073709551615", "-9223372036854775808"})
            v.push_back(n);
        v.push_back(deep);
        return v;
    }
    case Kind::Ids: {
        // An id list given as a string, a scalar or an object, or as an array of wrong, null,
        // non-positive, oversized or nested elements.
        std::vector<std::string> v = {"\"1,2\"",
                                      "1",
                                      "{}",
                                      "[\"1\"]",
                                      "[1.5]",
                                      "[true]",
                                      "[null]",
                                      "[-1]",
                                      "[0]",
                                      "[9223372036854775807]",
                                      "[18446744073709551615]",
                                      "[[1]]"};
        // Builds [1,2,...,50000]; the ternary puts a comma after every id except the last, which
        // closes the array instead.
        std::string many = "[";
        for (int i = 1; i <= 50000; ++i)
            many += std::to_string(i) + (i < 50000 ? "," : "]");
        v.push_back(many);
        v.push_back(deep);
        return v;
    }
    // Int fields get the same non-numbers as Id plus out-of-range integers, including 100000.
    case Kind::Int: {
        auto v = notNumber;
        for (const char *n : {"-1", "0", "100000", "9223372036854775807", "18446744073709551615",
                              "-9223372036854775808"})
            v.push_back(n);
        return v;
    }
    case Kind::Bool:
        // Strings and numbers that merely look like booleans.
        return {"\"yes\"", "1", "0", "[]", "{}", "\"true\""};
    }
    // Reached only for a Kind value outside the enumerators handled above.
    return {};
}

// Every table except the job queue (the service's own timers), with last_seen_at left out:
// presence moves with any signed-in request, refused or not.
std::vector<std::string> dumpDatabase(const QString &file)
{
    std::vector<std::string> rows;
    sqlite3 *db = nullptr;
    // Opened read-only so that taking the snapshot cannot itself change the file.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        // sqlite3_open_v2 usually hands back a connection handle even when it fails, so it is
        // closed here too; the single pseudo-row then fails the size check in initTestCase or the
        // comparison at the end.
        sqlite3_close(db);
        return {"cannot open " + file.toStdString()};
    }
    std::vector<std::string> tables;
    sqlite3_stmt *list = nullptr;
    // Table names come from sqlite_master at run time, so a new table is covered without editing
    // this list; jobs is skipped.
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name != 'jobs'",
                       -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    for (const std::string &table : tables) {
        sqlite3_stmt *q = nullptr;
        // The table name is wrapped in double quotes so it is read as an identifier.
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW) {
            // Each row starts with its table name, e.g. "users|1|...", so equal values in two
            // tables stay distinct rows.
            std::string row = table;
            for (int c = 0; c < sqlite3_column_count(q); ++c) {
                if (std::string(sqlite3_column_name(q, c)) == "last_seen_at")
                    continue;
                // sqlite3_column_text renders integers and reals as text; its length comes from
                // sqlite3_column_bytes, called after it, so an embedded NUL does not cut the value
                // short, and SQL NULL (a null pointer) is written as NULL.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(q, c));
                row += "|"
                       + (text ? std::string(text, size_t(sqlite3_column_bytes(q, c)))
                               : std::string("NULL"));
            }
            rows.push_back(row);
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    // Sorting makes the dump independent of the order rows come back in, and set_difference in
    // refusedRequestsStoredNothing needs sorted input.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Every part claims a PNG file named f.png whatever its content; with boundary b0undary the
// closing delimiter "--b0undary--\r\n" is 14 characters, which hostileUploads cuts off for its
// unterminated case.
std::string multipartBody(const std::string &boundary,
                          const std::vector<std::pair<std::string, std::string>> &parts)
{
    std::string out;
    for (const auto &[name, content] : parts) {
        out += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name
               + "\"; filename=\"f.png\"\r\nContent-Type: image/png\r\n\r\n" + content + "\r\n";
    }
    return out + "--" + boundary + "--\r\n";
}

} // namespace

// QtTest runs initTestCase first and then the private slots in declaration order; each attack slot
// gathers its faults and fails once, and refusedRequestsStoredNothing must stay last because it
// compares the stored data after all the others.
class TestServiceAttack : public QObject
{
    Q_OBJECT

    struct Tally
    {
        // Every call of expectRefusal, crashes included.
        int requests = 0;
        int refused = 0; // 4xx with a JSON message
        // Answers with status 500 or above; counted here and also recorded as a fault.
        int serverErrors = 0;
        // Status 0, i.e. no HTTP answer at all.
        int unanswered = 0;
        int crashes = 0;
        // Count per status, 0 included, printed at the end.
        std::map<int, int> byStatus;
    };

    // Counts the answer and notes what is wrong with it; `exact` asks for one status.
    void expectRefusal(const Reply &r, const std::string &what, int exact = 0)
    {
        ++m_tally.requests;
        ++m_tally.byStatus[r.status];
        // Checked before the status, since a dead service explains any reply; it is restarted and
        // m_api rebuilt from the port read again, so the following requests reach the new process.
        if (!m_service.isRunning()) {
            ++m_tally.crashes;
            m_faults.push_back("service died after " + what);
            // On failure QVERIFY2 returns only from this helper, so the calling slot goes on.
            QVERIFY2(m_service.start(), "restart after a crash failed");
            m_api = std::make_unique<Api>(m_service.port());
            return;
        }
        // Not returned here: status 0 is not a 4xx, so it also becomes a fault below.
        if (r.status == 0)
            ++m_tally.unanswered;
        if (r.status >= 500)
            ++m_tally.serverErrors;
        // rfind with position 0 is a prefix test, so "application/json; charset=utf-8" counts as
        // JSON.
        const bool refused = r.status >= 400 && r.status < 500 && !r.message().empty()
                             && r.contentType.rfind("application/json", 0) == 0;
        if (refused)
            ++m_tally.refused;
        // exact == 0 accepts any refusal; with exact 401, for instance, a 403 is counted as
        // refused yet still recorded as a fault.
        if (!refused || (exact && r.status != exact))
            m_faults.push_back(what + " -> " + std::to_string(r.status) + " "
                               + r.raw.substr(0, 200));
    }

    // Reports every fault of a slot in one failure instead of stopping at the first bad request,
    // and clears the list so the next slot starts empty.
    void verifyNoFaults()
    {
        std::string all;
        for (const std::string &f : m_faults)
            all += "\n  " + f;
        m_faults.clear();
        QVERIFY2(all.empty(), all.c_str());
    }

    // Replaces each placeholder with an id: by default ones m_me may reach, with `foreign` ones it
    // must not (third's photo, the other/third conversation and its message, the hidden person, a
    // block made by third).
    std::string fill(std::string path, bool foreign = false) const
    {
        const std::map<std::string, int64_t> own = {{"{PHOTO}", m_photo},
                                                    {"{MATCHUP}", m_matchup},
                                                    {"{MESSAGE}", m_message},
                                                    {"{USER}", m_other.id},
                                                    {"{BLOCKED}", m_blocked.id}};
        const std::map<std::string, int64_t> theirs = {{"{PHOTO}", m_foreignPhoto},
                                                       {"{MATCHUP}", m_foreignMatchup},
                                                       {"{MESSAGE}", m_foreignMessage},
                                                       {"{USER}", m_hidden.id},
                                                       {"{BLOCKED}", m_foreignBlocked.id}};
        // Only the first occurrence of each key is replaced; each path in endpoints() holds at
        // most one placeholder.
        for (const auto &[key, id] : foreign ? theirs : own) {
            const size_t at = path.find(key);
            if (at != std::string::npos)
                path.replace(at, key.size(), std::to_string(id));
        }
        return path;
    }

    // An empty token or content type leaves that header out entirely, so an attack can send
    // neither.
    Reply send(const std::string &method, const std::string &path, const std::string &body,
               const std::string &contentType, const std::string &token)
    {
        std::vector<std::pair<std::string, std::string>> headers;
        if (!token.empty())
            headers.emplace_back("Authorization", "Bearer " + token);
        if (!contentType.empty())
            headers.emplace_back("Content-Type", contentType);
        return m_api->custom(method, path, body, headers);
    }

    // A valid body for the endpoint, so that one changed field is what is refused.
    Json validBody(const Endpoint &e) const
    {
        // Built once; the words EMAIL, PASSWORD, OTHER and PHOTOS are resolved on each call below,
        // since they depend on the accounts made in initTestCase.
        static const std::map<std::string, Json> bodies = {
            {"/auth/register", registration("Вера", "attack-new@example.org")},
            {"/auth/login", {{"email", "EMAIL"}, {"password", "PASSWORD"}, {"device_name", "d"}}},
            {"/devices", {{"token", "push-attack"}, {"platform", "android"}}},
            {"/settings/email", {{"email", "attack-moved@example.org"}, {"password", "PASSWORD"}}},
            {"/settings/password",
             {{"current_password", "PASSWORD"},
              {"password", "attack-new-pass"},
              {"password_confirmation", "attack-new-pass"}}},
            {"/profile", {{"password", "PASSWORD"}}},
            {"/photos/reorder", {{"ids", "PHOTOS"}}},
            {"/blocks", {{"user_id", "OTHER"}}},
            {"/reports", {{"user_id", "OTHER"}, {"reason", "spam"}, {"description", "text"}}},
            {"/swipes", {{"target_user_id", "OTHER"}, {"action", "like"}}},
            {"/matchups/{MATCHUP}/messages", {{"body", "Привет"}}},
            {"/matchups/{MATCHUP}/gifts", {{"gift", "rose"}}},
            {"/messages/{MESSAGE}/reaction", {{"reaction", "❤️"}}},
        };
        // PATCH /profile is the one PATCH row; an empty object is its valid base, so each attacked
        // field is sent alone.
        if (e.method == "PATCH")
            return Json::object();
        // at() throws std::out_of_range for a path with no entry, so every other Json row of
        // endpoints() needs one in bodies.
        Json body = bodies.at(e.path);
        // The loop binds references into the body, so the assignments rewrite its values in place;
        // PHOTOS becomes a one-element array holding m_photo.
        for (auto &[key, value] : body.items()) {
            if (value == "EMAIL")
                value = m_me.email;
            else if (value == "PASSWORD")
                value = m_me.password;
            else if (value == "OTHER")
                value = m_other.id;
            else if (value == "PHOTOS")
                value = Json::array({m_photo});
        }
        // DELETE /devices shares the POST entry; its row lists only token, so platform is dropped.
        if (e.method == "DELETE" && e.path == "/devices")
            body.erase("platform");
        return body;
    }

    // Order matters: hostileHeaders takes the row at index 1 as POST /auth/login.
    static const std::vector<Endpoint> &endpoints()
    {
        static const std::vector<Endpoint> list = {
            {"POST",
             "/auth/register",
             Body::Json,
             false,
             {{"name", Kind::Text},
              {"email", Kind::Text},
              {"password", Kind::Text},
              {"password_confirmation", Kind::Text},
              {"gender", Kind::Text},
              {"birthdate", Kind::Text},
              {"device_name", Kind::FreeText}}},
            {"POST",
             "/auth/login",
             Body::Json,
             false,
             {{"email", Kind::Text}, {"password", Kind::Text}, {"device_name", Kind::TypeOnly}}},
            {"POST", "/auth/logout", Body::None, true, {}},
            {"GET", "/auth/me", Body::None, true, {}},
            {"POST",
             "/devices",
             Body::Json,
             true,
             {{"token", Kind::FreeText}, {"platform", Kind::Text}}},
            {"DELETE", "/devices", Body::Json, true, {{"token", Kind::FreeText}}},
            {"PUT",
             "/settings/email",
             Body::Json,
             true,
             {{"email", Kind::Text}, {"password", Kind::Text}}},
            {"PUT",
             "/settings/password",
             Body::Json,
             true,
             {{"current_password", Kind::Text},
              {"password", Kind::Text},
              {"password_confirmation", Kind::Text}}},
            {"DELETE", "/profile", Body::Json, true, {{"password", Kind::Text}}},
            {"PATCH",
             "/profile",
             Body::Json,
             true,
             {{"name", Kind::Text},
              {"bio", Kind::FreeText},
              {"city", Kind::Text},
              {"height", Kind::Int},
              {"relationship_goal", Kind::Text},
              {"seeking", Kind::Text},
              {"interests", Kind::Ids},
              {"min_age_preference", Kind::Int},
              {"max_age_preference", Kind::Int},
              {"max_distance_preference", Kind::Int},
              {"is_hidden", Kind::Bool},
              {"notify_matches", Kind::Bool},
              {"notify_messages", Kind::Bool}}},
            {"POST", "/photos", Body::Multipart, true, {}},
            {"POST", "/photos/reorder", Body::Json, true, {{"ids", Kind::Ids}}},
            {"DELETE", "/photos/{PHOTO}", Body::None, true, {}},
            {"POST", "/photos/{PHOTO}/primary", Body::None, true, {}},
            {"GET", "/discover", Body::None, true, {}},
            {"POST",
             "/swipes",
             Body::Json,
             true,
             {{"target_user_id", Kind::Id}, {"action", Kind::Text}}},
            {"POST", "/discover/rewind", Body::None, true, {}},
            {"POST", "/discover/reset", Body::None, true, {}},
            {"POST", "/discover/attention", Body::None, true, {}},
            {"GET", "/likes", Body::None, true, {}},
            {"GET", "/visitors", Body::None, true, {}},
            {"GET", "/users/{USER}", Body::None, true, {}},
            {"GET", "/matchups", Body::None, true, {}},
            {"GET", "/matchups/{MATCHUP}/messages", Body::None, true, {}},
            {"POST", "/matchups/{MATCHUP}/messages", Body::Json, true, {{"body", Kind::FreeText}}},
            {"POST", "/matchups/{MATCHUP}/photos", Body::Multipart, true, {}},
            {"POST", "/matchups/{MATCHUP}/gifts", Body::Json, true, {{"gift", Kind::Text}}},
            {"POST", "/matchups/{MATCHUP}/read", Body::None, true, {}},
            {"DELETE", "/matchups/{MATCHUP}", Body::None, true, {}},
            {"POST", "/messages/{MESSAGE}/reaction", Body::Json, true, {{"reaction", Kind::Text}}},
            {"DELETE", "/messages/{MESSAGE}", Body::None, true, {}},
            {"GET", "/blocks", Body::None, true, {}},
            {"POST", "/blocks", Body::Json, true, {{"user_id", Kind::Id}}},
            {"DELETE", "/blocks/{BLOCKED}", Body::None, true, {}},
            {"POST",
             "/reports",
             Body::Json,
             true,
             {{"user_id", Kind::Id}, {"reason", Kind::Text}, {"description", Kind::FreeText}}},
            {"GET", "/verification", Body::None, true, {}},
            {"POST", "/verification", Body::Multipart, true, {}},
        };
        return list;
    }

    static std::string label(const Endpoint &e) { return e.method + " " + e.path; }

private slots:
    void initTestCase()
    {
        // The service's output goes into the failure text so a startup error is visible.
        QVERIFY2(m_service.start(), qPrintable(m_service.output()));
        m_api = std::make_unique<Api>(m_service.port());
        const Json profile = {{"city", "Москва"}, {"seeking", "everyone"}};
        // The four people share a city; m_hidden sets is_hidden and is later used as the person
        // m_me must not see.
        m_me = person(*m_api, uniqueEmail("me"), "female", "1991-01-01", profile);
        m_other = person(*m_api, uniqueEmail("other"), "male", "1990-01-01", profile);
        m_third = person(*m_api, uniqueEmail("third"), "male", "1989-01-01", profile);
        m_hidden = person(*m_api, uniqueEmail("hidden"), "male", "1989-01-01",
                          {{"city", "Москва"}, {"is_hidden", true}});
        m_blocked = signUp(*m_api, uniqueEmail("blocked"));
        m_foreignBlocked = signUp(*m_api, uniqueEmail("blocked-by-third"));

        // Two likes, one in each direction; the reply to the second carries the new matchup's id.
        auto pair = [&](const Account &a, const Account &b) -> int64_t {
            m_api->send("POST", "/swipes", {{"target_user_id", b.id}, {"action", "like"}}, a.token);
            return m_api
                ->send("POST", "/swipes", {{"target_user_id", a.id}, {"action", "like"}}, b.token)
                .body["matchup"]["id"];
        };
        m_matchup = pair(m_me, m_other);
        // A conversation between other and third, which m_me is not part of.
        m_foreignMatchup = pair(m_other, m_third);
        const std::string mine = "/matchups/" + std::to_string(m_matchup) + "/messages";
        // One message each from m_me and m_other in the shared conversation, and one from m_other
        // in the foreign one; m_theirMessage backs the 403 check in hostilePathIds.
        m_message = m_api->send("POST", mine, {{"body", "Моё"}}, m_me.token).body["data"]["id"];
        m_theirMessage
            = m_api->send("POST", mine, {{"body", "Их"}}, m_other.token).body["data"]["id"];
        m_foreignMessage
            = m_api
                  ->send("POST", "/matchups/" + std::to_string(m_foreignMatchup) + "/messages",
                         {{"body", "Чужое"}}, m_other.token)
                  .body["data"]["id"];
        // The first photo /auth/me lists for m_me and for m_third.
        m_photo = m_api->get("/auth/me", m_me.token).body["data"]["photos"][0]["id"];
        m_foreignPhoto = m_api->get("/auth/me", m_third.token).body["data"]["photos"][0]["id"];
        // m_me's block gives DELETE /blocks/{BLOCKED} a real target; third's block is the foreign
        // one m_me must not lift.
        QCOMPARE(m_api->send("POST", "/blocks", {{"user_id", m_blocked.id}}, m_me.token).status,
                 201);
        QCOMPARE(m_api->send("POST", "/blocks", {{"user_id", m_foreignBlocked.id}}, m_third.token)
                     .status,
                 201);

        // Tokens that were once real: one logged out, one whose account was deleted; tokens()
        // expects 401 for both.
        const Account gone = signUp(*m_api, uniqueEmail("gone"));
        QCOMPARE(m_api->send("POST", "/auth/logout", nullptr, gone.token).status, 200);
        m_revokedToken = gone.token;
        const Account deleted = signUp(*m_api, uniqueEmail("deleted"));
        QCOMPARE(m_api->send("DELETE", "/profile", {{"password", deleted.password}}, deleted.token)
                     .status,
                 200);
        m_deletedToken = deleted.token;

        // The picture of the stored data every refusal must leave as it is.
        QCOMPARE(m_service.stop(), 0);
        // The service was stopped first, with exit code 0 required, so the file is read at rest.
        m_before = dumpDatabase(m_service.dataDir() + "/velmora.sqlite3");
        m_mediaBefore = QDir(m_service.dataDir() + "/media").entryList(QDir::Files);
        // A sane dump has well over 20 rows after the setup above; a failed open yields one row
        // and stops the test here.
        QVERIFY(m_before.size() > 20);
        // The port is read again after the restart, as in expectRefusal.
        QVERIFY2(m_service.start(), qPrintable(m_service.output()));
        m_api = std::make_unique<Api>(m_service.port());
    }

    // Only signed-in rows; the body is valid and typed, so the Authorization header is the only
    // thing wrong and exactly 401 is expected.
    void tokens()
    {
        const std::vector<std::pair<std::string, std::string>> variants = {
            {"none", ""},
            {"empty bearer", "Bearer "},
            {"garbage", "Bearer not-a-token"},
            {"basic scheme", "Basic " + m_me.token},
            {"sql", "Bearer ' OR 1=1 --"},
            {"huge", "Bearer " + std::string(6000, 'A')},
            {"revoked", "Bearer " + m_revokedToken},
            {"deleted account", "Bearer " + m_deletedToken},
            {"token twice", "Bearer " + m_me.token + " " + m_me.token},
        };
        for (const Endpoint &e : endpoints()) {
            if (!e.authed)
                continue;
            // m_api->custom is called directly because send() can only build "Bearer " + token,
            // while these variants need whole header values.
            const std::string body = e.body == Body::Json ? validBody(e).dump() : std::string();
            for (const auto &[name, header] : variants) {
                std::vector<std::pair<std::string, std::string>> headers;
                if (!header.empty())
                    headers.emplace_back("Authorization", header);
                if (e.body == Body::Json)
                    headers.emplace_back("Content-Type", "application/json");
                // fill() puts in m_me's own ids, so a 401 cannot come from a foreign resource.
                expectRefusal(m_api->custom(e.method, fill(e.path), body, headers),
                              label(e) + " token " + name, 401);
            }
        }
        verifyNoFaults();
    }

    void malformedBodies()
    {
        // The explicit length 15 keeps the NUL inside the "nul" literal; a plain C string would
        // stop at it.
        const std::vector<std::pair<std::string, std::string>> bodies = {
            {"cut", "{\"email\": "},
            {"list", "[1, 2]"},
            {"text", "\"text\""},
            {"null", "null"},
            {"number", "42"},
            {"not utf-8", "{\"name\": \"\xff\xfe\"}"},
            {"lone surrogate", "{\"name\": \"\\ud800\"}"},
            {"trailing garbage", "{} x"},
            {"nested lists", nested(100000, false)},
            {"nested objects", nested(100000, true)},
            {"huge", "{\"name\": \"" + std::string(2 * 1024 * 1024, 'a') + "\"}"},
            {"nul", std::string("{\"name\": \"a\0b\"}", 15)},
        };
        for (const Endpoint &e : endpoints()) {
            if (e.body != Body::Json)
                continue;
            for (const auto &[name, body] : bodies) {
                // Unauthed rows go out without a token, so register and login are attacked as
                // anonymous clients.
                const std::string token = e.authed ? m_me.token : std::string();
                expectRefusal(send(e.method, fill(e.path), body, "application/json", token),
                              label(e) + " body " + name);
            }
            // JSON endpoints do not take form uploads, and vice versa below.
            expectRefusal(send(e.method, fill(e.path),
                               multipartBody("b0undary", {{"photos[]", image()}}),
                               "multipart/form-data; boundary=b0undary",
                               e.authed ? m_me.token : std::string()),
                          label(e) + " multipart");
        }
        verifyNoFaults();
    }

    // Text is spliced rather than set as a Json value so that raw JSON no Json value can carry,
    // such as 1e400 or 100000-deep nesting, reaches the service byte for byte.
    void hostileFieldValues()
    {
        for (const Endpoint &e : endpoints()) {
            for (const Field &f : e.fields) {
                for (const std::string &value : hostileValues(f.kind)) {
                    Json body = validBody(e);
                    // The marker is written as a string and, once dumped, found again with its
                    // quotes: "\"@@VALUE@@\"" is 11 characters, all replaced by the raw value.
                    body[f.name] = "@@VALUE@@";
                    std::string text = body.dump();
                    text.replace(text.find("\"@@VALUE@@\""), 11, value);
                    const std::string token = e.authed ? m_me.token : std::string();
                    // The value is cut to 40 characters in the label, so 100 KiB values do not
                    // flood the fault list.
                    expectRefusal(send(e.method, fill(e.path), text, "application/json", token),
                                  label(e) + " " + f.name + "=" + value.substr(0, 40));
                }
            }
        }
        verifyNoFaults();
    }

    void hostilePathIds()
    {
        // Ids that are negative, zero, beyond 64 bits, or not numbers at all, the percent escapes
        // sent as written.
        const std::vector<std::string> ids = {"-1",
                                              "0",
                                              "99999999999999999999",
                                              "9223372036854775807",
                                              "1%20OR%201=1",
                                              "1;DROP%20TABLE%20users",
                                              "..%2F..%2Fetc%2Fpasswd",
                                              "%00",
                                              "1e3",
                                              "0x10"};
        for (const Endpoint &e : endpoints()) {
            if (e.path.find('{') == std::string::npos)
                continue;
            const std::string body = e.body == Body::Json ? validBody(e).dump() : std::string();
            const std::string type = e.body == Body::Json ? "application/json" : "";
            for (const std::string &id : ids) {
                std::string path = e.path;
                // Replaces the placeholder braces and all, e.g. "/photos/{PHOTO}/primary" with
                // "-1" gives "/photos/-1/primary"; fill() then finds nothing left to replace.
                path.replace(path.find('{'), path.find('}') - path.find('{') + 1, id);
                expectRefusal(send(e.method, fill(path), body, type, m_me.token),
                              label(e) + " id " + id);
            }
            // Someone else's photo, conversation, message or block; a hidden person.
            expectRefusal(send(e.method, fill(e.path, true), body, type, m_me.token),
                          label(e) + " someone else's");
        }
        // Same conversation, but deleting the partner's message must be refused with exactly 403.
        expectRefusal(
            send("DELETE", "/messages/" + std::to_string(m_theirMessage), "", "", m_me.token),
            "DELETE the partner's message", 403);
        // A list mixing m_me's own photo with third's must be refused with exactly 422.
        expectRefusal(send("POST", "/photos/reorder",
                           Json{{"ids", {m_photo, m_foreignPhoto}}}.dump(), "application/json",
                           m_me.token),
                      "reorder with someone else's photo", 422);
        for (const char *path : {"/swipes", "/blocks", "/reports"}) {
            // One body carries both target_user_id and user_id so it serves all three paths; each
            // names m_me.
            Json body = {{"target_user_id", m_me.id},
                         {"user_id", m_me.id},
                         {"action", "like"},
                         {"reason", "spam"}};
            expectRefusal(send("POST", path, body.dump(), "application/json", m_me.token),
                          std::string(path) + " at oneself", 422);
        }
        verifyNoFaults();
    }

    void hostileQueries()
    {
        const std::string messages = "/matchups/" + std::to_string(m_matchup) + "/messages";
        // Every page value, including an empty one and one just past the signed 32-bit range, must
        // give exactly 422.
        for (const char *page : {"-1", "0", "abc", "99999999999", "1e3", "1%20OR%201%3D1", "",
                                 "2147483648", "%2e%2e%2f"})
            expectRefusal(send("GET", messages + "?page=" + page, "", "", m_me.token),
                          std::string("page ") + page, 422);
        // The boolean discover filters get a value that is neither true nor false, with a quote
        // and SQL comment.
        for (const char *flag : {"online", "verified", "common_interests"})
            expectRefusal(
                send("GET", std::string("/discover?") + flag + "=maybe'--", "", "", m_me.token),
                std::string("filter ") + flag, 422);
        verifyNoFaults();
    }

    void hostileUploads()
    {
        // Hand-built GIF and BMP headers for the "gif 65535 x 65535" and "bmp 50000 x 50000" cases
        // below.
        std::string gifHuge = "GIF89a";
        gifHuge += std::string("\xff\xff\xff\xff\x80\x00\x00", 7) + std::string(6, '\0')
                   + std::string(",\0\0\0\0\xff\xff\xff\xff\0\x02\x02\x44\x01\0;", 16);
        std::string bmpHuge = "BM" + std::string(12, '\0');
        bmpHuge += std::string("\x28\0\0\0\x50\xc3\0\0\x50\xc3\0\0\x01\0\x18\0", 16)
                   + std::string(24, '\0');
        const std::string png = image();
        // Each file is sent as x.png with image/png under the endpoint's own field name and must
        // give exactly 422.
        const std::vector<std::pair<std::string, std::string>> files = {
            {"text", "just some text"},
            {"empty", ""},
            {"html as png", "<html><img src=x onerror=alert(1)></html>"},
            {"svg", "<svg xmlns='http://www.w3.org/2000/svg' width='5000' height='5000'/>"},
            {"truncated png", png.substr(0, 60)},
            {"tiny png", image(8, 8)},
            {"png 50000 x 50000", pngHeaderOnly(50000, 50000)},
            {"png 5600 x 5600", pngHeaderOnly(5600, 5600)},
            {"gif 65535 x 65535", gifHuge},
            {"bmp 50000 x 50000", bmpHuge},
            {"11 MB", std::string(11 * 1024 * 1024, '\x89')},
        };
        for (const Endpoint &e : endpoints()) {
            if (e.body != Body::Multipart)
                continue;
            // POST /photos takes photos[]; the other upload rows take photo.
            const std::string field = e.path == "/photos" ? "photos[]" : "photo";
            for (const auto &[name, content] : files) {
                expectRefusal(m_api->upload(fill(e.path), {{field, content, "x.png", "image/png"}},
                                            m_me.token),
                              label(e) + " " + name, 422);
            }
            // A valid PNG under a field name the endpoint does not read.
            expectRefusal(
                m_api->upload(fill(e.path), {{"file", png, "x.png", "image/png"}}, m_me.token),
                label(e) + " wrong field", 422);
            // The body itself is well formed here; only the Content-Type header is broken.
            const std::vector<std::pair<std::string, std::string>> malformed = {
                {"no boundary", "multipart/form-data"},
                {"unknown boundary", "multipart/form-data; boundary=other"},
                {"empty boundary", "multipart/form-data; boundary="},
            };
            const std::string body = multipartBody("b0undary", {{field, png}});
            for (const auto &[name, type] : malformed)
                expectRefusal(send(e.method, fill(e.path), body, type, m_me.token),
                              label(e) + " " + name);
            const std::string type = "multipart/form-data; boundary=b0undary";
            // Here the header is right and the body is broken; the first case drops the
            // 14-character closing delimiter.
            for (const auto &[name, text] : std::vector<std::pair<std::string, std::string>>{
                     {"no closing boundary", body.substr(0, body.size() - 14)},
                     {"no part headers", "--b0undary\r\n\r\nxx\r\n--b0undary--\r\n"},
                     {"garbage", "\x01\x02\x03 not multipart at all"},
                     {"json", "{\"photos\": []}"},
                     {"huge part header", "--b0undary\r\nContent-Disposition: form-data; name=\""
                                              + field + "\"; filename=\"" + std::string(20000, 'a')
                                              + "\"\r\n\r\nnot a picture"
                                              + "\r\n--b0undary--\r\n"}})
                expectRefusal(send(e.method, fill(e.path), text, type, m_me.token),
                              label(e) + " " + name);
        }
        // Seven valid photos in one request must give exactly 422.
        std::vector<FilePart> seven;
        for (int i = 0; i < 7; ++i)
            seven.push_back({"photos[]", image(), "p.png", "image/png"});
        expectRefusal(m_api->upload("/photos", seven, m_me.token), "seven photos", 422);
        // A valid photo with a 5000-character body part must give exactly 422.
        expectRefusal(m_api->upload("/matchups/" + std::to_string(m_matchup) + "/photos",
                                    {{"photo", png, "p.png", "image/png"},
                                     {"body", std::string(5000, 'a'), "", "text/plain"}},
                                    m_me.token),
                      "photo message with an overlong text", 422);
        verifyNoFaults();
    }

    void hostileMediaNames()
    {
        // Traversal names, plain and percent-encoded, names shaped like 32 hex digits plus .jpg,
        // NUL tricks and an empty name.
        for (const char *name :
             {"../velmora.sqlite3", "..%2fvelmora.sqlite3", "%2e%2e%2fvelmora.sqlite3",
              "..%2f..%2f..%2fetc%2fpasswd", "0123456789abcdef0123456789abcdef.jpg",
              "0123456789ABCDEF0123456789ABCDEF.jpg", "%00.jpg",
              "0123456789abcdef0123456789abcdef.jpg%00.png", ""}) {
            // customAt is used here instead of custom; each name must give exactly 404.
            const Reply r = m_api->customAt("GET", std::string("/media/") + name, "", {});
            expectRefusal(r, std::string("media ") + name, 404);
        }
        verifyNoFaults();
    }

    void hostileHeaders()
    {
        // Index 1 is the POST /auth/login row; reordering endpoints() changes what this pass
        // attacks.
        const Endpoint login = endpoints()[1];
        const std::string body = validBody(login).dump();
        // The login body is valid, so each refusal is owed to its header set alone.
        const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>
            cases = {
                {"form type", {{"Content-Type", "application/x-www-form-urlencoded"}}},
                {"text type", {{"Content-Type", "text/plain"}}},
                {"gzip", {{"Content-Type", "application/json"}, {"Content-Encoding", "gzip"}}},
                {"other host", {{"Content-Type", "application/json"}, {"Host", "evil.example"}}},
                {"bad length", {{"Content-Type", "application/json"}, {"Content-Length", "12abc"}}},
            };
        for (const auto &[name, headers] : cases)
            expectRefusal(m_api->custom("POST", "/auth/login", body, headers), "login " + name);
        // Unsupported or unknown methods on a signed-in path; any 4xx is accepted.
        for (const char *method : {"OPTIONS", "TRACE", "PROPFIND", "BREW"})
            expectRefusal(send(method, "/auth/me", "", "", m_me.token), method);
        // Spoken raw: an HTTP client library has its own ideas about these.
        const std::string host = "Host: 127.0.0.1:" + std::to_string(m_service.port()) + "\r\n";
        for (const std::string &request :
             {"CONNECT /api/v1/auth/me HTTP/1.1\r\n" + host + "\r\n",
              "GET /api/v1/auth/me HTTP/9.9\r\n" + host + "\r\n",
              "GET /api/v1/auth/me\r\n" + host + "\r\n",
              "GET " + std::string(9000, 'a') + " HTTP/1.1\r\n" + host + "\r\n",
              "GET /api/v1/options HTTP/1.1\r\n" + host + "X-Long: " + std::string(9000, 'a')
                  + "\r\n\r\n",
              "POST /api/v1/auth/login HTTP/1.1\r\n" + host
                  + "Content-Type: application/json\r\nContent-Length: -5\r\n\r\n{}",
              "POST /api/v1/auth/login HTTP/1.1\r\n" + host
                  + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
                    "zz\r\n{}\r\n0\r\n\r\n"}) {
            // The answer is parsed as one reply and judged like every other request.
            const std::string answer = rawExchange(m_service.port(), request);
            expectRefusal(parseRaw(answer), "raw " + request.substr(0, 40));
            // One answer per request: the rest of a broken request is not taken for another.
            const auto second = answer.find("HTTP/1.1", 1);
            if (second != std::string::npos)
                m_faults.push_back("two answers to raw " + request.substr(0, 40));
        }
        verifyNoFaults();
    }

    // Last: the tally, and the stored data compared with the picture taken before the attacks.
    void refusedRequestsStoredNothing()
    {
        // Before comparing: the service is still up, still answers a valid request with 200, and
        // stops with exit code 0.
        QVERIFY(m_service.isRunning());
        QCOMPARE(m_api->get("/auth/me", m_me.token).status, 200);
        QCOMPARE(m_service.stop(), 0);
        const std::vector<std::string> after
            = dumpDatabase(m_service.dataDir() + "/velmora.sqlite3");
        std::vector<std::string> added;
        std::vector<std::string> removed;
        // Rows in `after` but not `m_before` are added, the reverse removed; set_difference needs
        // both ranges sorted, which dumpDatabase does.
        std::set_difference(after.begin(), after.end(), m_before.begin(), m_before.end(),
                            std::back_inserter(added));
        std::set_difference(m_before.begin(), m_before.end(), after.begin(), after.end(),
                            std::back_inserter(removed));
        std::string diff;
        for (const std::string &row : added)
            diff += "\n  + " + row.substr(0, 200);
        for (const std::string &row : removed)
            diff += "\n  - " + row.substr(0, 200);
        QVERIFY2(diff.empty(), diff.c_str());
        // Compares file names only, not their content.
        QCOMPARE(QDir(m_service.dataDir() + "/media").entryList(QDir::Files), m_mediaBefore);

        QString statuses;
        for (const auto &[status, count] : m_tally.byStatus)
            statuses += QStringLiteral(" %1×%2").arg(status).arg(count);
        // Printed whether or not anything failed, so a run shows how the table was answered.
        qInfo("attack table: %d requests, %d refused with 4xx and a message, %d 5xx, "
              "%d unanswered, %d crashes; statuses:%s",
              m_tally.requests, m_tally.refused, m_tally.serverErrors, m_tally.unanswered,
              m_tally.crashes, qPrintable(statuses));
        // Only 5xx answers and crashes fail here; every other fault already failed the slot where
        // it was found.
        QCOMPARE(m_tally.serverErrors, 0);
        QCOMPARE(m_tally.crashes, 0);
    }

private:
    ServiceProcess m_service;
    // Rebuilt after every restart, since the port is read again then.
    std::unique_ptr<Api> m_api;
    Account m_me, m_other, m_third, m_hidden, m_blocked, m_foreignBlocked;
    int64_t m_matchup = 0, m_foreignMatchup = 0;
    int64_t m_message = 0, m_theirMessage = 0, m_foreignMessage = 0;
    int64_t m_photo = 0, m_foreignPhoto = 0;
    std::string m_revokedToken, m_deletedToken;
    // Sorted rows taken in initTestCase with the service stopped; compared against a second dump
    // in refusedRequestsStoredNothing.
    std::vector<std::string> m_before;
    QStringList m_mediaBefore;
    Tally m_tally;
    // Filled by expectRefusal and hostileHeaders, emptied by verifyNoFaults at the end of each
    // slot.
    std::vector<std::string> m_faults;
};

VELMORA_TEST_GUILESS_MAIN(TestServiceAttack)
#include "tst_service_attack.moc"
