#include "image_cache.h"

#include "core/logging.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QStandardPaths>

#include <map>
#include <memory>

namespace {

constexpr QFileDevice::Permissions userOnlyFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Creates `folder` as 0700 (its parents as usual), or tightens it when an earlier version
// left it open to others.
bool makePrivateFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            return false;
        // Created with the final mode, so there is no moment when others could look in.
        if (!QDir().mkdir(folder, userOnlyFolder) && !QFileInfo::exists(folder))
            return false;
    }
    return QFile::setPermissions(folder, userOnlyFolder);
}

// Scheme, host and port, the port spelled out where the scheme implies it.
struct Origin
{
    QString scheme;
    QString host;
    int port = -1;

    explicit Origin(const QUrl &url)
        : scheme(url.scheme().toLower())
        , host(url.host().toLower())
        , port(url.port(scheme == QLatin1String("https")  ? 443
                        : scheme == QLatin1String("http") ? 80
                                                          : -1))
    {}
    bool isWeb() const
    {
        return !host.isEmpty()
               && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
    }
    bool operator==(const Origin &) const = default;
};

// The application's own pictures, compiled in or installed with it.
bool isLocal(const QUrl &url)
{
    return url.isLocalFile()
           || url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0;
}

// The answer to an address photos may not come from: it fails on the next turn of the event
// loop, once its caller has connected to it, and nothing is sent anywhere.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request,
                 QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setError(ContentAccessDenied,
                 QStringLiteral("Фото не с сервиса, не загружено: ") + request.url().toString());
        setFinished(true);
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit errorOccurred(error());
                emit finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override {}

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

// Aborts `reply` once its answer is larger than `limit`: at once for a declared length, else as
// soon as the bytes received pass it, so an oversized answer is never held whole. An image's
// reader takes nothing before the answer is complete, so what waits in the reply is what came.
void bound(QNetworkReply *reply, qint64 limit)
{
    // The network thread hands bytes over no further ahead than this; without it a fast server's
    // bytes pile up in the queue to this thread faster than it can look at them. The margin
    // keeps a compressed answer within the limit from stalling short of its end.
    constexpr qint64 margin = 1024 * 1024;
    reply->setReadBufferSize(limit + margin);
    const auto check = [reply, limit](qint64 bytes) {
        if (bytes <= limit || !reply->isRunning())
            return;
        qCWarning(lcUi).noquote() << "Фото больше" << limit
                                  << "байт, загрузка прервана:" << reply->url().toString();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, check] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            check(length.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, check] { check(reply->bytesAvailable()); });
    // Also what a reader that takes the answer as it comes has taken (told at most every
    // 100 ms, so not alone).
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [check](qint64 received, qint64) { check(received); });
}

// Photos from the service's origin alone, each within the limit.
class PhotoNetworkManager : public QNetworkAccessManager
{
public:
    PhotoNetworkManager(const QUrl &service, qint64 photoBytes, QObject *parent)
        : QNetworkAccessManager(parent)
        , m_service(service)
        , m_photoBytes(photoBytes)
    {
        // A redirect elsewhere would fetch from an origin that was never allowed.
        setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override
    {
        const QUrl &url = request.url();
        if (isLocal(url))
            return QNetworkAccessManager::createRequest(operation, request, outgoingData);
        if (!m_service.isWeb() || Origin(url) != m_service) {
            qCWarning(lcUi).noquote() << "Фото не с сервиса, не загружено:" << url.toString();
            auto *reply = new RefusedReply(operation, request, this);
            connect(reply, &QNetworkReply::finished, this, [this, reply] { emit finished(reply); });
            return reply;
        }
        QNetworkReply *reply
            = QNetworkAccessManager::createRequest(operation, request, outgoingData);
        bound(reply, m_photoBytes);
        return reply;
    }

private:
    Origin m_service;
    qint64 m_photoBytes;
};

// An entry being written to the cache: it passes at most `limit` bytes on to the cache's own
// device and remembers when there was more, so that the cache drops the entry instead of
// storing it. Without it an answer of undeclared length is written to disk whole.
class BoundedEntry : public QIODevice
{
public:
    // A child of the cache's device, so it goes when the cache lets go of that.
    BoundedEntry(QIODevice *target, QUrl url, qint64 limit)
        : QIODevice(target)
        , m_target(target)
        , m_url(std::move(url))
        , m_left(limit)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // Closing tells the reply writing here to let go of it.
    ~BoundedEntry() override { close(); }

