#include "button_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// What a click does (Qt 6.4's buttons have no click() to call): a checkable button turns, as
// the mouse turns it (a checked one of an exclusive group stays), then reports the click.
void click(QQuickItem *button)
{
    if (button->property("checkable").toBool()
        && !(button->property("autoExclusive").toBool() && button->property("checked").toBool()))
        QMetaObject::invokeMethod(button, "toggle");
    QMetaObject::invokeMethod(button, "clicked");
}

// Enter on the focused button: the button's own key handling comes first (a button that does
// something else on Enter keeps it), then the click. Its screen does not get the key: Enter on a
// button means that button.
class ButtonKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *window = qobject_cast<QQuickWindow *>(watched);
        if (!window)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QQuickItem *focused = window->activeFocusItem();
        if (!focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled())
            return false;
        QKeyEvent own(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat());
        own.setAccepted(false);
        QCoreApplication::sendEvent(focused, &own);
        if (!own.isAccepted() && !key->isAutoRepeat())
            click(focused);
        return true;
    }
};

} // namespace

void installButtonKeys()
{
    // On the application: it sees the keys of every window, made now or later.
    static ButtonKeys keys;
    QCoreApplication::instance()->installEventFilter(&keys);
}
