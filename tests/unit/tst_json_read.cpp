/*
 * Checks how the model readers turn the server's JSON into Me, UserCard, Options and SignIn
 * values. It covers which keys are required and throw a JsonReadError whose message starts with
 * the failing Type.key, which wrongly typed values are tolerated as absent, and which defaults
 * fill what is missing. Most cases build a Me record with meJson, sometimes with keys spliced into
 * its profile, then inspect what checklist() and asCard() derive from it.
 */
#include "models/json_read.h"
#include "models/me.h"
#include "models/options.h"
#include "models/user_card.h"
#include "support/test_registry.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Malformed JSON gives an empty object rather than a failure, so a typo in a test string shows up
// as a read error of some required key.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// The four profile keys every record here carries; checklist and asCard splice further keys in
// before its final brace.
const QByteArray profileJson = R"({"gender":"male","birthdate":"1990-01-01","seeking":"female",
    "relationship_goal":"serious"})";

// A non-empty extra is appended after a comma at top level: meJson(R"("photos":null)") ends in
// ,"photos":null}. So extra must be key-value pairs without a leading comma.
QByteArray meJson(const QByteArray &extra = {}, const QByteArray &profile = profileJson)
{
    return R"({"id":7,"name":"Анна","email":"a@b.ru","profile":)" + profile
           + (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
}
} // namespace

class TestJsonRead : public QObject
{
    Q_OBJECT
private slots:
    // Only required keys are present, so every value asserted below is a default of the reader,
    // and changing a default in the model means changing it here.
    void meDefaults()
    {
        const Me me = Me::fromJson(object(meJson()));
        QCOMPARE(me.id, 7);
        QCOMPARE(me.name, QStringLiteral("Анна"));
        QVERIFY(!me.isAdmin);
        QCOMPARE(me.profile.age, 0);
        QCOMPARE(me.profile.minAgePreference, 18);
        QCOMPARE(me.profile.maxAgePreference, 60);
        QCOMPARE(me.profile.maxDistancePreference, 100);
        QVERIFY(me.profile.notifyMatches);
        QVERIFY(me.profile.notifyMessages);
        QVERIFY(!me.profile.isHidden);
        QVERIFY(!me.profile.isOnboarded);
        QVERIFY(!me.profile.height.has_value());
        QVERIFY(me.photos.isEmpty());
    }

