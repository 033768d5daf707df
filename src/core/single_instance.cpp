#include "single_instance.h"

#ifdef Q_OS_WIN
#include "win32/win32_identity.h"
#endif

#include "logging.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

using namespace std::chrono_literals;

namespace {

// Private to the user: the runtime folder (0700) on Unix, the user's own temp folder on Windows.
QString userFolder()
{
#ifdef Q_OS_WIN
    return QDir::tempPath();
#else
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}

const QByteArray acknowledgement = QByteArrayLiteral("ok\n");

// Only the user's own processes may talk to the instance. The socket's folder already keeps
// others out; the peer's credentials are checked as well where the system gives them.
bool peerIsThisUser(QLocalSocket *socket)
{
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &length)
        != 0)
        return false;
    return credentials.uid == ::geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

} // namespace

SingleInstance::SingleInstance(QString name, QObject *parent)
    : QObject(parent)
{
    const QString folder = userFolder();
#ifdef Q_OS_WIN
    // Pipe names are shared by every user of the machine: ours carries the user's identity.
    m_serverName
        = QString::fromStdWString(velmora_instance_name(name.toStdWString(), velmora_user_sid()));
#else
    m_serverName = folder + QLatin1Char('/') + name;
#endif
    m_lock
        = std::make_unique<QLockFile>(folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
    // The lock lasts as long as the instance runs; only a dead owner makes it stale.
    m_lock->setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

SingleInstance::~SingleInstance()
{
    m_server.close();
}

QByteArray SingleInstance::encode(QStringList arguments)
{
    QByteArray json;
    forever
    {
        json = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
        // The running instance only needs to be woken; arguments that do not fit are dropped.
        if (json.size() <= maxMessageBytes || arguments.isEmpty())
            return json;
        arguments.removeLast();
    }
}

std::optional<QStringList> SingleInstance::decode(const QByteArray &message)
{
    if (message.size() > maxMessageBytes)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList arguments;
    const QJsonArray array = document.array();
    for (const QJsonValue &value : array) {
        if (!value.isString())
            return std::nullopt;
        arguments.append(value.toString());
    }
    return arguments;
}

QCoro::Task<SingleInstance::Role> SingleInstance::ensure(QStringList arguments)
{
    // Compact JSON has no raw line breaks, so one line is one message.
    const QByteArray message = encode(std::move(arguments)) + '\n';
    const QDeadlineTimer deadline(handOverTime);
    forever
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline.remainingTimeAsDuration());
        if (left > 0ms && co_await handOver(message, left))
            co_return Role::HandedOver;
        if (becomePrimary())
            co_return Role::Primary;
        if (deadline.hasExpired())
            co_return Role::Unreachable;
        // Another start holds the lock but is not listening yet.
        co_await QCoro::sleepFor(50ms);
    }
}

QCoro::Task<bool> SingleInstance::handOver(const QByteArray &message,
                                           std::chrono::milliseconds timeLeft)
{
    const QDeadlineTimer deadline(timeLeft);
    QLocalSocket socket;
    // Wakes the wait below at the deadline, or as soon as the socket has news.
    QTimer wake;
    wake.setSingleShot(true);
    auto poke = [&wake] { wake.start(0); };
    connect(&socket, &QLocalSocket::connected, &wake, poke);
    connect(&socket, &QLocalSocket::disconnected, &wake, poke);
    connect(&socket, &QLocalSocket::readyRead, &wake, poke);
    connect(&socket, &QLocalSocket::errorOccurred, &wake, poke);
    auto waitForNews = [&]() -> QCoro::Task<bool> {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline.remainingTimeAsDuration());
        if (left <= 0ms)
            co_return false;
        wake.start(left);
        // QCoro's timer awaiter: QTimer::timeout's private-signal argument must not be bound.
        co_await &wake;
        co_return true;
    };

    // A missing or stale socket fails at once; only a busy pipe keeps us waiting.
    socket.connectToServer(m_serverName);
    while (socket.state() == QLocalSocket::ConnectingState) {
        if (!co_await waitForNews())
            co_return false;
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        co_return false;

    socket.write(message);
    QByteArray reply;
    forever
    {
        reply += socket.read(acknowledgement.size() - reply.size());
        if (reply.size() >= acknowledgement.size())
            co_return reply == acknowledgement;
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
            co_return false;
        if (!co_await waitForNews())
            co_return false;
    }
}

bool SingleInstance::becomePrimary()
{
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return false;
        // The folder itself is unusable: run unguarded rather than not at all.
        qCWarning(lcDesktop).noquote() << "Single instance lock unavailable:" << m_lock->fileName();
        return true;
    }
    // Holding the lock, any socket there is one a crashed instance left behind.
    QLocalServer::removeServer(m_serverName);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_serverName))
        qCWarning(lcDesktop).noquote()
            << "Single instance socket unavailable:" << m_server.errorString();
    return true;
}

void SingleInstance::serve(QLocalSocket *socket)
{
    if (m_open >= maxOpenConnections || !peerIsThisUser(socket)) {
        ++m_closed;
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_open;
    connect(socket, &QObject::destroyed, this, [this] {
        --m_open;
        ++m_closed;
    });

    struct Exchange
    {
        QByteArray buffer;
        bool over = false;
    };
    auto exchange = std::make_shared<Exchange>();
    auto drop = [socket, exchange] {
        if (exchange->over)
            return;
        exchange->over = true;
        socket->abort();
        socket->deleteLater();
    };
    auto take = [this, socket, exchange, drop](const QByteArray &message) {
        const auto arguments = decode(message);
        if (!arguments) {
            drop();
            return;
        }
        exchange->over = true;
        socket->write(acknowledgement);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromServer();
        emit argumentsReceived(*arguments);
    };

    // A sender gets this long to deliver its message; half-sent ones are dropped.
    QTimer::singleShot(handOverTime, socket, drop);

    connect(socket, &QLocalSocket::readyRead, socket, [socket, exchange, take, drop] {
        if (exchange->over)
            return;
        // Never buffer more than one message and its line break.
        exchange->buffer.append(socket->read(maxMessageBytes + 1 - exchange->buffer.size()));
        const qsizetype end = exchange->buffer.indexOf('\n');
        if (end >= 0)
            take(exchange->buffer.left(end));
        else if (exchange->buffer.size() > maxMessageBytes || socket->bytesAvailable() > 0)
            drop();
    });
    // A sender may also end its message by closing the connection.
    connect(socket, &QLocalSocket::disconnected, socket, [socket, exchange, take, drop] {
        if (exchange->over)
            return;
        exchange->buffer.append(socket->read(maxMessageBytes + 1 - exchange->buffer.size()));
        if (!exchange->buffer.isEmpty() && !exchange->buffer.contains('\n'))
            take(exchange->buffer);
        else
            drop();
    });
}
