/*
 * Builds the verification models from the service's JSON: one submission from an object, and the
 * overall state from a body holding the verified flag and an optional submission record under
 * "data".
 */
#include "verification.h"

#include "json_read.h"

Verification Verification::fromJson(const QJsonObject &json)
{
    const JsonReader read(json, "Verification");
    Verification v;
    v.id = read.requiredInt("id");
    v.status = read.requiredString("status");
    v.url = read.optionalString("url");
    v.reviewedAt = read.date("reviewed_at");
    v.createdAt = read.date("created_at").value_or(QDateTime::currentDateTime());
    return v;
}

VerificationState VerificationState::fromJson(const QJsonValue &body)
{
    const JsonReader read(body, "VerificationState");
    return VerificationState{read.boolean("is_verified", false),
                             read.optionalRecord<Verification>("data")};
}
