#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Length limits counted in the characters a reader sees: an emoji made of several code points
// (a family, a flag, a skin tone) or a letter with its accents counts once and is never cut in
// half.
class TextLimit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static int count(const QString &text);
    // The first `max` visible characters of `text` (all of it when it is not longer).
    Q_INVOKABLE static QString cut(const QString &text, int max);
};
