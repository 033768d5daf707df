#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

class QQmlEngine;

// The network managers QML's images load through: every one keeps its answers in the same
// disk cache folder, so a photo is downloaded once and reused. They are separate from the API
// client's manager and never carry its token.
class ImageCacheFactory : public QQmlNetworkAccessManagerFactory
{
public:
    // `folder` defaults to the "images" folder of the application's cache location. The folder
    // is created, or tightened if it exists, for the user alone: other accounts on the machine
    // must not see whose photos were looked at.
    explicit ImageCacheFactory(QString folder = {});

    // Called from the engine's loader threads; it touches no shared state but the folder name.
    QNetworkAccessManager *create(QObject *parent) override;

    QString folder() const { return m_folder; }
    // Whether the folder could be made the user's alone.
    bool isPrivate() const { return m_private; }

    static constexpr qint64 maximumSize = 200 * 1024 * 1024;

private:
    QString m_folder;
    bool m_private = false;
};

// Makes `engine` load its remote images through the disk image cache. Call before loading QML.
void installImageCache(QQmlEngine &engine);
