#pragma once

#include "async_value.h"
#include "models/verification.h"

#include <QObject>

class VerificationRepository;

// The user's photo verification, loaded once and kept for the run.
class VerificationNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AsyncHolder *state READ stateHolder CONSTANT FINAL)

public:
    explicit VerificationNotifier(VerificationRepository &repository, QObject *parent = nullptr);

    AsyncValue<VerificationState> &state() { return m_state; }
    AsyncHolder *stateHolder() { return &m_state; }

    // Loading (the previous state hidden) until the new state or the error arrives. Never
    // throws: the outcome is in the state, and nothing is sent again by itself.
    QCoro::Task<> submit(QString file);

private:
    VerificationRepository &m_repository;
    AsyncValue<VerificationState> m_state;
};
