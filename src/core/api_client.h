#pragma once

#include "json_body.h"
#include "last_answer.h"
#include "multipart_form.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <optional>

class ApiException;
class TokenStorage;
class QNetworkReply;
class QHttpMultiPart;
class QTimer;

// The one gateway to the service API. Every operation returns the decoded answer body as it
// came (object, array, text, or null for nothing) and raises ApiException for any failed
// exchange. The token is read from the store before every request; no copy is kept.
class ApiClient : public QObject
{
    Q_OBJECT
public:
    // Told of a 401 or a ban, with the error the caller is about to receive.
    using ExpiredCallback = std::function<void(const ApiException &)>;

    ApiClient(TokenStorage &tokens, ExpiredCallback onExpired, QString baseUrl,
              std::chrono::milliseconds connectTimeout = std::chrono::seconds(15),
              QObject *parent = nullptr);

    QCoro::Task<QJsonValue> get(QString path, QUrlQuery query = {});
    // A GET asked again, for whoever looks for news: an answer that did not change since `last`
    // (the service says 304 to its tag, or sends the same bytes) is not read again.
    QCoro::Task<Revalidated<QJsonValue>> getIfChanged(QString path, LastAnswer last,
                                                      QUrlQuery query = {});
    QCoro::Task<QJsonValue> post(QString path, std::optional<JsonBody> data = std::nullopt);
    QCoro::Task<QJsonValue> put(QString path, JsonBody body);
    QCoro::Task<QJsonValue> patch(QString path, JsonBody body);
    // DELETE, optionally with a JSON body.
    QCoro::Task<QJsonValue> del(QString path, std::optional<JsonBody> data = std::nullopt);
    // POST as multipart/form-data. Every file is opened before anything is sent; one that
    // cannot be read raises FileReadError.
    QCoro::Task<QJsonValue> upload(QString path, MultipartForm form);

    const QString &baseUrl() const { return m_baseUrl; }

    // How long an exchange may take once connected, and how much of an answer is read. A
    // server that sends nothing for `stall`, or has not finished its answer `answer` after
    // the request went out, gets no more time: the user must never wait on an endless spinner.
    struct Limits
    {
        std::chrono::milliseconds stall = std::chrono::seconds(60);
        std::chrono::milliseconds answer = std::chrono::minutes(3);
        qint64 maxBodyBytes = 20 * 1024 * 1024;
    };
    void setLimits(const Limits &limits) { m_limits = limits; }

private:
    // `last`, when given, is asked with and updated; an unchanged answer comes back undefined.
    QCoro::Task<QJsonValue> send(QByteArray verb, QString path, QUrlQuery query,
                                 std::optional<QByteArray> json, QHttpMultiPart *multipart,
                                 LastAnswer *last = nullptr);
    QUrl urlFor(const QString &path, const QUrlQuery &query) const;
    QTimer *watchConnectPhase(QNetworkReply *reply, bool *timedOut);
    void watchAnswerPhase(QNetworkReply *reply, bool *timedOut);

    QNetworkAccessManager m_network;
    TokenStorage &m_tokens;
    ExpiredCallback m_onExpired;
    QString m_baseUrl;
    std::chrono::milliseconds m_connectTimeout;
    Limits m_limits;
};
