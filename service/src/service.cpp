#include "service.h"

#include "clock.h"
#include "json_out.h"
#include "passwords.h"
#include "photo_painter.h"
#include "request_gate.h"
#include "schema.h"
#include "validator.h"

#include <QDir>

#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string_view>
#include <tuple>

namespace Http {

void json(httplib::Response &res, int status, const Json &body)
{
    jsonText(res, status, dumpJson(body));
}

void jsonText(httplib::Response &res, int status, std::string body)
{
    res.status = status;
    // As set_content does, without copying the body.
    res.body = std::move(body);
    const auto types = res.headers.equal_range("Content-Type");
    res.headers.erase(types.first, types.second);
    res.set_header("Content-Type", "application/json; charset=utf-8");
}

void error(httplib::Response &res, const ApiError &e)
{
    json(res, e.status(), e.body());
    if (e.retryAfter() > 0)
        res.set_header("Retry-After", std::to_string(e.retryAfter()));
}

int64_t pathId(const httplib::Request &req, int index)
{
    const auto value = parsePositive(req.matches[index].str());
    if (!value)
        throw ApiError::notFound();
    return *value;
}

Json body(const httplib::Request &req)
{
    // A chunked body has no length to check before it is read.
    if (req.body.size() > RequestGate::kMaxJsonBytes)
        throw ApiError(413, "Запрос слишком большой.");
    return parseJsonObject(req.body);
}

} // namespace Http

// The data folder holds password hashes, tokens and private photos: the user alone may enter it,
// whatever the umask and whoever made the folder before.
static std::string openDataDir(const std::string &dir)
{
    if (!QDir().mkpath(QString::fromStdString(dir)) || ::chmod(dir.c_str(), 0700) != 0)
        throw std::runtime_error("cannot create data folder " + dir);
    return dir;
}

