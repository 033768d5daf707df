#include "image_cache.h"

#include "core/logging.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlEngine>
#include <QStandardPaths>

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

} // namespace

ImageCacheFactory::ImageCacheFactory(QString folder)
    : m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                      + QStringLiteral("/images")
                                : std::move(folder))
{
    m_private = makePrivateFolder(m_folder);
    if (!m_private)
        qCWarning(lcUi) << "Папку кэша фотографий не удалось закрыть от других пользователей";
}

QNetworkAccessManager *ImageCacheFactory::create(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    // A manager owns its cache and both live on the loader's thread, so each manager gets its
    // own cache object over the one shared folder.
    auto *cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(m_folder);
    cache->setMaximumCacheSize(maximumSize);
    manager->setCache(cache);
    // Photos may be redirected to a CDN, but never from https down to http.
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return manager;
}

void installImageCache(QQmlEngine &engine)
{
    // The engine does not own its factory and may create managers until it is gone, so the
    // factory lives for the run; it holds nothing but the folder name.
    static ImageCacheFactory factory;
    engine.setNetworkAccessManagerFactory(&factory);
}
