// Whatever a client sends, the answer is a 4xx with a message, never a 5xx, and a refused
// request leaves no trace.
#include "service_fixture.h"
#include "support/test_registry.h"

#include <QTest>

using namespace Fixture;

namespace {
// Used two ways: fields that accept only fixed values or formats must refuse it with 422, and free
// text fields must store it and give it back unchanged.
const char *const kSql = "'); DROP TABLE users; --";
}

// One service process and one fixture serve every test here. initTestCase builds the accounts, the
// matchup, the message and the photo, and snapshots m_me's /auth/me data in m_before. Several
// tests compare against that snapshot, so any test acting as m_me must leave its account data
// exactly as it was.
class TestServiceBadInput : public QObject
{
    Q_OBJECT

    static void verifyRefusal(const Reply &r)
    {
        // The raw reply is the failure text, so a failing run shows the whole response. A failed
        // check here returns only from this helper; the calling test keeps running after the
        // failure is recorded.
        QVERIFY2(r.status >= 400 && r.status < 500, r.raw.c_str());
        QVERIFY2(!r.message().empty(), r.raw.c_str());
        // rfind with position 0 is a prefix test, so a value such as "application/json;
        // charset=utf-8" also passes.
        QVERIFY(r.contentType.rfind("application/json", 0) == 0);
    }

    // The path with the placeholders MATCHUP, MESSAGE, PHOTO and USER filled in.
    std::string fill(QString path)
    {
        // QString::replace replaces every occurrence. With a photo id of 7,
        // "/photos/-PHOTO/primary" becomes "/photos/-7/primary"; "/blocks/USERx" becomes the real
        // user id followed by "x".
        path.replace("MATCHUP", QString::number(m_matchup));
        path.replace("MESSAGE", QString::number(m_message));
        path.replace("PHOTO", QString::number(m_photo));
        path.replace("USER", QString::number(m_other.id));
        return path.toStdString();
    }

private slots:
    // The order matters: m_me likes m_other first, so m_other's like is the one that completes the
    // pair, and only its reply carries the matchup.
    void initTestCase()
    {
        QVERIFY2(m_service.start(), qPrintable(m_service.output()));
        m_api = std::make_unique<Api>(m_service.port());
        const Json profile
            = {{"city", "Москва"}, {"seeking", "everyone"}, {"bio", "Исходный текст"}};
        // m_photo below reads photos[0], so the account that person() creates must come with at
        // least one photo.
        m_me = person(*m_api, uniqueEmail("me"), "female", "1991-01-01", profile);
        m_other = person(*m_api, uniqueEmail("other"), "male", "1991-01-01", profile);
        // This first like's reply is not checked; it only prepares the mutual like.
        m_api->send("POST", "/swipes", {{"target_user_id", m_other.id}, {"action", "like"}},
                    m_me.token);
        m_matchup = m_api
                        ->send("POST", "/swipes", {{"target_user_id", m_me.id}, {"action", "like"}},
                               m_other.token)
                        .body["matchup"]["id"];
        m_message = m_api
                        ->send("POST", "/matchups/" + std::to_string(m_matchup) + "/messages",
                               {{"body", "Исходное сообщение"}}, m_me.token)
                        .body["data"]["id"];
        // The same request is repeated for the snapshot below, which is taken last so that every
        // setup change is already part of it.
        m_photo = m_api->get("/auth/me", m_me.token).body["data"]["photos"][0]["id"];
        // This is the complete data object. Later comparisons fail on any changed field, not only
        // on the one a request targeted.
        m_before = m_api->get("/auth/me", m_me.token).body["data"];
    }

