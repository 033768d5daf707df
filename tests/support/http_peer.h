#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <mutex>

// A real HTTP server on 127.0.0.1 for wire tests: it records what the client sent and answers
// with canned statuses and bodies. It runs on its own thread; the test thread reads the record.
class HttpPeer
{
public:
    struct Part
    {
        QString name;
        QString fileName;
        QString contentType;
        QByteArray content;
    };
    struct Request
    {
        QByteArray method;
        QString path;
        QByteArray rawQuery;                  // as sent, in order
        QMap<QByteArray, QByteArray> headers; // names lower case
        QByteArray body;
        QList<Part> parts; // multipart/form-data, in order

        bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    };
    struct Answer
    {
        Answer(int status = 200, QByteArray body = "{}",
               QByteArray contentType = "application/json", int delayMs = 0)
            : status(status)
            , body(std::move(body))
            , contentType(std::move(contentType))
            , delayMs(delayMs)
        {}
        int status;
        QByteArray body;
        QByteArray contentType;
        int delayMs;
        // An "ETag" among them answers a request that sends it back (If-None-Match) with 304.
        QMap<QByteArray, QByteArray> headers;
    };

    HttpPeer();
    ~HttpPeer();
    HttpPeer(const HttpPeer &) = delete;
    HttpPeer &operator=(const HttpPeer &) = delete;

    int port() const { return m_port; }
    QString baseUrl() const; // http://127.0.0.1:PORT

    // The answer to "METHOD /path" (path without query); others get `fallback`.
    void answer(const QByteArray &method, const QString &path, const Answer &answer);
    void answerAll(const Answer &answer);

    QList<Request> requests() const;
    Request last() const;
    int count() const;
    void clear();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    int m_port = 0;
};
