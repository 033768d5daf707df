#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/token_storage.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/moderation_repository.h"
#include "data/repositories/profile_repository.h"
#include "data/repositories/settings_repository.h"
#include "models/json_read.h"

#include "support/await.h"
#include "support/http_peer.h"
#include "support/stored_token.h"
#include "support/test_registry.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {
const QByteArray meData = R"({"id":7,"name":"Анна","email":"a@b.ru","profile":{"gender":"female",
    "birthdate":"2000-01-01","seeking":"male","relationship_goal":"serious","is_onboarded":true}})";
const QByteArray photoList
    = R"({"data":[{"id":2,"url":"http://x/2.jpg"},{"id":1,"url":"http://x/1.jpg","is_primary":true}]})";
} // namespace

class TestRepositoriesWire : public QObject
{
    Q_OBJECT

    HttpPeer peer;
    MemoryStore store;
    TokenStorage tokens{store, peer.baseUrl()};
    ApiClient api{tokens, {}, peer.baseUrl() + "/api/v1"};
    AuthRepository auth{api};
    SettingsRepository settings{api};
    ProfileRepository profile{api};
    ModerationRepository moderation{api};

private slots:
    void init()
    {
        peer.clear();
        peer.answerAll({200, "{}", "application/json"});
        keepToken(store, QStringLiteral("tok"), peer.baseUrl());
    }

    // Each call sends exactly one request: method, path and raw body (key order included).
    void endpoints()
    {
        struct Case
        {
            const char *name;
            std::function<void()> call;
            QByteArray method;
            QString path;
            QByteArray body;
        };
        const QList<Case> cases = {
            {"logout", [&] { awaitTask(auth.logout()); }, "POST", "/auth/logout", ""},
            {"registerDevice", [&] { awaitTask(auth.registerDevice("fcm-1")); }, "POST", "/devices",
             R"({"token":"fcm-1","platform":"android"})"},
            {"unregisterDevice", [&] { awaitTask(auth.unregisterDevice("fcm-1")); }, "DELETE",
             "/devices", R"({"token":"fcm-1"})"},
            {"updateEmail", [&] { awaitTask(settings.updateEmail("new@b.ru", "pw")); }, "PUT",
             "/settings/email", R"({"email":"new@b.ru","password":"pw"})"},
            {"updatePassword", [&] { awaitTask(settings.updatePassword("old", "new")); }, "PUT",
             "/settings/password",
             R"({"current_password":"old","password":"new","password_confirmation":"new"})"},
            {"deleteAccount", [&] { awaitTask(settings.deleteAccount("pw")); }, "DELETE",
             "/profile", R"({"password":"pw"})"},
            {"block", [&] { awaitTask(moderation.block(12)); }, "POST", "/blocks",
             R"({"user_id":12})"},
            {"unblock", [&] { awaitTask(moderation.unblock(12)); }, "DELETE", "/blocks/12", ""},
            {"report", [&] { awaitTask(moderation.report(QStringLiteral("Грубит"), "rude", 12)); },
             "POST", "/reports", R"({"user_id":12,"reason":"rude","description":"Грубит"})"},
            {"report, empty description",
             [&] { awaitTask(moderation.report(QString(), "spam", 3)); }, "POST", "/reports",
             R"({"user_id":3,"reason":"spam"})"},
            {"report, no description",
             [&] { awaitTask(moderation.report(std::nullopt, "spam", 3)); }, "POST", "/reports",
             R"({"user_id":3,"reason":"spam"})"},
        };
        for (const Case &c : cases) {
            peer.clear();
            c.call();
            QVERIFY2(peer.count() == 1, c.name);
            const auto r = peer.last();
            QVERIFY2(r.method == c.method, c.name);
            QVERIFY2(r.path == "/api/v1" + c.path, c.name);
            QVERIFY2(r.body == c.body, qPrintable(QString::fromUtf8(r.body)));
            QVERIFY2(r.header("authorization") == "Bearer tok", c.name);
        }
    }

    void signInAndRegister()
    {
        peer.answer("POST", "/api/v1/auth/login",
                    {200, R"({"token":"t-9","user":)" + meData + "}", "application/json"});
        const SignIn in = awaitTask(auth.login("a@b.ru", "secret"));
        QCOMPARE(in.token, QStringLiteral("t-9"));
        QCOMPARE(in.me.id, 7);
        QCOMPARE(peer.last().body,
                 QByteArray(R"({"email":"a@b.ru","password":"secret","device_name":"mobile"})"));

        peer.answer("POST", "/api/v1/auth/register",
                    {201, R"({"token":"t-10","user":)" + meData + "}", "application/json"});
        const SignIn reg = awaitTask(
            auth.registerAccount(QDate(987, 12, 9), "a@b.ru", "female", "Анна", "secret1"));
        QCOMPARE(reg.token, QStringLiteral("t-10"));
        QCOMPARE(peer.last().body,
                 QByteArray(R"({"name":"Анна","email":"a@b.ru","password":"secret1",)"
                            R"("password_confirmation":"secret1","gender":"female",)"
                            R"("birthdate":"0987-12-09","device_name":"mobile"})"));

        peer.answer("POST", "/api/v1/auth/login",
                    {200, R"({"user":)" + meData + "}", "application/json"});
        QVERIFY_THROWS_EXCEPTION(JsonReadError, awaitTask(auth.login("a@b.ru", "x")));
    }

