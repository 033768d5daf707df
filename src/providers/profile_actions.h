#pragma once

#include "core/image_picker.h"
#include "core/json_body.h"
#include "models/me.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

Q_MOC_INCLUDE("providers/async_value.h")

class AsyncHolder;
class DeckNotifier;
class ProfileRepository;
class SessionNotifier;
class VerificationNotifier;

// What the own-account screens (onboarding, the profile tab, verification) do, with what must
// follow each step: the session refreshed after every change so the screens show what the
// service now holds, and the deck fetched anew when the change alters who is shown in it.
// Failures reach the caller; nothing is changed locally before the service agreed.
class ProfileActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the scope")
    // The selfie review's state: loading, failed, or a VerificationState.
    Q_PROPERTY(AsyncHolder *verificationState READ verificationState CONSTANT FINAL)

public:
    struct Parts
    {
        ProfileRepository &profile;
        SessionNotifier &session;
        DeckNotifier &deck;
        ImagePicker &picker;
        // Made (and so loaded) only when the verification screen first wants it.
        std::function<VerificationNotifier *()> verification;
    };

    explicit ProfileActions(Parts parts, QObject *parent = nullptr);

    // The signed-in user, or nothing.
    const Me *me() const;
    SessionNotifier &session() const { return m_parts.session; }
    ImagePicker &picker() const { return m_parts.picker; }
    VerificationNotifier *verification() const { return m_parts.verification(); }
    AsyncHolder *verificationState() const;

    // PATCH /profile with exactly `changes`, then the session refreshed; `deck` when the change
    // alters who is shown in the deck (city, interests, search settings).
    QCoro::Task<> save(JsonBody changes, bool deck);
    // The handles keep the prepared files until the upload has ended either way.
    QCoro::Task<> uploadPhotos(QList<PickedImage> photos);
    QCoro::Task<> deletePhoto(qint64 id);
    QCoro::Task<> makePrimary(qint64 id);
    // The complete list of the user's photo ids in their new order.
    QCoro::Task<> reorderPhotos(QList<qint64> ids);
    // The onboarding page's answers: every photo in one upload, then the fields, then the
    // session refreshed (whose account now says whether the sign-up is complete).
    QCoro::Task<> finishOnboarding(QList<PickedImage> photos, JsonBody fields);
    // Selfie for review; the outcome lands in the verification state, never thrown.
    QCoro::Task<> submitSelfie(PickedImage selfie);
    QCoro::Task<> logout();

private:
    Parts m_parts;
};
