/*
 * Makes changes to the signed-in user's profile through the profile repository, then refreshes the
 * session so that the held Me shows them. The coroutines with more than one step hold a QPointer
 * to this and skip the later steps once the object is gone. A failing repository call throws
 * before any refresh runs. The current user and the verification state are read through the
 * session and verification parts.
 */
#include "profile_actions.h"

#include "core/image_picker.h"
#include "data/repositories/profile_repository.h"
#include "providers/deck_notifier.h"
#include "providers/session_notifier.h"
#include "providers/verification_notifier.h"

#include <QPointer>

ProfileActions::ProfileActions(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{}

const Me *ProfileActions::me() const
{
    const auto &me = m_parts.session.me();
    // Points into the session's held value, so it stays valid only while the session keeps that
    // value.
    return me ? &*me : nullptr;
}

AsyncHolder *ProfileActions::verificationState() const
{
    return m_parts.verification()->stateHolder();
}

QCoro::Task<> ProfileActions::save(JsonBody changes, bool deck)
{
    QPointer<ProfileActions> self(this);
    co_await m_parts.profile.update(std::move(changes));
    if (!self)
        co_return;
    co_await m_parts.session.refresh();
    // The deck is invalidated only when the caller asks for it, and only after the session has
    // been refreshed.
    if (self && deck)
        m_parts.deck.state().invalidate();
}

namespace {
QStringList pathsOf(const QList<PickedImage> &photos)
{
    QStringList files;
    for (const PickedImage &photo : photos)
        files << photo.path();
    return files;
}
} // namespace

QCoro::Task<> ProfileActions::uploadPhotos(QList<PickedImage> photos)
{
    QPointer<ProfileActions> self(this);
    co_await m_parts.profile.uploadPhotos(pathsOf(photos));
    if (self)
        co_await m_parts.session.refresh();
}

QCoro::Task<> ProfileActions::deletePhoto(qint64 id)
{
    QPointer<ProfileActions> self(this);
    co_await m_parts.profile.deletePhoto(id);
    if (self)
        co_await m_parts.session.refresh();
}

QCoro::Task<> ProfileActions::makePrimary(qint64 id)
{
    QPointer<ProfileActions> self(this);
    co_await m_parts.profile.makePrimary(id);
    if (self)
        co_await m_parts.session.refresh();
}

QCoro::Task<> ProfileActions::reorderPhotos(QList<qint64> ids)
{
    QPointer<ProfileActions> self(this);
    co_await m_parts.profile.reorderPhotos(std::move(ids));
    if (self)
        co_await m_parts.session.refresh();
}

QCoro::Task<> ProfileActions::finishOnboarding(QList<PickedImage> photos, JsonBody fields)
{
    QPointer<ProfileActions> self(this);
    // Photos go first and the fields after, so a failed upload throws before any field is sent.
    co_await m_parts.profile.uploadPhotos(pathsOf(photos));
    if (!self)
        co_return;
    co_await m_parts.profile.update(std::move(fields));
    if (self)
        co_await m_parts.session.refresh();
}

QCoro::Task<> ProfileActions::submitSelfie(PickedImage selfie)
{
    // Without a verification notifier the selfie is not sent, and the task still completes
    // normally.
    if (VerificationNotifier *verification = m_parts.verification())
        co_await verification->submit(selfie.path());
}

QCoro::Task<> ProfileActions::logout()
{
    co_await m_parts.session.logout();
}
