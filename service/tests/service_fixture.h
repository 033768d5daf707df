#pragma once

#include <QFloat16>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

// A velmora-service process on a free port with its own data folder.
class ServiceProcess
{
public:
    ~ServiceProcess();
    // Starts the service; extra flags are appended. Reuses the data folder across restarts.
    bool start(const QStringList &extra = {});
    // Sends SIGTERM and waits; returns the exit code (-1 when it did not stop).
    int stop();
    int port() const { return m_port; }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }
    QString dataDir() const { return m_dir.path(); }
    QString output() const { return m_output; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_output;
    int m_port = 0;
};

struct Reply
{
    int status = 0;
    Json body; // parsed body, or null when it is not JSON
    std::string raw;
    std::string contentType;
    std::string retryAfter;
    std::string etag;

    std::string message() const;
    // The first field of `errors`, or empty.
    std::string firstErrorField() const;
};

struct FilePart
{
    std::string field;
    std::string content;
    std::string filename;
    std::string contentType;
};

// A small HTTP client speaking to the service like the desktop client does.
class Api
{
public:
    explicit Api(int port);

    Reply get(const std::string &path, const std::string &token = {});
    // A path outside the API (site pages, media), as a browser would ask for it.
    Reply getOutsideApi(const std::string &path);
    Reply send(const std::string &method, const std::string &path, const Json &body,
               const std::string &token = {});
    Reply sendRaw(const std::string &method, const std::string &path, const std::string &body,
                  const std::string &contentType, const std::string &token = {});
    Reply upload(const std::string &path, const std::vector<FilePart> &parts,
                 const std::string &token = {});
    // A request with headers of the caller's choosing (a Host among them replaces the usual one).
    Reply custom(const std::string &method, const std::string &path, const std::string &body,
                 const std::vector<std::pair<std::string, std::string>> &headers);
    // The same for any path of the service, not only those of the API.
    Reply customAt(const std::string &method, const std::string &fullPath, const std::string &body,
                   const std::vector<std::pair<std::string, std::string>> &headers);
    Reply fetch(const std::string &absoluteUrl);

private:
    std::unique_ptr<httplib::Client> m_client;
    int m_port;
};

// A plain TCP connection to the service from a chosen loopback address (any of 127.0.0.0/8),
// for what a well-behaved HTTP client does not do: stall, drip, come from elsewhere.
class RawConnection
{
public:
    RawConnection() = default;
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;
    ~RawConnection();

    bool open(int port, const std::string &sourceAddress = "127.0.0.1");
    bool send(const std::string &bytes);
    // Closes the sending side: the service reads the end of what was sent.
    void finishSending();
    // Everything the service sends until it closes the connection or `timeoutMs` pass.
    std::string readUntilClosed(int timeoutMs, bool *closed = nullptr);
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// One request over a fresh raw connection; the raw answer.
std::string rawExchange(int port, const std::string &request,
                        const std::string &sourceAddress = "127.0.0.1");
// Status and parsed JSON body of a raw answer.
Reply parseRaw(const std::string &answer);

struct Account
{
    std::string token;
    int64_t id = 0;
    std::string email;
    std::string password;
};

namespace Fixture {
// Image bytes of the given format ("PNG", "JPEG").
std::string image(int width = 320, int height = 400, const char *format = "PNG",
                  QColor colour = QColor(200, 80, 120));
Json registration(const std::string &name, const std::string &email,
                  const std::string &gender = "female",
                  const std::string &birthdate = "1996-04-12");
// Registers an account and checks the answer; fails the test on error.
Account signUp(Api &api, const std::string &email, const std::string &gender = "female",
               const std::string &birthdate = "1996-04-12", const std::string &name = "Вера");
// Registers, uploads one photo and saves the profile, so the account appears in decks.
Account person(Api &api, const std::string &email, const std::string &gender,
               const std::string &birthdate, const Json &profile);
std::string uniqueEmail(const std::string &prefix);
// A PNG whose header declares width × height (RGBA, `bitDepth` bits a channel) but whose pixel
// data is a few bytes: what a decompression bomb looks like before decoding.
std::string pngHeaderOnly(uint32_t width, uint32_t height, int bitDepth = 8);
} // namespace Fixture

// Ids of the records in the `data` list of an answer.
std::vector<int64_t> dataIds(const Reply &reply);

// QCOMPARE for JSON values against JSON or anything a JSON value can be made of, printing both.
namespace QTest {
inline bool compareJson(const Json &actual, const Json &expected, const char *actualExpr,
                        const char *expectedExpr, const char *file, int line)
{
    const std::string failure = "Compared JSON values are not the same\n   Actual:   "
                                + actual.dump() + "\n   Expected: " + expected.dump();
    return compare_helper(actual == expected, failure.c_str(), actualExpr, expectedExpr, file,
                          line);
}
template<typename T>
inline bool qCompare(const Json &actual, const T &expected, const char *actualExpr,
                     const char *expectedExpr, const char *file, int line)
{
    return compareJson(actual, Json(expected), actualExpr, expectedExpr, file, line);
}
inline bool compareText(const std::string &actual, const std::string &expected,
                        const char *actualExpr, const char *expectedExpr, const char *file,
                        int line)
{
    const std::string failure
        = "Compared texts are not the same\n   Actual:   " + actual + "\n   Expected: " + expected;
    return compare_helper(actual == expected, failure.c_str(), actualExpr, expectedExpr, file,
                          line);
}
template<typename T>
inline bool qCompare(const std::string &actual, const T &expected, const char *actualExpr,
                     const char *expectedExpr, const char *file, int line)
{
    return compareText(actual, std::string(expected), actualExpr, expectedExpr, file, line);
}
} // namespace QTest
