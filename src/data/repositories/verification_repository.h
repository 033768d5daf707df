#pragma once

#include "models/verification.h"

#include <QCoroTask>

class ApiClient;

// The user's photo verification: its state and a new selfie.
class VerificationRepository
{
public:
    explicit VerificationRepository(ApiClient &api)
        : m_api(api)
    {}

    QCoro::Task<VerificationState> state();
    // `file` is a local image path; it goes as the "photo" part. The answer is the new,
    // not yet verified state holding that submission.
    QCoro::Task<VerificationState> submit(QString file);

private:
    ApiClient &m_api;
};
