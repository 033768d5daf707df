#include "api_exception.h"

#include "logging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "json_key_order.h"

ApiException::ApiException(QString message, std::optional<int> statusCode,
                           std::optional<QString> code)
    : m_message(std::move(message))
    , m_statusCode(statusCode)
    , m_code(std::move(code))
    , m_what(m_message.toUtf8())
{}

ApiException ApiException::fromFailure(const ApiFailure &failure)
{
    if (!failure.body.isObject())
        return ApiException(fallbackFor(failure), failure.status);

    const QJsonObject body = failure.body.toObject();
    const std::optional<QString> own = messageFrom(body, failure.rawBody);
    std::optional<QString> code;
    if (body.value(QLatin1String("code")).isString())
        code = body.value(QLatin1String("code")).toString();
    ApiException error(own.value_or(fallbackFor(failure)), failure.status, std::move(code));
    error.m_fromService = own.has_value();
    return error;
}

std::optional<QJsonValue> decodeAnswerJson(const QByteArray &raw)
{
    if (raw.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson('[' + raw + ']', &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

namespace {
// The text form of a JSON scalar, as a validation message list may hold numbers too.
QString textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return QString::number(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    default:
        return QString();
    }
}
} // namespace

std::optional<QString> ApiException::messageFrom(const QJsonObject &body, const QByteArray &rawBody)
{
    // The first message of the first field, in the order the service listed the fields; the
    // decoded object has lost that order, so it is read from the raw body. Fields whose value
    // is not a list are skipped; a first field with an empty list gives no message of its own.
    const QJsonValue errors = body.value(QLatin1String("errors"));
    if (errors.isObject()) {
        const QJsonObject map = errors.toObject();
        QStringList order = jsonMemberKeysInOrder(rawBody, QStringLiteral("errors"));
        if (order.isEmpty())
            order = map.keys();
        for (const QString &field : std::as_const(order)) {
            const QJsonValue list = map.value(field);
            if (!list.isArray())
                continue;
            // A first message without text (empty, or not a scalar) is none: a blank error
            // line would tell the user nothing.
            const QJsonArray messages = list.toArray();
            const QString first = messages.isEmpty() ? QString() : textOf(messages.first());
            if (!first.isEmpty())
                return first;
            break;
        }
    }
    const QJsonValue message = body.value(QLatin1String("message"));
    if (message.isString() && !message.toString().isEmpty())
        return message.toString();
    return std::nullopt;
}

QString ApiException::fallbackFor(const ApiFailure &failure)
{
    using Kind = ApiFailure::Kind;
    switch (failure.kind) {
    case Kind::Timeout:
        return QStringLiteral("Сервер не отвечает. Проверьте соединение.");
    case Kind::Connection:
        return QStringLiteral("Нет связи с сервером. Проверьте, что ") + failure.apiBaseUrl
               + QStringLiteral(" доступен.");
    case Kind::Certificate:
        return QStringLiteral("Сертификат сервера не принят.");
    default:
        break;
    }
    switch (failure.status.value_or(0)) {
    case 401:
        return QStringLiteral("Нужно войти заново.");
    case 403:
        return QStringLiteral("Доступ закрыт.");
    case 404:
        return QStringLiteral("Не найдено.");
    case 429:
        return QStringLiteral("Слишком часто. Немного подождите.");
    case 500:
    case 502:
    case 503:
        return QStringLiteral("Ошибка на сервере. Попробуйте позже.");
    default:
        return QStringLiteral("Что-то пошло не так.");
    }
}

QString displayText(std::exception_ptr error)
{
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.message();
    } catch (const UnreadableAnswer &e) {
        qCWarning(lcApi).noquote()
            << QStringLiteral("Ответ сервера не прочитан: ") + QString::fromUtf8(e.what());
        return UnreadableAnswer::userText;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}
