/*
 * Audits what Qt's accessibility layer tells about a page and how Tab moves through it, each audit
 * returning its findings as readable lines. auditAccessibility first records the roles the QML set
 * on every item in the window, then turns accessibility on and walks the interface tree from the
 * window down, judging each shown object under root by its item. A second walk over the items
 * themselves names popups without a name or dialog role, and shown, enabled controls the interface
 * walk never reached. auditTabCycle presses Tab and then Shift+Tab through the focusable items and
 * reports traps, escapes from a modal root and items never reached.
 */
#include "accessibility_audit.h"

#include "layout_audit.h"

#include <QAccessible>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The accessibility attached object of a QML item is one of its QObject children; this returns the
// first such child, or null where the QML never used the attached properties.
QObject *attachedOf(QObject *item)
{
    const auto children = item->children();
    for (QObject *child : children)
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

// Shown only if the item and every ancestor are visible and at least 1% opaque, and the item
// itself has a size; a zero-sized item counts as hidden even when visible.
bool shown(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (!p->isVisible() || p->opacity() < 0.01)
            return false;
    }
    return item->width() > 0 && item->height() > 0;
}

bool enabled(const QQuickItem *item)
{
    return item->isEnabled();
}

// True for root itself as well as for anything inside it.
bool under(const QQuickItem *item, const QQuickItem *root)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (p == root)
            return true;
    }
    return false;
}

// Up to four levels of the path ending at the item, object names where set and type names
// otherwise, plus the first 30 characters of its text, e.g. Page/RowLayout/Button("Save").
QString describe(const QQuickItem *item)
{
    QStringList parts;
    for (const QQuickItem *p = item; p && parts.size() < 4; p = p->parentItem())
        parts.prepend(p->objectName().isEmpty() ? typeName(p) : p->objectName());
    const QString text = item->property("text").toString();
    return parts.join(QLatin1Char('/'))
           + (text.isEmpty() ? QString() : QStringLiteral("(\"%1\")").arg(text.left(30)));
}

QString roleName(int role)
{
    static const QHash<int, QString> names{
        {int(QAccessible::Button), QStringLiteral("button")},
        {int(QAccessible::CheckBox), QStringLiteral("check box")},
        {int(QAccessible::RadioButton), QStringLiteral("radio button")},
        {int(QAccessible::EditableText), QStringLiteral("text field")},
        {int(QAccessible::Link), QStringLiteral("link")},
        {int(QAccessible::Slider), QStringLiteral("slider")},
        {int(QAccessible::SpinBox), QStringLiteral("spin box")},
        {int(QAccessible::PageTab), QStringLiteral("tab")},
        {int(QAccessible::ComboBox), QStringLiteral("combo box")},
        {int(QAccessible::MenuItem), QStringLiteral("menu item")},
        {int(QAccessible::ListItem), QStringLiteral("list item")},
        {int(QAccessible::Heading), QStringLiteral("heading")},
        {int(QAccessible::StaticText), QStringLiteral("text")},
        {int(QAccessible::Dialog), QStringLiteral("dialog")},
        {int(QAccessible::ProgressBar), QStringLiteral("progress bar")},
        {int(QAccessible::AlertMessage), QStringLiteral("alert")},
        {int(QAccessible::Graphic), QStringLiteral("graphic")},
        {int(QAccessible::Grouping), QStringLiteral("grouping")},
        {int(QAccessible::List), QStringLiteral("list")},
        {int(QAccessible::Client), QStringLiteral("client")},
        {int(QAccessible::Pane), QStringLiteral("pane")},
        {int(QAccessible::PageTabList), QStringLiteral("tab list")},
        {int(QAccessible::Animation), QStringLiteral("animation")},
    };
    // A role not in the table is printed as "role " and its number in hex.
    return names.value(role, QStringLiteral("role 0x%1").arg(role, 0, 16));
}

// The roles that must carry a name; this covers more roles than roleName knows, so an unnamed
// drop-down button is reported by its hex number.
bool actionable(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::Link:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::ComboBox:
    case QAccessible::MenuItem:
    case QAccessible::ListItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Cell:
        return true;
    default:
        return false;
    }
}

// What a user acts on: a button of any kind, a text field, or anything Tab stops at.
bool control(const QQuickItem *item)
{
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput")
           || item->inherits("QQuickTextEdit") || item->inherits("QQuickSlider")
           || item->inherits("QQuickRangeSlider") || item->activeFocusOnTab();
}

