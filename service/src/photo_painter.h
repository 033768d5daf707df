#pragma once

#include <QImage>
#include <QString>

// Draws the demo people's photos: a gradient, a scene and the person's initial.
// Text drawing needs a QGuiApplication to exist; the drawing itself may run on any thread.
namespace PhotoPainter {
// Photos 0 to kScenes - 1 of one person are all different scenes in different colours.
constexpr int kScenes = 6;
QImage portrait(const QString &name, int seed, int index, QSize size = QSize(600, 800));
QImage selfie(const QString &name, int seed);

// Pictures people send each other in a chat: the portraits' scenes with nobody in them.
enum class Snapshot { Hills = 1, Sea, NightCity, Lights, Coffee };
QImage snapshot(int seed, Snapshot scene, QSize size = QSize(800, 600));
} // namespace PhotoPainter
