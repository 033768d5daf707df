#include "support/bench_support.h"
#include "support/http_peer.h"
#include "support/stream_peer.h"
#include "support/test_registry.h"
#include "widgets/image_cache.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG of `side` × `side` pixels of noise: it hardly compresses, so its size is about
// 3 × side² bytes.
QByteArray noisePng(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = QRandomGenerator::global()->generate() | 0xff000000;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray fetch(QNetworkAccessManager &manager, const QUrl &url, bool *fromCache = nullptr)
{
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished())
        done.wait(30000);
    if (fromCache)
        *fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    return reply->readAll();
}

// The status a QML Image ends in when it loads `url` as the screens do, through `factory`:
// 1 (Image.Ready) or 3 (Image.Error); 2 (Image.Loading) if it never finished.
int loadImage(ImageCacheFactory &factory, const QUrl &url)
{
    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(&factory);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nImage { asynchronous: true; cache: false; "
                      "sourceSize.width: 64 }",
                      QUrl());
    std::unique_ptr<QObject> image(component.createWithInitialProperties({{"source", url}}));
    if (!image) {
        qWarning() << component.errorString();
        return 0;
    }
    constexpr int loading = 2;
    (void)QTest::qWaitFor([&] { return image->property("status").toInt() != loading; }, 60000);
    return image->property("status").toInt();
}
constexpr int imageReady = 1;
constexpr int imageError = 3;

// The owner, group and other bits alone (QFileInfo adds what the current user may do).
QFileDevice::Permissions modeOf(const QString &path)
{
    constexpr QFileDevice::Permissions ugo(0x7077);
    return QFileInfo(path).permissions() & ugo;
}

constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther | QFileDevice::ExeOther;
} // namespace

class TestImageCache : public QObject
{
    Q_OBJECT
private slots:
    void photosAreDownloadedOnceAndSharedAcrossManagers()
    {
        HttpPeer peer;
        HttpPeer::Answer photo(200, pngBytes(), "image/png");
        photo.headers.insert("Cache-Control", "max-age=3600");
        peer.answer("GET", "/photos/1.png", photo);
        const QUrl url(peer.baseUrl() + "/photos/1.png");

        QTemporaryDir folder;
        ImageCacheFactory factory(QUrl(peer.baseUrl()), folder.path() + "/images");
        QObject owner;
        QNetworkAccessManager *first = factory.create(&owner);
        QNetworkAccessManager *second = factory.create(&owner);
        QVERIFY(first->cache() && second->cache());
        QVERIFY(first->cache() != second->cache()); // one per thread's manager, one folder

        bool cached = true;
        QCOMPARE(fetch(*first, url, &cached), pngBytes());
        QVERIFY(!cached);
        QCOMPARE(peer.count(), 1);

        // Another manager (another loader thread) finds the photo in the shared folder.
        QCOMPARE(fetch(*second, url, &cached), pngBytes());
        QVERIFY(cached);
        QCOMPARE(peer.count(), 1);
        QVERIFY(!QDir(folder.path() + "/images").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));

