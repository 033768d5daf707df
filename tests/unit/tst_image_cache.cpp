#include "support/http_peer.h"
#include "support/test_registry.h"
#include "widgets/image_cache.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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

QByteArray fetch(QNetworkAccessManager &manager, const QUrl &url, bool *fromCache = nullptr)
{
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished())
        done.wait(5000);
    if (fromCache)
        *fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    return reply->readAll();
}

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
        ImageCacheFactory factory(folder.path() + "/images");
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

        ImageCacheFactory factory(folder);
        QVERIFY(factory.isPrivate());
        QCOMPARE(modeOf(folder),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        HttpPeer peer;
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
};

VELMORA_TEST_MAIN(TestImageCache)
#include "tst_image_cache.moc"
