// Photos from a hostile server: a peer on 127.0.0.1 answers every photo address with 300 MiB
// (its length not declared, or declared with `--declared`), and a handful of Images load them
// at once through the engine's image cache, as the screens do. Prints the peak resident memory,
// how long until every Image had finished, what the peer handed over and what the cache folder
// holds afterwards. `--images N` and `--mib N` change the load.
#include "support/bench_support.h"
#include "support/stream_peer.h"
#include "widgets/image_cache.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

namespace {
int argument(const QStringList &arguments, const QString &name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

constexpr double mib = 1024.0 * 1024.0;
} // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    QGuiApplication::setOrganizationName(QStringLiteral("VelmoraBench"));
    QGuiApplication::setApplicationName(QStringLiteral("HostilePhotos"));
    QGuiApplication app(argc, argv);

    const QStringList arguments = QCoreApplication::arguments();
    const bool declared = arguments.contains(QStringLiteral("--declared"));
    const int count = argument(arguments, QStringLiteral("--images"), 6);
    const qint64 perPhoto = qint64(argument(arguments, QStringLiteral("--mib"), 300)) << 20;

    StreamPeer peer({QByteArray(), perPhoto, declared, "image/jpeg"});

    QQmlEngine engine;
    installImageCache(engine, QUrl(peer.baseUrl()));
    const QString cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                + QStringLiteral("/images");
    QQmlComponent component(&engine);
    // As RemotePhoto loads: asynchronous, cached, decoded at the size shown.
    component.setData("import QtQuick\n"
                      "Image { width: 400; height: 533; asynchronous: true; cache: true;"
                      " sourceSize.width: 400 }",
                      QUrl());
    const double start = residentMiB();

    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QObject>> images;
    for (int i = 1; i <= count; ++i) {
        const QUrl url(peer.baseUrl() + QStringLiteral("/photos/%1.jpg").arg(i));
        images.emplace_back(component.createWithInitialProperties({{"source", url}}));
        if (!images.back()) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return 1;
        }
    }
    // Image.Ready is 1, Image.Error 3.
    auto finished = [&images] {
        int done = 0;
        for (const auto &image : images) {
            const int status = image->property("status").toInt();
            done += status == 1 || status == 3;
        }
        return done;
    };
    const bool allFinished = QTest::qWaitFor([&] { return finished() == count; }, 300000);
    const double seconds = timer.elapsed() / 1000.0;
    int ready = 0;
    for (const auto &image : images)
        ready += image->property("status").toInt() == 1;
    // Let the last connections end, so that the peer's count is complete.
    (void)QTest::qWaitFor([&] { return peer.ended() >= peer.requests(); }, 10000);
    const FolderContents folder = contentsOf(cacheFolder);

    std::printf("hostile photos: %d images, %.0f MiB each, length %s, %s build\n", count,
                perPhoto / mib, declared ? "declared" : "undeclared",
#ifdef NDEBUG
                "optimised"
#else
                "debug"
#endif
    );
    std::printf("  finished: %d of %d (%d ready, %d failed) in %.1f s%s\n", finished(), count,
                ready, finished() - ready, seconds, allFinished ? "" : " (gave up waiting)");
    std::printf("  resident memory: %.1f MiB before loading, peak %.1f MiB (VmHWM)\n", start,
                peakResidentMiB());
    std::printf("  peer: %d requests, %.1f MiB taken, %d cut short\n", peer.requests(),
                peer.bodyBytesTaken() / mib, peer.cutShort());
    std::printf("  image cache folder: %.1f MiB in %d files\n", folder.bytes / mib, folder.files);
    return allFinished ? 0 : 1;
}
