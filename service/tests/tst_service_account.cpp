// Sign-up, sign-in and the token rules, over HTTP.
#include "service_fixture.h"
#include "support/test_registry.h"

#include <QTest>

using namespace Fixture;

// Every slot shares one service process and one client, both built once in initTestCase; slots
// make their accounts with uniqueEmail, so they do not clash on the shared data.
class TestServiceAccount : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before any test slot, so the port is known before any request is made.
    void initTestCase()
    {
        // On failure the service's captured output becomes the message, so a start-up error shows
        // up in the test log.
        QVERIFY2(m_service.start(), qPrintable(m_service.output()));
        // Built here, not in the constructor, because the port exists only once the process has
        // started.
        m_api = std::make_unique<Api>(m_service.port());
    }

    // The site pages the client links to answer as Russian HTML pages; others do not exist.
    void sitePages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::newRow("home") << "/" << 200 << "Вельмора";
        QTest::newRow("terms") << "/terms" << 200 << "Условия использования";
        QTest::newRow("privacy") << "/privacy" << 200 << "Политика конфиденциальности";
        QTest::newRow("rules") << "/rules" << 200 << "Правила сообщества";
        QTest::newRow("forgot password") << "/forgot-password" << 200 << "Восстановление пароля";
        // A path below a real page must not fall through to that page; the empty title is never
        // read, because non-200 rows return early.
        QTest::newRow("unknown") << "/terms/x" << 404 << "";
    }
    void sitePages()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, title);
        const Reply reply = m_api->getOutsideApi(path.toStdString());
        QCOMPARE(reply.status, status);
        // Only the status is checked for missing pages; their bodies are not pinned down.
        if (status != 200)
            return;
        // The exact text is compared, so the charset must be present and spelled just so.
        QCOMPARE(QString::fromStdString(reply.contentType),
                 QStringLiteral("text/html; charset=utf-8"));
        QVERIFY(QString::fromStdString(reply.raw).contains("<h1>" + title + "</h1>"));
        QVERIFY(QString::fromStdString(reply.raw).contains("lang=\"ru\""));
    }

    void signUpAnswersTokenAndAccount()
    {
        // The name carries spaces on both sides and the email mixed case, so the checks below show
        // that the name is trimmed and the email lowercased before storing.
        const Reply r = m_api->send("POST", "/auth/register",
                                    registration("  Вера  ", "New.Person@Example.org"));
        QCOMPARE(r.status, 201);
        // Only a lower bound on the token's length is checked, not its form.
        QVERIFY(r.body["token"].get<std::string>().size() >= 22);
        const Json &user = r.body["user"];
        QCOMPARE(user["name"], "Вера");
        QCOMPARE(user["email"], "new.person@example.org");
        QCOMPARE(user["profile"]["gender"], "female");
        // Only gender is sent; the test expects seeking to come back as male for a female sign-up.
        QCOMPARE(user["profile"]["seeking"], "male");
        QCOMPARE(user["profile"]["birthdate"], "1996-04-12");
        QCOMPARE(user["profile"]["is_onboarded"], false);
        QCOMPARE(user["profile"]["max_distance_preference"], 100);
        QVERIFY(user["photos"].is_array() && user["photos"].empty());

        // The new token must work at once and name the same id that the sign-up answer gave.
        const Reply me = m_api->get("/auth/me", r.body["token"]);
        QCOMPARE(me.status, 200);
        QCOMPARE(me.body["data"]["id"], user["id"]);
    }

    void signUpRefusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value"); // JSON text replacing the field; empty = removed
        QTest::addColumn<QString>("expectedField");

        QTest::newRow("name missing") << "name"
                                      << ""
                                      << "name";
        QTest::newRow("name blank") << "name"
                                    << "\"   \""
                                    << "name";
        // This row and the email-with-SQL row must end in an ordinary field refusal and nothing
        // else.
        QTest::newRow("name with sql") << "name"
                                       << "\"Robert'); DROP TABLE users;--\""
                                       << "name";
        QTest::newRow("name a number") << "name"
                                       << "42"
                                       << "name";
        QTest::newRow("email without at") << "email"
                                          << "\"vera.example.org\""
                                          << "email";
        QTest::newRow("email with sql") << "email"
                                        << "\"' OR 1=1 --\""
                                        << "email";
        // Seven characters is refused; the same 1234567 is refused again by passwordChange.
        QTest::newRow("password of 7") << "password"
                                       << "\"1234567\""
                                       << "password";
        QTest::newRow("password list") << "password"
                                       << "[\"secret-pass\"]"
                                       << "password";
        // A confirmation differing in one letter's case is reported on password, not on
        // password_confirmation.
        QTest::newRow("confirmation differs") << "password_confirmation"
                                              << "\"secret-pasS\""
                                              << "password";
        QTest::newRow("gender unknown") << "gender"
                                        << "\"robot\""
                                        << "gender";
        QTest::newRow("birthdate missing") << "birthdate"
                                           << ""
                                           << "birthdate";
        QTest::newRow("birthdate not a date") << "birthdate"
                                              << "\"2001-02-30\""
                                              << "birthdate";
        // A real, well-formed date that gives an age under 18 is still reported on birthdate.
        QTest::newRow("birthdate under 18") << "birthdate"
                                            << "\"2020-01-01\""
                                            << "birthdate";
        QTest::newRow("birthdate object") << "birthdate"
                                          << "{\"y\":1990}"
                                          << "birthdate";
    }

    // Each row starts from a valid registration with its own email and changes exactly one field.
    void signUpRefusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, expectedField);
        // Each row needs its own address, because the end of the test registers it for real.
        const std::string email = uniqueEmail("refused");
        Json body = registration("Вера", email);
        // An empty value removes the field. Any other value is parsed as JSON, so rows can send
        // numbers, lists or objects where strings are expected.
        if (value.isEmpty())
            body.erase(field.toStdString());
        else
            body[field.toStdString()] = Json::parse(value.toStdString());

        const Reply r = m_api->send("POST", "/auth/register", body);
        QCOMPARE(r.status, 422);
        QCOMPARE(QString::fromStdString(r.firstErrorField()), expectedField);
        QVERIFY(!r.message().empty());
        // Json is ordered_json, so begin() is the first field in the order the service wrote them,
        // and message() must be that field's first message.
        QCOMPARE(r.body["errors"].begin().value()[0].get<std::string>(), r.message());

        // Nothing was stored: the address is still free.
        QCOMPARE(m_api->send("POST", "/auth/register", registration("Вера", email)).status, 201);
    }

    // A well-formed date in the future is a wrong date, not a wrong format.
    void futureBirthdateAsksToCheckIt()
    {
        // Two far-future dates that are both well-formed, so the message must be the date-check
        // one and not a format complaint.
        for (const char *date : {"2999-01-01", "7670-04-12"}) {
            Json body = registration("Вера", uniqueEmail("future"));
            body["birthdate"] = date;
            const Reply r = m_api->send("POST", "/auth/register", body);
            QCOMPARE(r.status, 422);
            QCOMPARE(r.message(), "Проверьте дату рождения.");
        }
    }

    void refusalsComeInFormOrder()
    {
        // The name is empty, the email is nope, the gender is robot and the password is short,
        // while the birthdate is valid. That gives exactly four refused fields.
        Json body = registration("", "nope", "robot", "1990-01-01");
        body["password"] = "short";
        const Reply r = m_api->send("POST", "/auth/register", body);
        QCOMPARE(r.status, 422);
        std::vector<std::string> fields;
        // Keys are read in answer order, which ordered_json keeps, so the comparison checks the
        // order and not only which fields are present.
        for (const auto &[key, value] : r.body["errors"].items())
            fields.push_back(key);
        QCOMPARE(fields, (std::vector<std::string>{"name", "email", "password", "gender"}));
        // The top message is the first field's message, here the one for name.
        QCOMPARE(r.message(), "Как вас зовут?");
    }

    void emailTakenIgnoresCase()
    {
        const std::string email = uniqueEmail("taken");
        signUp(*m_api, email);
        std::string upper = email;
        // The stored address is lowercase, so an all-uppercase copy must still count as taken.
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        const Reply r = m_api->send("POST", "/auth/register", registration("Вера", upper));
        QCOMPARE(r.status, 422);
        QCOMPARE(r.firstErrorField(), "email");
        QCOMPARE(r.message(), "Этот email уже занят.");
    }

    void signIn()
    {
        const Account a = signUp(*m_api, uniqueEmail("signin"));
        // Spaces around the email are trimmed at sign-in as at sign-up, and each sign-in gets a
        // new token rather than the sign-up one.
        const Reply ok = m_api->send(
            "POST", "/auth/login",
            {{"email", " " + a.email + " "}, {"password", a.password}, {"device_name", "mobile"}});
        QCOMPARE(ok.status, 200);
        QCOMPARE(ok.body["user"]["id"], a.id);
        QVERIFY(ok.body["token"] != a.token);

        // The right password plus a trailing space fails, so passwords are compared as sent,
        // without trimming.
        const Reply wrong = m_api->send("POST", "/auth/login",
                                        {{"email", a.email}, {"password", "secret-pass "}});
        QCOMPARE(wrong.status, 422);
        QCOMPARE(wrong.message(), "Неверный email или пароль.");
        const Reply unknown = m_api->send("POST", "/auth/login",
                                          {{"email", "nobody@example.org"}, {"password", "x"}});
        QCOMPARE(unknown.status, 422);
        // An unknown email and a wrong password get the same message, so the answer does not tell
        // whether the address exists.
        QCOMPARE(unknown.message(), wrong.message());
    }

    void repeatedWrongPasswordsAreThrottled()
    {
        const Account a = signUp(*m_api, uniqueEmail("throttle"));
        const Json wrong = {{"email", a.email}, {"password", "not-the-password"}};
        // Ten failures in a row reach the limit: the eleventh try is held with 429 even though its
        // password is right.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(m_api->send("POST", "/auth/login", wrong).status, 422);
        const Reply held
            = m_api->send("POST", "/auth/login", {{"email", a.email}, {"password", a.password}});
        QCOMPARE(held.status, 429);
        QVERIFY(!held.message().empty());
        // Other accounts are not affected.
        const Account b = signUp(*m_api, uniqueEmail("throttle"));
        QCOMPARE(m_api->send("POST", "/auth/login", {{"email", b.email}, {"password", b.password}})
                     .status,
                 200);
    }

    // Failures count per e-mail and client address: a stranger elsewhere cannot lock the owner
    // out, a correct password clears the owner's count, and a flood of unknown e-mails holds the
    // flooding address rather than wiping the holds it earned.
    void throttleIsPerAddressAndCannotBeFlushed()
    {
        const Account owner = signUp(*m_api, uniqueEmail("owner"));
        // Sends a full HTTP/1.1 request by hand over a raw connection bound to the loopback
        // address `from`, so the service sees a different client address for each source.
        // Connection: close and an exact Content-Length let rawExchange read the whole answer
        // until the socket closes.
        auto login = [&](const std::string &from, const std::string &email,
                         const std::string &password) {
            const std::string body = Json{{"email", email}, {"password", password}}.dump();
            return parseRaw(
                rawExchange(m_service.port(),
                            "POST /api/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1:"
                                + std::to_string(m_service.port())
                                + "\r\nContent-Type: application/json\r\nConnection: close\r\n"
                                  "Content-Length: "
                                + std::to_string(body.size()) + "\r\n\r\n" + body,
                            from));
        };
        for (int i = 0; i < 10; ++i)
            QCOMPARE(login("127.0.0.2", owner.email, "guess-" + std::to_string(i)).status, 422);
        QCOMPARE(login("127.0.0.2", owner.email, owner.password).status, 429);
        QCOMPARE(login("127.0.0.1", owner.email, owner.password).status, 200);

        // The owner's own slips are forgiven by the right password.
        for (int i = 0; i < 9; ++i)
            QCOMPARE(login("127.0.0.3", owner.email, "slip").status, 422);
        QCOMPARE(login("127.0.0.3", owner.email, owner.password).status, 200);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(login("127.0.0.3", owner.email, "slip").status, 422);
        QCOMPARE(login("127.0.0.3", owner.email, owner.password).status, 200);

        int held = 0;
        // 150 distinct unknown emails from 127.0.0.2. Each answer may be a refusal or a hold, but
        // at least one hold must come.
        for (int i = 0; i < 150; ++i) {
            const int status
                = login("127.0.0.2", "nobody" + std::to_string(i) + "@example.org", "x").status;
            QVERIFY(status == 422 || status == 429);
            held += status == 429 ? 1 : 0;
        }
        QVERIFY(held > 0);
        QCOMPARE(login("127.0.0.2", owner.email, owner.password).status, 429);
        QCOMPARE(login("127.0.0.4", owner.email, owner.password).status, 200);
    }

    // Confirming a change with the password is guessing like any sign-in: a stolen token does
    // not give unlimited tries, and the count is the one sign-in uses.
    void passwordConfirmationsAreThrottled()
    {
        const Account a = signUp(*m_api, uniqueEmail("confirm"));
        const Json wrongChange = {{"current_password", "not-it-at-all"},
                                  {"password", "another-pass"},
                                  {"password_confirmation", "another-pass"}};
        // Five wrong password changes and five wrong deletions add up to ten failures, the same
        // count at which sign-in is held.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(m_api->send("PUT", "/settings/password", wrongChange, a.token).status, 422);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(m_api->send("DELETE", "/profile", {{"password", "not-it"}}, a.token).status,
                     422);
        // The correct password is held too, on a third endpoint, which shows that all three share
        // one count.
        const Reply held
            = m_api->send("PUT", "/settings/email",
                          {{"email", uniqueEmail("moved")}, {"password", a.password}}, a.token);
        QCOMPARE(held.status, 429);
        QVERIFY(!held.message().empty());
        // The shared count also holds a normal sign-in for this email from the same client
        // address.
        QCOMPARE(m_api->send("POST", "/auth/login", {{"email", a.email}, {"password", a.password}})
                     .status,
                 429);
        // The hold stops password checks only; the existing token keeps working.
        QCOMPARE(m_api->get("/auth/me", a.token).status, 200);
    }

    void tokenRules_data()
    {
        QTest::addColumn<QString>("header");
        // The empty row sends no Authorization header at all.
        QTest::newRow("none") << "";
        QTest::newRow("unknown") << "Bearer aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
        QTest::newRow("not bearer") << "Basic dXNlcjpwYXNz";
        QTest::newRow("sql") << "Bearer ' OR '1'='1";
    }

    void tokenRules()
    {
        QFETCH(QString, header);
        // A bare httplib client, not Api, so this test alone decides the Authorization header.
        httplib::Client client("127.0.0.1", m_service.port());
        httplib::Headers h;
        if (!header.isEmpty())
            h.emplace("Authorization", header.toStdString());
        const auto r = client.Get("/api/v1/auth/me", h);
        QVERIFY(r);
        QCOMPARE(r->status, 401);
        // Every row gets the same 401 message; Json::parse throws if the body is not JSON.
        QCOMPARE(Json::parse(r->body)["message"], "Нужно войти заново.");
    }

    void logoutRevokesOnlyThatToken()
    {
        const Account a = signUp(*m_api, uniqueEmail("logout"));
        // A second token for the same account, from a separate sign-in.
        const std::string second
            = m_api->send("POST", "/auth/login", {{"email", a.email}, {"password", a.password}})
                  .body["token"];
        // Logout takes no body, hence the null JSON.
        QCOMPARE(m_api->send("POST", "/auth/logout", nullptr, a.token).status, 200);
        QCOMPARE(m_api->get("/auth/me", a.token).status, 401);
        // Only the token used for logout is revoked; the other token for the account still works.
        QCOMPARE(m_api->get("/auth/me", second).status, 200);
    }

    void passwordChange()
    {
        const Account a = signUp(*m_api, uniqueEmail("pwd"));
        const std::string other
            = m_api->send("POST", "/auth/login", {{"email", a.email}, {"password", a.password}})
                  .body["token"];

        // A wrong current password is reported on current_password, apart from the new password's
        // own checks.
        const Reply wrong = m_api->send("PUT", "/settings/password",
                                        {{"current_password", "not-it"},
                                         {"password", "new-secret"},
                                         {"password_confirmation", "new-secret"}},
                                        a.token);
        QCOMPARE(wrong.status, 422);
        QCOMPARE(wrong.firstErrorField(), "current_password");
        // With the current password right, seven characters is refused on password, the same
        // minimum as at sign-up.
        const Reply shortOne = m_api->send("PUT", "/settings/password",
                                           {{"current_password", a.password},
                                            {"password", "1234567"},
                                            {"password_confirmation", "1234567"}},
                                           a.token);
        QCOMPARE(shortOne.status, 422);
        QCOMPARE(shortOne.firstErrorField(), "password");

        const Reply ok = m_api->send("PUT", "/settings/password",
                                     {{"current_password", a.password},
                                      {"password", "new-secret"},
                                      {"password_confirmation", "new-secret"}},
                                     a.token);
        QCOMPARE(ok.status, 200);
        // After a change, the token that made it stays valid while the account's other token is
        // revoked, the old password fails and the new one works.
        QCOMPARE(m_api->get("/auth/me", a.token).status, 200);
        QCOMPARE(m_api->get("/auth/me", other).status, 401);
        QCOMPARE(m_api->send("POST", "/auth/login", {{"email", a.email}, {"password", a.password}})
                     .status,
                 422);
        QCOMPARE(
            m_api->send("POST", "/auth/login", {{"email", a.email}, {"password", "new-secret"}})
                .status,
            200);
    }

    void emailChange()
    {
        const Account a = signUp(*m_api, uniqueEmail("mail"));
        const Account b = signUp(*m_api, uniqueEmail("mail"));
        // Another account's address is refused as taken even with the right password.
        const Reply taken = m_api->send("PUT", "/settings/email",
                                        {{"email", b.email}, {"password", a.password}}, a.token);
        QCOMPARE(taken.status, 422);
        QCOMPARE(taken.message(), "Этот email уже занят.");
        const Reply badPassword = m_api->send(
            "PUT", "/settings/email", {{"email", "fresh@example.org"}, {"password", "x"}}, a.token);
        QCOMPARE(badPassword.status, 422);
        QCOMPARE(badPassword.firstErrorField(), "password");
        // Spaces and case are removed before the new address is stored, as at sign-up.
        const Reply ok
            = m_api->send("PUT", "/settings/email",
                          {{"email", " Fresh@Example.org "}, {"password", a.password}}, a.token);
        QCOMPARE(ok.status, 200);
        QCOMPARE(m_api->get("/auth/me", a.token).body["data"]["email"], "fresh@example.org");
    }

    void accountDeletionRemovesData()
    {
        const Account a = signUp(*m_api, uniqueEmail("gone"));
        // Uploads one photo so that deletion can be shown to remove stored files as well as the
        // account.
        const Reply up
            = m_api->upload("/photos", {{"photos[]", image(), "a.png", "image/png"}}, a.token);
        QCOMPARE(up.status, 201);
        const std::string url = up.body["data"][0]["url"];
        QCOMPARE(m_api->fetch(url).status, 200);

        // A wrong password leaves everything in place; the token still works.
        QCOMPARE(m_api->send("DELETE", "/profile", {{"password", "wrong-one"}}, a.token).status,
                 422);
        QCOMPARE(m_api->get("/auth/me", a.token).status, 200);

        // After deletion the token is refused, the photo URL gives 404, sign-in fails and the
        // address can be registered again.
        QCOMPARE(m_api->send("DELETE", "/profile", {{"password", a.password}}, a.token).status,
                 200);
        QCOMPARE(m_api->get("/auth/me", a.token).status, 401);
        QCOMPARE(m_api->fetch(url).status, 404);
        QCOMPARE(m_api->send("POST", "/auth/login", {{"email", a.email}, {"password", a.password}})
                     .status,
                 422);
        // The address can be used again.
        QCOMPARE(m_api->send("POST", "/auth/register", registration("Вера", a.email)).status, 201);
    }

    void reportedByThreePeopleIsBanned()
    {
        const Account target = signUp(*m_api, uniqueEmail("banned"));
        // Three separate reporters, each with a fresh account, report the same target once each.
        for (int i = 0; i < 3; ++i) {
            const Account reporter = signUp(*m_api, uniqueEmail("reporter"));
            QCOMPARE(m_api
                         ->send("POST", "/reports", {{"user_id", target.id}, {"reason", "spam"}},
                                reporter.token)
                         .status,
                     201);
        }
        const Reply me = m_api->get("/auth/me", target.token);
        QCOMPARE(me.status, 403);
        QCOMPARE(me.body["code"], "account_banned");
        QVERIFY(!me.message().empty());
        // A ban also stops sign-in with the right password, with the same code as on /auth/me.
        const Reply login = m_api->send("POST", "/auth/login",
                                        {{"email", target.email}, {"password", target.password}});
        QCOMPARE(login.status, 403);
        QCOMPARE(login.body["code"], "account_banned");
    }

    void devices()
    {
        const Account a = signUp(*m_api, uniqueEmail("device"));
        const Json device = {{"token", "push-token-1"}, {"platform", "android"}};
        // Registering the same push token twice gives 201 both times, so a repeat is not refused.
        QCOMPARE(m_api->send("POST", "/devices", device, a.token).status, 201);
        QCOMPARE(m_api->send("POST", "/devices", device, a.token).status, 201);
        QCOMPARE(m_api->send("POST", "/devices", {{"token", "t"}, {"platform", "toaster"}}, a.token)
                     .status,
                 422);
        QCOMPARE(m_api->send("DELETE", "/devices", {{"token", "push-token-1"}}, a.token).status,
                 200);
        // Removing a device without a token field is refused.
        QCOMPARE(m_api->send("DELETE", "/devices", Json::object(), a.token).status, 422);
    }

    void stopsCleanlyAndKeepsData()
    {
        // A second process with its own temporary data folder, apart from m_service, so the fixed
        // address cannot collide with other tests.
        ServiceProcess service;
        QVERIFY(service.start());
        Api api(service.port());
        const Account a = signUp(api, "kept@example.org");
        QCOMPARE(api.send("PATCH", "/profile", {{"bio", "Сохранится"}}, a.token).status, 200);
        // Exit code 0 means the service stopped cleanly on SIGTERM; stop gives -1 if it did not
        // stop.
        QCOMPARE(service.stop(), 0);

        // The restart reuses the data folder but may get a new port, hence the new Api.
        QVERIFY(service.start());
        Api again(service.port());
        // Both the token issued before the restart and the saved bio must survive it.
        const Reply me = again.get("/auth/me", a.token);
        QCOMPARE(me.status, 200);
        QCOMPARE(me.body["data"]["profile"]["bio"], "Сохранится");
    }

private:
    // Started once for the whole class and shared by every slot except stopsCleanlyAndKeepsData.
    ServiceProcess m_service;
    std::unique_ptr<Api> m_api;
};

VELMORA_TEST_GUILESS_MAIN(TestServiceAccount)
#include "tst_service_account.moc"
