// Profile photos and the verification selfie: what is stored, served and refused.
#include "service_fixture.h"
#include "support/test_registry.h"

#include <QFile>
#include <QTest>

#include <thread>

using namespace Fixture;

namespace {

// The most memory the process has held so far, in kB.
qint64 peakMemoryKb(qint64 pid)
{
    // Reads the Linux status file of the process; the function returns -1 when that file cannot be
    // opened or has no VmHWM line.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmHWM:   51234 kB" loses its six-character label, is trimmed to "51234 kB"
    // and split on spaces, and its first part, 51234, is returned.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The largest picture a profile takes, as a PNG: decoded, 48 MB.
const std::string &largestPicture()
{
    // Built once and kept for the run, since encoding a picture this large takes time.
    static const std::string bytes = image(4096, 3072, "PNG");
    return bytes;
}

// Uploads the picture as the first photo of each account, all at once.
std::vector<Reply> uploadAtOnce(int port, const std::vector<Account> &accounts)
{
    // Each thread writes only its own slot, so replies come back in the same order as accounts
    // with no locking.
    std::vector<Reply> replies(accounts.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < accounts.size(); ++i) {
        // Each thread opens its own Api so the requests travel on separate connections and reach
        // the service together.
        threads.emplace_back([&, i] {
            Api api(port);
            replies[i]
                = api.upload("/photos", {{"photos[]", largestPicture(), "large.png", "image/png"}},
                             accounts[i].token);
        });
    }
    // Joining before returning keeps the captured references to replies and accounts valid for
    // every thread.
    for (std::thread &t : threads)
        t.join();
    return replies;
}

} // namespace

class TestServicePhotos : public QObject
{
    Q_OBJECT

    int photoCount(const Account &a)
    {
        // Counts what the account endpoint reports, so refusals can be checked against what was
        // actually stored.
        return static_cast<int>(m_api->get("/auth/me", a.token).body["data"]["photos"].size());
    }

    // Two people who liked each other: the id of their conversation.
    int64_t matchup(const Account &a, const Account &b)
    {
        // The reply to the first like is ignored; only the second like, answering the first,
        // carries the matchup.
        m_api->send("POST", "/swipes", {{"target_user_id", b.id}, {"action", "like"}}, a.token);
        const Reply r = m_api->send("POST", "/swipes",
                                    {{"target_user_id", a.id}, {"action", "like"}}, b.token);
        // The chat photo path of hugePicturesAreRefusedFromTheirHeader is built from this id.
        return r.body["matchup"]["id"].get<int64_t>();
    }

    std::vector<FilePart> photos(int count)
    {
        std::vector<FilePart> parts;
        // Width 300 + i and a red level of 40 × i make each part a different picture; for the six
        // photos used at most, red stays at 200.
        for (int i = 0; i < count; ++i)
            parts.push_back({"photos[]", image(300 + i, 400, "PNG", QColor(40 * i, 90, 200)),
                             "p" + std::to_string(i) + ".png", "image/png"});
        return parts;
    }

private slots:
    void initTestCase()
    {
        // The service's output is shown when it fails to start, since it holds the reason.
        QVERIFY2(m_service.start({"--review-delay", "200"}), qPrintable(m_service.output()));
        m_api = std::make_unique<Api>(m_service.port());
        // Builds the large picture before any test so uploadAtOnce's threads only read it.
        largestPicture();
    }

