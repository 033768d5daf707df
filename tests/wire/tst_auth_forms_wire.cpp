/*
 * Tests the sign-in and registration forms at two levels: their static validators alone, and a
 * full submit down to a local HttpPeer. A submit goes from the form through SessionNotifier,
 * AuthRepository and ApiClient to the peer. Fixture builds that chain and waits until the session
 * settles as Guest before any test acts. The flow tests queue answers on the peer and call submit.
 * They then wait on the form's busy flag or the session state and check the JSON body that was
 * sent.
 */
#include "core/api_client.h"
#include "core/push.h"
#include "core/token_storage.h"
#include "data/repositories/auth_repository.h"
#include "features/auth/login_form.h"
#include "features/auth/register_form.h"

#include "support/await.h"
#include "support/http_peer.h"
#include "support/test_registry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// A complete sign-in answer with a token and a full profile. Tests use it wherever the session
// must reach Authenticated.
const QByteArray signIn = R"({"token":"t","user":{"id":1,"name":"Анна","email":"a@b.ru",
    "profile":{"gender":"female","birthdate":"2000-01-01","seeking":"male","relationship_goal":"g"}}})";

// Each member needs the ones declared above it: tokens needs the peer, api needs tokens, auth
// needs api, and session needs auth, tokens and push.
struct Fixture
{
    HttpPeer peer;
    MemoryStore store;
    TokenStorage tokens{store, peer.baseUrl()};
    ApiClient api{tokens, {}, peer.baseUrl() + "/api/v1"};
    AuthRepository auth{api};
    Push push{std::make_unique<UnavailablePushBackend>()};
    SessionNotifier session{auth, tokens, push};

    Fixture()
    {
        // Declares the debug line push.init() is expected to print with the unavailable backend;
        // QTest fails the test if an ignored message never arrives.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Пуши недоступны.*"));
        awaitTask(push.init());
        // The session state settles asynchronously, so this polls until it reads Guest before the
        // test body starts.
        QTRY_COMPARE(session.state().kind, SessionState::Guest);
    }
    // Parses the last request body as a JSON object; a body that is not an object yields an empty
    // one.
    QJsonObject lastBody() const { return QJsonDocument::fromJson(peer.last().body).object(); }
};
} // namespace

