#pragma once

#include <QObject>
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

signals:
    void requested(const QString &message, bool error);
};
