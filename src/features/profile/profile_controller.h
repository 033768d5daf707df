#pragma once

#include "core/json_body.h"
#include "models/user_card.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ProfileActions;
class ModalRequest;
struct Me;
struct PickResult;

Q_MOC_INCLUDE("providers/profile_actions.h")
Q_MOC_INCLUDE("widgets/modal_request.h")

// The profile tab: what it shows of the signed-in user (always the latest account the session
// holds, no copy of its own) and the changes it makes through the edit sheets and the photo
// strip. One change at a time; a refused one becomes a toast and changes nothing.
class ProfileController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProfileActions *actions READ actions WRITE setActions NOTIFY meChanged FINAL)
    Q_PROPERTY(bool hasMe READ hasMe NOTIFY meChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    // A pull or F5 is reading the account again.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)

    // The header.
    Q_PROPERTY(QString photoUrl READ photoUrl NOTIFY meChanged FINAL)
    Q_PROPERTY(QString nameAge READ nameAge NOTIFY meChanged FINAL)
    Q_PROPERTY(bool verified READ verified NOTIFY meChanged FINAL)
    Q_PROPERTY(QString details READ details NOTIFY meChanged FINAL)
    // How complete the profile is.
    Q_PROPERTY(int percent READ percent NOTIFY meChanged FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY meChanged FINAL)
    Q_PROPERTY(QStringList missing READ missing NOTIFY meChanged FINAL)
    // {id, url, primary} per photo, in the service's order.
    Q_PROPERTY(QVariantList photos READ photos NOTIFY meChanged FINAL)
    Q_PROPERTY(bool canAddPhoto READ canAddPhoto NOTIFY meChanged FINAL)
    // The rows' subtitles.
    Q_PROPERTY(QString bioText READ bioText NOTIFY meChanged FINAL)
    Q_PROPERTY(QString interestsText READ interestsText NOTIFY meChanged FINAL)
    Q_PROPERTY(QString cityText READ cityText NOTIFY meChanged FINAL)
    Q_PROPERTY(QString goalText READ goalText NOTIFY meChanged FINAL)
    Q_PROPERTY(QString heightText READ heightText NOTIFY meChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText NOTIFY meChanged FINAL)
    // The current values the edit sheets open with.
    Q_PROPERTY(QString bio READ bio NOTIFY meChanged FINAL)
    Q_PROPERTY(QVariantList interestIds READ interestIds NOTIFY meChanged FINAL)
    Q_PROPERTY(QString city READ city NOTIFY meChanged FINAL)
    Q_PROPERTY(QString goal READ goal NOTIFY meChanged FINAL)
    Q_PROPERTY(int height READ height NOTIFY meChanged FINAL)
    // The own card as the deck shows it.
    Q_PROPERTY(UserCard card READ card NOTIFY meChanged FINAL)

    // Set by the screen: the confirmation before a photo is deleted.
    Q_PROPERTY(ModalRequest *deleteConfirm MEMBER m_deleteConfirm NOTIFY sheetsChanged FINAL)

public:
    using QObject::QObject;

    ProfileActions *actions() const { return m_actions; }
    void setActions(ProfileActions *actions);
    bool hasMe() const;
    bool busy() const { return m_busy; }
    bool refreshing() const { return m_refreshing; }

    QString photoUrl() const;
    QString nameAge() const;
    bool verified() const;
    QString details() const;
    int percent() const;
    double progress() const;
    QStringList missing() const;
    QVariantList photos() const;
    bool canAddPhoto() const;
    QString bioText() const;
    QString interestsText() const;
    QString cityText() const;
    QString goalText() const;
    QString heightText() const;
    QString searchText() const;
    QString bio() const;
    QVariantList interestIds() const;
    QString city() const;
    QString goal() const;
    int height() const;
    UserCard card() const;

    // What an edit sheet gave, saved even when unchanged. The city, the interests and the
    // search settings decide who is in the deck, which is then fetched anew.
    Q_INVOKABLE void saveBio(const QString &bio);
    Q_INVOKABLE void saveInterests(const QVariantList &ids);
    Q_INVOKABLE void saveCity(const QString &city);
    Q_INVOKABLE void saveGoal(const QString &goal);
    // 0 ("Не указывать") saves no height.
    Q_INVOKABLE void saveHeight(int height);
    Q_INVOKABLE void saveSearch(const QVariantMap &settings);

    Q_INVOKABLE void addPhoto();
    Q_INVOKABLE void deletePhoto(double id);
    Q_INVOKABLE void makePrimary(double id);
    // Sends the complete new order with the photo at `from` moved to `to` (counted without
    // it); nothing moves here until the service's order comes back.
    Q_INVOKABLE void movePhoto(int from, int to);
    // Emits `previewWanted` with the own card, or says why there is nothing to show.
    Q_INVOKABLE void preview();
    Q_INVOKABLE void refresh();

signals:
    void meChanged();
    void busyChanged();
    void refreshingChanged();
    void sheetsChanged();
    void previewWanted();
    void toast(const QString &message, bool error);

private:
    const Me *me() const;
    using Action = std::function<QCoro::Task<>(ProfileActions &)>;
    // Busy while `action` runs, unless a change is already under way; a refusal becomes a
    // toast.
    void run(const Action &action);
    void save(JsonBody changes, bool deck);
    void photosPicked(const PickResult &picked);
    void setBusy(bool busy);

    QPointer<ProfileActions> m_actions;
    QMetaObject::Connection m_sessionConnection;
    bool m_busy = false;
    bool m_refreshing = false;
    QPointer<ModalRequest> m_deleteConfirm;
};