    QIODevice *target() const { return m_target; }
    const QUrl &url() const { return m_url; }
    bool overflowed() const { return m_overflowed; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (!m_overflowed && size <= m_left) {
            m_left -= size;
            return m_target->write(data, size);
        }
        m_overflowed = true;
        return size; // taken and dropped: the entry will not be kept
    }

private:
    QIODevice *m_target;
    QUrl m_url;
    qint64 m_left;
    bool m_overflowed = false;
};

// A disk cache that never holds more than its maximum size: an entry larger than `entryLimit`
// is never stored, and the cache is trimmed right after each entry, not only before the next.
class BoundedDiskCache : public QNetworkDiskCache
{
public:
    BoundedDiskCache(qint64 entryLimit, QObject *parent)
        : QNetworkDiskCache(parent)
        , m_entryLimit(entryLimit)
    {}

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override
    {
        const QList<QNetworkCacheMetaData::RawHeader> headers = metaData.rawHeaders();
        for (const auto &[name, value] : headers) {
            if (name.compare("content-length", Qt::CaseInsensitive) == 0
                && value.trimmed().toLongLong() > m_entryLimit)
                return nullptr;
        }
        QIODevice *target = QNetworkDiskCache::prepare(metaData);
        return target ? new BoundedEntry(target, metaData.url(), m_entryLimit) : nullptr;
    }

    void insert(QIODevice *device) override
    {
        auto *entry = dynamic_cast<BoundedEntry *>(device);
        if (!entry) {
            QNetworkDiskCache::insert(device);
        } else if (entry->overflowed()) {
            remove(entry->url()); // drops the half-written entry, and `entry` with it
            return;
        } else {
            QNetworkDiskCache::insert(entry->target());
        }
        // The base trims only before it stores, which leaves the entry just stored above the
        // maximum until the next one.
        expire();
    }

private:
    qint64 m_entryLimit;
};

} // namespace

ImageCacheFactory::ImageCacheFactory(const QUrl &service, QString folder, PhotoLimits limits)
    : m_service(service)
    , m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                      + QStringLiteral("/images")
                                : std::move(folder))
    , m_limits(limits)
{
    m_private = makePrivateFolder(m_folder);
    if (!m_private)
        qCWarning(lcUi) << "Папку кэша фотографий не удалось закрыть от других пользователей";
    if (!Origin(m_service).isWeb())
        qCWarning(lcUi).noquote() << "Адрес сервиса не годится для фото:" << m_service.toString();
}

QNetworkAccessManager *ImageCacheFactory::create(QObject *parent)
{
    auto *manager = new PhotoNetworkManager(m_service, m_limits.photoBytes, parent);
    // A manager owns its cache and both live on the loader's thread, so each manager gets its
    // own cache object over the one shared folder.
    auto *cache
        = new BoundedDiskCache(qMin(m_limits.photoBytes, m_limits.cacheBytes * 3 / 4), manager);
    cache->setCacheDirectory(m_folder);
    cache->setMaximumCacheSize(m_limits.cacheBytes);
    manager->setCache(cache);
    return manager;
}

void installImageCache(QQmlEngine &engine, const QUrl &service)
{
    // The engine does not own its factory and may create managers until it is gone, so every
    // factory lives for the run: one per service origin (tests start engines for several).
    static std::map<QString, std::unique_ptr<ImageCacheFactory>> factories;
    std::unique_ptr<ImageCacheFactory> &factory
        = factories[service
                        .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery
                                  | QUrl::RemoveFragment)
                        .toString()];
    if (!factory)
        factory = std::make_unique<ImageCacheFactory>(service);
    engine.setNetworkAccessManagerFactory(factory.get());
}