// Depth-first over the accessible tree, appending each object's interface once; the reached set
// stops an object met twice, or a cycle, from being walked again, and the depth cap of 80 bounds
// the recursion.
void walk(QAccessibleInterface *face, QSet<QObject *> &reached, QList<QAccessibleInterface *> &all,
          int depth = 0)
{
    if (!face || !face->isValid() || depth > 80)
        return;
    QObject *object = face->object();
    if (object && reached.contains(object))
        return;
    if (object)
        reached.insert(object);
    all.append(face);
    const int count = face->childCount();
    for (int i = 0; i < count; ++i)
        walk(face->child(i), reached, all, depth + 1);
}

// The roles the QML asked for, read before a screen reader is first told to be running: Qt Quick
// Controls write their own default into the same place once one is. Each item keeps what its
// first walk read, so a screen walked again (after a change) is judged by what its QML asked.
QHash<QObject *, int> askedRoles(QQuickItem *root)
{
    static constexpr char kept[] = "_auditAskedRole";
    QHash<QObject *, int> roles;
    // Starts at the window's content item rather than at root, so every item in the window has its
    // role recorded on this first call, not only those under root.
    QList<QQuickItem *> todo{root->window()->contentItem()};
    while (!todo.isEmpty()) {
        QQuickItem *item = todo.takeLast();
        QVariant role = item->property(kept);
        if (!role.isValid()) {
            QObject *attached = attachedOf(item);
            role = attached ? attached->property("role").toInt() : 0;
            // Zero is stored as well, so an item whose QML set no role is not read again after the
            // controls have written their default.
            item->setProperty(kept, role);
        }
        if (role.toInt())
            roles.insert(item, role.toInt());
        todo << item->childItems();
    }
    return roles;
}

} // namespace

AccessibilityAudit auditAccessibility(QQuickItem *root)
{
    AccessibilityAudit audit;
    if (!root || !root->window())
        return audit;
    // Swapping this line and the next would record the controls' defaults as the asked roles and
    // hide every mismatch.
    const QHash<QObject *, int> asked = askedRoles(root);
    QAccessible::setActive(true);

    QSet<QObject *> reached;
    QList<QAccessibleInterface *> all;
    // The walk starts at the window, not root, so reached covers the whole window; items outside
    // root are filtered out below.
    walk(QAccessible::queryAccessibleInterface(root->window()), reached, all);

    for (QAccessibleInterface *face : std::as_const(all)) {
        auto *item = qobject_cast<QQuickItem *>(face->object());
        // Interfaces with no QQuickItem behind them are skipped, as are items outside root or
        // hidden.
        if (!item || !under(item, root) || !shown(item))
            continue;
        const QAccessible::Role role = face->role();
        const QAccessible::State state = face->state();
        const QString name = face->text(QAccessible::Name);
        const QString where = describe(item);

        if (actionable(role) && !state.disabled) {
            if (name.trimmed().isEmpty()) {
                ++audit.unnamed;
                audit.findings
                    << QStringLiteral("%1 without a name: %2").arg(roleName(role), where);
            } else {
                ++audit.named;
            }
        }
        // Only items whose QML asked for a role are compared; e.g. an item asking for Button but
        // exposed as StaticText gives "button told as text: …".
        if (asked.contains(item) && asked.value(item) != role)
            audit.findings << QStringLiteral("%1 told as %2: %3")
                                  .arg(roleName(asked.value(item)), roleName(role), where);
        QObject *attached = attachedOf(item);
        const bool checkable
            = (item->inherits("QQuickAbstractButton") && item->property("checkable").toBool())
              || (attached && attached->property("checkable").toBool());
        const bool checked
            = (item->inherits("QQuickAbstractButton") && item->property("checked").toBool())
              || (attached && attached->property("checked").toBool());
        if (checkable && !state.checkable)
            audit.findings << QStringLiteral("checkable not told: %1").arg(where);
        // Compared both ways: a checked state told for an unchecked item is a finding too.
        if (checked != bool(state.checked))
            audit.findings << QStringLiteral("%1 told %2: %3")
                                  .arg(checked ? "checked" : "unchecked",
                                       state.checked ? "checked" : "unchecked", where);
        if (attached && attached->property("selected").toBool() && !state.selected)
            audit.findings << QStringLiteral("selected not told: %1").arg(where);
        if (role == QAccessible::Slider || role == QAccessible::ProgressBar
            || role == QAccessible::SpinBox) {
            QAccessibleValueInterface *value = face->valueInterface();
            // A value interface whose maximum does not exceed its minimum, e.g. 0…0, is reported
            // as having no range.
            if (!value)
                audit.findings
                    << QStringLiteral("%1 without a value: %2").arg(roleName(role), where);
            else if (value->maximumValue().toDouble() <= value->minimumValue().toDouble())
                audit.findings << QStringLiteral("%1 with no range (%2…%3): %4")
                                      .arg(roleName(role), value->minimumValue().toString(),
                                           value->maximumValue().toString(), where);
        }
        // Each object must be found again among its parent's children; a parent that does not list
        // it hides it from a reader walking down.
        QAccessibleInterface *parent = face->parent();
        if (!parent || parent->indexOfChild(face) < 0)
            audit.findings << QStringLiteral("not a child of its parent: %1").arg(where);
    }

    // Controls a screen reader cannot get to, and popups without a name.
    QList<QQuickItem *> todo{root};
    // Walks the items, not the interfaces; a hidden item is dropped with its whole subtree, since
    // children are queued only after the shown check.
    while (!todo.isEmpty()) {
        QQuickItem *item = todo.takeLast();
        if (!shown(item))
            continue;
        todo << item->childItems();
        if (item->inherits("QQuickPopupItem")) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
            if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
                audit.findings << QStringLiteral("dialog without a name: %1").arg(describe(item));
            if (face && face->role() != QAccessible::Dialog
                && face->role() != QAccessible::PopupMenu)
                audit.findings << QStringLiteral("dialog told as %1: %2")
                                      .arg(roleName(face->role()), describe(item));
        }
        // A control the interface walk met is fine, and disabled controls are not reported.
        if (!control(item) || !enabled(item) || reached.contains(item))
            continue;
        QObject *attached = attachedOf(item);
        bool ignored = attached && attached->property("ignored").toBool();
        if (!ignored)
            audit.findings
                << QStringLiteral("not reachable by a screen reader: %1").arg(describe(item));
    }
    // Turned off again so the next audit's askedRoles reads before the controls write defaults;
    // items already read keep their stored role anyway.
    QAccessible::setActive(false);
    // The same finding from several items is listed once.
    audit.findings.removeDuplicates();
    return audit;
}