    void uploadKeepsOrderAndServesJpeg()
    {
        const Account a = signUp(*m_api, uniqueEmail("up"));
        const Reply r = m_api->upload("/photos", photos(3), a.token);
        QCOMPARE(r.status, 201);
        QCOMPARE(r.body["data"].size(), 3u);
        // Only the first photo of the first upload becomes primary.
        QCOMPARE(r.body["data"][0]["is_primary"], true);
        QCOMPARE(r.body["data"][1]["is_primary"], false);
        for (const Json &photo : r.body["data"]) {
            const Reply file = m_api->fetch(photo["url"]);
            QCOMPARE(file.status, 200);
            // The PNGs that were sent come back as JPEG and must still decode.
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
        // Columns: photos already stored, what is sent, and the field the first error names. Six
        // stored plus one and four plus three both go past six; the 422 in both cases shows six is
        // the most a profile holds.
        QTest::newRow("seventh photo") << 6 << "one"
                                       << "photos";
        QTest::newRow("four plus three") << 4 << "three"
                                         << "photos";
        QTest::newRow("not an image") << 0 << "text"
                                      << "photos.0";
        // The good first photo must not be kept either: the error names part 1, and the count
        // check below expects nothing new.
        QTest::newRow("good and bad") << 0 << "mixed"
                                      << "photos.1";
        QTest::newRow("too small") << 0 << "tiny"
                                   << "photos.0";
        QTest::newRow("over 10 MB") << 0 << "big"
                                    << "photos.0";
        // With no photos[] part the error names the whole field rather than an index.
        QTest::newRow("wrong field name") << 0 << "avatar"
                                          << "photos";
    }

    void refusedUploadsStoreNothing()
    {
        QFETCH(int, existing);
        QFETCH(QString, kind);
        QFETCH(QString, field);
        const Account a = signUp(*m_api, uniqueEmail("refuse"));
        // The existing photos are uploaded in one request.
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
        // The account must keep exactly the photos it had before, so a refused request stores none
        // of its parts.
        QCOMPARE(photoCount(a), existing);
    }

    // The size is read from the header: a picture that would take hundreds of megabytes once
    // decoded is refused before any pixel is, wherever it is sent.
    void hugePicturesAreRefusedFromTheirHeader_data()
    {
        // Rows hold only a PNG header, so any decode attempt would fail; refusal must come from
        // the declared size.
        QTest::addColumn<QByteArray>("picture");
        auto png = [](uint32_t w, uint32_t h, int depth = 8) {
            return QByteArray::fromStdString(pngHeaderOnly(w, h, depth));
        };
        QTest::newRow("png 50000 × 50000") << png(50000, 50000);
        // 4898 × 4898 at four bytes a pixel is about 96 million bytes, near twice the 50 million
        // of the 4096 × 3072 picture that is taken.
        QTest::newRow("png 4898 × 4898") << png(4898, 4898);
        // One column wider than the largest picture taken: 4097 × 3072 pixels is over 4096 × 3072.
        QTest::newRow("png 4097 × 3072") << png(4097, 3072);
        // Only 819,300 pixels, but one side is long; the service is expected to refuse it too.
        QTest::newRow("png 8193 × 100") << png(8193, 100);
        QTest::newRow("png 100000 × 64") << png(100000, 64);
        // 16 bits a channel: 8 bytes a pixel once decoded.
        QTest::newRow("png 3000 × 3000 of 16 bits") << png(3000, 3000, 16);
        // Found by the fuzzer: a small first frame on a 320 × 65343 screen, decoded whole.
        QTest::newRow("gif screen 320 × 65343")
            << QByteArray::fromBase64("R0lGODlhQAE///AAADBwwAAAACwAAAAAAEBAAEIEaypb");
    }

    void hugePicturesAreRefusedFromTheirHeader()
    {
        QFETCH(QByteArray, picture);
        const std::string bytes = picture.toStdString();
        const Account a = signUp(*m_api, uniqueEmail("bomb"));
        const Account partner = signUp(*m_api, uniqueEmail("bombpartner"));
        // The chat photo endpoint needs a matchup, so a partner is signed up and both like each
        // other.
        const std::string chat = "/matchups/" + std::to_string(matchup(a, partner)) + "/photos";
        // The same bytes go to the profile, chat and verification uploads, and each must refuse
        // them with the same message.
        for (const auto &[path, field] :
             {std::pair<std::string, std::string>{"/photos", "photos[]"},
              {chat, "photo"},
              {"/verification", "photo"}}) {
            const Reply r = m_api->upload(path, {{field, bytes, "bomb.png", "image/png"}}, a.token);
            QCOMPARE(r.status, 422);
            QCOMPARE(r.message(), "Изображение слишком большое по размеру.");
        }
        QCOMPARE(photoCount(a), 0);
        // The verification upload left nothing behind: no selfie is on record.
        QVERIFY(m_api->get("/verification", a.token).body["data"].is_null());
    }

    // What the client sends: photos scaled to 1600 pixels wide, and at sign-up photos as a phone
    // camera takes them.
    void picturesAsTheClientSendsThemAreTaken_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("format");
        // 4032 × 3024 is 12,192,768 pixels and 3072 × 4080 is 12,533,760, both under the
        // 12,582,912 of 4096 × 3072; the taller 4080 side shows the sides are not bounded as 4096
        // wide by 3072 tall.
        QTest::newRow("camera, 4032 × 3024") << QSize(4032, 3024) << "JPEG";
        QTest::newRow("camera, 3072 × 4080") << QSize(3072, 4080) << "JPEG";
        QTest::newRow("tall screenshot scaled, 1600 × 3467") << QSize(1600, 3467) << "JPEG";
        QTest::newRow("screenshot, 2560 × 1600") << QSize(2560, 1600) << "PNG";
    }

