// The error answers of the service under a fuzzer. The first byte picks how the exchange
// failed and whether the answer was declared as JSON, the second the status; the rest is the
// body as received. The failure is filled as the service client fills it, turned into the
// error the user reads, and shown as an error is shown. Whatever the body, the status is kept,
// the client's own sentence is there whenever the service gave none, and the validation field
// named first is one the body has.
#include "fuzz_support.h"

#include "core/api_exception.h"
#include "core/json_key_order.h"

#include <QJsonObject>
#include <QSet>

#include <exception>
#include <iterator>

namespace {

const QString kBaseUrl = QStringLiteral("https://velmora.example/api/v1");

// The statuses the client treats differently, a few it does not, and no answer at all.
constexpr int kStatuses[]
    = {0, 200, 204, 400, 401, 403, 404, 409, 413, 422, 429, 500, 502, 503, 504};

void checkKeyOrder(const QJsonValue &body, const QByteArray &raw)
{
    const QJsonValue errors = body.toObject().value(QLatin1String("errors"));
    if (!body.isObject() || !errors.isObject())
        return;
    const QStringList order = jsonMemberKeysInOrder(raw, QStringLiteral("errors"));
    const QStringList keys = errors.toObject().keys();
    const QSet<QString> named(order.begin(), order.end());
    // The order is only ever a rearrangement of the decoded keys (duplicates aside), or empty
    // when the raw text could not be followed.
    for (const QString &key : order)
        FUZZ_REQUIRE(keys.contains(key));
    if (!order.isEmpty())
        FUZZ_REQUIRE(named.size() == keys.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quietQt();
    if (size < 2)
        return 0;
    ApiFailure failure;
    failure.kind = ApiFailure::Kind((data[0] & 0x7f) % 6);
    const bool declaredJson = data[0] & 0x80;
    const int status = kStatuses[data[1] % std::size(kStatuses)];
    if (status != 0)
        failure.status = status;
    failure.rawBody = fuzz::bytes(data + 2, size - 2);
    // An answer declared as JSON that does not decode reaches the error as null.
    failure.body
        = fuzz::answerBody(failure.rawBody, declaredJson).value_or(QJsonValue(QJsonValue::Null));
    failure.apiBaseUrl = kBaseUrl;

    const ApiException error = ApiException::fromFailure(failure);
    FUZZ_REQUIRE(error.statusCode() == failure.status);
    FUZZ_REQUIRE(error.fromService() || !error.message().isEmpty());
    FUZZ_REQUIRE(!error.fromService() || failure.body.isObject());
    // what() is a C string: a message with a NUL in it (JSON allows one) ends there for the log.
    const QByteArray utf8 = error.message().toUtf8();
    FUZZ_REQUIRE(QByteArray(error.what())
                 == utf8.first(utf8.contains('\0') ? utf8.indexOf('\0') : utf8.size()));
    if (error.code()) {
        FUZZ_REQUIRE(failure.body.toObject().value(QLatin1String("code")).toString()
                     == *error.code());
    }
    FUZZ_REQUIRE(displayText(std::make_exception_ptr(error)) == error.message());
    checkKeyOrder(failure.body, failure.rawBody);
    return 0;
}
