#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

// One way of showing notifications on the desktop: the freedesktop notification service, or
// the tray icon's balloon. A notification shown again under the same `id` replaces the earlier
// one instead of adding another.
class DesktopNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether this way can be tried at all on this system right now.
    virtual bool isUsable() const = 0;
    // Shows or replaces notification `id`; `payload` comes back through `activated` when the
    // user clicks it. A failure throws.
    virtual QCoro::Task<> show(int id, QString title, QString body, QString payload) = 0;
    // Takes away the notifications of this run that are still shown, where the system allows.
    virtual QCoro::Task<> closeAll() { co_return; }

signals:
    void activated(const QString &payload);
};
