/*
 * Checks how ApiException::fromFailure turns a failed request into the message, status and code
 * that reach the user. Each row builds an ApiFailure from a kind, an optional HTTP status, the raw
 * body and, for JSON rows, the parsed body. The test then compares message(), what(), statusCode()
 * and code() with the expected values. The rows trace the order in which the message is chosen:
 * the first entry of the first field under "errors", then the top-level "message", then a fixed
 * sentence for the status or the failure kind.
 */
#include "core/api_exception.h"
#include "support/test_registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// Needed so that Kind can be a column type in the test data.
Q_DECLARE_METATYPE(ApiFailure::Kind)

class TestApiException : public QObject
{
    Q_OBJECT
private slots:
    void fromFailure_data()
    {
        QTest::addColumn<ApiFailure::Kind>("kind");
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        using K = ApiFailure::Kind;
        // The password message is expected although QJsonObject sorts its keys and would put email
        // first, so the order in the raw body decides which field is first.
        QTest::newRow("first message of first field, fields in service order")
            << K::Status << 422
            << QByteArray(
                   R"({"message":"Общее","errors":{"password":["Короткий","Слабый"],"email":["Занят"]}})")
            << true << "Короткий"
            << "";
        // A field whose value is text rather than a list is passed over, and the general message
        // is used.
        QTest::newRow("field with a text is skipped")
            << K::Status << 422 << QByteArray(R"({"message":"Общее","errors":{"email":"Занят"}})")
            << true << "Общее"
            << "";
        // An empty first entry counts as missing.
        QTest::newRow("first message empty: the general one")
            << K::Status << 422 << QByteArray(R"({"message":"Общее","errors":{"f":[""]}})") << true
            << "Общее"
            << "";
        // An object entry has no text, and with no general message a 422 falls back to the generic
        // sentence.
        QTest::newRow("first message an object, no general one: the status's sentence")
            << K::Status << 422 << QByteArray(R"({"errors":{"f":[{}]}})") << true
            << "Что-то пошло не так."
            << "";
        // "errors" as a list rather than an object is ignored.
        QTest::newRow("errors not a map")
            << K::Status << 422 << QByteArray(R"({"message":"М","errors":["x"]})") << true << "М"
            << "";
        // An empty top-level message counts as missing, so the sentence for 404 is used.
        QTest::newRow("empty message, 404")
            << K::Status << 404 << QByteArray(R"({"message":""})") << true << "Не найдено."
            << "";
        // A text "code" is carried through unchanged.
        QTest::newRow("banned with message")
            << K::Status << 403
            << QByteArray(R"({"message":"Аккаунт заблокирован","code":"account_banned"})") << true
            << "Аккаунт заблокирован"
            << "account_banned";
        QTest::newRow("403 without message")
            << K::Status << 403 << QByteArray("{}") << true << "Доступ закрыт."
            << "";
        // Non-JSON rows leave the parsed body unset, so only the status decides the message.
        QTest::newRow("401") << K::Status << 401 << QByteArray() << false << "Нужно войти заново."
                             << "";
        QTest::newRow("429") << K::Status << 429 << QByteArray() << false
                             << "Слишком часто. Немного подождите."
                             << "";
        QTest::newRow("500 with message")
            << K::Status << 500 << QByteArray(R"({"message":"Сломалось"})") << true << "Сломалось"
            << "";
        // An HTML body is stored as text and never shown; every 5xx here without a JSON message
        // gets the server sentence.
        QTest::newRow("502 html") << K::Status << 502 << QByteArray("<html>Bad gateway</html>")
                                  << false << "Ошибка на сервере. Попробуйте позже."
                                  << "";
        // A JSON list at the top level has no message to offer.
        QTest::newRow("503 list") << K::Status << 503 << QByteArray("[1]") << true
                                  << "Ошибка на сервере. Попробуйте позже."
                                  << "";
        QTest::newRow("504 no body")
            << K::Status << 504 << QByteArray() << false << "Что-то пошло не так."
            << "";
        QTest::newRow("400") << K::Status << 400 << QByteArray("{}") << true
                             << "Что-то пошло не так."
                             << "";
        // Failure kinds without an answer have status 0, so statusCode() is expected to be empty.
        QTest::newRow("timeout") << K::Timeout << 0 << QByteArray() << false
                                 << "Сервер не отвечает. Проверьте соединение."
                                 << "";
        // The connection message names apiBaseUrl, which fromFailure is given below.
        QTest::newRow("no connection")
            << K::Connection << 0 << QByteArray() << false
            << "Нет связи с сервером. Проверьте, что https://api.test/api/v1 доступен."
            << "";
        QTest::newRow("certificate")
            << K::Certificate << 0 << QByteArray() << false << "Сертификат сервера не принят."
            << "";
        QTest::newRow("cancelled")
            << K::Cancelled << 0 << QByteArray() << false << "Что-то пошло не так."
            << "";
        // A code that is not text is dropped, leaving code() empty.
        QTest::newRow("code not text")
            << K::Status << 403 << QByteArray(R"({"code":5})") << true << "Доступ закрыт."
            << "";
        // Only the first field is looked at: its empty list leads to the general message, not to
        // the second field's "x".
        QTest::newRow("first field empty list")
            << K::Status << 422 << QByteArray(R"({"message":"Общее","errors":{"a":[],"b":["x"]}})")
            << true << "Общее"
            << "";
        // A number entry is turned into its text.
        QTest::newRow("number message in list")
            << K::Status << 422 << QByteArray(R"({"errors":{"a":[5]}})") << true << "5"
            << "";
    }

    void fromFailure()
    {
        QFETCH(ApiFailure::Kind, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, json);
        QFETCH(QString, message);
        QFETCH(QString, code);

        ApiFailure failure;
        failure.kind = kind;
        // Status 0 leaves the status unset, which is what the statusCode() check below depends on.
        if (status)
            failure.status = status;
        failure.rawBody = body;
        failure.apiBaseUrl = QStringLiteral("https://api.test/api/v1");
        // Wrapping the body in '[' and ']' lets QJsonDocument, which only takes an object or a
        // list at the top, parse any JSON value: "{}" becomes [{}], and element 0 is the object.
        if (json)
            failure.body = QJsonDocument::fromJson('[' + body + ']').array().at(0);
        else if (!body.isEmpty())
            failure.body = QString::fromUtf8(body);

        const ApiException e = ApiException::fromFailure(failure);
        QCOMPARE(e.message(), message);
        QCOMPARE(e.statusCode().has_value(), status != 0);
        if (status)
            QCOMPARE(*e.statusCode(), status);
        QCOMPARE(e.code().value_or(QString()), code);
        // what() must carry the same message, encoded as UTF-8.
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestApiException)
#include "tst_api_exception.moc"
