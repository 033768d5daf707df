// Profile photos and the verification selfie: what is stored, served and refused.
#include "service_fixture.h"

#include <QTest>

using namespace Fixture;

class TestServicePhotos : public QObject
{
    Q_OBJECT

    int photoCount(const Account &a)
    {
        return static_cast<int>(m_api->get("/auth/me", a.token).body["data"]["photos"].size());
    }

    std::vector<FilePart> photos(int count)
    {
        std::vector<FilePart> parts;
        for (int i = 0; i < count; ++i)
            parts.push_back({"photos[]", image(300 + i, 400, "PNG", QColor(40 * i, 90, 200)),
                             "p" + std::to_string(i) + ".png", "image/png"});
        return parts;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_service.start({"--review-delay", "200"}), qPrintable(m_service.output()));
        m_api = std::make_unique<Api>(m_service.port());
    }

    void uploadKeepsOrderAndServesJpeg()
    {
        const Account a = signUp(*m_api, uniqueEmail("up"));
        const Reply r = m_api->upload("/photos", photos(3), a.token);
        QCOMPARE(r.status, 201);
        QCOMPARE(r.body["data"].size(), 3u);
        QCOMPARE(r.body["data"][0]["is_primary"], true);
        QCOMPARE(r.body["data"][1]["is_primary"], false);
        for (const Json &photo : r.body["data"]) {
            const Reply file = m_api->fetch(photo["url"]);
            QCOMPARE(file.status, 200);
            QCOMPARE(file.contentType, "image/jpeg");
            QImage decoded;
            QVERIFY(decoded.loadFromData(QByteArray::fromStdString(file.raw)));
        }
        QCOMPARE(photoCount(a), 3);
    }

    void refusedUploadsStoreNothing_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::newRow("seventh photo") << 6 << "one"
                                       << "photos";
        QTest::newRow("four plus three") << 4 << "three"
                                         << "photos";
        QTest::newRow("not an image") << 0 << "text"
                                      << "photos.0";
        QTest::newRow("good and bad") << 0 << "mixed"
                                      << "photos.1";
        QTest::newRow("too small") << 0 << "tiny"
                                   << "photos.0";
        QTest::newRow("over 10 MB") << 0 << "big"
                                    << "photos.0";
        QTest::newRow("wrong field name") << 0 << "avatar"
                                          << "photos";
    }

    void refusedUploadsStoreNothing()
    {
        QFETCH(int, existing);
        QFETCH(QString, kind);
        QFETCH(QString, field);
        const Account a = signUp(*m_api, uniqueEmail("refuse"));
        if (existing)
            QCOMPARE(m_api->upload("/photos", photos(existing), a.token).status, 201);

        std::vector<FilePart> parts;
        if (kind == "one")
            parts = photos(1);
        else if (kind == "three")
            parts = photos(3);
        else if (kind == "text")
            parts = {{"photos[]", "just some words, not a picture", "note.jpg", "image/jpeg"}};
        else if (kind == "mixed")
            parts = {photos(1)[0], {"photos[]", "<svg/>", "x.png", "image/png"}};
        else if (kind == "tiny")
            parts = {{"photos[]", image(10, 10), "tiny.png", "image/png"}};
        else if (kind == "avatar")
            parts = {{"avatar", image(), "a.png", "image/png"}};
        else if (kind == "big")
            parts = {{"photos[]", std::string(11 * 1024 * 1024, 'x'), "big.jpg", "image/jpeg"}};
        const Reply r = m_api->upload("/photos", parts, a.token);
        QCOMPARE(r.status, 422);
        QCOMPARE(QString::fromStdString(r.firstErrorField()), field);
        QVERIFY(!r.message().empty());
        QCOMPARE(photoCount(a), existing);
    }

    // The size is read from the header: a picture that would take hundreds of megabytes once
    // decoded is refused before any pixel is.
    void hugePicturesAreRefusedFromTheirHeader_data()
    {
        QTest::addColumn<QByteArray>("picture");
        auto png
            = [](uint32_t w, uint32_t h) { return QByteArray::fromStdString(pngHeaderOnly(w, h)); };
        QTest::newRow("png 50000 × 50000") << png(50000, 50000);
        QTest::newRow("png 5600 × 5600") << png(5600, 5600);
        QTest::newRow("png 12001 × 100") << png(12001, 100);
        QTest::newRow("png 100000 × 64") << png(100000, 64);
        // Found by the fuzzer: a small first frame on a 320 × 65343 screen, decoded whole.
        QTest::newRow("gif screen 320 × 65343")
            << QByteArray::fromBase64("R0lGODlhQAE///AAADBwwAAAACwAAAAAAEBAAEIEaypb");
    }

    void hugePicturesAreRefusedFromTheirHeader()
    {
        QFETCH(QByteArray, picture);
        const Account a = signUp(*m_api, uniqueEmail("bomb"));
        const Reply r = m_api->upload(
            "/photos", {{"photos[]", picture.toStdString(), "bomb.png", "image/png"}}, a.token);
        QCOMPARE(r.status, 422);
        QCOMPARE(r.message(), "Изображение слишком большое по размеру.");
        QCOMPARE(photoCount(a), 0);
    }

    void oversizedRequestIsRefusedWithMessage()
    {
        const Account a = signUp(*m_api, uniqueEmail("huge"));
        const Reply r = m_api->upload(
            "/photos", {{"photos[]", std::string(70 * 1024 * 1024, 'x'), "huge.jpg", "image/jpeg"}},
            a.token);
        QCOMPARE(r.status, 413);
        QVERIFY(!r.message().empty());
        QCOMPARE(photoCount(a), 0);
    }

    void reorderPrimaryAndDelete()
    {
        const Account a = signUp(*m_api, uniqueEmail("order"));
        const Account other = signUp(*m_api, uniqueEmail("other"));
        const std::vector<int64_t> ids = dataIds(m_api->upload("/photos", photos(3), a.token));
        const int64_t foreign = dataIds(m_api->upload("/photos", photos(1), other.token)).front();

        const std::vector<int64_t> reversed(ids.rbegin(), ids.rend());
        Reply r = m_api->send("POST", "/photos/reorder", {{"ids", reversed}}, a.token);
        QCOMPARE(r.status, 200);
        QCOMPARE(dataIds(r), reversed);
        QCOMPARE(r.body["data"][0]["is_primary"], true);

        for (const Json &bad :
             {Json{{"ids", {ids[0], ids[1]}}}, Json{{"ids", {ids[0], ids[1], foreign}}},
              Json{{"ids", {ids[0], ids[0], ids[1]}}}, Json{{"ids", "1,2,3"}},
              Json{{"ids", {std::to_string(ids[0])}}}}) {
            const Reply refused = m_api->send("POST", "/photos/reorder", bad, a.token);
            QCOMPARE(refused.status, 422);
            QCOMPARE(refused.firstErrorField(), "ids");
        }

        r = m_api->send("POST", "/photos/" + std::to_string(ids[1]) + "/primary", nullptr, a.token);
        QCOMPARE(dataIds(r), (std::vector<int64_t>{ids[1], ids[2], ids[0]}));
        QCOMPARE(
            m_api->send("POST", "/photos/" + std::to_string(foreign) + "/primary", nullptr, a.token)
                .status,
            404);

        const std::string url = r.body["data"][0]["url"];
        r = m_api->send("DELETE", "/photos/" + std::to_string(ids[1]), nullptr, a.token);
        QCOMPARE(r.status, 200);
        QCOMPARE(dataIds(r), (std::vector<int64_t>{ids[2], ids[0]}));
        QCOMPARE(r.body["data"][0]["is_primary"], true);
        QCOMPARE(m_api->fetch(url).status, 404);
        QCOMPARE(
            m_api->send("DELETE", "/photos/" + std::to_string(foreign), nullptr, a.token).status,
            404);
        QCOMPARE(photoCount(other), 1);
    }

    void verificationIsReviewed()
    {
        const Account a = signUp(*m_api, uniqueEmail("verify"));
        m_api->upload("/photos", photos(1), a.token);
        Reply state = m_api->get("/verification", a.token);
        QCOMPARE(state.status, 200);
        QCOMPARE(state.body["is_verified"], false);
        QVERIFY(state.body["data"].is_null());

        QCOMPARE(m_api->upload("/verification", {{"photo", "nope", "s.jpg", "image/jpeg"}}, a.token)
                     .status,
                 422);
        const Reply sent = m_api->upload(
            "/verification", {{"photo", image(480, 640, "JPEG"), "selfie.jpg", "image/jpeg"}},
            a.token);
        QCOMPARE(sent.status, 201);
        QCOMPARE(sent.body["data"]["status"], "pending");
        QVERIFY(sent.body["data"]["created_at"].is_string());
        QCOMPARE(
            m_api->upload("/verification", {{"photo", image(), "again.png", "image/png"}}, a.token)
                .status,
            422);

        QTRY_VERIFY_WITH_TIMEOUT(m_api->get("/verification", a.token).body["is_verified"] == true,
                                 5000);
        state = m_api->get("/verification", a.token);
        QCOMPARE(state.body["data"]["status"], "approved");
        QVERIFY(state.body["data"]["reviewed_at"].is_string());
        QCOMPARE(m_api->get("/auth/me", a.token).body["data"]["profile"]["is_verified"], true);
    }

    void selfieWithoutProfilePhotosIsRejected()
    {
        const Account a = signUp(*m_api, uniqueEmail("nophotos"));
        QCOMPARE(m_api->upload("/verification", {{"photo", image(), "s.png", "image/png"}}, a.token)
                     .status,
                 201);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_api->get("/verification", a.token).body["data"]["status"].get<std::string>(),
            std::string("rejected"), 5000);
        QCOMPARE(m_api->get("/verification", a.token).body["is_verified"], false);
    }

    void refusingServiceRejectsEverySelfie()
    {
        // Started to refuse, the review says no even with profile photos; a second selfie is
        // then accepted for review again.
        ServiceProcess refusing;
        QVERIFY2(refusing.start({"--review-delay", "100", "--reject-selfies"}),
                 qPrintable(refusing.output()));
        Api api(refusing.port());
        const Account a = signUp(api, uniqueEmail("refused"));
        api.upload("/photos", photos(2), a.token);
        const FilePart selfie{"photo", image(480, 640, "JPEG"), "selfie.jpg", "image/jpeg"};
        QCOMPARE(api.upload("/verification", {selfie}, a.token).status, 201);
        QTRY_COMPARE_WITH_TIMEOUT(
            api.get("/verification", a.token).body["data"]["status"].get<std::string>(),
            std::string("rejected"), 5000);
        QCOMPARE(api.get("/auth/me", a.token).body["data"]["profile"]["is_verified"], false);
        QCOMPARE(api.upload("/verification", {selfie}, a.token).status, 201);
    }

private:
    ServiceProcess m_service;
    std::unique_ptr<Api> m_api;
};

QTEST_GUILESS_MAIN(TestServicePhotos)
#include "tst_service_photos.moc"