    // One row per endpoint that reads a body. Placeholders in the paths are filled at run time,
    // because the ids exist only after initTestCase.
    void malformedBodies_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        const QList<QPair<QString, QString>> endpoints = {
            {"POST", "/auth/register"},
            {"POST", "/auth/login"},
            {"PATCH", "/profile"},
            {"DELETE", "/profile"},
            {"PUT", "/settings/email"},
            {"PUT", "/settings/password"},
            {"POST", "/devices"},
            {"DELETE", "/devices"},
            {"POST", "/photos/reorder"},
            {"POST", "/blocks"},
            {"POST", "/reports"},
            {"POST", "/swipes"},
            {"POST", "/matchups/MATCHUP/messages"},
            {"POST", "/matchups/MATCHUP/gifts"},
            {"POST", "/messages/MESSAGE/reaction"},
        };
        for (const auto &[method, path] : endpoints)
            QTest::newRow(qPrintable(method + " " + path)) << method << path;
    }

    // Broken JSON, JSON that is not an object, and an object with every value of the wrong type.
    void malformedBodies()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        const std::string target = fill(path);
        // This gathers the field names of every endpoint in the table, each with a type that field
        // cannot take, so one object serves all rows. For a given endpoint, the keys it does not
        // use are just extra.
        const Json wrongTypes = {{"name", 1},
                                 {"email", Json::array()},
                                 {"password", true},
                                 {"password_confirmation", 5},
                                 {"gender", 0},
                                 {"birthdate", 1},
                                 {"current_password", nullptr},
                                 {"token", 1},
                                 {"platform", 2},
                                 {"ids", "1"},
                                 {"user_id", "1"},
                                 {"reason", 3},
                                 {"target_user_id", "x"},
                                 {"action", 1},
                                 {"body", Json::object()},
                                 {"gift", 1},
                                 {"reaction", 2},
                                 {"bio", 12},
                                 {"city", 5},
                                 {"height", "180"},
                                 {"interests", "1,2"},
                                 {"is_hidden", "yes"}};
        // The bodies are: a truncated object, an array, a bare string, null, raw bytes that are
        // not text, and the wrong-typed object. Each is sent raw, so the service receives exactly
        // these bytes.
        for (const std::string &body :
             {std::string("{\"name\": "), std::string("[1, 2]"), std::string("\"text\""),
              std::string("null"), std::string("\xff\xfe"), wrongTypes.dump()}) {
            // m_me's token goes with every row, including register and login, so being signed in
            // never turns a bad body into an accepted one.
            const Reply r = m_api->sendRaw(method.toStdString(), target, body, "application/json",
                                           m_me.token);
            verifyRefusal(r);
        }
        // The rows include DELETE /profile and PUT /settings/password. The unchanged snapshot
        // shows that none of those refused requests deleted or altered the account.
        QCOMPARE(m_api->get("/auth/me", m_me.token).body["data"], m_before);
    }

    // Every row must give 404: a path id that does not parse as a positive whole number, or a
    // well-formed id that names nothing, counts the same as a route that does not exist.
    void idsThatAreNotNumbers_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("photo word") << "DELETE"
                                    << "/photos/abc";
        // 23 digits, beyond the 19 digits of the largest 64-bit signed value, so the id must not
        // wrap or be cut to fit.
        QTest::newRow("photo huge") << "DELETE"
                                    << "/photos/99999999999999999999999";
        QTest::newRow("photo zero") << "POST"
                                    << "/photos/0/primary";
        // This is the real photo id with a minus sign in front; it must not reach m_me's photo.
        QTest::newRow("photo negative") << "POST"
                                        << "/photos/-PHOTO/primary";
        QTest::newRow("matchup sql") << "GET"
                                     << "/matchups/1%20OR%201=1/messages";
        QTest::newRow("matchup float") << "POST"
                                       << "/matchups/1.0/read";
        QTest::newRow("message word") << "DELETE"
                                      << "/messages/first";
        // A real user id with a trailing letter; it must not be read as its numeric prefix.
        QTest::newRow("block word") << "DELETE"
                                    << "/blocks/USERx";
        QTest::newRow("user word") << "GET"
                                   << "/users/me";
        // A number-shaped id that no matchup has; it gets the same 404 as the malformed ones.
        QTest::newRow("unknown matchup") << "GET"
                                         << "/matchups/424242/messages";
        QTest::newRow("unknown route") << "GET"
                                       << "/nothing/here";
    }

    void idsThatAreNotNumbers()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        const Reply r
            = m_api->sendRaw(method.toStdString(), fill(path), "", "application/json", m_me.token);
        QCOMPARE(r.status, 404);
        verifyRefusal(r);
    }

    // Each row names a field whose value the service checks against a fixed set or a format. Rows
    // cover profile, settings, login, swipes, reports, gifts, reactions and devices.
    void sqlInConstrainedFields_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("field");
        QTest::newRow("city") << "PATCH"
                              << "/profile"
                              << "city";
        QTest::newRow("goal") << "PATCH"
                              << "/profile"
                              << "relationship_goal";
        QTest::newRow("seeking") << "PATCH"
                                 << "/profile"
                                 << "seeking";
        QTest::newRow("name") << "PATCH"
                              << "/profile"
                              << "name";
        QTest::newRow("email") << "PUT"
                               << "/settings/email"
                               << "email";
        QTest::newRow("login email") << "POST"
                                     << "/auth/login"
                                     << "email";
        QTest::newRow("swipe action") << "POST"
                                      << "/swipes"
                                      << "action";
        QTest::newRow("report reason") << "POST"
                                       << "/reports"
                                       << "reason";
        QTest::newRow("gift") << "POST"
                              << "/matchups/MATCHUP/gifts"
                              << "gift";
        QTest::newRow("reaction") << "POST"
                                  << "/messages/MESSAGE/reaction"
                                  << "reaction";
        QTest::newRow("platform") << "POST"
                                  << "/devices"
                                  << "platform";
    }

    void sqlInConstrainedFields()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, field);
        // This is a body that is otherwise valid for the non-PATCH rows, using m_me's real email
        // and password, so only the field under test is wrong. Each endpoint reads the keys it
        // needs.
        Json body
            = {{"email", m_me.email},  {"password", m_me.password}, {"target_user_id", m_other.id},
               {"action", "like"},     {"user_id", m_other.id},     {"reason", "spam"},
               {"gift", "rose"},       {"reaction", "❤️"},      {"token", "t"},
               {"platform", "android"}};
        // The profile request carries only the one field under test, so no other profile value is
        // sent along with it.
        if (method == "PATCH")
            body = Json::object();
        body[field.toStdString()] = kSql;
        const Reply r = m_api->send(method.toStdString(), fill(path), body, m_me.token);
        // The status must be exactly 422, a validation refusal, and not just any 4xx.
        QCOMPARE(r.status, 422);
        verifyRefusal(r);
        // For the email and login rows this proves that the stored email did not change.
        QCOMPARE(m_api->get("/auth/me", m_me.token).body["data"], m_before);
    }

    // Free text is text: stored and given back exactly, with no effect on the data around it.
    void sqlInFreeTextIsKeptVerbatim()
    {
        // A separate account, so the bio change does not disturb m_me's snapshot. Its name
        // contains an apostrophe.
        const Account a
            = signUp(*m_api, uniqueEmail("free"), "female", "1990-01-01", "Д'Артаньяна");
        // To kSql this adds a double quote, a semicolon, comment markers, the % and _ wildcards
        // and a backslash, each of which must come back unchanged.
        const std::string text = std::string(kSql) + " \" ; -- /* */ %_ \\";
        const Reply saved = m_api->send("PATCH", "/profile", {{"bio", text}}, a.token);
        QCOMPARE(saved.status, 200);
        QCOMPARE(saved.body["data"]["profile"]["bio"], text);
        QCOMPARE(saved.body["data"]["name"], "Д'Артаньяна");

        const std::string path = "/matchups/" + std::to_string(m_matchup) + "/messages";
        // The message goes into the shared matchup. Reading it back as m_other checks the other
        // side of the conversation.
        QCOMPARE(m_api->send("POST", path, {{"body", text}}, m_me.token).status, 201);
        // Messages come newest first, so index 0 is the one just sent.
        QCOMPARE(m_api->get(path, m_other.token).body["data"][0]["body"], text);
        QCOMPARE(m_api
                     ->send("POST", "/reports",
                            {{"user_id", m_other.id}, {"reason", "other"}, {"description", text}},
                            a.token)
                     .status,
                 201);
        // Signing in after all of this shows that the stored accounts still work.
        QCOMPARE(
            m_api->send("POST", "/auth/login", {{"email", m_me.email}, {"password", m_me.password}})
                .status,
            200);
    }

    void partlyInvalidProfileChangesNothing()
    {
        // bio and city are valid, while height 999 and eleven interests are not. The request must
        // be refused as a whole.
        const Reply r = m_api->send("PATCH", "/profile",
                                    {{"bio", "Новый текст"},
                                     {"height", 999},
                                     {"city", "Казань"},
                                     {"interests", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}},
                                    m_me.token);
        QCOMPARE(r.status, 422);
        std::vector<std::string> fields;
        for (const auto &[key, value] : r.body["errors"].items())
            fields.push_back(key);
        // The errors object must name exactly the two bad fields, in this key order, and no valid
        // field.
        QCOMPARE(fields, (std::vector<std::string>{"height", "interests"}));
        // The snapshot still holds the original bio and city, so the valid fields were not applied
        // on their own either.
        QCOMPARE(m_api->get("/auth/me", m_me.token).body["data"], m_before);
    }

    // Each row pairs a raw JSON change with its expected status: out-of-range, non-integer,
    // crossed, unknown and duplicate values are refused, while clearing with null, an accepted
    // distance and an unknown key pass.
    void profileRangesAndClearing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("status");
        QTest::newRow("height low") << "{\"height\": 99}" << 422;
        QTest::newRow("height float") << "{\"height\": 180.5}" << 422;
        QTest::newRow("height cleared") << "{\"height\": null}" << 200;
        QTest::newRow("ages crossed")
            << "{\"min_age_preference\": 40, \"max_age_preference\": 30}" << 422;
        QTest::newRow("age 17") << "{\"min_age_preference\": 17}" << 422;
        QTest::newRow("distance 0") << "{\"max_distance_preference\": 0}" << 422;
        QTest::newRow("distance 500") << "{\"max_distance_preference\": 500}" << 200;
        QTest::newRow("unknown interest") << "{\"interests\": [999]}" << 422;
        QTest::newRow("repeated interest") << "{\"interests\": [1, 1]}" << 422;
        // 501 copies of a letter that takes two bytes in UTF-8, which is 501 characters and 1002
        // bytes.
        QTest::newRow("bio 501") << QString("{\"bio\": \"%1\"}").arg(QString(501, u'ё')) << 422;
        QTest::newRow("unknown key ignored") << "{\"karma\": 100}" << 200;
    }

    void profileRangesAndClearing()
    {
        QFETCH(QString, change);
        QFETCH(int, status);
        // A fresh account per row, so no row sees another row's change and m_me stays untouched.
        const Account a = signUp(*m_api, uniqueEmail("ranges"));
        const Reply r = m_api->sendRaw("PATCH", "/profile", change.toStdString(),
                                       "application/json", a.token);
        QCOMPARE(r.status, status);
        // Successful rows are not checked for the error shape.
        if (status != 200)
            verifyRefusal(r);
    }

private:
    ServiceProcess m_service;
    // This is a pointer because Api needs the port, which is known only after the service starts.
    std::unique_ptr<Api> m_api;
    Account m_me;
    Account m_other;
    int64_t m_matchup = 0;
    int64_t m_message = 0;
    int64_t m_photo = 0;
    // The /auth/me data of m_me, taken at the end of setup.
    Json m_before;
};

VELMORA_TEST_GUILESS_MAIN(TestServiceBadInput)
#include "tst_service_bad_input.moc"
