#include "announcer.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The item's `Accessible` attached object: Qt Quick creates it as a child of the item.
QObject *attachedOf(QObject *item)
{
    const auto children = item->children();
    for (QObject *child : children)
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

// The control whose description carries a message, and what it said of itself before.
struct Carrier
{
    QPointer<QObject> attached;
    QString ownDescription;
    QMetaObject::Connection focusMoved;

    void giveBack()
    {
        QObject::disconnect(focusMoved);
        if (attached)
            attached->setProperty("description", ownDescription);
        attached.clear();
    }
};

Carrier &carrier()
{
    static Carrier current;
    return current;
}

} // namespace

void announce(const QString &message)
{
    if (message.isEmpty())
        return;
    auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow());
    QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
    QObject *attached = nullptr;
    for (QQuickItem *item = focused; item && !attached; item = item->parentItem())
        attached = attachedOf(item);
    if (!attached)
        return;
    Carrier &now = carrier();
    if (now.attached != attached) {
        now.giveBack();
        now.attached = attached;
        now.ownDescription = attached->property("description").toString();
        now.focusMoved = QObject::connect(window, &QQuickWindow::activeFocusItemChanged,
                                          [] { carrier().giveBack(); });
    }
    // The same message twice is a change too: cleared first, it is said again.
    attached->setProperty("description", QString());
    attached->setProperty("description", message);
}
