#include "secret_field_accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

constexpr int normalEcho = 0; // TextInput.Normal; every other mode hides the text

// The item's `Accessible` attached object: Qt Quick creates it as a child of the item.
QObject *attachedOf(QObject *item)
{
    for (QObject *child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

// As Qt Quick does: the nearest ancestor that is in the accessible tree, or the window for an
// item at the top of the scene.
QAccessibleInterface *accessibleParent(QQuickItem *item)
{
    QQuickWindow *window = item->window();
    QQuickItem *root = window ? window->contentItem() : nullptr;
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (up == root || !up->parentItem())
            return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
        if (attachedOf(up) || up->inherits("QQuickPopupItem"))
            if (QAccessibleInterface *found = QAccessible::queryAccessibleInterface(up))
                return found;
    }
    return nullptr;
}

// A rectangle of `item` on the screen.
QRect onScreen(QQuickItem *item, const QRectF &local)
{
    if (!item->window())
        return {};
    const QRectF scene = item->mapRectToScene(local);
    return QRect(item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

// The combo box whose text `field` shows, if it is one's.
QQuickItem *comboOf(QQuickItem *field)
{
    QQuickItem *parent = field->parentItem();
    return parent && parent->inherits("QQuickComboBox") ? parent : nullptr;
}

class SecretFieldAccessible : public QAccessibleObject,
                              public QAccessibleTextInterface,
                              public QAccessibleActionInterface
{
public:
    explicit SecretFieldAccessible(QQuickItem *field)
        : QAccessibleObject(field)
    {}

    QQuickItem *field() const { return static_cast<QQuickItem *>(object()); }

    // A declared secret stays masked even while the user has it shown on screen: showing it
    // is for the eyes in front of the screen, not for every program of the session.
    bool masked() const
    {
        return field()->property("secret").toBool()
               || field()->property("echoMode").toInt() != normalEcho;
    }

    // What may be told: as many bullets as there are characters, or an ordinary field's text.
    QString toldText() const
    {
        const QString text = field()->property("text").toString();
        return masked() ? QString(text.size(), QChar(0x25CF)) : text;
    }

    QAccessible::Role role() const override { return QAccessible::EditableText; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        QQuickItem *item = field();
        state.focusable = true;
        state.focused = item->hasActiveFocus();
        state.invisible = !item->isVisible() || !item->window() || !item->window()->isVisible()
                          || qFuzzyIsNull(item->opacity());
        state.disabled = !item->isEnabled();
        state.readOnly = item->property("readOnly").toBool();
        state.editable = !state.readOnly;
        state.passwordEdit = masked();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            // Qt Quick clears the attached name of a password field once a screen reader runs:
            // the field's label, declared as `accessibleName`, is kept.
            if (const QString declared = object()->property("accessibleName").toString();
                !declared.isEmpty())
                return declared;
            // A combo box's text is named by the combo box.
            if (QQuickItem *combo = comboOf(field()))
                if (QObject *attached = attachedOf(combo))
                    return attached->property("name").toString();
            [[fallthrough]];
        case QAccessible::Description:
            if (QObject *attached = attachedOf(object()))
                return attached->property(kind == QAccessible::Name ? "name" : "description")
                    .toString();
            return {};
        case QAccessible::Value:
            return toldText();
        default:
            return {};
        }
    }

    QAccessibleInterface *parent() const override { return accessibleParent(field()); }

    QWindow *window() const override { return field()->window(); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QRect rect() const override
    {
        return onScreen(field(), QRectF(0, 0, field()->width(), field()->height()));
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return QAccessibleObject::interface_cast(type);
    }

    // Text: offsets are those of the real text; only the characters are hidden.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index != 0 || selectionCount() == 0)
            return;
        *start = field()->property("selectionStart").toInt();
        *end = field()->property("selectionEnd").toInt();
    }
    int selectionCount() const override
    {
        return field()->property("selectionStart") != field()->property("selectionEnd") ? 1 : 0;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { QMetaObject::invokeMethod(field(), "deselect"); }
    void setSelection(int, int start, int end) override
    {
        QMetaObject::invokeMethod(field(), "select", Q_ARG(int, start), Q_ARG(int, end));
    }
    int cursorPosition() const override { return field()->property("cursorPosition").toInt(); }
    void setCursorPosition(int position) override
    {
        field()->setProperty("cursorPosition", position);
    }
    QString text(int start, int end) const override { return toldText().mid(start, end - start); }
    int characterCount() const override { return field()->property("text").toString().size(); }
    QRect characterRect(int offset) const override
    {
        QRectF box;
        QMetaObject::invokeMethod(field(), "positionToRectangle", Q_RETURN_ARG(QRectF, box),
                                  Q_ARG(int, offset));
        return onScreen(field(), box);
    }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        Q_UNUSED(offset);
        return {};
    }

    // Actions: a screen reader moves into the field.
    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString &name) override
    {
        if (name == setFocusAction())
            field()->forceActiveFocus(Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// A button as Qt Quick describes it, with the states Qt 6.4 leaves out (disabled, and checked
// and pressed read from the control itself).
class ControlAccessible : public QAccessibleObject,
                          public QAccessibleActionInterface,
                          public QAccessibleValueInterface
{
public:
    explicit ControlAccessible(QQuickItem *item)
        : QAccessibleObject(item)
    {}

    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }
    QObject *attached() const { return attachedOf(object()); }
    bool isButton() const { return object()->inherits("QQuickAbstractButton"); }

    // The role the QML gave, or the one Qt Quick Controls give the control's kind (they tell
    // the attached object only once a screen reader is running).
    QAccessible::Role role() const override
    {
        // Qt Quick Controls write their own default role over the one the QML gave once a
        // screen reader is running: a role declared in `accessibleRole` stays.
        if (const int declared = object()->property("accessibleRole").toInt())
            return QAccessible::Role(declared);
        // A screen is a Page, which Qt Quick Controls tell as a tab of a tab bar.
        const int role = object()->inherits("QQuickPage")
                             ? 0
                             : (attached() ? attached()->property("role").toInt() : 0);
        if (role)
            return QAccessible::Role(role);
        QObject *control = object();
        if (control->inherits("QQuickCheckBox") || control->inherits("QQuickCheckDelegate")
            || control->inherits("QQuickSwitch") || control->inherits("QQuickSwitchDelegate"))
            return QAccessible::CheckBox;
        if (control->inherits("QQuickRadioButton") || control->inherits("QQuickRadioDelegate"))
            return QAccessible::RadioButton;
        if (control->inherits("QQuickTabButton"))
            return QAccessible::PageTab;
        if (control->inherits("QQuickMenuItem"))
            return QAccessible::MenuItem;
        if (control->inherits("QQuickItemDelegate"))
            return QAccessible::ListItem;
        if (control->inherits("QQuickPage"))
            return QAccessible::Pane;
        return QAccessible::Button;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        QQuickItem *quick = item();
        QObject *described = attached();
        state.focusable = quick->activeFocusOnTab()
                          || (described && described->property("focusable").toBool())
                          || (quick->flags() & QQuickItem::ItemIsFocusScope);
        state.focused = quick->hasActiveFocus();
        state.invisible = !quick->isVisible() || !quick->window() || !quick->window()->isVisible()
                          || qFuzzyIsNull(quick->opacity());
        // A busy button (a spinner in place of its label) ignores presses too.
        state.disabled = !quick->isEnabled() || quick->property("busy").toBool();
        const QAccessible::Role kind = role();
        state.checkable = quick->property("checkable").toBool()
                          || (described && described->property("checkable").toBool())
                          || kind == QAccessible::CheckBox || kind == QAccessible::RadioButton;
        state.checked = (isButton() && quick->property("checked").toBool())
                        || (described && described->property("checked").toBool());
        state.pressed = quick->property("pressed").toBool();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        QObject *described = attached();
        if (!described)
            return {};
        switch (kind) {
        case QAccessible::Name:
            if (const QString name = described->property("name").toString(); !name.isEmpty())
                return name;
            return object()->inherits("QQuickPage") ? object()->property("title").toString()
                                                    : QString();
        case QAccessible::Description:
            return described->property("description").toString();
        default:
            return {};
        }
    }

    QAccessibleInterface *parent() const override { return accessibleParent(item()); }
    QWindow *window() const override { return item()->window(); }

    // As Qt Quick does: the nearest descendants in the accessible tree, in item order.
    QList<QQuickItem *> described() const
    {
        QList<QQuickItem *> found;
        collect(item(), found);
        return found;
    }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QQuickItem *> all = described();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index])
                                                : nullptr;
    }
    int childCount() const override { return int(described().size()); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(described().indexOf(qobject_cast<QQuickItem *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QRect rect() const override
    {
        return onScreen(item(), QRectF(0, 0, item()->width(), item()->height()));
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        // A progress bar or slider of ours tells its value and range, declared as `value`,
        // `minimumValue` and `maximumValue`.
        if (type == QAccessible::ValueInterface
            && object()->metaObject()->indexOfProperty("maximumValue") >= 0)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleObject::interface_cast(type);
    }

    QVariant currentValue() const override { return object()->property("value"); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return object()->property("maximumValue"); }
    QVariant minimumValue() const override { return object()->property("minimumValue"); }
    QVariant minimumStepSize() const override { return object()->property("stepSize"); }

    QStringList actionNames() const override
    {
        if (state().disabled)
            return {};
        QStringList names{pressAction()};
        if (state().checkable)
            names << toggleAction();
        return names;
    }
    void doAction(const QString &name) override
    {
        if (state().disabled || (name != pressAction() && name != toggleAction()))
            return;
        if (isButton()) {
            // What a click does: a checkable button turns, then reports the click.
            if (item()->property("checkable").toBool())
                QMetaObject::invokeMethod(item(), "toggle");
            QMetaObject::invokeMethod(item(), "clicked");
        } else if (QObject *described = attached()) {
            QMetaObject::invokeMethod(described, "pressAction");
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    static void collect(QQuickItem *under, QList<QQuickItem *> &found)
    {
        for (QQuickItem *child : under->childItems()) {
            QObject *described = attachedOf(child);
            if (described && !described->property("ignored").toBool())
                found << child;
            else if (!described)
                collect(child, found);
        }
    }
};

// An open sheet, dialog or menu: Qt Quick names only a Dialog with a title, and a screen reader
// then says just "dialog". Named by its `title`, or else by the first heading in it.
class PopupAccessible : public ControlAccessible
{
public:
    using ControlAccessible::ControlAccessible;

    QObject *popup() const
    {
        QObject *popup = item()->property("velmoraPopup").value<QObject *>();
        if (!popup && item()->parent() && item()->parent()->inherits("QQuickPopup"))
            popup = item()->parent();
        return popup;
    }

    QAccessible::Role role() const override
    {
        QObject *shown = popup();
        return shown && shown->inherits("QQuickMenu") ? QAccessible::PopupMenu
                                                      : QAccessible::Dialog;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return ControlAccessible::text(kind);
        if (QObject *shown = popup()) {
            const QString title = shown->property("title").toString();
            if (!title.isEmpty())
                return title;
        }
        const QString named = ControlAccessible::text(kind);
        return named.isEmpty() ? firstHeading(this) : named;
    }

private:
    static QString firstHeading(const QAccessibleInterface *face, int depth = 0)
    {
        const int count = depth < 12 ? face->childCount() : 0;
        for (int i = 0; i < count; ++i) {
            QAccessibleInterface *child = face->child(i);
            if (!child)
                continue;
            if (child->role() == QAccessible::Heading && !child->state().invisible) {
                const QString name = child->text(QAccessible::Name);
                if (!name.isEmpty())
                    return name;
            }
            const QString deeper = firstHeading(child, depth + 1);
            if (!deeper.isEmpty())
                return deeper;
        }
        return {};
    }
};

QAccessibleInterface *secretFieldFactory(const QString &, QObject *object)
{
    if (!object || !object->inherits("QQuickTextInput"))
        return nullptr;
    // Decided once per field, when an accessibility client first asks for it, which may be
    // before its bindings have run: so a field whose type declares `secret` is ours whatever
    // its values, and masks while they ask for it.
    if (object->metaObject()->indexOfProperty("secret") >= 0
        || object->property("echoMode").toInt() != normalEcho
        || comboOf(static_cast<QQuickItem *>(object)))
        return new SecretFieldAccessible(static_cast<QQuickItem *>(object));
    return nullptr;
}

QAccessibleInterface *controlFactory(const QString &, QObject *object)
{
    // Decided when the item is made, before its bindings ran: by its class, or by our own
    // button-like items declaring `accessibleControl`, or items declaring `accessibleRole`.
    if (object && object->inherits("QQuickPopupItem"))
        return new PopupAccessible(static_cast<QQuickItem *>(object));
    if (!object
        || (!object->inherits("QQuickAbstractButton") && !object->inherits("QQuickPage")
            && object->metaObject()->indexOfProperty("accessibleControl") < 0
            && object->metaObject()->indexOfProperty("accessibleRole") < 0)
        || !qobject_cast<QQuickItem *>(object))
        return nullptr;
    return new ControlAccessible(static_cast<QQuickItem *>(object));
}

} // namespace

void installSecretFieldAccessibility()
{
    QAccessible::installFactory(secretFieldFactory);
}

void installControlAccessibility()
{
    QAccessible::installFactory(controlFactory);
}
