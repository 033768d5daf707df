#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Says a change to a screen reader. Qt 6.4 has no announcement of its own, and a screen reader
// (Orca) speaks what appears elsewhere only for roles Qt cannot give; it does speak a new
// description of the control that has the focus. So the focused control's description carries
// the message until the focus moves on, when it gets its own back.
void announce(const QString &message);

// The same for QML: `Announcer.say(text)`.
class Announcer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void say(const QString &message) { announce(message); }
};
