/*
 * Copies the window's graphics configuration, turns off its 2D depth buffer and writes it back.
 */
#include "window_drawing.h"

#include <QQuickGraphicsConfiguration>
#include <QQuickWindow>

void setUpWindowDrawing(QQuickWindow *window)
{
    QQuickGraphicsConfiguration config = window->graphicsConfiguration();
    config.setDepthBufferFor2D(false);
    window->setGraphicsConfiguration(config);
}
