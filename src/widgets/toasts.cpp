#include "toasts.h"

Toasts::Toasts(QObject *parent)
    : QObject(parent)
{}

void Toasts::show(const QString &message, bool error)
{
    emit requested(message, error);
}
