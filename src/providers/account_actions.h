#pragma once

#include "core/json_body.h"
#include "models/me.h"
#include "models/user_card.h"
#include "providers/outcome.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AsyncHolder;
class DeckNotifier;
class ModerationRepository;
class ProfileRepository;
class SessionNotifier;
class SettingsRepository;
template<typename T>
class AsyncValue;

Q_MOC_INCLUDE("providers/async_value.h")

// What the settings and the blocked list do to the user's own account, with what must follow
// each step: the session given the saved profile, the token forgotten once the account is
// gone, the blocked list and the deck fetched anew after an unblock. Those screens'
// controllers are given this instead of the whole scope.
class AccountActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the scope")
    // The blocked people (a list of UserCard), fetched when first read.
    Q_PROPERTY(AsyncHolder *blocks READ blocksHolder CONSTANT FINAL)

public:
    struct Parts
    {
        ProfileRepository &profile;
        SettingsRepository &settings;
        ModerationRepository &moderation;
        SessionNotifier &session;
        // Made (and so fetched) only when first needed.
        std::function<AsyncValue<QList<UserCard>> *()> blocks;
        std::function<DeckNotifier *()> deck;
    };

    explicit AccountActions(Parts parts, QObject *parent = nullptr);

    // The signed-in user, or nothing.
    const std::optional<Me> &me() const;
    AsyncHolder *blocksHolder() const;

    // Failures reach the caller and change nothing here.
    // PATCH /profile with exactly `changes`; the session then holds the Me the service gave.
    QCoro::Task<> saveProfile(JsonBody changes);
    QCoro::Task<> changeEmail(QString email, QString password);
    QCoro::Task<> changePassword(QString current, QString next);
    // Deletes the account, then forgets the token: nothing of it stays signed in, even when
    // the screen that asked is gone by then.
    QCoro::Task<> deleteAccount(QString password);
    // Re-reads the account; a failure leaves the session's copy as it is.
    QCoro::Task<> refreshAccount();
    // Never fails: the token goes in any case.
    QCoro::Task<> logout();
    // The person leaves the blocked list, and may come back to the deck, once both are
    // fetched again.
    QCoro::Task<> unblock(qint64 userId);
    // The same, asked first (yes/no).
    QCoro::Task<Outcome> unblockPerson(Ask<bool> confirm, qint64 userId);

signals:
    // The signed-in user (or their absence) changed.
    void accountChanged();

private:
    Parts m_parts;
};
