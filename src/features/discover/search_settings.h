#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DeckActions;
struct Me;
struct Profile;

Q_MOC_INCLUDE("providers/deck_actions.h")

// Whom the deck shows: seeking, the age range and the largest distance, as the user changes
// them in a sheet. Each value follows the saved profile until the user touches its control;
// what the controls show is kept inside their ranges, but a value the user did not touch is
// never sent as a change.
class SearchSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeckActions *actions READ actions WRITE setActions NOTIFY changed FINAL)
    Q_PROPERTY(QString seeking READ seeking WRITE setSeeking NOTIFY changed FINAL)
    // For the controls: inside 18 … 99 and 1 … 500.
    Q_PROPERTY(double ageStart READ ageStart NOTIFY changed FINAL)
    Q_PROPERTY(double ageEnd READ ageEnd NOTIFY changed FINAL)
    Q_PROPERTY(double distance READ distance WRITE setDistance NOTIFY changed FINAL)
    Q_PROPERTY(QString ageText READ ageText NOTIFY changed FINAL)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY changed FINAL)
    Q_PROPERTY(bool saving READ saving NOTIFY changed FINAL)

public:
    static constexpr double minAge = 18, maxAge = 99, minDistance = 1, maxDistance = 500;

    using QObject::QObject;

    DeckActions *actions() const { return m_actions; }
    void setActions(DeckActions *actions);

    QString seeking() const;
    void setSeeking(const QString &seeking);
    double ageStart() const;
    double ageEnd() const;
    double distance() const;
    void setDistance(double km);
    QString ageText() const;
    QString distanceText() const;
    bool saving() const { return m_saving; }

    Q_INVOKABLE void setAgeRange(double start, double end);
    // Forgets the choices: the controls show the saved profile again.
    Q_INVOKABLE void restart();
    // The four values as the service takes them (rounded), for a caller that saves them.
    Q_INVOKABLE QVariantMap values() const;
    // Whether the values differ from the saved profile (always without a profile).
    bool hasChanges() const;
    // Saves when something changed: `done` when the sheet may close, `failed` otherwise.
    Q_INVOKABLE void apply();

    // Nearest whole number, halves away from zero.
    static qint64 rounded(double value);
    // Whether these values, rounded, differ from the saved ones (always without a profile).
    static bool differs(const Profile *saved, const QString &seeking, double ageStart,
                        double ageEnd, double distance);

signals:
    void changed();
    void done();
    void failed(const QString &message);

private:
    const Me *me() const;
    // The values before clamping: the choice, else the profile's, else the defaults.
    double rawAgeStart() const;
    double rawAgeEnd() const;
    double rawDistance() const;

    QPointer<DeckActions> m_actions;
    std::optional<QString> m_seeking;
    std::optional<std::pair<double, double>> m_ages;
    std::optional<double> m_distance;
    bool m_saving = false;
};