    // Each row breaks one thing and names the Type.key the message must start with. The first
    // three rows have an empty profile, yet the error must name the Me key. The profile rows use
    // placeholder texts such as birthdate "x", which must not fail before the broken key does.
    void meUnreadable_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("no email") << QByteArray(R"({"id":1,"name":"A","profile":{}})")
                                  << "Me.email";
        QTest::newRow("id as text")
            << QByteArray(R"({"id":"1","name":"A","email":"e","profile":{}})") << "Me.id";
        // A whole number is required: 1.5 is refused, not truncated to 1.
        QTest::newRow("id fractional")
            << QByteArray(R"({"id":1.5,"name":"A","email":"e","profile":{}})") << "Me.id";
        QTest::newRow("profile not object") << meJson({}, "[]") << "Me.profile";
        QTest::newRow("profile without seeking")
            << meJson({}, R"({"gender":"m","birthdate":"x","relationship_goal":"g"})")
            << "Profile.seeking";
        QTest::newRow("boolean as text")
            << meJson({}, R"({"gender":"m","birthdate":"x","seeking":"f","relationship_goal":"g",
                "is_hidden":"yes"})")
            << "Profile.is_hidden";
        QTest::newRow("age as text")
            << meJson({}, R"({"gender":"m","birthdate":"x","seeking":"f","relationship_goal":"g",
                "age":"30"})")
            << "Profile.age";
        QTest::newRow("photo without url") << meJson(R"("photos":[{"id":1}])") << "Photo.url";
    }
    // Returning any value fails the row, and an exception of another type is not caught by this
    // handler.
    void meUnreadable()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        try {
            Me::fromJson(object(json));
            QFAIL("read a broken record");
        } catch (const JsonReadError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(key), error.what());
        }
    }

    // A photos value that is absent, null or not an array reads as no photos. Elements of an array
    // that are not objects are skipped and the objects around them are kept: in the last row 5 is
    // dropped and ids 1 and 2 remain.
    void lenientLists_data()
    {
        QTest::addColumn<QByteArray>("photos");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("absent") << QByteArray() << QList<qint64>{};
        QTest::newRow("null") << QByteArray(R"("photos":null)") << QList<qint64>{};
        QTest::newRow("object") << QByteArray(R"("photos":{"id":1})") << QList<qint64>{};
        QTest::newRow("number between objects")
            << QByteArray(R"("photos":[{"id":1,"url":"u1"},5,{"id":2,"url":"u2"}])")
            << QList<qint64>{1, 2};
    }
    void lenientLists()
    {
        QFETCH(QByteArray, photos);
        QFETCH(QList<qint64>, ids);
        const Me me = Me::fromJson(object(meJson(photos)));
        QList<qint64> read;
        for (const Photo &p : me.photos)
            read.append(p.id);
        QCOMPARE(read, ids);
        // The first item follows whether any photo was read. The second stays undone even with two
        // photos, since it takes three, as checklist_data shows.
        const auto checklist = me.checklist();
        QCOMPARE(checklist.at(0).done, !ids.isEmpty());
        QVERIFY(!checklist.at(1).done);
    }

    // Read across the rows: item 0 needs a photo, item 1 is done with three photos, item 2 needs a
    // bio that is not blank (three spaces count as blank), item 4 needs three interests where two
    // are not enough, and item 5 follows is_verified.
    void checklist_data()
    {
        QTest::addColumn<QByteArray>("profileExtra");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QList<bool>>("done");
        const QByteArray three
            = R"("photos":[{"id":1,"url":"a"},{"id":2,"url":"b"},{"id":3,"url":"c"}])";
        QTest::newRow("nothing") << QByteArray() << QByteArray()
                                 << QList<bool>{false, false, false, false, false, false};
        QTest::newRow("three photos, blank bio, empty city")
            << QByteArray(R"(,"bio":"   ","city":"")") << three
            << QList<bool>{true, true, false, true, false, false};
        QTest::newRow("two interests")
            << QByteArray(R"(,"bio":"Привет","is_verified":true)")
            << QByteArray(R"("interests":[{"id":1,"name":"a"},{"id":2,"name":"b"}])")
            << QList<bool>{false, false, true, false, false, true};
        QTest::newRow("three interests")
            << QByteArray()
            << QByteArray(
                   R"("interests":[{"id":1,"name":"a"},{"id":2,"name":"b"},{"id":3,"name":"c"}])")
            << QList<bool>{false, false, false, false, true, false};
    }
    void checklist()
    {
        QFETCH(QByteArray, profileExtra);
        QFETCH(QByteArray, extra);
        QFETCH(QList<bool>, done);
        QByteArray profile = profileJson;
        // Inserting before the last closing brace puts profileExtra inside the profile object,
        // which is why its rows begin with a comma; an empty one leaves profileJson unchanged.
        profile.insert(profile.lastIndexOf('}'), profileExtra);
        const auto items = Me::fromJson(object(meJson(extra, profile))).checklist();
        QCOMPARE(items.size(), 6);
        QCOMPARE(items.at(0).title, QStringLiteral("Добавить фото"));
        QCOMPARE(items.at(5).title, QStringLiteral("Пройти верификацию"));
        QList<bool> flags;
        for (const auto &item : items)
            flags.append(item.done);
        QCOMPARE(flags, done);
    }

    // On the user's own card, isOnline is set and there is no like, distance or last-seen text. It
    // keeps the goal's label while relationshipGoal stays unset, though the profile has a
    // relationship_goal.
    void asCard()
    {
        QByteArray profile = profileJson;
        profile.insert(
            profile.lastIndexOf('}'),
            R"(,"age":30,"city":"Казань","height":180,"relationship_goal_label":"Серьёзные",
                          "is_verified":true,"is_boosted":true,"bio":"b","zodiac":"Лев")");
        const Me me = Me::fromJson(object(meJson(R"("photos":[{"id":4,"url":"p"}])", profile)));
        const UserCard card = me.asCard();
        QCOMPARE(card.id, 7);
        QCOMPARE(card.age, 30);
        QCOMPARE(card.city, QStringLiteral("Казань"));
        QCOMPARE(card.height, 180);
        QCOMPARE(card.relationshipGoalLabel, QStringLiteral("Серьёзные"));
        QVERIFY(card.isVerified && card.isBoosted && card.isOnline);
        QVERIFY(!card.likedYou && !card.superLiked);
        QVERIFY(!card.distanceKm && !card.lastSeenLabel && !card.relationshipGoal);
        QCOMPARE(card.primaryPhotoUrl(), QStringLiteral("p"));
    }

    void userCard()
    {
        // A visited_at that is not a date and photos that are not a list are read as absent. A
        // missing id, or a relationship_goal that is a number, makes the whole card unreadable.
        const UserCard card = UserCard::fromJson(object(R"({"id":3,"name":"Олег",
            "visited_at":"вчера","photos":"none","distance_km":12,"liked_you":true,
            "interests":[{"id":1,"name":"Кино","emoji":"🎬"},{"id":2,"name":"Бег"}]})"));
        QVERIFY(!card.visitedAt);
        QVERIFY(!card.primaryPhotoUrl());
        QCOMPARE(card.distanceKm, 12);
        QVERIFY(card.likedYou && !card.superLiked && !card.isOnline);
        // The emoji and a space come before the name; without an emoji the label is the name
        // alone.
        QCOMPARE(card.interests.at(0).label(), QStringLiteral("🎬 Кино"));
        QCOMPARE(card.interests.at(1).label(), QStringLiteral("Бег"));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, UserCard::fromJson(object(R"({"name":"A"})")));
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError,
            UserCard::fromJson(object(R"({"id":1,"name":"A","relationship_goal":5})")));
    }

    // Dates come back as the same instant in local time: 15:30:15+03:00 equals the 12:30:15 UTC of
    // the other rows, and six-digit fractions are accepted. A non-date text, a number or null
    // gives no date rather than an error.
    void dates_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime utc(QDate(2024, 5, 1), QTime(12, 30, 15), Qt::UTC);
        QTest::newRow("zulu") << QJsonValue("2024-05-01T12:30:15Z") << utc.toLocalTime();
        QTest::newRow("microseconds")
            << QJsonValue("2024-05-01T12:30:15.000000Z") << utc.toLocalTime();
        QTest::newRow("offset") << QJsonValue("2024-05-01T15:30:15+03:00") << utc.toLocalTime();
        QTest::newRow("not a date") << QJsonValue("вчера") << QDateTime();
        QTest::newRow("number") << QJsonValue(17) << QDateTime();
        QTest::newRow("null") << QJsonValue() << QDateTime();
    }
    void dates()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QDateTime, expected);
        const auto read = JsonReader::parseDate(value);
        QCOMPARE(read.has_value(), expected.isValid());
        if (read) {
            QCOMPARE(*read, expected);
            // Equal instants compare equal across time specs, so the spec is checked on its own.
            QCOMPARE(read->timeSpec(), Qt::LocalTime);
        }
    }

    // Absent lists read as empty, but a list of the wrong type, or a report reason without its
    // label, throws.
    void options()
    {
        const Options full = Options::fromJson(QJsonDocument::fromJson(R"({
            "relationship_goals":[{"value":"serious","label":"Серьёзные","emoji":"💍"}],
            "report_reasons":[{"value":"spam","label":"Спам"}],
            "reactions":["❤️","😂"], "icebreakers":["Привет!"]})")
                                                   .object());
        QCOMPARE(full.relationshipGoals.at(0).emoji, QStringLiteral("💍"));
        QCOMPARE(full.reportReasons.at(0).value, QStringLiteral("spam"));
        QCOMPARE(full.reactions, (QStringList{"❤️", "😂"}));
        const Options empty = Options::fromJson(QJsonObject());
        QVERIFY(empty.reportReasons.isEmpty() && empty.reactions.isEmpty());
        QVERIFY_THROWS_EXCEPTION(JsonReadError, Options::fromJson(QJsonObject{{"reactions", 5}}));
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 Options::fromJson(QJsonObject{
                                     {"report_reasons", QJsonArray{QJsonObject{{"value", "x"}}}}}));
    }

    // The token is required beside the user, and a value that is not an object is refused.
    void signIn()
    {
        const SignIn ok = SignIn::fromJson(
            QJsonDocument::fromJson("{\"token\":\"t1\",\"user\":" + meJson() + "}").object());
        QCOMPARE(ok.token, QStringLiteral("t1"));
        QCOMPARE(ok.me.email, QStringLiteral("a@b.ru"));
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError,
            SignIn::fromJson(QJsonDocument::fromJson("{\"user\":" + meJson() + "}").object()));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, SignIn::fromJson(QJsonValue("text")));
    }

    // The year is padded to four digits, so 987 gives 0987-12-09.
    void isoDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("2001") << QDate(2001, 3, 5) << "2001-03-05";
        QTest::newRow("987") << QDate(987, 12, 9) << "0987-12-09";
    }
    void isoDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(::isoDate(date), text);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestJsonRead)
#include "tst_json_read.moc"