        // Photo requests carry no credentials of the API.
        QVERIFY(!peer.last().hasHeader("Authorization"));
        QVERIFY(!peer.last().hasHeader("Cookie"));
    }

    // Whose photos were looked at is nobody else's business: the folder is 0700 whether it is
    // new or was left open by an earlier run, and the photos in it are not readable by others.
    void folderAndPhotosAreTheUsersAlone_data()
    {
        QTest::addColumn<bool>("existsOpen");
        QTest::newRow("created") << false;
        QTest::newRow("existing, open to all") << true;
    }
    void folderAndPhotosAreTheUsersAlone()
    {
        QFETCH(bool, existsOpen);
        QTemporaryDir home;
        const QString folder = home.path() + "/cache/velmora/images";
        if (existsOpen) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
        }

        HttpPeer peer;
        ImageCacheFactory factory(QUrl(peer.baseUrl()), folder);
        QVERIFY(factory.isPrivate());
        QCOMPARE(modeOf(folder),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        HttpPeer::Answer photo(200, pngBytes(), "image/png");
        photo.headers.insert("Cache-Control", "max-age=3600");
        peer.answer("GET", "/photos/2.png", photo);
        QObject owner;
        QCOMPARE(fetch(*factory.create(&owner), QUrl(peer.baseUrl() + "/photos/2.png")),
                 pngBytes());

        int files = 0;
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            ++files;
            QVERIFY2(!(modeOf(path) & others), qPrintable(path));
        }
        QVERIFY(files > 0); // the photo was kept on disk
    }

    // A hostile server's endless photo must not fill the memory: a declared length over the
    // limit ends the transfer before the body, an undeclared one as soon as the bytes pass it.
    // Nothing of it is cached, and the Image fails (RemotePhoto then shows its broken photo).
    void photosPastTheLimitAreAborted_data()
    {
        QTest::addColumn<bool>("declared");
        QTest::addColumn<qint64>("length");
        QTest::newRow("declared 50 MiB") << true << qint64(50) * 1024 * 1024;
        QTest::newRow("undeclared 256 MiB") << false << qint64(256) * 1024 * 1024;
    }
    void photosPastTheLimitAreAborted()
    {
        QFETCH(bool, declared);
        QFETCH(qint64, length);
        const qint64 limit = PhotoLimits{}.photoBytes;
        QCOMPARE(limit, ApiClient::Limits{}.maxBodyBytes); // the limit of the API's answers
        QVERIFY(length > 2 * limit);

        StreamPeer peer({pngBytes(), length, declared});
        QTemporaryDir folder;
        ImageCacheFactory factory(QUrl(peer.baseUrl()), folder.path());
        QObject owner;
        std::unique_ptr<QNetworkReply> reply(
            factory.create(&owner)->get(QNetworkRequest(QUrl(peer.baseUrl() + "/huge.png"))));
        qint64 most = 0; // the most the reply ever held
        connect(reply.get(), &QNetworkReply::readyRead, this,
                [&] { most = std::max(most, reply->bytesAvailable()); });
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        QVERIFY(done.wait(60000));
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        QVERIFY2(most <= limit, QByteArray::number(most));
        QTRY_COMPARE_WITH_TIMEOUT(peer.ended(), 1, 30000);
        QCOMPARE(peer.cutShort(), 1);
        const qint64 taken = peer.bodyBytesTaken();
        // What the peer handed over includes what the system's socket buffers took (tens of
        // MiB on loopback), so only its order is checked; what the client held is exact.
        if (declared) {
            QCOMPARE(most, 0); // no byte of the body came through
            QVERIFY2(taken < length, QByteArray::number(taken));
        } else {
            QVERIFY2(taken > limit && taken < length / 2, QByteArray::number(taken));
        }
        QCOMPARE(contentsOf(folder.path()).files, 0);

        QCOMPARE(loadImage(factory, QUrl(peer.baseUrl() + "/huge.png")), imageError);
        QTRY_COMPARE_WITH_TIMEOUT(peer.cutShort(), 2, 30000);
    }

    // Photos come from the service's own origin alone: an address anywhere else is not asked
    // for at all (another host name, port or scheme, or a redirect away), and the Image fails.
    // The service's own photos and the app's local files still load.
    void onlyTheServicesOriginIsAsked_data()
    {
        // %P: the port of the peer that has the photo, %O: the port of another peer, whose
        // /away.png redirects to the photo.
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("photo");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("photoRequests");
        QTest::newRow("the service's own") << "http://127.0.0.1:%P/api/v1"
                                           << "http://127.0.0.1:%P/p.png" << imageReady << 1;
        QTest::newRow("another host name") << "http://localhost:%P/api/v1"
                                           << "http://127.0.0.1:%P/p.png" << imageError << 0;
        QTest::newRow("another port") << "http://127.0.0.1:%O"
                                      << "http://127.0.0.1:%P/p.png" << imageError << 0;
        QTest::newRow("another scheme") << "https://127.0.0.1:%P"
                                        << "http://127.0.0.1:%P/p.png" << imageError << 0;
        QTest::newRow("redirected away") << "http://127.0.0.1:%O"
                                         << "http://127.0.0.1:%O/away.png" << imageError << 0;
        QTest::newRow("the app's own file") << "http://127.0.0.1:%P"
                                            << "file" << imageReady << 0;
    }
    void onlyTheServicesOriginIsAsked()
    {
        QFETCH(QString, service);
        QFETCH(QString, photo);
        QFETCH(int, status);
        QFETCH(int, photoRequests);

        HttpPeer peer;
        HttpPeer::Answer png(200, pngBytes(), "image/png");
        peer.answer("GET", "/p.png", png);
        HttpPeer other;
        HttpPeer::Answer away(302, "", "text/plain");
        away.headers.insert("Location", peer.baseUrl().toUtf8() + "/p.png");
        other.answer("GET", "/away.png", away);
        const auto place = [&](const QString &address) {
            return QUrl(QString(address)
                            .replace("%P", QString::number(peer.port()))
                            .replace("%O", QString::number(other.port())));
        };

        QTemporaryDir folder;
        QUrl url = place(photo);
        if (photo == "file") {
            QFile file(folder.path() + "/own.png");
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pngBytes()) > 0);
            file.close();
            url = QUrl::fromLocalFile(file.fileName());
        }
        ImageCacheFactory factory(place(service), folder.path() + "/images");
        QCOMPARE(loadImage(factory, url), status);
        QCOMPARE(peer.count(), photoRequests);
    }

    // The cache never holds more than its size: an answer larger than it is passed on but not
    // kept, whether its length was declared or not, and entries that fit are reused while the
    // oldest make room.
    void cacheKeepsWithinItsSize_data()
    {
        QTest::addColumn<bool>("declared");
        QTest::newRow("length declared") << true;
        QTest::newRow("length undeclared") << false;
    }
    void cacheKeepsWithinItsSize()
    {
        QFETCH(bool, declared);
        PhotoLimits limits;
        limits.cacheBytes = 256 * 1024;
        QTemporaryDir folder;

        const QByteArray large = noisePng(320); // about 300 KiB
        QVERIFY(large.size() > limits.cacheBytes);
        StreamPeer largePeer({large, -1, declared});
        ImageCacheFactory forLarge(QUrl(largePeer.baseUrl()), folder.path(), limits);
        QObject owner;
        QNetworkAccessManager *manager = forLarge.create(&owner);
        const QUrl largeUrl(largePeer.baseUrl() + "/large.png");
        bool cached = true;
        QCOMPARE(fetch(*manager, largeUrl, &cached), large);
        QCOMPARE(fetch(*manager, largeUrl, &cached), large);
        QVERIFY(!cached);
        QCOMPARE(largePeer.requests(), 2);
        QCOMPARE(contentsOf(folder.path()).files, 0);

        const QByteArray photo = noisePng(180); // about 95 KiB: a quarter of a MiB holds two
        StreamPeer peer({photo, -1, declared});
        ImageCacheFactory forPhotos(QUrl(peer.baseUrl()), folder.path(), limits);
        manager = forPhotos.create(&owner);
        for (int i = 1; i <= 6; ++i) {
            const QUrl url(peer.baseUrl() + QStringLiteral("/%1.png").arg(i));
            QCOMPARE(fetch(*manager, url, &cached), photo);
            QVERIFY(!cached);
            QVERIFY2(contentsOf(folder.path()).bytes <= limits.cacheBytes,
                     QByteArray::number(contentsOf(folder.path()).bytes));
        }
        QCOMPARE(fetch(*manager, QUrl(peer.baseUrl() + "/6.png"), &cached), photo);
        QVERIFY(cached);
        QCOMPARE(peer.requests(), 6);
    }
};

VELMORA_TEST_MAIN(TestImageCache)
#include "tst_image_cache.moc"
