#include "service.h"

#include "clock.h"
#include "passwords.h"
#include "schema.h"
#include "validator.h"

#include <QDir>
#include <QFile>

#include <sys/socket.h>

#include <charconv>
#include <iostream>

namespace Http {

void json(httplib::Response &res, int status, const Json &body)
{
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

int64_t pathId(const httplib::Request &req, int index)
{
    const std::string text = req.matches[index].str();
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0)
        throw ApiError::notFound();
    return value;
}

Json body(const httplib::Request &req)
{
    return parseJsonObject(req.body);
}

} // namespace Http

static std::string openDataDir(const std::string &dir)
{
    if (!QDir().mkpath(QString::fromStdString(dir)))
        throw std::runtime_error("cannot create data folder " + dir);
    return dir;
}

Service::Service(Settings settings)
    : m_settings(std::move(settings))
    , m_db(std::make_unique<Database>(openDataDir(m_settings.dataDir) + "/velmora.sqlite3"))
    , m_media(m_settings.dataDir + "/media")
    , m_jobs(*m_db)
{
    Schema::apply(*m_db);

    const int threads = m_settings.threads;
    m_server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    m_server.set_payload_max_length(64 * 1024 * 1024);
    m_server.set_keep_alive_max_count(1000);
    m_server.set_tcp_nodelay(true);
    m_server.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (!res.body.empty())
            return;
        const char *message = "Что-то пошло не так.";
        switch (res.status) {
        case 400:
            message = "Некорректный запрос.";
            break;
        case 404:
            message = "Не найдено.";
            break;
        case 413:
            message = "Запрос слишком большой.";
            break;
        case 500:
            message = "Ошибка на сервере. Попробуйте позже.";
            break;
        default:
            break;
        }
        Json body = Json::object();
        body["message"] = message;
        Http::json(res, res.status, body);
    });
    m_server.set_exception_handler(
        [](const httplib::Request &req, httplib::Response &res, std::exception_ptr ep) {
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception &e) {
                std::cerr << req.method << " " << req.path << " failed: " << e.what() << std::endl;
            } catch (...) {
                std::cerr << req.method << " " << req.path << " failed" << std::endl;
            }
            Json body = Json::object();
            body["message"] = "Ошибка на сервере. Попробуйте позже.";
            Http::json(res, 500, body);
        });

    routesAccount();
    routesProfile();
    routesPhotos();
    routesReference();
    routesDiscover();
    routesChat();
    routesModeration();
    routesMedia();
    routesSite();
}

Service::~Service()
{
    stop();
}

int Service::bind()
{
    // The HTTP library listens with a tiny backlog; a burst of new connections would then wait
    // for SYN retries. The socket is kept so that its backlog can be raised after binding.
    int listener = -1;
    m_server.set_socket_options([&listener](socket_t sock) {
        listener = sock;
        httplib::default_socket_options(sock);
    });
    int port = m_settings.port;
    if (port == 0)
        port = m_server.bind_to_any_port("127.0.0.1");
    else if (!m_server.bind_to_port("127.0.0.1", port))
        port = -1;
    m_server.set_socket_options(httplib::default_socket_options);
    if (port > 0) {
        m_origin = "http://127.0.0.1:" + std::to_string(port);
        if (listener >= 0)
            ::listen(listener, SOMAXCONN);
    }
    return port;
}

bool Service::run()
{
    m_jobs.start();
    return m_server.listen_after_bind();
}

void Service::stop()
{
    m_server.stop();
    m_jobs.stop();
}

void Service::route(Method method, const std::string &pattern, Handler handler)
{
    auto wrapped
        = [handler = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
              try {
                  handler(req, res);
              } catch (const ApiError &e) {
                  Http::json(res, e.status(), e.body());
              }
          };
    switch (method) {
    case Method::Get:
        m_server.Get(pattern, wrapped);
        break;
    case Method::Post:
        m_server.Post(pattern, wrapped);
        break;
    case Method::Put:
        m_server.Put(pattern, wrapped);
        break;
    case Method::Patch:
        m_server.Patch(pattern, wrapped);
        break;
    case Method::Delete:
        m_server.Delete(pattern, wrapped);
        break;
    }
}

void Service::authed(Method method, const std::string &pattern, AuthedHandler handler)
{
    route(
        method, pattern,
        [this, handler = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
            const Auth auth = authenticate(req);
            handler(req, res, auth);
        });
}

Service::Auth Service::authenticate(const httplib::Request &req)
{
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0)
        throw ApiError::unauthenticated();
    const std::string digest = Passwords::tokenDigest(trimmed(header.substr(prefix.size())));

    ReadLock db(*m_db);
    Auth auth;
    int64_t userId = 0;
    {
        Query q = db->query("SELECT id, user_id FROM tokens WHERE token_hash = ?", digest);
        if (!q.next())
            throw ApiError::unauthenticated();
        auth.tokenId = q.i64(0);
        userId = q.i64(1);
    }
    auto me = People::load(db.db(), userId);
    if (!me)
        throw ApiError::unauthenticated();
    if (me->isBanned)
        throw ApiError::banned();
    const int64_t now = Clock::now();
    // Presence is kept to the minute; no write on every request.
    if (now - me->lastSeenAt >= 60) {
        db->run("UPDATE users SET last_seen_at = ? WHERE id = ?", now, me->id);
        me->lastSeenAt = now;
    }
    auth.me = std::move(*me);
    return auth;
}

std::string Service::issueToken(Database &db, int64_t userId, const std::string &deviceName)
{
    const std::string token = Passwords::newToken();
    db.run("INSERT INTO tokens (user_id, token_hash, device_name, created_at) VALUES (?, ?, ?, ?)",
           userId, Passwords::tokenDigest(token), deviceName, Clock::now());
    return token;
}

bool Service::passwordMatches(int64_t userId, const std::string &password)
{
    std::optional<std::string> stored;
    {
        ReadLock db(*m_db);
        Query q = db->query("SELECT password_hash FROM users WHERE id = ?", userId);
        if (q.next())
            stored = q.optText(0);
    }
    if (!stored) {
        Passwords::burn(m_settings.hashIterations);
        return false;
    }
    return Passwords::verify(password, *stored);
}

void Service::throttleLogin(const std::string &email)
{
    std::lock_guard<std::mutex> guard(m_loginMutex);
    auto it = m_loginFailures.find(email);
    if (it == m_loginFailures.end())
        return;
    if (Clock::now() - it->second.second > 300) {
        m_loginFailures.erase(it);
        return;
    }
    if (it->second.first >= 10)
        throw ApiError(429, "Слишком много попыток входа. Подождите несколько минут.");
}

void Service::noteLoginFailure(const std::string &email)
{
    std::lock_guard<std::mutex> guard(m_loginMutex);
    auto &entry = m_loginFailures[email];
    if (entry.first == 0)
        entry.second = Clock::now();
    ++entry.first;
    if (m_loginFailures.size() > 10000)
        m_loginFailures.clear();
}

void Service::routesMedia()
{
    route(Method::Get, R"(/media/([0-9a-f]{32}\.jpg))",
          [this](const httplib::Request &req, httplib::Response &res) {
              const std::string name = req.matches[1].str();
              QFile file(QString::fromStdString(m_media.pathOf(name)));
              if (!MediaStore::isValidName(name) || !file.open(QIODevice::ReadOnly))
                  throw ApiError::notFound();
              const QByteArray bytes = file.readAll();
              res.set_header("Cache-Control", "public, max-age=31536000, immutable");
              res.set_content(bytes.toStdString(), "image/jpeg");
          });
}
