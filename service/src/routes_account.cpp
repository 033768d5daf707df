/*
 * Registers the account routes: sign-up, sign-in, sign-out, the current user, device tokens, email
 * and password changes, and account deletion. Each handler reads the body into a Validator,
 * records failures with v.fail, and calls v.check() before it touches the database. Reads run
 * under a ReadLock and writes inside a Transaction. The reply is built from the transaction's
 * connection before commit, so it reflects the rows just written. Account deletion removes the
 * media files only after its commit succeeds.
 */
#include "service.h"

#include "clock.h"
#include "field_rules.h"
#include "passwords.h"
#include "reference_data.h"
#include "validator.h"

void Service::routesAccount()
{
    route(Method::Post, "/api/v1/auth/register",
          [this](const httplib::Request &req, httplib::Response &res) {
              const Json body = Http::body(req);
              Validator v(body);
              const auto name = AccountRules::name(v, "name");
              const auto email = AccountRules::email(v, "email");
              const auto password = AccountRules::newPassword(v, "password", body);
              const auto gender = v.text("gender", "Выберите пол.");
              if (gender && !Reference::find(Reference::genders(), *gender))
                  v.fail("gender", "Выберите пол из списка.");
              const auto birthdate = v.text("birthdate", "Укажите дату рождения.");
              if (birthdate) {
                  // ageOn runs before the date is known to be valid, but its result is used only
                  // when isValidDate passes. Ages 18 to 100 inclusive are accepted.
                  const int age = Clock::ageOn(*birthdate);
                  if (!Clock::isValidDate(*birthdate))
                      v.fail("birthdate", "Укажите дату рождения в виде ГГГГ-ММ-ДД.");
                  else if (age < 0)
                      v.fail("birthdate", "Проверьте дату рождения.");
                  else if (age < 18)
                      v.fail("birthdate", "Сервис только для тех, кому уже есть 18.");
                  else if (age > 100)
                      v.fail("birthdate", "Проверьте дату рождения.");
              }
              // "mobile" is used when the field is absent; a field that is present but too long or
              // carries control characters fails instead of falling back.
              std::string device = "mobile";
              if (v.has("device_name")) {
                  const auto d = v.text("device_name", "");
                  if (d && (textLength(*d) > 100 || hasControlChars(*d, false)))
                      v.fail("device_name", "Неверное имя устройства.");
                  else if (d)
                      device = *d;
              }
              v.check();

              // The hash is computed before the Transaction opens, so the iterations run outside
              // it.
              const std::string hash = Passwords::hash(*password, m_settings.hashIterations);
              Transaction tx(*m_db);
              // The check and the insert run in the same transaction.
              if (tx->scalar("SELECT 1 FROM users WHERE email = ?", *email))
                  throw ApiError::field("email", "Этот email уже занят.");
              const int64_t now = Clock::now();
              // The seeking column is set from the chosen gender: "female" gives "male", and the
              // only other value that passed validation, "male", gives "female".
              tx->run("INSERT INTO users (email, password_hash, name, gender, birthdate, seeking,"
                      " last_seen_at, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      *email, hash, *name, *gender, *birthdate,
                      *gender == "female" ? "male" : "female", now, now);
              const int64_t id = tx->lastInsertId();
              const std::string token = issueToken(tx.db(), id, device);
              Json answer = Json::object();
              answer["token"] = token;
              answer["user"] = presenter(tx.db()).me(*People::load(tx.db(), id));
              tx.commit();
              Http::json(res, 201, answer);
          });

    route(Method::Post, "/api/v1/auth/login",
          [this](const httplib::Request &req, httplib::Response &res) {
              const Json body = Http::body(req);
              Validator v(body);
              const auto email = v.text("email", "Введите email.");
              const auto password = v.text("password", "Введите пароль.");
              if (v.has("device_name") && !body["device_name"].is_string())
                  v.fail("device_name", "Неверное имя устройства.");
              v.check();
              const std::string key = lowerAscii(trimmed(*email));
              // The throttle is consulted before any lookup, and it is keyed on both the email and
              // the caller's address.
              m_loginThrottle.check(key, req.remote_addr, Clock::now());

              std::optional<int64_t> id;
              {
                  // The block ends the ReadLock before passwordMatches runs.
                  ReadLock db(*m_db);
                  id = db->scalar("SELECT id FROM users WHERE email = ?", key);
              }
              if (!id || !passwordMatches(*id, *password)) {
                  // For an unknown email, burn spends the same hash iterations that a real check
                  // would, and both failures throw the same message, so the two cases look alike
                  // to the caller.
                  if (!id)
                      Passwords::burn(m_settings.hashIterations);
                  m_loginThrottle.failed(key, req.remote_addr, Clock::now());
                  throw ApiError::field("email", "Неверный email или пароль.");
              }
              m_loginThrottle.succeeded(key, req.remote_addr);
              Transaction tx(*m_db);
              const auto me = People::load(tx.db(), *id);
              // The user may be gone by the time the transaction opens; the answer is then the
              // same as for a wrong password.
              if (!me)
                  throw ApiError::field("email", "Неверный email или пароль.");
              // The ban is reported only after the password matched.
              if (me->isBanned)
                  throw ApiError::banned();
              // The is_string check above makes get<std::string> safe here. Unlike registration,
              // an overlong name is cut to 100 rather than refused.
              const std::string device = body.contains("device_name")
                                             ? body["device_name"].get<std::string>()
                                             : "mobile";
              Json answer = Json::object();
              answer["token"] = issueToken(tx.db(), *id, truncatedText(device, 100));
              answer["user"] = presenter(tx.db()).me(*me);
              tx.commit();
              Http::json(res, 200, answer);
          });

    authed(Method::Post, "/api/v1/auth/logout",
           [this](const httplib::Request &, httplib::Response &res, const Auth &auth) {
               Transaction tx(*m_db);
               // Only the token used for this request is removed; the user's other sessions stay.
               tx->run("DELETE FROM tokens WHERE id = ?", auth.tokenId);
               tx.commit();
               Http::json(res, 200, {{"message", "Вы вышли из аккаунта."}});
           });

    authed(Method::Get, "/api/v1/auth/me",
           [this](const httplib::Request &, httplib::Response &res, const Auth &auth) {
               ReadLock db(*m_db);
               Http::json(res, 200, {{"data", presenter(db.db()).me(auth.me)}});
           });

    // Shared by adding and removing a device. The token must be non-empty, at most 4096 bytes and
    // free of control characters; the platform is read and checked only when withPlatform is set.
    auto deviceFields = [](const httplib::Request &req, bool withPlatform) {
        const Json body = Http::body(req);
        Validator v(body);
        const auto token = v.text("token", "Не передан токен устройства.");
        if (token && (token->empty() || token->size() > 4096 || hasControlChars(*token, false)))
            v.fail("token", "Неверный токен устройства.");
        std::string platform;
        if (withPlatform) {
            const auto p = v.text("platform", "Не указана платформа.");
            static const std::vector<std::string> known
                = {"android", "ios", "web", "windows", "linux", "macos"};
            if (p && std::find(known.begin(), known.end(), *p) == known.end())
                v.fail("platform", "Неизвестная платформа.");
            platform = p.value_or("");
        }
        v.check();
        return std::make_pair(*token, platform);
    };

    authed(Method::Post, "/api/v1/devices",
           [this, deviceFields](const httplib::Request &req, httplib::Response &res,
                                const Auth &auth) {
               const auto [token, platform] = deviceFields(req, true);
               Transaction tx(*m_db);
               // Registering the same token again for the same user only updates its platform, so
               // repeated calls do not add rows.
               tx->run("INSERT INTO devices (user_id, token, platform, created_at)"
                       " VALUES (?, ?, ?, ?) ON CONFLICT (user_id, token)"
                       " DO UPDATE SET platform = excluded.platform",
                       auth.me.id, token, platform, Clock::now());
               tx.commit();
               Http::json(res, 201, {{"message", "Устройство зарегистрировано."}});
           });

    authed(Method::Delete, "/api/v1/devices",
           [this, deviceFields](const httplib::Request &req, httplib::Response &res,
                                const Auth &auth) {
               const auto [token, platform] = deviceFields(req, false);
               Transaction tx(*m_db);
               // Removing a token that is not stored still answers 200.
               tx->run("DELETE FROM devices WHERE user_id = ? AND token = ?", auth.me.id, token);
               tx.commit();
               Http::json(res, 200, {{"message", "Устройство удалено."}});
           });

    authed(
        Method::Put, "/api/v1/settings/email",
        [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
            const Json body = Http::body(req);
            Validator v(body);
            const auto email = AccountRules::email(v, "email");
            const auto password = v.text("password", "Введите пароль.");
            v.check();
            if (!confirmPassword(auth, req, *password))
                throw ApiError::field("password", "Неверный пароль.");
            Transaction tx(*m_db);
            // The user's own row is excluded, so resubmitting the current email passes.
            if (tx->scalar("SELECT 1 FROM users WHERE email = ? AND id != ?", *email, auth.me.id))
                throw ApiError::field("email", "Этот email уже занят.");
            tx->run("UPDATE users SET email = ? WHERE id = ?", *email, auth.me.id);
            Json answer = Json::object();
            answer["message"] = "Почта обновлена.";
            answer["data"] = presenter(tx.db()).me(*People::load(tx.db(), auth.me.id));
            tx.commit();
            Http::json(res, 200, answer);
        });

    authed(Method::Put, "/api/v1/settings/password",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const Json body = Http::body(req);
               Validator v(body);
               const auto current = v.text("current_password", "Введите текущий пароль.");
               const auto password = AccountRules::newPassword(v, "password", body);
               v.check();
               if (!confirmPassword(auth, req, *current))
                   throw ApiError::field("current_password", "Текущий пароль неверный.");
               const std::string hash = Passwords::hash(*password, m_settings.hashIterations);
               Transaction tx(*m_db);
               tx->run("UPDATE users SET password_hash = ? WHERE id = ?", hash, auth.me.id);
               // Other devices have to sign in again with the new password.
               tx->run("DELETE FROM tokens WHERE user_id = ? AND id != ?", auth.me.id,
                       auth.tokenId);
               tx.commit();
               Http::json(res, 200, {{"message", "Пароль обновлён."}});
           });

    authed(Method::Delete, "/api/v1/profile",
           [this](const httplib::Request &req, httplib::Response &res, const Auth &auth) {
               const Json body = Http::body(req);
               Validator v(body);
               const auto password = v.text("password", "Введите пароль.");
               v.check();
               if (!confirmPassword(auth, req, *password))
                   throw ApiError::field("password", "Неверный пароль.");
               // File names are gathered inside the transaction but removed from media only after
               // commit, so a failed commit leaves the files in place.
               std::vector<std::string> files;
               Transaction tx(*m_db);
               const int64_t me = auth.me.id;
               {
                   // ?1 binds the one parameter in every branch. The message part collects photos
                   // from both sides of each of the user's matchups, not only those the user sent.
                   Query q = tx->query(
                       "SELECT file FROM photos WHERE user_id = ?1"
                       " UNION ALL SELECT file FROM verifications WHERE user_id = ?1"
                       " UNION ALL SELECT m.photo_file FROM messages m"
                       "   JOIN matchups x ON x.id = m.matchup_id"
                       "   WHERE (x.user_a = ?1 OR x.user_b = ?1) AND m.photo_file IS NOT NULL",
                       me);
                   while (q.next())
                       files.push_back(q.text(0));
               }
               // Runs before the user row is deleted, while the subqueries can still find the
               // user's verifications and matchups by user id.
               tx->run("DELETE FROM jobs WHERE (kind = 'welcome' AND subject_id = ?1)"
                       " OR (kind = 'review' AND subject_id IN"
                       "   (SELECT id FROM verifications WHERE user_id = ?1))"
                       " OR (kind = 'reply' AND subject_id IN"
                       "   (SELECT id FROM matchups WHERE user_a = ?1 OR user_b = ?1))",
                       me);
               tx->run("DELETE FROM users WHERE id = ?", me);
               tx.commit();
               m_media.remove(files);
               Http::json(res, 200, {{"message", "Аккаунт удалён."}});
           });
}