    void reads()
    {
        peer.answer("GET", "/api/v1/auth/me",
                    {200, R"({"data":)" + meData + "}", "application/json"});
        QCOMPARE(awaitTask(auth.me()).email, QStringLiteral("a@b.ru"));
        QCOMPARE(peer.last().method, QByteArray("GET"));

        peer.answer("GET", "/api/v1/options",
                    {200,
                     R"({"report_reasons":[{"value":"spam","label":"Спам"}],"reactions":["👍"]})",
                     "application/json"});
        QCOMPARE(awaitTask(profile.options()).reportReasons.at(0).label, QStringLiteral("Спам"));

        peer.answer(
            "GET", "/api/v1/cities",
            {200, R"({"data":[{"id":1,"name":"Москва"},{"name":"Казань"}]})", "application/json"});
        QCOMPARE(awaitTask(profile.cities()), (QStringList{"Москва", "Казань"}));

        peer.answer("GET", "/api/v1/interests",
                    {200, R"({"data":[{"id":1,"name":"Кино","emoji":"🎬"}]})", "application/json"});
        QCOMPARE(awaitTask(profile.interests()).at(0).label(), QStringLiteral("🎬 Кино"));

        peer.answer("GET", "/api/v1/blocks",
                    {200, R"({"data":[{"id":5,"name":"Олег"}]})", "application/json"});
        QCOMPARE(awaitTask(moderation.blocks()).at(0).name, QStringLiteral("Олег"));

        peer.answer("PATCH", "/api/v1/profile",
                    {200, R"({"data":)" + meData + "}", "application/json"});
        const Me me
            = awaitTask(profile.update(JsonBody{{"city", "Казань"}, {"height", QJsonValue::Null}}));
        QVERIFY(me.profile.isOnboarded);
        QCOMPARE(peer.last().body, QByteArray(R"({"city":"Казань","height":null})"));
    }

    void unreadableLists_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("cities data not a list") << "/cities" << QByteArray(R"({"data":{}})");
        QTest::newRow("city without name") << "/cities" << QByteArray(R"({"data":[{"id":1}]})");
        QTest::newRow("city not an object") << "/cities" << QByteArray(R"({"data":["Москва"]})");
        QTest::newRow("blocks without data") << "/blocks" << QByteArray("{}");
        QTest::newRow("body is text") << "/interests" << QByteArray("\"oops\"");
    }
    void unreadableLists()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        peer.answer("GET", "/api/v1" + path, {200, body, "application/json"});
        const auto call = [&]() -> QCoro::Task<> {
            if (path == "/cities")
                co_await profile.cities();
            else if (path == "/blocks")
                co_await moderation.blocks();
            else
                co_await profile.interests();
        };
        QVERIFY_THROWS_EXCEPTION(JsonReadError, awaitTask(call()));
    }

    void photos()
    {
        peer.answerAll({200, photoList, "application/json"});
        QCOMPARE(awaitTask(profile.reorderPhotos({2, 1})).at(0).id, 2);
        QCOMPARE(peer.last().path, QStringLiteral("/api/v1/photos/reorder"));
        QCOMPARE(peer.last().body, QByteArray(R"({"ids":[2,1]})"));

        const auto afterDelete = awaitTask(profile.deletePhoto(1));
        QCOMPARE(peer.last().method, QByteArray("DELETE"));
        QCOMPARE(peer.last().path, QStringLiteral("/api/v1/photos/1"));
        QCOMPARE(afterDelete.size(), 2); // the service's order, untouched
        QVERIFY(afterDelete.at(1).isPrimary);

        awaitTask(profile.makePrimary(2));
        QCOMPARE(peer.last().method, QByteArray("POST"));
        QCOMPARE(peer.last().path, QStringLiteral("/api/v1/photos/2/primary"));
        QVERIFY(peer.last().body.isEmpty());

        peer.answerAll({200, R"({"data":{"id":1}})", "application/json"});
        QVERIFY_THROWS_EXCEPTION(JsonReadError, awaitTask(profile.makePrimary(2)));
    }

    void upload()
    {
        QTemporaryDir dir;
        const QStringList names = {"b.png", "a.jpg", "noext"};
        QStringList paths;
        for (const QString &name : names) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("bytes of " + name.toUtf8());
            paths.append(file.fileName());
        }
        peer.answerAll({200, photoList, "application/json"});
        QCOMPARE(awaitTask(profile.uploadPhotos(paths)).size(), 2);
        QCOMPARE(peer.count(), 1);
        const auto r = peer.last();
        QCOMPARE(r.path, QStringLiteral("/api/v1/photos"));
        QVERIFY(r.header("content-type").startsWith("multipart/form-data"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer tok"));
        QCOMPARE(r.parts.size(), 3);
        const QStringList types = {"image/png", "image/jpeg", "application/octet-stream"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(r.parts[i].name, QStringLiteral("photos[]"));
            QCOMPARE(r.parts[i].fileName, names[i]);
            QCOMPARE(r.parts[i].contentType, types[i]);
            QCOMPARE(r.parts[i].content, "bytes of " + names[i].toUtf8());
        }

        // A file that cannot be read stops the upload before anything is sent.
        peer.clear();
        QVERIFY_THROWS_EXCEPTION(FileReadError, awaitTask(profile.uploadPhotos(
                                                    {paths[0], dir.filePath("missing.png")})));
        QCOMPARE(peer.count(), 0);
    }

    void failuresPassThrough()
    {
        peer.answerAll({422, R"({"errors":{"email":["Почта занята"]}})", "application/json"});
        try {
            awaitTask(settings.updateEmail("x@y", "pw"));
            QFAIL("no failure");
        } catch (const ApiException &e) {
            QCOMPARE(e.message(), QStringLiteral("Почта занята"));
            QCOMPARE(e.statusCode(), 422);
        }
    }
};

VELMORA_TEST_GUILESS_MAIN(TestRepositoriesWire)
#include "tst_repositories_wire.moc"
