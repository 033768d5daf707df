#pragma once

// What the client's fuzz targets share: a promise check that names what broke, a quiet Qt, and
// the answer body as the service client hands it on.

#include "core/api_exception.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

// A broken promise is a finding: say which one, then stop so that the fuzzer keeps the input.
#define FUZZ_REQUIRE(promise)                                                                      \
    do {                                                                                           \
        if (!(promise)) {                                                                          \
            std::fprintf(stderr, "%s:%d: promise broken: %s\n", __FILE__, __LINE__, #promise);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace fuzz {

// Warnings about odd input are expected millions of times over; only critical lines are shown.
inline void quietQt()
{
    static const bool installed
        = (qInstallMessageHandler(
               [](QtMsgType type, const QMessageLogContext &, const QString &text) {
                   if (type == QtCriticalMsg || type == QtFatalMsg)
                       std::fprintf(stderr, "%s\n", qPrintable(text));
               }),
           true);
    (void)installed;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The answer body as the service client passes it on: an answer declared as JSON is decoded
// as any JSON value, and nothing when it does not decode, which fails the exchange; any other
// answer is its text, or null when empty.
inline std::optional<QJsonValue> answerBody(const QByteArray &raw, bool declaredJson)
{
    if (!declaredJson)
        return raw.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromUtf8(raw));
    return decodeAnswerJson(raw);
}

} // namespace fuzz
