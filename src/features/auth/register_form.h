#pragma once

#include "session_form.h"

#include <QDate>
#include <QDateTime>

// The registration form: validation on submit only and the birth-date limits (adults only).
class RegisterForm : public SessionForm
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed FINAL)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed FINAL)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed FINAL)
    Q_PROPERTY(QString confirmationError READ confirmationError NOTIFY changed FINAL)
    Q_PROPERTY(QString gender READ gender WRITE setGender NOTIFY changed FINAL)
    // Dates reach QML as local midnights (its `date` type); only the calendar day counts.
    Q_PROPERTY(
        QDateTime birthdate READ birthdateAsTime WRITE setBirthdateFromTime NOTIFY changed FINAL)
    Q_PROPERTY(QString birthdateText READ birthdateText NOTIFY changed FINAL)
    Q_PROPERTY(QDateTime today READ todayAsTime WRITE setTodayFromTime NOTIFY changed FINAL)
    Q_PROPERTY(QDateTime latestBirthdate READ latestAsTime NOTIFY changed FINAL)
    Q_PROPERTY(QDateTime earliestBirthdate READ earliestAsTime NOTIFY changed FINAL)
    Q_PROPERTY(QDateTime initialBirthdate READ initialAsTime NOTIFY changed FINAL)

public:
    using SessionForm::SessionForm;

    QString nameError() const { return m_nameError; }
    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }
    QString confirmationError() const { return m_confirmationError; }
    QString gender() const { return m_gender; }
    void setGender(const QString &gender);
    QDate birthdate() const { return m_birthdate; }
    void setBirthdate(const QDate &date);
    QString birthdateText() const;
    QDate today() const { return m_today; }
    void setToday(const QDate &today);

    // The picker's limits: 18 years back (the latest), 1 January 100 years back (the earliest),
    // and where it opens: the chosen date, else 25 years back.
    QDate latestBirthdate() const { return yearsBack(m_today, 18); }
    QDate earliestBirthdate() const { return QDate(m_today.year() - 100, 1, 1); }
    QDate initialBirthdate() const;

    Q_INVOKABLE void submit(const QString &name, const QString &email, const QString &password,
                            const QString &confirmation);

    // The name as typed, each word starting with a capital letter (any alphabet); the rest is
    // left as typed.
    Q_INVOKABLE static QString capitalizeWords(const QString &text);

    // Today's month and day `years` back; a day that year lacks rolls on (29 February → 1 March).
    static QDate yearsBack(const QDate &today, int years);
    static QString validateName(const QString &name);
    static QString validatePassword(const QString &password);
    static QString validateConfirmation(const QString &password, const QString &confirmation);

private:
    QDateTime birthdateAsTime() const { return m_birthdate.startOfDay(); }
    void setBirthdateFromTime(const QDateTime &time) { setBirthdate(time.date()); }
    QDateTime todayAsTime() const { return m_today.startOfDay(); }
    void setTodayFromTime(const QDateTime &time) { setToday(time.date()); }
    QDateTime latestAsTime() const { return latestBirthdate().startOfDay(); }
    QDateTime earliestAsTime() const { return earliestBirthdate().startOfDay(); }
    QDateTime initialAsTime() const { return initialBirthdate().startOfDay(); }

    QString m_nameError;
    QString m_emailError;
    QString m_passwordError;
    QString m_confirmationError;
    QString m_gender = QStringLiteral("female");
    QDate m_birthdate;
    QDate m_today = QDate::currentDate();
};
