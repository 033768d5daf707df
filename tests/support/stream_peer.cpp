/*
 * Answers every TCP connection to a local port with one fixed HTTP response that is written by
 * hand, so a body of any length can be streamed without being held in memory. Each socket gathers
 * its request until the blank line that ends the head and is then answered once. The body goes out
 * in 1 MiB pieces, refilled from bytesWritten, so the socket's buffer stays near one piece. The
 * counters for requests, body bytes taken, and cut-short and ended connections are updated from
 * the socket signals.
 */
#include "stream_peer.h"

#include <QTcpSocket>

#include <algorithm>
#include <memory>

namespace {
// 1 MiB, or 1048576 bytes: the largest piece, and the buffered amount at which pumping stops.
constexpr qint64 chunkSize = 1 << 20;
}

StreamPeer::StreamPeer(Answer answer, QObject *parent)
    : QObject(parent)
    , m_answer(std::move(answer))
{
    // A length of -1 means the body alone; a larger length is made up with zero filler.
    if (m_answer.length < 0)
        m_answer.length = m_answer.body.size();
    // Listening without a port picks any free one.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // Takes every connection that is waiting, since one signal may stand for several.
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            accept(socket);
    });
}

QString StreamPeer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

QList<QByteArray> StreamPeer::paths() const
{
    return m_paths;
}

void StreamPeer::accept(QTcpSocket *socket)
{
    socket->setParent(this);
    // Shared so that the buffer lasts across readyRead calls for this socket.
    auto seen = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, seen] {
        const QByteArray data = socket->readAll();
        // Data that comes after the answer is still read, so that it does not pile up, and then
        // dropped.
        if (socket->property("answered").toBool())
            return;
        *seen += data;
        if (!seen->contains("\r\n\r\n"))
            return;
        socket->setProperty("answered", true);
        // The second word of the request line: "GET /img/1.png HTTP/1.1" gives "/img/1.png".
        m_paths.append(seen->left(seen->indexOf("\r\n")).split(' ').value(1));
        ++m_requests;
        answer(socket);
    });
}

void StreamPeer::answer(QTcpSocket *socket)
{
    // Each answer on its own connection: the body may end with it.
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + m_answer.contentType
                      + "\r\nCache-Control: " + m_answer.cacheControl + "\r\nConnection: close\r\n";
    head += m_answer.declared ? "Content-Length: " + QByteArray::number(m_answer.length) + "\r\n"
                              : QByteArray("Transfer-Encoding: chunked\r\n");
    head += "\r\n";
    socket->write(head);

    struct Progress
    {
        qint64 queued = 0; // body bytes handed to the socket
        qint64 taken = 0;  // head and body bytes the system took
    };
    auto progress = std::make_shared<Progress>();
    // Kept so that the head's bytes can be taken out of what the system reports as written.
    const qint64 headSize = head.size();
    const QByteArray filler(chunkSize, '\0');
    auto pump = [this, socket, progress, filler] {
        const qint64 total = m_answer.length;
        if (progress->queued >= total)
            return;
        // Stops once a piece's worth is buffered, so memory stays near 1 MiB even when the client
        // reads slowly.
        while (progress->queued < total && socket->bytesToWrite() < chunkSize
               && socket->state() == QAbstractSocket::ConnectedState) {
            const qint64 size = std::min(chunkSize, total - progress->queued);
            // Body bytes come first, then filler: with a 10-byte body and a length of 3 MiB, the
            // first piece is 10 bytes and the rest are zeros.
            QByteArray piece = progress->queued < m_answer.body.size()
                                   ? m_answer.body.mid(progress->queued, size)
                                   : filler.left(size);
            progress->queued += piece.size();
            // Chunk framing gives the size in hex: a piece of 1048576 bytes goes out as
            // "100000\r\n", the bytes, then "\r\n".
            if (!m_answer.declared)
                piece = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
            socket->write(piece);
        }
        if (progress->queued >= total) {
            // The zero-size chunk ends a chunked body.
            if (!m_answer.declared)
                socket->write("0\r\n\r\n");
            socket->disconnectFromHost();
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, this,
            [this, progress, headSize, pump](qint64 written) {
                // Head bytes are written first, so the body's share is the running total minus the
                // head, never less than 0. With a 120-byte head, writes of 100 and then 1000 add 0
                // and then 980.
                const qint64 before = std::max<qint64>(0, progress->taken - headSize);
                progress->taken += written;
                m_taken += std::max<qint64>(0, progress->taken - headSize) - before;
                pump();
            });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, progress] {
        // Not all of the body was handed over, or some of it never left.
        if (progress->queued < m_answer.length || socket->bytesToWrite() > 0)
            ++m_cutShort;
        ++m_ended;
        socket->deleteLater();
    });
    // The first pieces go out now; after that, each bytesWritten brings more.
    pump();
}
