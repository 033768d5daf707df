#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <atomic>

class QTcpSocket;

// A server on 127.0.0.1 that answers every request with the same body, written as fast as the
// client takes it: `body` followed by filler up to `length` bytes, with the length declared in
// the head or not (then the body is sent in chunks, as servers send what they have not measured).
// It is the peer for answers too large to hold in memory: it counts what the system took from it
// and whether the client left before the end.
class StreamPeer : public QObject
{
public:
    struct Answer
    {
        QByteArray body;
        qint64 length = -1;   // the whole body; -1: `body` alone
        bool declared = true; // a Content-Length in the head
        QByteArray contentType = "image/png";
        QByteArray cacheControl = "max-age=3600";
    };

    explicit StreamPeer(Answer answer, QObject *parent = nullptr);

    QString baseUrl() const; // http://127.0.0.1:PORT
    int port() const { return m_server.serverPort(); }

    int requests() const { return m_requests; }
    QList<QByteArray> paths() const;
    // Body bytes (with their chunk framing) the system took from the peer, over every connection.
    qint64 bodyBytesTaken() const { return m_taken; }
    // Connections that ended before their whole body was taken.
    int cutShort() const { return m_cutShort; }
    // Connections that ended, either way.
    int ended() const { return m_ended; }

private:
    void accept(QTcpSocket *socket);
    void answer(QTcpSocket *socket);

    Answer m_answer;
    QTcpServer m_server;
    QList<QByteArray> m_paths;
    std::atomic<int> m_requests = 0;
    std::atomic<qint64> m_taken = 0;
    std::atomic<int> m_cutShort = 0;
    std::atomic<int> m_ended = 0;
};
