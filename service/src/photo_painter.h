#pragma once

#include <QImage>
#include <QString>

// Draws the demo people's photos: a gradient, soft shapes and the person's initial.
// Text drawing needs a QGuiApplication; call from the main thread.
namespace PhotoPainter {
QImage portrait(const QString &name, int seed, int index, QSize size = QSize(600, 800));
QImage selfie(const QString &name, int seed);
} // namespace PhotoPainter
