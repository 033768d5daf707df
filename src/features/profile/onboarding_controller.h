#pragma once

#include "core/image_picker.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ProfileActions;

Q_MOC_INCLUDE("providers/profile_actions.h")

// The onboarding page's photos and its finish: every answer stays here until the finish sends
// them, and stays after a failed one.
class OnboardingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProfileActions *actions READ actions WRITE setActions NOTIFY actionsChanged FINAL)
    // The picked photos as local file addresses, in order, for the thumbnails.
    Q_PROPERTY(QStringList photos READ photos NOTIFY photosChanged FINAL)
    Q_PROPERTY(bool canAddPhoto READ canAddPhoto NOTIFY photosChanged FINAL)
    Q_PROPERTY(bool finishing READ finishing NOTIFY finishingChanged FINAL)

public:
    using QObject::QObject;

    ProfileActions *actions() const { return m_actions; }
    void setActions(ProfileActions *actions);
    QStringList photos() const;
    bool canAddPhoto() const;
    bool finishing() const { return m_finishing; }

    Q_INVOKABLE void pickPhotos();
    Q_INVOKABLE void removePhoto(int index);
    // `city` empty when none was chosen; `interests` the chosen ids in the order chosen.
    Q_INVOKABLE void finish(const QString &bio, const QString &city, const QString &goal,
                            const QVariantList &interests);
    Q_INVOKABLE void logout();

signals:
    void actionsChanged();
    void photosChanged();
    void finishingChanged();
    void toast(const QString &message, bool error);

private:
    void photosPicked(const PickResult &picked);
    void setFinishing(bool finishing);

    QPointer<ProfileActions> m_actions;
    QList<PickedImage> m_photos;
    bool m_picking = false;
    bool m_finishing = false;
};
