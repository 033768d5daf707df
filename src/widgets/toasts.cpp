/*
 * Forwards each toast request as the `requested` signal; showFor drops it unless the given item
 * and its window are both still visible.
 */
#include "toasts.h"

#include <QQuickWindow>

Toasts::Toasts(QObject *parent)
    : QObject(parent)
{}

void Toasts::show(const QString &message, bool error)
{
    emit requested(message, error);
}

void Toasts::showFor(QQuickItem *screen, const QString &message, bool error)
{
    if (screen && screen->isVisible() && screen->window() && screen->window()->isVisible())
        show(message, error);
}