Service::Service(Settings settings)
    : m_settings(std::move(settings))
    , m_db(std::make_unique<Database>(openDataDir(m_settings.dataDir) + "/velmora.sqlite3"))
    , m_media(m_settings.dataDir + "/media", std::chrono::milliseconds(m_settings.decodeWaitMs))
    , m_jobs(*m_db)
{
    m_db->setMessagesListener([this](const std::vector<int64_t> &rows, uint64_t generation) {
        m_messages.changed(rows, generation);
    });
    Schema::apply(*m_db);

    const auto threads = static_cast<size_t>(m_settings.threads);
    m_server.new_task_queue
        = [threads] { return new ConnectionPool(threads, std::max<size_t>(threads, 512)); };
    GuardedServer::Limits limits;
    limits.requestRead = std::chrono::milliseconds(m_settings.readTimeoutMs);
    limits.connectionsPerAddress = static_cast<size_t>(m_settings.connectionsPerAddress);
    m_server.setLimits(limits);
    m_server.set_payload_max_length(RequestGate::kMaxMultipartBytes);
    m_server.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        try {
            GuardedServer::limitBody(RequestGate::check(req, m_port));
            // The library reads no body for these, so they can be answered right here.
            if ((req.method == "GET" || req.method == "HEAD") && dispatchGet(req, res))
                return httplib::Server::HandlerResponse::Handled;
            return httplib::Server::HandlerResponse::Unhandled;
        } catch (const ApiError &e) {
            // The body, if any, is left unread: the connection cannot carry another request.
            Http::error(res, e);
            res.set_header("Connection", "close");
            GuardedServer::closeAfterResponse();
            return httplib::Server::HandlerResponse::Handled;
        }
    });
    m_server.set_keep_alive_max_count(1000);
    m_server.set_tcp_nodelay(true);
    m_server.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (!res.body.empty())
            return;
        // The HTTP layer refused the request itself (malformed, unknown route, too large): what
        // follows on the connection cannot be trusted to start a new request. It calls every
        // body it could not read malformed, also one past its limit or one that came too slowly.
        res.status = GuardedServer::readFailureStatus(res.status);
        res.set_header("Connection", "close");
        GuardedServer::closeAfterResponse();
        const char *message = "Что-то пошло не так.";
        switch (res.status) {
        case 400:
            message = "Некорректный запрос.";
            break;
        case 404:
            message = "Не найдено.";
            break;
        case 408:
            message = "Запрос не пришёл целиком вовремя.";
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
        m_port = port;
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
                  Http::error(res, e);
              }
          };
    switch (method) {
    case Method::Get:
        m_getRoutes.push_back(GetRoute::make(pattern, wrapped));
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

Service::GetRoute Service::GetRoute::make(const std::string &pattern, Handler handler)
{
    GetRoute route;
    route.pattern = std::regex(pattern);
    route.handler = std::move(handler);
    // The text every match starts with: up to the first special character, without the one
    // before a quantifier.
    const size_t special = pattern.find_first_of("\\^$.|?*+()[]{}");
    route.literal = special == std::string::npos;
    route.prefix = pattern.substr(0, special);
    if (!route.literal && !route.prefix.empty()
        && std::string_view("?*+{").find(pattern[special]) != std::string_view::npos)
        route.prefix.pop_back();
    return route;
}

bool Service::dispatchGet(const httplib::Request &req, httplib::Response &res)
{
    // The routes in the order they were added, as the library tries them, but each regular
    // expression only where the path starts as its matches must.
    for (const GetRoute &route : m_getRoutes) {
        if (route.literal) {
            if (req.path != route.prefix)
                continue;
        } else {
            if (req.path.compare(0, route.prefix.size(), route.prefix) != 0)
                continue;
            // The request is the library's own, not a constant; its matches are what the
            // handlers read their path parameters from.
            auto &request = const_cast<httplib::Request &>(req);
            if (!std::regex_match(request.path, request.matches, route.pattern))
                continue;
        }
        route.handler(req, res);
        tagAnswer(req, res);
        return true;
    }
    return false;
}

void Service::tagAnswer(const httplib::Request &req, httplib::Response &res)
{
    // A JSON answer carries a tag of its bytes; asked again with that tag (a client looking for
    // news), the same answer is "304 Not Modified" with no body. Weak: the bytes may go out
    // compressed.
    if (req.method != "GET" || res.status != 200
        || res.get_header_value("Content-Type").rfind("application/json", 0) != 0)
        return;
    char tag[32];
    std::snprintf(tag, sizeof tag, "W/\"%016zx\"", std::hash<std::string_view>{}(res.body));
    res.set_header("ETag", tag);
    const std::string asked = req.get_header_value("If-None-Match");
    if (asked.empty())
        return;
    for (size_t from = 0; from < asked.size();) {
        size_t to = asked.find(',', from);
        if (to == std::string::npos)
            to = asked.size();
        std::string_view one(asked.data() + from, to - from);
        while (!one.empty() && one.front() == ' ')
            one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ')
            one.remove_suffix(1);
        if (one == tag || one == "*"
            || (one.rfind("W/", 0) != 0 && "W/" + std::string(one) == tag)) {
            res.status = 304;
            res.body.clear();
            return;
        }
        from = to + 1;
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
    constexpr std::string_view prefix = "Bearer ";
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0)
        throw ApiError::unauthenticated();
    const std::string digest = Passwords::tokenDigest(trimmed(header.substr(prefix.size())));

    Auth auth;
    {
        static const std::string sql = std::string("SELECT t.id, ") + People::kColumns
                                       + " FROM tokens t JOIN users u ON u.id = t.user_id"
                                         " WHERE t.token_hash = ?";
        ReadLock db(*m_db);
        Query q = db->query(sql, digest);
        if (!q.next())
            throw ApiError::unauthenticated();
        auth.tokenId = q.i64(0);
        auth.me = People::fromRow(q, 1);
    }
    if (auth.me.isBanned)
        throw ApiError::banned();
    const int64_t now = Clock::now();
    // Presence is kept to the minute; no write on every request.
    if (now - auth.me.lastSeenAt >= 60) {
        Transaction tx(*m_db);
        tx->run("UPDATE users SET last_seen_at = ? WHERE id = ?", now, auth.me.id);
        tx.commit();
        auth.me.lastSeenAt = now;
    }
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

bool Service::confirmPassword(const Auth &auth, const httplib::Request &req,
                              const std::string &password)
{
    const std::string key = auth.me.email.value_or("#" + std::to_string(auth.me.id));
    m_loginThrottle.check(key, req.remote_addr, Clock::now());
    if (!passwordMatches(auth.me.id, password)) {
        m_loginThrottle.failed(key, req.remote_addr, Clock::now());
        return false;
    }
    m_loginThrottle.succeeded(key, req.remote_addr);
    return true;
}

void Service::routesMedia()
{
    route(Method::Get, R"(/media/([0-9a-f]{32}\.jpg))",
          [this](const httplib::Request &req, httplib::Response &res) {
              const std::string file = req.matches[1].str();
              auto bytes = m_media.read(file);
              if (!bytes)
                  bytes = drawSeededPhoto(file);
              if (!bytes)
                  throw ApiError::notFound();
              res.set_header("Cache-Control", "public, max-age=31536000, immutable");
              res.set_content(*bytes, "image/jpeg");
          });
}

std::optional<std::string> Service::drawSeededPhoto(const std::string &file)
{
    std::lock_guard<std::mutex> one(m_drawing);
    // Another request may have drawn it while this one waited.
    if (auto drawn = m_media.read(file))
        return drawn;
    struct Recipe
    {
        bool portrait;
        std::string name;
        int seed;
        int scene;
    };
    const auto recipe = [&]() -> std::optional<Recipe> {
        ReadLock db(*m_db);
        Query q = db->query("SELECT 1, d.name, d.seed, d.scene FROM portraits d"
                            " JOIN photos p ON p.id = d.photo_id WHERE p.file = ?1"
                            " UNION ALL SELECT 0, '', c.seed, c.scene FROM chat_pictures c"
                            " JOIN messages m ON m.id = c.message_id WHERE m.photo_file = ?1"
                            " LIMIT 1",
                            file);
        if (!q.next())
            return std::nullopt;
        return Recipe{q.i64(0) != 0, q.text(1), q.i32(2), q.i32(3)};
    };
    const auto what = recipe();
    if (!what)
        return std::nullopt;
    m_media.saveAs(file, what->portrait ? PhotoPainter::portrait(QString::fromStdString(what->name),
                                                                 what->seed, what->scene)
                                        : PhotoPainter::snapshot(
                                            what->seed, PhotoPainter::Snapshot(what->scene)));
    // The photo or its message may have been deleted while it was drawn: then the file goes too.
    if (!recipe()) {
        m_media.remove({file});
        return std::nullopt;
    }
    return m_media.read(file);
}
