#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// One submitted selfie as the service describes it.
struct Verification
{
    qint64 id = 0;
    QString status; // "pending", "rejected", or another state that counts as neither
    std::optional<QString> url;
    std::optional<QDateTime> reviewedAt;
    QDateTime createdAt; // the moment of reading when the service sent none

    bool isPending() const { return status == QLatin1String("pending"); }
    bool isRejected() const { return status == QLatin1String("rejected"); }

    static Verification fromJson(const QJsonObject &json);
    bool operator==(const Verification &) const = default;
};

// The user's verification as a whole: the verified flag and the latest submission.
struct VerificationState
{
    bool isVerified = false;
    std::optional<Verification> data;

    // A new selfie may go when the profile is not verified and none waits for review.
    bool canSubmit() const { return !isVerified && !(data && data->isPending()); }

    static VerificationState fromJson(const QJsonValue &body);
    bool operator==(const VerificationState &) const = default;
};
