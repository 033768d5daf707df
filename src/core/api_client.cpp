/*
 * Every public verb funnels into send, which builds the request, reads the token afresh and picks
 * the network call. It then guards the reply with a connect timer, silence and whole-answer
 * timers, and a body-size cap, and reads the answer as it streams in. The result is classified by
 * transport error and status. A revalidated GET that did not change returns undefined, a 2xx with
 * a readable body returns the decoded value, and everything else throws an ApiException built from
 * an ApiFailure. An answered 401 or ban first calls the expired callback.
 */
#include "api_client.h"

#include "api_exception.h"
#include "logging.h"
#include "token_storage.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// Defers destruction to the event loop rather than deleting the reply where the owning coroutine
// frame ends.
struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

// Only the media type before any parameters counts, trimmed and lower-cased:
// "Application/Problem+JSON; charset=utf-8" gives "application/problem+json" and is accepted; a
// missing header gives an empty type and false.
bool declaresJson(const QNetworkReply *reply)
{
    const QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader)
                                .toByteArray()
                                .split(';')
                                .first()
                                .trimmed()
                                .toLower();
    return type == "application/json"
           || (type.startsWith("application/") && type.endsWith("+json"));
}

// Consulted only when no status is kept for the answer; any error not listed here, redirect errors
// included, becomes Other.
ApiFailure::Kind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return ApiFailure::Kind::Connection;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return ApiFailure::Kind::Timeout;
    case QNetworkReply::SslHandshakeFailedError:
        return ApiFailure::Kind::Certificate;
    case QNetworkReply::OperationCanceledError:
        return ApiFailure::Kind::Cancelled;
    default:
        return ApiFailure::Kind::Other;
    }
}

// Builds a quoted-string for a Content-Disposition value: backslash and quote are escaped and CR
// and LF dropped, so a name cannot start a new header line; a"b becomes "a\"b".
QByteArray quoted(const QString &text)
{
    QByteArray out = text.toUtf8();
    out.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', "").replace('\n', "");
    return '"' + out + '"';
}

} // namespace

ApiClient::ApiClient(TokenStorage &tokens, ExpiredCallback onExpired, QString baseUrl,
                     std::chrono::milliseconds connectTimeout, QObject *parent)
    : QObject(parent)
    , m_tokens(tokens)
    , m_onExpired(std::move(onExpired))
    , m_baseUrl(std::move(baseUrl))
    , m_connectTimeout(connectTimeout)
{
    // Redirects are followed only within the service's own origin, so the bearer token never
    // travels to another host or from https to plain http. No disk cache on this manager.
    m_network.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

QCoro::Task<QJsonValue> ApiClient::get(QString path, QUrlQuery query)
{
    return send("GET", std::move(path), std::move(query), std::nullopt, nullptr);
}

// answer.last starts as the caller's copy and send updates it in place; an undefined value from
// send means unchanged, leaving answer.value as it was default-constructed.
QCoro::Task<Revalidated<QJsonValue>> ApiClient::getIfChanged(QString path, LastAnswer last,
                                                             QUrlQuery query)
{
    Revalidated<QJsonValue> answer;
    answer.last = std::move(last);
    QJsonValue value = co_await send("GET", std::move(path), std::move(query), std::nullopt,
                                     nullptr, &answer.last);
    if (!value.isUndefined())
        answer.value = std::move(value);
    co_return answer;
}

// Without data the request takes send's empty-body branch, which still declares a zero-length
// body.
QCoro::Task<QJsonValue> ApiClient::post(QString path, std::optional<JsonBody> data)
{
    return send("POST", std::move(path), {},
                data ? std::optional<QByteArray>(data->toJson()) : std::nullopt, nullptr);
}

QCoro::Task<QJsonValue> ApiClient::put(QString path, JsonBody body)
{
    return send("PUT", std::move(path), {}, body.toJson(), nullptr);
}

QCoro::Task<QJsonValue> ApiClient::patch(QString path, JsonBody body)
{
    return send("PATCH", std::move(path), {}, body.toJson(), nullptr);
}

QCoro::Task<QJsonValue> ApiClient::del(QString path, std::optional<JsonBody> data)
{
    return send("DELETE", std::move(path), {},
                data ? std::optional<QByteArray>(data->toJson()) : std::nullopt, nullptr);
}

// Each QFile is a child of the multipart, so a FileReadError thrown below destroys the multipart
// together with the files already opened, and nothing has been sent by then.
QCoro::Task<QJsonValue> ApiClient::upload(QString path, MultipartForm form)
{
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const MultipartForm::Field &field : form.fields) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=" + quoted(field.name));
        part.setBody(field.value.toUtf8());
        multipart->append(part);
    }
    // Shared by every upload; it is only read here.
    static const QMimeDatabase mimeTypes;
    for (const MultipartForm::File &file : form.files) {
        auto *device = new QFile(file.path, multipart.get());
        const QFileInfo info(file.path);
        if (!info.isFile() || !device->open(QIODevice::ReadOnly))
            throw FileReadError(info.fileName());
        // The type is guessed from the file name alone, not its contents; an unknown extension
        // falls back to application/octet-stream below.
        const QMimeType type = mimeTypes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=" + quoted(file.name)
                                                     + "; filename=" + quoted(info.fileName()));
        part.setHeader(QNetworkRequest::ContentTypeHeader,
                       type.isValid() ? type.name() : QStringLiteral("application/octet-stream"));
        part.setBodyDevice(device); // streamed, not read into memory
        multipart->append(part);
    }
    // Ownership passes as a raw pointer; send wraps it again on its first line.
    return send("POST", std::move(path), {}, std::nullopt, multipart.release());
}

