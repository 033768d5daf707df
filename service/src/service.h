#pragma once

#include "api_error.h"
#include "card_index.h"
#include "database.h"
#include "guarded_server.h"
#include "jobs.h"
#include "login_throttle.h"
#include "media_store.h"
#include "message_cache.h"
#include "people.h"
#include "presenter.h"
#include "settings.h"

#include <httplib.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

// The HTTP side: routes under /api/v1, stored media under /media, all on 127.0.0.1.
class Service
{
public:
    explicit Service(Settings settings);
    ~Service();

    // Binds the listening socket; returns the port (useful with --port 0) or -1.
    int bind();
    // Serves until stop(); returns false when the server failed.
    bool run();
    void stop();

    Database &db() { return *m_db; }
    MediaStore &media() { return m_media; }
    const Settings &settings() const { return m_settings; }

private:
    struct Auth
    {
        Person me;
        int64_t tokenId = 0;
    };
    enum class Method { Get, Post, Put, Patch, Delete };
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;
    using AuthedHandler
        = std::function<void(const httplib::Request &, httplib::Response &, const Auth &)>;

    // A GET route, matched by dispatchGet before the HTTP library's search through every route's
    // regular expression.
    struct GetRoute
    {
        static GetRoute make(const std::string &pattern, Handler handler);
        std::string prefix; // the whole path when literal
        bool literal = false;
        std::regex pattern;
        Handler handler;
    };
    // Answers a GET or HEAD request whose route is known; false for any other.
    bool dispatchGet(const httplib::Request &req, httplib::Response &res);
    // Tags a JSON answer by its bytes and answers 304 to a request that already has it.
    static void tagAnswer(const httplib::Request &req, httplib::Response &res);

    void route(Method method, const std::string &pattern, Handler handler);
    void authed(Method method, const std::string &pattern, AuthedHandler handler);
    Auth authenticate(const httplib::Request &req);

    void routesAccount();
    void routesProfile();
    void routesPhotos();
    void routesReference();
    void routesDiscover();
    void routesChat();
    void routesModeration();
    void routesMedia();
    void routesSite();

    Presenter presenter(Database &db) const { return Presenter(db, m_origin); }
    std::string issueToken(Database &db, int64_t userId, const std::string &deviceName);
    // Checks a password against the stored hash without holding the database lock.
    bool passwordMatches(int64_t userId, const std::string &password);
    // The same for a signed-in user confirming a change: counted like sign-in attempts, so a
    // stolen token is no way to guess the password.
    bool confirmPassword(const Auth &auth, const httplib::Request &req,
                         const std::string &password);

    // Draws a seeded photo (a demo person's or one of a seeded conversation) that nobody has asked
    // for before; nothing for any other name.
    std::optional<std::string> drawSeededPhoto(const std::string &file);

    Settings m_settings;
    MessageCache m_messages; // told of changes by the database, so it outlives it
    std::unique_ptr<Database> m_db;
    MediaStore m_media;
    Jobs m_jobs;
    GuardedServer m_server;
    std::string m_origin;
    int m_port = 0;

    std::vector<GetRoute> m_getRoutes;
    CardIndex m_cards;
    LoginThrottle m_loginThrottle;
    std::mutex m_drawing; // one photo drawn at a time, and each only once
};

// Helpers shared by the route files.
namespace Http {
void json(httplib::Response &res, int status, const Json &body);
// An answer whose JSON text is ready.
void jsonText(httplib::Response &res, int status, std::string body);
// A refusal's status and body, and its Retry-After when it has one.
void error(httplib::Response &res, const ApiError &e);
// The numeric path parameter `index`; an id that does not fit is an unknown id.
int64_t pathId(const httplib::Request &req, int index = 1);
Json body(const httplib::Request &req);
} // namespace Http
