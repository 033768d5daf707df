#pragma once

#include "core/api_client.h"

#include <QQmlNetworkAccessManagerFactory>
#include <QString>
#include <QUrl>

class QQmlEngine;

// What the photos may cost.
struct PhotoLimits
{
    // One photo's answer, in bytes: past it the transfer is aborted and the photo fails, as an
    // API answer past the client's limit does.
    qint64 photoBytes = ApiClient::Limits{}.maxBodyBytes;
    // The cache folder's size. An answer is kept only when it takes at most three quarters of
    // it, whether its length was declared or not.
    qint64 cacheBytes = 200 * 1024 * 1024;
};

// The network managers QML's images load through. Photos come from the service's own origin
// alone, each within its limit, and every manager keeps its answers in the same disk cache
// folder, so a photo is downloaded once and reused. They are separate from the API client's
// manager and never carry its token.
class ImageCacheFactory : public QQmlNetworkAccessManagerFactory
{
public:
    // `service` is any address of the service: remote images are fetched from its origin
    // (scheme, host and port) only, and any other address fails at once, with no request sent.
    // The app's own qrc: and file: images are not remote. `folder` defaults to the "images"
    // folder of the application's cache location. The folder is created, or tightened if it
    // exists, for the user alone: other accounts on the machine must not see whose photos were
    // looked at.
    explicit ImageCacheFactory(const QUrl &service, QString folder = {}, PhotoLimits limits = {});

    // Called from the engine's loader threads; it touches no shared state but its settings.
    QNetworkAccessManager *create(QObject *parent) override;

    QString folder() const { return m_folder; }
    // Whether the folder could be made the user's alone.
    bool isPrivate() const { return m_private; }

private:
    QUrl m_service;
    QString m_folder;
    PhotoLimits m_limits;
    bool m_private = false;
};

// Makes `engine` load its remote images through the disk image cache, from the origin of
// `service` alone. Call before loading QML.
void installImageCache(QQmlEngine &engine, const QUrl &service);
