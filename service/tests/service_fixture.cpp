#include "service_fixture.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <csignal>

ServiceProcess::~ServiceProcess()
{
    stop();
}

bool ServiceProcess::start(const QStringList &extra)
{
    m_output.clear();
    m_process.setProgram(QStringLiteral(VELMORA_SERVICE_EXE));
    m_process.setArguments(
        QStringList{"--port", "0", "--data", m_dir.path(), "--hash-iterations", "10000"} + extra);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return false;
    static const QRegularExpression ready(
        QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    QElapsedTimer timer;
    timer.start();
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
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitCode();
    ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
    if (!m_process.waitForFinished(15000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
        return -1;
    }
    m_output += QString::fromUtf8(m_process.readAll());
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

static Reply toReply(const httplib::Result &result)
{
    Reply reply;
    if (!result)
        return reply;
    reply.status = result->status;
    reply.raw = result->body;
    reply.contentType = result->get_header_value("Content-Type");
    reply.body = Json::parse(result->body, nullptr, false);
    if (reply.body.is_discarded())
        reply.body = nullptr;
    return reply;
}

Api::Api(int port)
    : m_client(std::make_unique<httplib::Client>("127.0.0.1", port))
    , m_port(port)
{
    m_client->set_read_timeout(30, 0);
}

static httplib::Headers headers(const std::string &token)
{
    httplib::Headers h{{"Accept", "application/json"}};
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

Reply Api::fetch(const std::string &absoluteUrl)
{
    const std::string origin = "http://127.0.0.1:" + std::to_string(m_port);
    if (absoluteUrl.rfind(origin, 0) != 0)
        return {};
    return toReply(m_client->Get(absoluteUrl.substr(origin.size()).c_str()));
}

namespace Fixture {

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
    Account a = signUp(api, email, gender, birthdate);
    const Reply up = api.upload("/photos", {{"photos[]", image(), "me.png", "image/png"}}, a.token);
    const Reply saved = api.send("PATCH", "/profile", profile, a.token);
    if (up.status != 201 || saved.status != 200)
        QTest::qFail(("profile setup failed: " + up.raw + saved.raw).c_str(), __FILE__, __LINE__);
    return a;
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
    if (reply.body.is_object() && reply.body["data"].is_array()) {
        for (const Json &item : reply.body["data"])
            ids.push_back(item["id"].get<int64_t>());
    }
    return ids;
}
