/*
 * Fetches the verification state, parsed whole, and uploads a new selfie.
 */
#include "verification_repository.h"

#include "core/api_client.h"
#include "models/json_read.h"

QCoro::Task<VerificationState> VerificationRepository::state()
{
    co_return VerificationState::fromJson(co_await m_api.get(QStringLiteral("/verification")));
}

QCoro::Task<VerificationState> VerificationRepository::submit(QString file)
{
    MultipartForm form;
    form.files.append({QStringLiteral("photo"), file});
    const QJsonValue body = co_await m_api.upload(QStringLiteral("/verification"), std::move(form));
    // Only `data` is filled from the answer's "Verification" record; the other members keep their
    // defaults.
    VerificationState submitted;
    submitted.data
        = Verification::fromJson(JsonReader(dataOf(body, "Verification"), "Verification").object());
    co_return submitted;
}
