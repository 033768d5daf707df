/*
 * Test support that runs the service executable as a child process and talks to it over loopback.
 * ServiceProcess starts it with port 0 and its own data directory, then reads the port from the
 * "listening on" line it prints. Api must be built with that port: it prefixes /api/v1 and adds an
 * optional bearer token, and every helper turns the result into a Reply with status, selected
 * headers, raw text and parsed JSON. RawConnection, rawExchange and parseRaw skip the HTTP client
 * to send hand-written bytes and read whatever comes back. The Fixture functions build accounts,
 * encoded images and PNG files that carry only a header.
 */
#include "service_fixture.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>

ServiceProcess::~ServiceProcess()
{
    stop();
}

bool ServiceProcess::start(const QStringList &extra)
{
    m_output.clear();
    m_process.setProgram(QStringLiteral(VELMORA_SERVICE_EXE));
    // The `extra` flags come last, and Settings::parse lets a later flag overwrite an earlier one,
    // so a test can override these defaults. 10000 hash iterations keeps password hashing cheap
    // while staying within the accepted 1000 minimum.
    m_process.setArguments(
        QStringList{"--port", "0", "--data", m_dir.path(), "--hash-iterations", "10000"} + extra);
    // Merging stdout and stderr means the ready line is found whichever stream it is printed to.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return false;
    static const QRegularExpression ready(
        QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    QElapsedTimer timer;
    timer.start();
    // Output is accumulated and the whole buffer is matched each time, because the ready line may
    // arrive split across reads. A 1-second wait with no data just loops, but a child that has
    // exited makes start fail.
    while (timer.elapsed() < 60000) {
        if (!m_process.waitForReadyRead(1000) && m_process.state() != QProcess::Running)
            return false;
        m_output += QString::fromUtf8(m_process.readAll());
        const auto match = ready.match(m_output);
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return true;
        }
    }
    return false;
}

