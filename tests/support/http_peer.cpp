#include "http_peer.h"

#include <httplib.h>

#include <QMap>
#include <thread>

struct HttpPeer::Impl
{
    httplib::Server server;
    std::thread thread;
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex;
    QList<Request> requests;
    QMap<QString, Answer> answers; // "METHOD /path"
    // A default Answer, which is 200 with the body "{}" as JSON until answerAll replaces it.
    Answer fallback;

    void handle(const httplib::Request &req, httplib::Response &res)
    {
        Request record;
        record.method = QByteArray::fromStdString(req.method);
        record.path = QString::fromStdString(req.path);
        // The path comes without its query, so the raw query is cut from the target after the
        // first '?' and kept as sent: "/a?x=1&y=2" gives "x=1&y=2".
        const auto question = req.target.find('?');
        if (question != std::string::npos)
            record.rawQuery = QByteArray::fromStdString(req.target.substr(question + 1));
        // Names are lower-cased so that Request::header finds them whatever their case; with a
        // repeated name, the last value inserted wins.
        for (const auto &[name, value] : req.headers)
            record.headers.insert(QByteArray::fromStdString(name).toLower(),
                                  QByteArray::fromStdString(value));
        record.body = QByteArray::fromStdString(req.body);
        for (const auto &[name, file] : req.files)
            record.parts.append({QString::fromStdString(file.name),
                                 QString::fromStdString(file.filename),
                                 QString::fromStdString(file.content_type),
                                 QByteArray::fromStdString(file.content)});
        Answer answer;
        {
            // The lock covers only the record and the lookup, and the delay runs after it, so a
            // slow answer does not hold up the test thread reading requests.
            std::lock_guard lock(mutex);
            requests.append(record);
            // A key such as "POST /login"; a request with no entry for its key gets the fallback.
            answer = answers.value(
                QString::fromLatin1(record.method) + QLatin1Char(' ') + record.path, fallback);
        }
        if (answer.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        res.status = answer.status;
        for (auto it = answer.headers.cbegin(); it != answer.headers.cend(); ++it)
            res.set_header(it.key().toStdString(), it.value().toStdString());
        // A tagged answer asked for again with its tag: not modified, as a service says it.
        const QByteArray tag = answer.headers.value("ETag");
        // The tag must match byte for byte; a match gets a 304 with no body, and the answer's
        // headers stay on it.
        if (!tag.isEmpty() && record.header("If-None-Match") == tag) {
            res.status = 304;
            return;
        }
        res.set_content(answer.body.toStdString(), answer.contentType.toStdString());
    }
};

HttpPeer::HttpPeer()
    : d(std::make_unique<Impl>())
{
    // One handler with the pattern ".*" for each method, so that every path reaches handle.
    const auto handler
        = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); };
    d->server.Get(".*", handler);
    d->server.Post(".*", handler);
    d->server.Put(".*", handler);
    d->server.Patch(".*", handler);
    d->server.Delete(".*", handler);
    // Binding before the thread starts means the port is known as soon as the constructor returns.
    m_port = d->server.bind_to_any_port("127.0.0.1");
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
}

HttpPeer::~HttpPeer()
{
    // Stop first, so that listen_after_bind returns and the join can finish.
    d->server.stop();
    if (d->thread.joinable())
        d->thread.join();
}

QString HttpPeer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void HttpPeer::answer(const QByteArray &method, const QString &path, const Answer &answer)
{
    std::lock_guard lock(d->mutex);
    d->answers.insert(QString::fromLatin1(method) + QLatin1Char(' ') + path, answer);
}

void HttpPeer::answerAll(const Answer &answer)
{
    std::lock_guard lock(d->mutex);
    // Clearing the routes makes every request get the same answer from now on.
    d->answers.clear();
    d->fallback = answer;
}

QList<HttpPeer::Request> HttpPeer::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->requests;
}

HttpPeer::Request HttpPeer::last() const
{
    std::lock_guard lock(d->mutex);
    return d->requests.isEmpty() ? Request() : d->requests.last();
}

int HttpPeer::count() const
{
    std::lock_guard lock(d->mutex);
    return d->requests.size();
}

void HttpPeer::clear()
{
    std::lock_guard lock(d->mutex);
    // Only the record is emptied; the answers set so far are kept.
    d->requests.clear();
}
