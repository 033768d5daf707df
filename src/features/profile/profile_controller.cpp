/*
 * Presents the signed-in account held by ProfileActions as QML properties, and sends edits and
 * photo changes back through it. Every getter reads me() afresh and falls back to an empty or
 * placeholder value when there is no facade or no account. That is why the single meChanged, wired
 * in setActions to the session's stateChanged, refreshes them all. Each change goes through run,
 * which allows one action at a time under m_busy and turns a refused Outcome into a toast. Photo
 * picks and delete confirmations wait in QCoro continuations before they reach run.
 */
#include "profile_controller.h"

#include "core/image_picker.h"
#include "features/profile/profile_rules.h"
#include "models/user_card.h"
#include "providers/outcome.h"
#include "providers/profile_actions.h"
#include "providers/session_notifier.h"
#include "widgets/modal_request.h"

#include <QCoroTask>
#include <QJsonArray>

void ProfileController::setActions(ProfileActions *actions)
{
    if (m_actions == actions)
        return;
    // The old session's connection is dropped first, so a replaced facade no longer fires
    // meChanged here.
    disconnect(m_sessionConnection);
    m_actions = actions;
    if (m_actions)
        m_sessionConnection = connect(&m_actions->session(), &SessionNotifier::stateChanged, this,
                                      &ProfileController::meChanged);
    // Emitted even for a null facade, so every property falls back to its empty value.
    emit meChanged();
}

const Me *ProfileController::me() const
{
    return m_actions ? m_actions->me() : nullptr;
}

bool ProfileController::hasMe() const
{
    return me() != nullptr;
}

QString ProfileController::photoUrl() const
{
    const Me *m = me();
    return m && !m->photos.isEmpty() ? m->photos.first().url : QString();
}

QString ProfileController::nameAge() const
{
    const Me *m = me();
    return m ? m->name + QStringLiteral(", ") + QString::number(m->profile.age) : QString();
}

bool ProfileController::verified() const
{
    const Me *m = me();
    return m && m->profile.isVerified;
}

QString ProfileController::details() const
{
    const Me *m = me();
    if (!m)
        return {};
    QStringList parts;
    if (m->profile.city)
        parts << *m->profile.city;
    if (m->profile.zodiac)
        parts << *m->profile.zodiac;
    if (m->profile.height)
        parts << QString::number(*m->profile.height) + QStringLiteral(" см");
    // Only the parts present are joined: a city and a height of 180 give the city, " · ", then
    // "180 см". With none of the three the result is empty.
    return parts.join(QStringLiteral(" · "));
}

int ProfileController::percent() const
{
    const Me *m = me();
    return m ? ProfileRules::completenessPercent(m->checklist()) : 0;
}

double ProfileController::progress() const
{
    const Me *m = me();
    if (!m)
        return 0;
    const QList<ChecklistItem> items = m->checklist();
    const auto done = std::count_if(items.begin(), items.end(),
                                    [](const ChecklistItem &item) { return item.done; });
    // Example: 3 of 4 items done gives 0.75, where percent gives 75. An empty checklist gives 0
    // instead of dividing by zero.
    return items.isEmpty() ? 0 : double(done) / double(items.size());
}

QStringList ProfileController::missing() const
{
    const Me *m = me();
    return m ? ProfileRules::missingItems(m->checklist()) : QStringList();
}

QVariantList ProfileController::photos() const
{
    QVariantList list;
    if (const Me *m = me()) {
        for (const Photo &p : m->photos)
            list << QVariantMap{{QStringLiteral("id"), double(p.id)},
                                {QStringLiteral("url"), p.url},
                                {QStringLiteral("primary"), p.isPrimary}};
    }
    return list;
}

bool ProfileController::canAddPhoto() const
{
    const Me *m = me();
    return m && m->photos.size() < ProfileRules::maxPhotos;
}

QString ProfileController::bioText() const
{
    const Me *m = me();
    return m && m->profile.bio && !m->profile.bio->isEmpty()
               ? *m->profile.bio
               : QStringLiteral("Расскажите пару фраз о себе");
}

QString ProfileController::interestsText() const
{
    const Me *m = me();
    if (!m || m->interests.isEmpty())
        return QStringLiteral("Пока не выбраны — так сложнее найти общее");
    QStringList labels;
    for (const Interest &interest : m->interests)
        labels << interest.label();
    return labels.join(QStringLiteral(", "));
}

QString ProfileController::cityText() const
{
    const Me *m = me();
    return m && m->profile.city ? *m->profile.city : QStringLiteral("Не указан");
}

QString ProfileController::goalText() const
{
    const Me *m = me();
    // The service's label when one is given, otherwise the raw goal value.
    return m ? m->profile.relationshipGoalLabel.value_or(m->profile.relationshipGoal) : QString();
}

QString ProfileController::heightText() const
{
    const Me *m = me();
    return m && m->profile.height ? QString::number(*m->profile.height) + QStringLiteral(" см")
                                  : QStringLiteral("Не указан");
}

QString ProfileController::searchText() const
{
    const Me *m = me();
    return m ? ProfileRules::searchSubtitle(m->profile) : QString();
}

QString ProfileController::bio() const
{
    const Me *m = me();
    return m ? m->profile.bio.value_or(QString()) : QString();
}

QVariantList ProfileController::interestIds() const
{
    QVariantList ids;
    if (const Me *m = me()) {
        for (const Interest &interest : m->interests)
            ids << double(interest.id);
    }
    return ids;
}

