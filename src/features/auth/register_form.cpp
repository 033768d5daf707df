/*
 * Keeps the registration state QML binds to: the gender, the chosen birthdate, and the date the
 * picker limits are counted from. It checks the fields on submit and then checks the birthdate. It
 * also gives the name-capitalizing helper.
 */
#include "register_form.h"

#include "login_form.h"
#include "providers/session_notifier.h"

#include <QLocale>

void RegisterForm::setGender(const QString &gender)
{
    // Exactly one of the two is always chosen.
    if (gender == m_gender
        || (gender != QLatin1String("female") && gender != QLatin1String("male")))
        return;
    m_gender = gender;
    emit changed();
}

void RegisterForm::setBirthdate(const QDate &date)
{
    if (date == m_birthdate)
        return;
    m_birthdate = date;
    emit changed();
}

void RegisterForm::setToday(const QDate &today)
{
    // An invalid date is ignored, so the picker limits always have a valid day to count from.
    if (today == m_today || !today.isValid())
        return;
    m_today = today;
    emit changed();
}

QString RegisterForm::birthdateText() const
{
    if (!m_birthdate.isValid())
        return QStringLiteral("Выберите дату");
    // Month names come from the Russian locale with the "d MMMM yyyy" pattern.
    return QLocale(QLocale::Russian).toString(m_birthdate, QStringLiteral("d MMMM yyyy"));
}

QDate RegisterForm::initialBirthdate() const
{
    return m_birthdate.isValid() ? m_birthdate : yearsBack(m_today, 25);
}

QDate RegisterForm::yearsBack(const QDate &today, int years)
{
    // Starting from day 1 keeps the QDate valid before the day is added back. QDate(year, 2, 29)
    // would be invalid in a common year, while 1 February plus 28 days rolls on to 1 March.
    return QDate(today.year() - years, today.month(), 1).addDays(today.day() - 1);
}

QString RegisterForm::capitalizeWords(const QString &text)
{
    QString result = text;
    bool wordStart = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        // Any whitespace starts a new word, but a hyphen does not, so "ab-cd" becomes "Ab-cd".
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            wordStart = false;
            // Surrogate pairs and letters without a one-character capital stay as they are.
            const QString upper = QString(c).toUpper();
            if (upper.size() == 1)
                result[i] = upper.at(0);
        }
    }
    return result;
}

QString RegisterForm::validateName(const QString &name)
{
    // A name of only spaces counts as empty.
    return name.trimmed().isEmpty() ? QStringLiteral("Как вас зовут?") : QString();
}

QString RegisterForm::validatePassword(const QString &password)
{
    // QString::size counts UTF-16 code units, so a character outside the Basic Multilingual Plane
    // counts as two.
    return password.size() < 8 ? QStringLiteral("Минимум 8 символов") : QString();
}

QString RegisterForm::validateConfirmation(const QString &password, const QString &confirmation)
{
    return confirmation == password ? QString() : QStringLiteral("Пароли не совпадают");
}

void RegisterForm::submit(const QString &name, const QString &email, const QString &password,
                          const QString &confirmation)
{
    if (!canSubmit())
        return;
    m_nameError = validateName(name);
    m_emailError = LoginForm::validateEmail(email);
    m_passwordError = validatePassword(password);
    m_confirmationError = validateConfirmation(password, confirmation);
    // All four fields are checked before deciding, so every field error shows together.
    const bool fieldsValid = m_nameError.isEmpty() && m_emailError.isEmpty()
                             && m_passwordError.isEmpty() && m_confirmationError.isEmpty();
    if (!fieldsValid) {
        emit changed();
        return;
    }
    // The birthdate has no field error of its own and starts invalid, so it is reported on the
    // shared error line, and only once the fields pass.
    if (!m_birthdate.isValid()) {
        setError(QStringLiteral("Укажите дату рождения."));
        return;
    }
    // The name and e-mail are trimmed, but the password is sent exactly as typed. The gender is
    // "female" unless it was changed.
    send([birthdate = m_birthdate, email = email.trimmed(), gender = m_gender,
          name = name.trimmed(), password](SessionNotifier &session) {
        return session.registerAccount(birthdate, email, gender, name, password);
    });
}
