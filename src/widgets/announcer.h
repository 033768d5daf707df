#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Says a change that must not move the focus (the partner's new message) to a screen reader.
// Qt 6.4 has no announcement of its own, so the focused control's description carries the
// message until the focus moves on, when it gets its own back. (Qt 6.4's AT-SPI bridge sends
// the object, not the text, with the change, and Orca 43 drops it: on Linux this is heard only
// when the control is read again. Form errors take the focus instead, see FormErrorText; toasts
// are notifications, see ToastHost.)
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
