/*
 * Holds the photos picked on the onboarding page and sends them, with the other answers, when the
 * page is finished. pickPhotos asks the picker through the ProfileActions facade. photosPicked
 * trims the result to the space left and appends it, and removePhoto takes one out. finish builds
 * the fields with ProfileRules and hands them and the photos to finishOnboarding. m_picking and
 * m_finishing stop a second pick or finish while one is pending, and messages reach the page only
 * through toast.
 */
#include "onboarding_controller.h"

#include "features/profile/profile_rules.h"
#include "providers/outcome.h"
#include "providers/profile_actions.h"

#include <QCoroTask>
#include <QUrl>

void OnboardingController::setActions(ProfileActions *actions)
{
    if (m_actions == actions)
        return;
    m_actions = actions;
    emit actionsChanged();
}

QStringList OnboardingController::photos() const
{
    QStringList urls;
    for (const PickedImage &photo : m_photos)
        urls << QUrl::fromLocalFile(photo.path()).toString();
    return urls;
}

bool OnboardingController::canAddPhoto() const
{
    return m_photos.size() < ProfileRules::maxPhotos;
}

void OnboardingController::pickPhotos()
{
    if (!m_actions || !canAddPhoto() || m_picking || m_finishing)
        return;
    m_picking = true;
    ImagePicker::Request request;
    request.source = ImagePicker::Source::Gallery;
    // Asks for up to the whole limit, and photosPicked cuts what does not fit beside the photos
    // already held.
    request.maxCount = ProfileRules::maxPhotos;
    // Taken as they are: the service scales what it keeps.
    request.maxWidth = 0;
    request.quality = -1;
    QCoro::connect(m_actions->picker().pick(request), this,
                   [this](const PickResult &picked) { photosPicked(picked); });
}

void OnboardingController::photosPicked(const PickResult &picked)
{
    m_picking = false;
    // Worked numbers: holding 4 and picking 5 gives fit = min(5, 6 − 4) = 2, so 3 more are added
    // to picked.leftOut for the note.
    const int fit = ProfileRules::photosThatFit(int(m_photos.size()), int(picked.images.size()));
    // Nothing is dropped without a word: a refused file is named, photos beyond the limit counted.
    const QString note = ProfileRules::photosAddedNote(
        fit, picked.leftOut + int(picked.images.size()) - fit, picked.problem);
    if (!note.isEmpty())
        emit toast(note, !picked.problem.isEmpty());
    if (fit == 0)
        return;
    m_photos.append(picked.images.first(fit));
    emit photosChanged();
}

void OnboardingController::removePhoto(int index)
{
    if (index < 0 || index >= m_photos.size() || m_finishing)
        return;
    m_photos.removeAt(index);
    emit photosChanged();
}

void OnboardingController::finish(const QString &bio, const QString &city, const QString &goal,
                                  const QVariantList &interests)
{
    if (!m_actions || m_finishing)
        return;
    // m_finishing is not raised here, so the page stays editable after this refusal.
    if (m_photos.isEmpty()) {
        emit toast(QStringLiteral("Добавьте хотя бы одно фото."), true);
        return;
    }
    QList<qint64> ids;
    // Ids come from QML as variants and are turned into qint64 in the order given.
    for (const QVariant &id : interests)
        ids << id.toLongLong();
    setFinishing(true);
    const std::optional<QString> chosenCity
        = city.isEmpty() ? std::nullopt : std::optional<QString>(city);
    JsonBody fields = ProfileRules::onboardingFields(bio, chosenCity, goal, ids);
    // The facade keeps the prepared files until the upload has ended either way.
    QCoro::connect(attempt(m_actions->finishOnboarding(m_photos, std::move(fields))), this,
                   [this](const Outcome &outcome) {
                       if (outcome.hasMessage())
                           emit toast(outcome.message, true);
                       // Cleared on success and failure alike, so after a failed finish the photos
                       // and answers are still here for another try.
                       setFinishing(false);
                   });
}

void OnboardingController::setFinishing(bool finishing)
{
    if (m_finishing == finishing)
        return;
    m_finishing = finishing;
    emit finishingChanged();
}

void OnboardingController::logout()
{
    if (m_actions)
        QCoro::connect(m_actions->logout(), this, [] {});
}