class TestAuthForms : public QObject
{
    Q_OBJECT
private slots:
    void loginValidation_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        // The text has no @ sign, so it gets an email error, and an empty password gets its own
        // error.
        QTest::newRow("both wrong") << "anna"
                                    << ""
                                    << "Введите email"
                                    << "Введите пароль";
        // The e-mail is trimmed before it is checked, so surrounding spaces pass.
        QTest::newRow("spaces around e-mail pass") << "  a@b.ru "
                                                   << "x"
                                                   << ""
                                                   << "";
        // A password made only of spaces is accepted; only an empty one is rejected. "a@b" passes
        // without a dot.
        QTest::newRow("spaces only password passes") << "a@b"
                                                     << "   "
                                                     << ""
                                                     << "";
    }
    void loginValidation()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        QCOMPARE(LoginForm::validateEmail(email), emailError);
        QCOMPARE(LoginForm::validatePassword(password), passwordError);
    }

    void loginSendsTrimmedEmailAndExactPassword()
    {
        Fixture f;
        LoginForm form;
        form.setSession(&f.session);
        // An invalid submit stops at validation and makes no request.
        form.submit("anna", "");
        QCOMPARE(form.emailError(), QStringLiteral("Введите email"));
        QCOMPARE(f.peer.count(), 0); // nothing sent

        f.peer.answer("POST", "/api/v1/auth/login",
                      {422, R"({"errors":{"email":["Неверный e-mail или пароль."]}})"});
        form.submit("  a@b.ru  ", " pw ");
        // busy turns on as soon as submit is called, before any answer arrives, so a repeat press
        // can be refused.
        QVERIFY(form.busy());
        form.submit("  a@b.ru  ", " pw "); // a second press while busy sends nothing
        QTRY_VERIFY(!form.busy());
        QCOMPARE(f.peer.count(), 1);
        QCOMPARE(f.lastBody().value("email").toString(), QStringLiteral("a@b.ru"));
        // The e-mail is sent trimmed, but the password is sent byte for byte, spaces included.
        QCOMPARE(f.lastBody().value("password").toString(), QStringLiteral(" pw "));
        // The server's field error lands on the general error line, and the email field error
        // stays empty.
        QCOMPARE(form.error(), QStringLiteral("Неверный e-mail или пароль."));
        QCOMPARE(form.emailError(), QString());

        // The next attempt clears the old message first, then succeeds.
        f.peer.answer("POST", "/api/v1/auth/login", {200, signIn});
        form.submit("a@b.ru", "pw");
        // submit clears the previous error right away, before the new answer comes in.
        QCOMPARE(form.error(), QString());
        QTRY_COMPARE(f.session.state().kind, SessionState::Authenticated);
    }

    // No sign-in failure is silent: an answer of the wrong shape and a ban both reach the
    // error line.
    void failuresReachTheErrorLine()
    {
        Fixture f;
        LoginForm form;
        form.setSession(&f.session);
        // The user object has only an id, so the answer cannot be read into a user. The form must
        // show an error, and no token may be stored.
        f.peer.answer("POST", "/api/v1/auth/login", {200, R"({"token":"t","user":{"id":1}})"});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ответ сервера не прочитан.*"));
        form.submit("a@b.ru", "pw");
        QTRY_VERIFY(!form.busy());
        QCOMPARE(form.error(), QStringLiteral("Не удалось прочитать ответ сервера."));
        QCOMPARE(f.session.state().kind, SessionState::Guest);
        QVERIFY(f.store.values.isEmpty());

        // Banned while signed in: the session ends with the reason, which the form shows.
        f.peer.answer("POST", "/api/v1/auth/login", {200, signIn});
        form.submit("a@b.ru", "pw");
        QTRY_COMPARE(f.session.state().kind, SessionState::Authenticated);
        // handleExpired ends the session with a reason. A fresh form attached to the session
        // afterwards shows it, so the reason stays with the session, not with the old form.
        awaitTask(f.session.handleExpired("Аккаунт заблокирован."));
        LoginForm next;
        next.setSession(&f.session);
        QCOMPARE(next.error(), QStringLiteral("Аккаунт заблокирован."));
    }

    void registerValidation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QStringList>("errors"); // name, password, confirmation
        // A name made only of spaces counts as empty.
        QTest::newRow("spaces-only name") << "   "
                                          << "12345678"
                                          << "12345678" << QStringList{"Как вас зовут?", "", ""};
        // 7 and 8 characters mark the minimum-length boundary: 7 fails and 8 passes.
        QTest::newRow("7 characters") << "Анна"
                                      << "1234567"
                                      << "1234567" << QStringList{"", "Минимум 8 символов", ""};
        QTest::newRow("8 characters") << "Анна"
                                      << "12345678"
                                      << "12345678" << QStringList{"", "", ""};
        // The confirmation must match exactly: a trailing space or a different letter case is a
        // mismatch.
        QTest::newRow("trailing space")
            << "Анна"
            << "password"
            << "password " << QStringList{"", "", "Пароли не совпадают"};
        QTest::newRow("letter case") << "Анна"
                                     << "password"
                                     << "Password" << QStringList{"", "", "Пароли не совпадают"};
    }
    void registerValidation()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, errors);
        QCOMPARE(RegisterForm::validateName(name), errors[0]);
        QCOMPARE(RegisterForm::validatePassword(password), errors[1]);
        QCOMPARE(RegisterForm::validateConfirmation(password, confirmation), errors[2]);
    }

    // Each word of the name starts with a capital as typed, in any alphabet; the rest is left.
    void nameCapitals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cyrillic") << "анна мария"
                                  << "Анна Мария";
        // Leading spaces are kept, and the first letter after them is raised.
        QTest::newRow("leading spaces") << "  ёжик"
                                        << "  Ёжик";
        QTest::newRow("latin and tabs") << "anna\tlee"
                                        << "Anna\tLee";
        // The hyphen does not start a new word, so the part after it stays lower case.
        QTest::newRow("hyphen is inside a word") << "анна-мария"
                                                 << "Анна-мария";
        // Only the first letter changes; capitals already inside the word are not lowered.
        QTest::newRow("rest kept") << "мАРИЯ"
                                   << "МАРИЯ";
        QTest::newRow("greek") << "αλέξης"
                               << "Αλέξης";
        // A word that starts with a digit or emoji is left alone, even though a letter follows.
        QTest::newRow("digits and emoji") << "1a 😀b"
                                          << "1a 😀b";
        QTest::newRow("sharp s has no one-letter capital") << "ßa"
                                                           << "ßa";
    }
    void nameCapitals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(RegisterForm::capitalizeWords(typed), shown);
    }

    void birthdateLimits_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("latest");
        QTest::addColumn<QDate>("earliest");
        QTest::addColumn<QDate>("initial");
        // From 15 Dec 2026: the latest date is 18 years back (2008-12-15), the earliest is 1
        // January 100 years back (1926-01-01), and the picker opens 25 years back (2001-12-15).
        QTest::newRow("ordinary") << QDate(2026, 12, 15) << QDate(2008, 12, 15) << QDate(1926, 1, 1)
                                  << QDate(2001, 12, 15);
        // From 29 Feb 2028, 18 and 25 years back land on years with no 29 February. Both dates
        // roll forward to 1 March, not back to the 28th.
        QTest::newRow("29 February")
            << QDate(2028, 2, 29) << QDate(2010, 3, 1) << QDate(1928, 1, 1) << QDate(2003, 3, 1);
    }
    void birthdateLimits()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, latest);
        QFETCH(QDate, earliest);
        QFETCH(QDate, initial);
        RegisterForm form;
        form.setToday(today);
        QCOMPARE(form.latestBirthdate(), latest);
        QCOMPARE(form.earliestBirthdate(), earliest);
        QCOMPARE(form.initialBirthdate(), initial);
        form.setBirthdate(QDate(1990, 5, 3)); // afterwards it opens on the chosen date
        QCOMPARE(form.initialBirthdate(), QDate(1990, 5, 3));
        // Once a date is chosen, the text shows it as day, month name and year.
        QCOMPARE(form.birthdateText(), QStringLiteral("3 мая 1990"));
    }

    void registerFlow()
    {
        Fixture f;
        RegisterForm form;
        form.setSession(&f.session);
        // Before any date is chosen, the date text shows a prompt.
        QCOMPARE(form.birthdateText(), QStringLiteral("Выберите дату"));

        // A field error and no birth date: only the field error shows.
        form.submit("", "a@b.ru", "password1", "password1");
        QCOMPARE(form.nameError(), QStringLiteral("Как вас зовут?"));
        QCOMPARE(form.error(), QString());
        // Fields fine, no birth date: the error line, nothing sent.
        form.submit(" Анна ", " a@b.ru ", "password1", "password1");
        QCOMPARE(form.error(), QStringLiteral("Укажите дату рождения."));
        QCOMPARE(f.peer.count(), 0);

        f.peer.answer("POST", "/api/v1/auth/register", {201, signIn});
        // A real leap day is sent as-is, as 2000-02-29.
        form.setBirthdate(QDate(2000, 2, 29));
        // The body below still says female, so an unknown gender value is ignored.
        form.setGender("robot"); // only the two values exist
        form.submit(" Анна ", " a@b.ru ", "password1", "password1");
        QTRY_COMPARE(f.session.state().kind, SessionState::Authenticated);
        // The body has a fixed key order: name and email trimmed, the password repeated as
        // password_confirmation, and device_name added.
        QCOMPARE(f.peer.last().body,
                 QByteArray(R"({"name":"Анна","email":"a@b.ru","password":"password1",)"
                            R"("password_confirmation":"password1","gender":"female",)"
                            R"("birthdate":"2000-02-29","device_name":"mobile"})"));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestAuthForms)
#include "tst_auth_forms_wire.moc"