int ServiceProcess::stop()
{
    // If the child has already exited, its last exit code is reported instead of signalling again.
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitCode();
    ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
    if (!m_process.waitForFinished(15000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
        return -1;
    }
    // Output printed during shutdown is appended so that tests can inspect it.
    m_output += QString::fromUtf8(m_process.readAll());
    // A crash or signal death returns -1 rather than an exit code.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

std::string Reply::message() const
{
    if (body.is_object() && body.contains("message") && body["message"].is_string())
        return body["message"].get<std::string>();
    return {};
}

std::string Reply::firstErrorField() const
{
    if (body.is_object() && body.contains("errors") && body["errors"].is_object()
        && !body["errors"].empty())
        return body["errors"].begin().key();
    return {};
}

// A transport failure returns a default Reply. A body that is not JSON leaves `body` null but
// keeps the text in `raw`.
static Reply toReply(const httplib::Result &result)
{
    Reply reply;
    if (!result)
        return reply;
    reply.status = result->status;
    reply.raw = result->body;
    reply.contentType = result->get_header_value("Content-Type");
    reply.retryAfter = result->get_header_value("Retry-After");
    reply.etag = result->get_header_value("ETag");
    reply.body = Json::parse(result->body, nullptr, false);
    if (reply.body.is_discarded())
        reply.body = nullptr;
    return reply;
}

Api::Api(int port)
    : m_client(std::make_unique<httplib::Client>("127.0.0.1", port))
    , m_port(port)
{
    // Requests wait up to 30 seconds for an answer.
    m_client->set_read_timeout(30, 0);
}

static httplib::Headers headers(const std::string &token)
{
    httplib::Headers h{{"Accept", "application/json"}};
    // The Authorization header is added only for a non-empty token, so an empty token sends an
    // anonymous request.
    if (!token.empty())
        h.emplace("Authorization", "Bearer " + token);
    return h;
}

Reply Api::get(const std::string &path, const std::string &token)
{
    return toReply(m_client->Get(("/api/v1" + path).c_str(), headers(token)));
}

Reply Api::getOutsideApi(const std::string &path)
{
    return toReply(m_client->Get(path.c_str()));
}

Reply Api::send(const std::string &method, const std::string &path, const Json &body,
                const std::string &token)
{
    // A null Json body is sent as an empty body, not as the text "null".
    return sendRaw(method, path, body.is_null() ? std::string() : body.dump(), "application/json",
                   token);
}

Reply Api::sendRaw(const std::string &method, const std::string &path, const std::string &body,
                   const std::string &contentType, const std::string &token)
{
    const std::string full = "/api/v1" + path;
    const auto h = headers(token);
    if (method == "POST")
        return toReply(m_client->Post(full.c_str(), h, body, contentType.c_str()));
    if (method == "PUT")
        return toReply(m_client->Put(full.c_str(), h, body, contentType.c_str()));
    if (method == "PATCH")
        return toReply(m_client->Patch(full.c_str(), h, body, contentType.c_str()));
    if (method == "DELETE")
        return toReply(m_client->Delete(full.c_str(), h, body, contentType.c_str()));
    // Any method not listed above falls back to a GET without a body.
    return toReply(m_client->Get(full.c_str(), h));
}

Reply Api::upload(const std::string &path, const std::vector<FilePart> &parts,
                  const std::string &token)
{
    httplib::MultipartFormDataItems items;
    for (const FilePart &p : parts)
        items.push_back({p.field, p.content, p.filename, p.contentType});
    return toReply(m_client->Post(("/api/v1" + path).c_str(), headers(token), items));
}

Reply Api::custom(const std::string &method, const std::string &path, const std::string &body,
                  const std::vector<std::pair<std::string, std::string>> &headers)
{
    return customAt(method, "/api/v1" + path, body, headers);
}

// Builds the request by hand, so the method and headers can be anything. Content-Length is added
// only for a non-empty body when the caller has not set one, which lets a test send its own value.
Reply Api::customAt(const std::string &method, const std::string &fullPath, const std::string &body,
                    const std::vector<std::pair<std::string, std::string>> &headers)
{
    httplib::Request req;
    req.method = method;
    req.path = fullPath;
    req.body = body;
    for (const auto &[name, value] : headers)
        req.headers.emplace(name, value);
    if (!body.empty() && !req.has_header("Content-Length"))
        req.headers.emplace("Content-Length", std::to_string(body.size()));
    return toReply(m_client->send(req));
}

Reply Api::fetch(const std::string &absoluteUrl)
{
    const std::string origin = "http://127.0.0.1:" + std::to_string(m_port);
    if (absoluteUrl.rfind(origin, 0) != 0)
        return {};
    return toReply(m_client->Get(absoluteUrl.substr(origin.size()).c_str()));
}

RawConnection::~RawConnection()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Binds the socket to `sourceAddress` before connecting, so the service sees the connection as
// coming from that address.
bool RawConnection::open(int port, const std::string &sourceAddress)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, sourceAddress.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    return ::bind(m_fd, reinterpret_cast<sockaddr *>(&from), sizeof from) == 0
           && ::connect(m_fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0;
}

bool RawConnection::send(const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // Loops over partial sends. MSG_NOSIGNAL makes a closed peer return an error here instead
        // of raising SIGPIPE.
        const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Half-closes the socket: the service reads end-of-stream, while answers can still be read.
void RawConnection::finishSending()
{
    ::shutdown(m_fd, SHUT_WR);
}

// The deadline covers the whole read, not each chunk. `closed` is set only when recv reports the
// peer closed or failed, never on a timeout.
std::string RawConnection::readUntilClosed(int timeoutMs, bool *closed)
{
    using namespace std::chrono;
    const auto until = steady_clock::now() + milliseconds(timeoutMs);
    std::string out;
    if (closed)
        *closed = false;
    while (true) {
        const auto left = duration_cast<milliseconds>(until - steady_clock::now()).count();
        pollfd p{m_fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
            return out;
        char buffer[8192];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            if (closed)
                *closed = true;
            return out;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
}

// Returns an empty string if connecting or sending fails. It does not half-close, so reading ends
// only when the service closes or after 30 seconds.
std::string rawExchange(int port, const std::string &request, const std::string &sourceAddress)
{
    RawConnection c;
    if (!c.open(port, sourceAddress) || !c.send(request))
        return {};
    return c.readUntilClosed(30000);
}

Reply parseRaw(const std::string &answer)
{
    Reply reply;
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12)
        return reply;
    // In "HTTP/1.1 200 OK" the status code sits at bytes 9–11, which gives 200.
    reply.status = std::atoi(answer.substr(9, 3).c_str());
    const size_t end = answer.find("\r\n\r\n");
    if (end == std::string::npos)
        return reply;
    // The head is lowercased before header names are searched, so the stored content type is
    // lowercase too.
    const std::string head = QString::fromStdString(answer.substr(0, end)).toLower().toStdString();
    const size_t type = head.find("\r\ncontent-type: ");
    if (type != std::string::npos)
        reply.contentType = head.substr(type + 16, head.find("\r\n", type + 2) - type - 16);
    reply.raw = answer.substr(end + 4);
    reply.body = Json::parse(reply.raw, nullptr, false);
    if (reply.body.is_discarded())
        reply.body = nullptr;
    return reply;
}

namespace Fixture {

// Encodes a solid-colour picture of the given size in the requested format and returns the encoded
// bytes.
std::string image(int width, int height, const char *format, QColor colour)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes.toStdString();
}

Json registration(const std::string &name, const std::string &email, const std::string &gender,
                  const std::string &birthdate)
{
    return Json{{"name", name},
                {"email", email},
                {"password", "secret-pass"},
                {"password_confirmation", "secret-pass"},
                {"gender", gender},
                {"birthdate", birthdate},
                {"device_name", "mobile"}};
}

Account signUp(Api &api, const std::string &email, const std::string &gender,
               const std::string &birthdate, const std::string &name)
{
    const Reply r
        = api.send("POST", "/auth/register", registration(name, email, gender, birthdate));
    Account a;
    // qFail records the failure, and an empty Account is returned so that the caller does not read
    // a body that lacks the expected fields.
    if (r.status != 201) {
        QTest::qFail(("sign-up failed: " + r.raw).c_str(), __FILE__, __LINE__);
        return a;
    }
    a.token = r.body["token"].get<std::string>();
    a.id = r.body["user"]["id"].get<int64_t>();
    a.email = email;
    a.password = "secret-pass";
    return a;
}

Account person(Api &api, const std::string &email, const std::string &gender,
               const std::string &birthdate, const Json &profile)
{
    // Signs up, uploads one PNG as the first photo and then saves the profile; a failure of either
    // step is recorded as a test failure.
    Account a = signUp(api, email, gender, birthdate);
    const Reply up = api.upload("/photos", {{"photos[]", image(), "me.png", "image/png"}}, a.token);
    const Reply saved = api.send("PATCH", "/profile", profile, a.token);
    if (up.status != 201 || saved.status != 200)
        QTest::qFail(("profile setup failed: " + up.raw + saved.raw).c_str(), __FILE__, __LINE__);
    return a;
}

// Bitwise CRC-32 as carried by PNG chunks. `0u - (crc & 1u)` is all ones when the low bit is set
// and zero otherwise, so the polynomial is applied only then.
static uint32_t crc32(const std::string &bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

static std::string bigEndian(uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

static std::string pngChunk(const std::string &type, const std::string &data)
{
    // Builds a PNG chunk: the data length, then type and data, then the CRC over type and data,
    // with both numbers big-endian.
    return bigEndian(static_cast<uint32_t>(data.size())) + type + data
           + bigEndian(crc32(type + data));
}

// Builds a structurally valid PNG whose header declares any size and bit depth, while carrying
// almost no pixel data.
std::string pngHeaderOnly(uint32_t width, uint32_t height, int bitDepth)
{
    const std::string header
        = bigEndian(width) + bigEndian(height) + char(bitDepth) + std::string("\x06\0\0\0", 4);
    // Deflate data of a few zero bytes: valid, far too short for the declared picture.
    const std::string idat("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01", 10);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", idat)
           + pngChunk("IEND", "");
}

std::string uniqueEmail(const std::string &prefix)
{
    static std::atomic<int> counter{0};
    return prefix + std::to_string(++counter) + "@example.org";
}

} // namespace Fixture

std::vector<int64_t> dataIds(const Reply &reply)
{
    std::vector<int64_t> ids;
    // Collects the `id` of each item in the top-level "data" array; any other body gives an empty
    // list.
    if (reply.body.is_object() && reply.body["data"].is_array()) {
        for (const Json &item : reply.body["data"])
            ids.push_back(item["id"].get<int64_t>());
    }
    return ids;
}
