#pragma once

#include <QJsonValue>
#include <QString>

#include <exception>
#include <optional>

// One failed exchange with the service, as the HTTP layer saw it.
struct ApiFailure
{
    enum class Kind {
        Timeout,     // connection (or send/receive) time limit reached
        Connection,  // no connection could be made
        Certificate, // the server's certificate was refused
        Status,      // the service answered with a status outside 200-299
        Cancelled,
        Other,
    };

    Kind kind = Kind::Other;
    std::optional<int> status; // set whenever an answer arrived
    QJsonValue body;           // decoded answer body: JSON value, text, or undefined
    QByteArray rawBody;        // the body as received (the order of validation fields)
    QString apiBaseUrl;        // named by the connection message
};

// An answer body declared as JSON, decoded as any JSON value (a bare scalar too; blank is
// null); nothing when the text is not JSON.
std::optional<QJsonValue> decodeAnswerJson(const QByteArray &raw);

// The only error the service client raises. `message` is Russian and shown as it is.
class ApiException : public std::exception
{
public:
    explicit ApiException(QString message, std::optional<int> statusCode = std::nullopt,
                          std::optional<QString> code = std::nullopt);

    static ApiException fromFailure(const ApiFailure &failure);

    const QString &message() const { return m_message; }
    const std::optional<int> &statusCode() const { return m_statusCode; }
    const std::optional<QString> &code() const { return m_code; }
    // Whether the message is the service's own rather than the fallback for the status.
    bool fromService() const { return m_fromService; }
    // A 403 whose code says the account is banned.
    bool isBan() const { return m_statusCode == 403 && m_code == QLatin1String("account_banned"); }

    const char *what() const noexcept override { return m_what.constData(); }

private:
    static std::optional<QString> messageFrom(const QJsonObject &body, const QByteArray &rawBody);
    static QString fallbackFor(const ApiFailure &failure);

    QString m_message;
    std::optional<int> m_statusCode;
    std::optional<QString> m_code;
    QByteArray m_what;
    bool m_fromService = false;
};

// An answer that arrived but could not be read as the record it should be. `what()` names the
// record and the key for the log; the user reads a plain Russian sentence instead.
class UnreadableAnswer : public std::exception
{
public:
    static inline const QString userText = QStringLiteral("Не удалось прочитать ответ сервера.");
};

// How an error reads to the user: an ApiException shows its message, an unreadable answer a
// Russian sentence (its detail goes to the log), any other error its own text form.
QString displayText(std::exception_ptr error);
