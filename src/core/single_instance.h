#pragma once

#include <QCoroTask>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QLocalSocket;

// One instance per user. The first start holds a lock file and listens on a local socket (on
// Windows the named pipe \\.\pipe\<name>); a later start hands its arguments to it as a UTF-8
// JSON array of strings, one line, and waits for "ok". The lock decides who is first, so a
// socket left by a crashed instance is replaced and two starts at once end with one instance.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        Primary,    // this process is the one instance
        HandedOver, // the running instance took the arguments; this process should end with 0
        Unreachable // another instance holds the lock but did not answer in time
    };

    static constexpr auto defaultName = "velmora_app";
    static constexpr qsizetype maxMessageBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds handOverTime{2000};
    // Connections served at once; more are dropped so that a flood cannot pile up buffers.
    static constexpr int maxOpenConnections = 16;

    explicit SingleInstance(QString name = QString::fromLatin1(defaultName),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    QCoro::Task<Role> ensure(QStringList arguments);

    // The socket's full name: a path in the user's runtime folder on Unix, the pipe's name on
    // Windows.
    QString serverName() const { return m_serverName; }
    bool isListening() const { return m_server.isListening(); }
    // Connections being served, and those over and done with (accepted or dropped).
    int openConnections() const { return m_open; }
    int connectionsClosed() const { return m_closed; }

    static QByteArray encode(QStringList arguments);
    // A JSON array of strings within the size limit, or nothing.
    static std::optional<QStringList> decode(const QByteArray &message);

signals:
    void argumentsReceived(const QStringList &arguments);

private:
    QCoro::Task<bool> handOver(const QByteArray &message, std::chrono::milliseconds timeLeft);
    bool becomePrimary();
    void serve(QLocalSocket *socket);

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    int m_open = 0;
    int m_closed = 0;
};
