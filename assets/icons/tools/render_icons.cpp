// Renders the application icon files from the emblem's vector form (velmora.svg, the same shapes
// the emblem control paints): the hicolor PNGs and the Windows icon (one 256 × 256 image,
// 32 bits per pixel). Run by hand when the emblem changes:
//   cmake --build --preset dev --target velmora_render_icons
//   build/dev/assets/icons/tools/velmora_render_icons assets/icons
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets/icons folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QSvgRenderer svg(folder.filePath(QStringLiteral("velmora.svg")));
    if (!svg.isValid())
        return 1;
    auto render = [&svg](int size) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        return image;
    };
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        if (!render(size).save(folder.filePath(QStringLiteral("velmora-%1.png").arg(size))))
            return 1;
    }
    QImageWriter ico(folder.filePath(QStringLiteral("velmora.ico")), "ico");
    return ico.write(render(256)) ? 0 : 1;
}