QStringList auditTabCycle(QQuickItem *root, bool modal)
{
    QStringList findings;
    QQuickWindow *window = root ? root->window() : nullptr;
    if (!window)
        return findings;
    QList<QQuickItem *> focusable;
    QList<QQuickItem *> todo{root};
    while (!todo.isEmpty()) {
        // Breadth-first, so the first focusable item is the shallowest one under root, and it
        // takes the focus before the presses begin.
        QQuickItem *item = todo.takeFirst();
        // Hidden or disabled items are dropped with everything inside them.
        if (!shown(item) || !item->isEnabled())
            continue;
        if (item->activeFocusOnTab())
            focusable << item;
        todo << item->childItems();
    }
    if (focusable.isEmpty())
        return findings;

    // The item Tab stops at for `focused`: the control itself, or the focusable item holding it.
    const auto stop = [&](QQuickItem *focused) -> QQuickItem * {
        // From the focused item up to the first focusable ancestor, so an inner editor inside a
        // focusable control counts as that control; a null focus stays null.
        for (QQuickItem *p = focused; p; p = p->parentItem()) {
            if (focusable.contains(p))
                return p;
        }
        return focused;
    };

    focusable.first()->forceActiveFocus(Qt::TabFocusReason);
    QSet<QQuickItem *> visited;
    // The Shift+Tab pass starts where the Tab pass ended, not back at the first item.
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        QQuickItem *was = stop(window->activeFocusItem());
        visited.insert(was);
        // Two presses beyond the item count let the focus go round once and back; e.g. with 5
        // focusable items, 7 presses.
        for (int i = 0; i < focusable.size() + 2; ++i) {
            QTest::keyClick(window, Qt::Key_Tab, modifiers);
            QQuickItem *now = stop(window->activeFocusItem());
            if (!now)
                break;
            // With a single focusable item Tab staying put is normal; with more it is a trap, and
            // the focus is moved on by hand so the walk can go on.
            if (now == was && focusable.size() > 1) {
                findings << QStringLiteral("%1 keeps the focus: %2")
                                .arg(modifiers ? "Shift+Tab" : "Tab", describe(now));
                // !modifiers is true for Tab, asking for the next item forward, and false for
                // Shift+Tab.
                now->nextItemInFocusChain(!modifiers)->forceActiveFocus(Qt::TabFocusReason);
                now = stop(window->activeFocusItem());
            }
            // Focus outside a modal root ends this direction at once.
            if (modal && !under(now, root)) {
                findings << QStringLiteral("Tab leaves for %1").arg(describe(now));
                break;
            }
            visited.insert(now);
            was = now;
        }
    }
    // An item counts as reached if either direction stopped at it.
    for (QQuickItem *item : std::as_const(focusable)) {
        if (!visited.contains(item))
            findings << QStringLiteral("Tab never reaches %1").arg(describe(item));
    }
    findings.removeDuplicates();
    return findings;
}
