#include "support/http_peer.h"
#include "widgets/image_cache.h"

#include <QBuffer>
#include <QDir>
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
};

QTEST_MAIN(TestImageCache)
#include "tst_image_cache.moc"