    void picturesAsTheClientSendsThemAreTaken()
    {
        QFETCH(QSize, size);
        QFETCH(QString, format);
        const Account a = signUp(*m_api, uniqueEmail("camera"));
        const Reply r = m_api->upload(
            "/photos",
            {{"photos[]", image(size.width(), size.height(), qPrintable(format)), "p", "image/*"}},
            a.token);
        QCOMPARE(r.status, 201);
        QCOMPARE(photoCount(a), 1);
    }

    // Two pictures are decoded at a time: eight of the largest sent together cost the memory of
    // two, not of eight (about 400 MB more).
    void parallelUploadsAreDecodedTwoAtATime()
    {
        // A service of its own, so the shared service's earlier uploads do not count in its peak.
        ServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.output()));
        Api api(service.port());
        std::vector<Account> accounts;
        for (int i = 0; i < 8; ++i)
            accounts.push_back(signUp(api, uniqueEmail("parallel")));
        const qint64 before = peakMemoryKb(service.pid());
        // A reading of -1 means the status file could not be read; the test cannot measure then.
        QVERIFY(before > 0);

        // Statuses are checked before the sanitizer skip, so uploads are still tested there.
        for (const Reply &r : uploadAtOnce(service.port(), accounts))
            QCOMPARE(r.status, 201);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed memory in quarantine: the peak says nothing here.
        QSKIP("memory figures are not the service's own under AddressSanitizer");
#endif
        const qint64 grown = peakMemoryKb(service.pid()) - before;
        // Eight decoded at once would add about 8 × 48 = 384 MB; two at a time add about 96 MB,
        // under this 200 × 1024 kB = 200 MB limit.
        QVERIFY2(grown < 200 * 1024, qPrintable(QStringLiteral("grew by %1 kB").arg(grown)));
    }

    // With no wait for a turn, pictures that find both taken are refused for now, with a time to
    // come back; the rest are stored.
    void uploadsFindingNoTurnAreAskedToComeBack()
    {
        ServiceProcess service;
        // A decode wait of zero makes an upload that finds no free turn fail at once rather than
        // queue.
        QVERIFY2(service.start({"--decode-wait", "0"}), qPrintable(service.output()));
        Api api(service.port());
        std::vector<Account> accounts;
        for (int i = 0; i < 8; ++i)
            accounts.push_back(signUp(api, uniqueEmail("busy")));
        int refused = 0;
        // Eight decodes of 100 ms or more, sent together, all but never leave a third waiting;
        // a few rounds make sure of it.
        for (int round = 0; round < 5 && refused == 0; ++round) {
            for (const Reply &r : uploadAtOnce(service.port(), accounts)) {
                if (r.status == 503) {
                    ++refused;
                    QVERIFY(!r.message().empty());
                    // The service names two as the time to come back.
                    QCOMPARE(r.retryAfter, "2");
                } else {
                    QCOMPARE(r.status, 201);
                }
            }
        }
        QVERIFY(refused > 0);
        // Once the rush is over, an upload is taken again, so a refusal leaves nothing blocked.
        QCOMPARE(api.upload("/photos", photos(1), accounts[0].token).status, 201);
    }

    void oversizedRequestIsRefusedWithMessage()
    {
        const Account a = signUp(*m_api, uniqueEmail("huge"));
        // 70 MiB must be refused for the size of the whole request, answered with 413 rather than
        // the 422 given to a single picture.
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
        // Reversing the three ids gives [ids[2], ids[1], ids[0]]; the first in the new order
        // becomes primary.
        Reply r = m_api->send("POST", "/photos/reorder", {{"ids", reversed}}, a.token);
        QCOMPARE(r.status, 200);
        QCOMPARE(dataIds(r), reversed);
        QCOMPARE(r.body["data"][0]["is_primary"], true);

        // Each is refused: a list missing a photo, one with another account's photo, a duplicate,
        // a string instead of a list, and ids sent as strings.
        for (const Json &bad :
             {Json{{"ids", {ids[0], ids[1]}}}, Json{{"ids", {ids[0], ids[1], foreign}}},
              Json{{"ids", {ids[0], ids[0], ids[1]}}}, Json{{"ids", "1,2,3"}},
              Json{{"ids", {std::to_string(ids[0])}}}}) {
            const Reply refused = m_api->send("POST", "/photos/reorder", bad, a.token);
            QCOMPARE(refused.status, 422);
            QCOMPARE(refused.firstErrorField(), "ids");
        }

        r = m_api->send("POST", "/photos/" + std::to_string(ids[1]) + "/primary", nullptr, a.token);
        // Making ids[1] primary moves it to the front and keeps the others' order: [ids[2],
        // ids[1], ids[0]] becomes [ids[1], ids[2], ids[0]].
        QCOMPARE(dataIds(r), (std::vector<int64_t>{ids[1], ids[2], ids[0]}));
        // Another account's photo answers 404, as if it did not exist.
        QCOMPARE(
            m_api->send("POST", "/photos/" + std::to_string(foreign) + "/primary", nullptr, a.token)
                .status,
            404);

        // The URL is taken before the delete so its file can be checked as gone afterwards.
        const std::string url = r.body["data"][0]["url"];
        r = m_api->send("DELETE", "/photos/" + std::to_string(ids[1]), nullptr, a.token);
        QCOMPARE(r.status, 200);
        QCOMPARE(dataIds(r), (std::vector<int64_t>{ids[2], ids[0]}));
        // Deleting the primary photo makes the next one, ids[2], primary.
        QCOMPARE(r.body["data"][0]["is_primary"], true);
        QCOMPARE(m_api->fetch(url).status, 404);
        QCOMPARE(
            m_api->send("DELETE", "/photos/" + std::to_string(foreign), nullptr, a.token).status,
            404);
        // The other account still has its photo, so the refused primary and delete calls changed
        // nothing.
        QCOMPARE(photoCount(other), 1);
    }

    void verificationIsReviewed()
    {
        const Account a = signUp(*m_api, uniqueEmail("verify"));
        // One profile photo is uploaded first, so the review can approve the selfie.
        m_api->upload("/photos", photos(1), a.token);
        Reply state = m_api->get("/verification", a.token);
        QCOMPARE(state.status, 200);
        QCOMPARE(state.body["is_verified"], false);
        QVERIFY(state.body["data"].is_null());

        // Bytes that are no picture are refused before anything is queued for review.
        QCOMPARE(m_api->upload("/verification", {{"photo", "nope", "s.jpg", "image/jpeg"}}, a.token)
                     .status,
                 422);
        const Reply sent = m_api->upload(
            "/verification", {{"photo", image(480, 640, "JPEG"), "selfie.jpg", "image/jpeg"}},
            a.token);
        QCOMPARE(sent.status, 201);
        QCOMPARE(sent.body["data"]["status"], "pending");
        QVERIFY(sent.body["data"]["created_at"].is_string());
        // While a selfie is pending, a second one is refused.
        QCOMPARE(
            m_api->upload("/verification", {{"photo", image(), "again.png", "image/png"}}, a.token)
                .status,
            422);

        // The review runs after the delay the shared service was started with; the check waits up
        // to 5000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(m_api->get("/verification", a.token).body["is_verified"] == true,
                                 5000);
        state = m_api->get("/verification", a.token);
        QCOMPARE(state.body["data"]["status"], "approved");
        QVERIFY(state.body["data"]["reviewed_at"].is_string());
        // Approval shows in the profile the account endpoint returns as well.
        QCOMPARE(m_api->get("/auth/me", a.token).body["data"]["profile"]["is_verified"], true);
    }

    void selfieWithoutProfilePhotosIsRejected()
    {
        const Account a = signUp(*m_api, uniqueEmail("nophotos"));
        // A selfie with no profile photos is still accepted for review; the rejection comes from
        // the review itself.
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
        // A separate service is started, since the shared one approves selfies.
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
        // After a rejection a new selfie is taken, unlike while one is pending.
        QCOMPARE(api.upload("/verification", {selfie}, a.token).status, 201);
    }

private:
    // Started once in initTestCase and shared by every test that needs no flags of its own.
    ServiceProcess m_service;
    // Client for m_service; made after the service starts, once its port is known.
    std::unique_ptr<Api> m_api;
};

VELMORA_TEST_GUILESS_MAIN(TestServicePhotos)
#include "tst_service_photos.moc"