QString ProfileController::city() const
{
    const Me *m = me();
    return m ? m->profile.city.value_or(QString()) : QString();
}

QString ProfileController::goal() const
{
    const Me *m = me();
    return m ? m->profile.relationshipGoal : QString();
}

int ProfileController::height() const
{
    const Me *m = me();
    // 0 stands for no height, the same value saveHeight sends as null.
    return m && m->profile.height ? int(*m->profile.height) : 0;
}

UserCard ProfileController::card() const
{
    const Me *m = me();
    return m ? m->asCard() : UserCard();
}

void ProfileController::save(JsonBody changes, bool deck)
{
    // The changes are moved into the lambda, which run calls at once with the facade. deck is true
    // for interests, city and search, and false for bio, goal and height.
    run([changes = std::move(changes), deck](ProfileActions &actions) {
        return actions.save(changes, deck);
    });
}

void ProfileController::saveBio(const QString &bio)
{
    save(JsonBody{{QStringLiteral("bio"), bio}}, false);
}

void ProfileController::saveInterests(const QVariantList &ids)
{
    QJsonArray list;
    for (const QVariant &id : ids)
        list.append(id.toLongLong());
    save(JsonBody{{QStringLiteral("interests"), list}}, true);
}

void ProfileController::saveCity(const QString &city)
{
    save(JsonBody{{QStringLiteral("city"), city}}, true);
}

void ProfileController::saveGoal(const QString &goal)
{
    save(JsonBody{{QStringLiteral("relationship_goal"), goal}}, false);
}

void ProfileController::saveHeight(int height)
{
    save(ProfileRules::heightField(height), false);
}

void ProfileController::saveSearch(const QVariantMap &settings)
{
    save(ProfileRules::searchFields(settings), true);
}

void ProfileController::addPhoto()
{
    const Me *m = me();
    // Busy blocks opening the picker too, not only the upload it leads to.
    if (!m || m_busy)
        return;
    if (m->photos.size() >= ProfileRules::maxPhotos) {
        emit toast(QStringLiteral("Больше шести фото загрузить нельзя."), true);
        return;
    }
    const auto request = ImagePicker::forUpload(ImagePicker::Source::Gallery,
                                                ProfileRules::maxPhotos - int(m->photos.size()));
    QCoro::connect(m_actions->picker().pick(request), this,
                   [this](const PickResult &picked) { photosPicked(picked); });
}

void ProfileController::photosPicked(const PickResult &picked)
{
    if (!m_actions)
        return;
    const QString note
        = ProfileRules::photosAddedNote(int(picked.images.size()), picked.leftOut, picked.problem);
    if (!note.isEmpty())
        emit toast(note, !picked.problem.isEmpty());
    if (picked.images.isEmpty())
        return;
    run([images = picked.images](ProfileActions &a) { return a.uploadPhotos(images); });
}

void ProfileController::deletePhoto(double id)
{
    // Without a confirmation sheet set by the screen, nothing is deleted.
    if (!m_actions || m_busy || !m_deleteConfirm)
        return;
    QCoro::connect(m_deleteConfirm->askFor<bool>(), this,
                   [this, id = qint64(id)](const std::optional<bool> &confirmed) {
                       // An empty answer counts as no. run checks m_busy again, since another
                       // change may have started while the sheet was open.
                       if (confirmed.value_or(false))
                           run([id](ProfileActions &a) { return a.deletePhoto(id); });
                   });
}

void ProfileController::makePrimary(double id)
{
    const auto photoId = qint64(id);
    run([photoId](ProfileActions &a) { return a.makePrimary(photoId); });
}

void ProfileController::movePhoto(int from, int to)
{
    const Me *m = me();
    // Moving a photo onto its own place sends nothing.
    if (!m || from == to)
        return;
    QList<qint64> ids;
    for (const Photo &p : m->photos)
        ids << p.id;
    // Both positions are checked against the current photos before any request is made.
    if (from < 0 || from >= ids.size() || to < 0 || to >= ids.size())
        return;
    // Example: ids [10, 20, 30] with from 0 and to 2 give [20, 30, 10].
    const QList<qint64> order = ProfileRules::reorderedIds(ids, from, to);
    run([order](ProfileActions &a) { return a.reorderPhotos(order); });
}

void ProfileController::preview()
{
    const Me *m = me();
    if (!m)
        return;
    if (m->photos.isEmpty()) {
        emit toast(QStringLiteral("Добавьте фото — без него анкета не показывается в колоде."),
                   true);
        return;
    }
    emit previewWanted();
}

void ProfileController::refresh()
{
    if (!m_actions || m_refreshing)
        return;
    // Raised before the session refresh and lowered when it completes, whatever its result. A
    // second call in the meantime does nothing, and m_busy plays no part.
    m_refreshing = true;
    emit refreshingChanged();
    QCoro::connect(m_actions->session().refresh(), this, [this] {
        m_refreshing = false;
        emit refreshingChanged();
    });
}

void ProfileController::run(const Action &action)
{
    // One change at a time: the busy layer takes every click meanwhile.
    if (!m_actions || m_busy)
        return;
    // Set before the action starts, so any click landing during it meets the check above and is
    // dropped.
    setBusy(true);
    QCoro::connect(attempt(action(*m_actions)), this, [this](const Outcome &outcome) {
        if (outcome.hasMessage())
            emit toast(outcome.message, true);
        // Cleared after the toast, on success and refusal alike.
        setBusy(false);
    });
}

void ProfileController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
