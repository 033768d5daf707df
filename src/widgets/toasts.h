#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Where screens and helpers ask for a toast; the window's ToastHost shows it. One per engine.
class Toasts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Toasts(QObject *parent = nullptr);

    // A new toast replaces the one on screen at once. `error` shows it in the error colour.
    Q_INVOKABLE void show(const QString &message, bool error = false);
    // The same for what a screen has to say after a wait: only while `screen` is still shown
    // (a failure that comes back after the user moved on is not shown on another screen).
    Q_INVOKABLE void showFor(QQuickItem *screen, const QString &message, bool error = false);

signals:
    void requested(const QString &message, bool error);
};