QUrl ApiClient::urlFor(const QString &path, const QUrlQuery &query) const
{
    QUrl url(m_baseUrl + path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

// The timer is a child of the reply, so it dies with it; send gets it back to stop it once the
// reply has finished.
QTimer *ApiClient::watchConnectPhase(QNetworkReply *reply, bool *timedOut)
{
    // The time limit covers establishing the connection only: once the request is on the
    // wire (or anything has come back) the answer may take as long as it takes.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    const auto connected = [timer] { timer->stop(); };
    connect(reply, &QNetworkReply::requestSent, timer, connected);
    connect(reply, &QNetworkReply::metaDataChanged, timer, connected);
    connect(reply, &QNetworkReply::readyRead, timer, connected);
    // A progress report with nothing sent yet does not prove a connection, so only a positive
    // count stops the timer.
    connect(reply, &QNetworkReply::uploadProgress, timer, [timer](qint64 sent, qint64) {
        if (sent > 0)
            timer->stop();
    });
    timer->start(m_connectTimeout);
    return timer;
}

// Both timers are children of the reply and start only on the first sign of a connection, so
// before that only the connect timer can expire; each sets timedOut before aborting, so the abort
// is read as a timeout.
void ApiClient::watchAnswerPhase(QNetworkReply *reply, bool *timedOut)
{
    // Two limits once the connection is up: silence (restarted by every byte either way) and
    // the whole answer (from the moment the request is on the wire, so a slow upload is not
    // cut short; a server dripping its answer byte by byte still ends).
    auto *silence = new QTimer(reply);
    silence->setSingleShot(true);
    auto *answer = new QTimer(reply);
    answer->setSingleShot(true);
    const auto expire = [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    };
    connect(silence, &QTimer::timeout, reply, expire);
    connect(answer, &QTimer::timeout, reply, expire);
    // m_limits is read each time this runs, so limits set with setLimits apply to the next
    // restart.
    const auto heard = [silence, this] { silence->start(m_limits.stall); };
    connect(reply, &QNetworkReply::requestSent, silence, heard);
    connect(reply, &QNetworkReply::metaDataChanged, silence, heard);
    connect(reply, &QNetworkReply::downloadProgress, silence, heard);
    connect(reply, &QNetworkReply::uploadProgress, silence, [heard](qint64 sent, qint64) {
        if (sent > 0)
            heard();
    });
    connect(reply, &QNetworkReply::requestSent, answer,
            [answer, this] { answer->start(m_limits.answer); });
    // Stopped on finish, so neither timer can abort a reply that has already ended.
    connect(reply, &QNetworkReply::finished, silence, &QTimer::stop);
    connect(reply, &QNetworkReply::finished, answer, &QTimer::stop);
}

QCoro::Task<QJsonValue> ApiClient::send(QByteArray verb, QString path, QUrlQuery query,
                                        std::optional<QByteArray> json,
                                        QHttpMultiPart *multipartRaw, LastAnswer *last)
{
    // Owned from the first line, so an early exit such as a failing token read still frees the
    // multipart.
    std::unique_ptr<QHttpMultiPart> multipart(multipartRaw);
    QNetworkRequest request(urlFor(path, query));
    request.setRawHeader("Accept", "application/json");
    // The answer is neither stored in nor read from any cache; every request goes to the network.
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    // Read anew for every request, so sign-in and sign-out apply to the very next one.
    const std::optional<QString> token = co_await m_tokens.read();
    if (token && !token->isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());

    // The tag is sent only while a previous body is held, because an unchanged answer comes back
    // undefined and the caller must still have that body to show.
    if (last && !last->tag.isEmpty() && !last->body.isNull())
        request.setRawHeader("If-None-Match", last->tag);

    qCDebug(lcApi).noquote() << verb << path;

    QNetworkReply *raw = nullptr;
    // A multipart is always posted, whatever the verb; once the reply exists it becomes the
    // reply's child, so it lives exactly as long as the upload needs it.
    if (multipart) {
        raw = m_network.post(request, multipart.get());
        multipart.release()->setParent(raw);
    } else if (json) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        // JSON bodies go through sendCustomRequest, so PUT, PATCH, POST and DELETE all share one
        // path.
        raw = m_network.sendCustomRequest(request, verb, *json);
    } else if (verb == "GET") {
        raw = m_network.get(request);
    } else {
        // No body, but a declared empty one: some servers refuse a POST without a length.
        raw = m_network.sendCustomRequest(request, verb, QByteArray());
    }
    // From here the reply is released through deleteLater on every exit, normal or thrown.
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(raw);
    bool timedOut = false;
    QTimer *connectTimer = watchConnectPhase(reply.get(), &timedOut);
    watchAnswerPhase(reply.get(), &timedOut);

    // The body is taken as it arrives and refused once it passes the limit, so an oversized
    // answer is never held whole; a declared length above it is refused before any body.
    QByteArray rawBody;
    bool oversized = false;
    const qint64 maxBody = m_limits.maxBodyBytes;
    QNetworkReply *watched = reply.get();
    // refuse captures oversized by reference into this frame, which is why these connections are
    // cut right after the await.
    const auto refuse = [watched, &oversized] {
        oversized = true;
        watched->abort();
    };
    // A declared length is checked as soon as headers arrive, before any body is read.
    connect(watched, &QNetworkReply::metaDataChanged, watched, [watched, maxBody, refuse] {
        const QVariant length = watched->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBody)
            refuse();
    });
    connect(watched, &QNetworkReply::readyRead, watched, [watched, maxBody, refuse, &rawBody] {
        // With a 20 MiB limit, 19 MiB already held and 2 MiB available, the reply is aborted
        // without reading the 2 MiB.
        if (rawBody.size() + watched->bytesAvailable() > maxBody) {
            refuse();
            return;
        }
        rawBody += watched->readAll();
    });

    // Suspends until the reply emits finished.
    co_await reply.get();
    // Stopped here as well, since a reply that failed early may never have emitted any of the
    // connection signals.
    connectTimer->stop();
    QObject::disconnect(watched, nullptr, watched, nullptr); // the lambdas hold this frame
    // Bytes that arrived after the last readyRead are read here under the same limit; reaching it
    // still marks the answer oversized.
    if (reply->isOpen()) { // an aborted reply has nothing more to read
        if (!oversized && rawBody.size() + reply->bytesAvailable() <= maxBody)
            rawBody += reply->readAll();
        else
            oversized = true;
    }
    if (oversized) {
        // Logged with verb, path and limit before the user gets a short message.
        qCWarning(lcApi).noquote() << verb << path << "ответ больше" << maxBody << "байт отклонён";
        throw ApiException(QStringLiteral("Ответ сервера слишком большой."));
    }

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A transport failure (the peer hung up mid-answer, a broken answer) is not the service's
    // answer, whatever status line came before it.
    const QNetworkReply::NetworkError transport = reply->error();
    // Errors in the network-layer range of the enum, and protocol failures, mean the exchange
    // broke off, so any status seen earlier is dropped; the two redirect errors are excluded and
    // keep their status.
    const bool brokenExchange = (transport >= QNetworkReply::ConnectionRefusedError
                                 && transport <= QNetworkReply::UnknownNetworkError
                                 && transport != QNetworkReply::TooManyRedirectsError
                                 && transport != QNetworkReply::InsecureRedirectError)
                                || transport == QNetworkReply::ProtocolFailure;
    // A status is kept only when one arrived and the exchange did not break; every later branch
    // tests this optional rather than the raw attribute.
    const std::optional<int> status = statusAttribute.isValid() && !brokenExchange
                                          ? std::optional<int>(statusAttribute.toInt())
                                          : std::nullopt;

    // Asked again: the same answer as last time is not read again.
    if (last && !last->body.isNull() && !timedOut && status
        && (*status == 304 || (*status == 200 && rawBody == last->body))) {
        // On a 200 carrying the same bytes the tag is taken from this answer, and may be empty; on
        // a 304 the stored tag is kept.
        if (*status == 200)
            last->tag = reply->rawHeader("ETag");
        co_return QJsonValue(QJsonValue::Undefined);
    }

    // Starts as null: a blank JSON answer decodes to null, an empty non-JSON body stays null, and
    // non-JSON text becomes a string value.
    QJsonValue body(QJsonValue::Null);
    bool undecodable = false;
    if (declaresJson(reply.get())) {
        const auto decoded = decodeAnswerJson(rawBody);
        undecodable = !decoded;
        if (decoded)
            body = *decoded;
    } else if (!rawBody.isEmpty()) {
        body = QString::fromUtf8(rawBody);
    }

    // A timeout or a dropped status can never count as success, even if a 2xx line arrived.
    const bool succeeded = !timedOut && status && *status >= 200 && *status <= 299;
    // A 2xx whose declared JSON cannot be decoded falls through to the failure path and is
    // reported with kind Other.
    if (succeeded && !undecodable) {
        if (last) {
            last->tag = reply->rawHeader("ETag");
            // Stored as empty but non-null, so an empty answer still counts as held when the next
            // request decides on If-None-Match.
            last->body = rawBody.isNull() ? QByteArray("") : rawBody;
        }
        co_return body;
    }

    ApiFailure failure;
    // The status is dropped on a timeout, so the timeout message is shown rather than one for the
    // status.
    failure.status = timedOut ? std::nullopt : status;
    // An undecodable body is passed as null, so fromFailure uses the fallback message rather than
    // text taken from the body.
    failure.body = undecodable ? QJsonValue(QJsonValue::Null) : body;
    failure.rawBody = rawBody;
    failure.apiBaseUrl = m_baseUrl;
    if (timedOut)
        failure.kind = ApiFailure::Kind::Timeout;
    else if (status)
        failure.kind = succeeded ? ApiFailure::Kind::Other : ApiFailure::Kind::Status;
    else
        failure.kind = kindOf(reply->error());

    ApiException error = ApiException::fromFailure(failure);
    // Only an answered 401 or ban triggers the callback, and only if one was given; it runs before
    // the caller sees the exception.
    if (status && !timedOut && (*status == 401 || error.isBan()) && m_onExpired)
        m_onExpired(error); // started, not awaited
    throw error;
}
