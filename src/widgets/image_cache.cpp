#include "image_cache.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlEngine>
#include <QStandardPaths>

ImageCacheFactory::ImageCacheFactory(QString folder)
    : m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                      + QStringLiteral("/images")
                                : std::move(folder))
{}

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
    QDir().mkpath(factory.folder());
    engine.setNetworkAccessManagerFactory(&factory);
}
