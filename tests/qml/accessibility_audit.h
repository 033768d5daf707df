#pragma once

#include <QStringList>

class QQuickItem;

// What a screen reader gets from the items under `root` (a page, or a sheet's popup item), read
// through Qt's accessibility interfaces from the window down, as the platform bridge reads them:
// an actionable object (button, check box, radio button, tab, text field, link, slider, list
// row…) without a name; a role other than the one the QML asked for; a checked or selected
// state the item has and the interface does not tell; a slider or progress bar without its
// value and range; an object that cannot be reached from its parent; a shown control that is
// not in the tree at all; an open popup without a name.
struct AccessibilityAudit
{
    QStringList findings;
    int named = 0;   // actionable objects with a name
    int unnamed = 0; // and without one
};

AccessibilityAudit auditAccessibility(QQuickItem *root);

// Presses Tab (and then Shift+Tab) from the first focusable control under `root` and names the
// controls Tab never reaches, a control that keeps the focus when Tab is pressed (a trap), and
// focus that leaves `root` while `root` is modal.
QStringList auditTabCycle(QQuickItem *root, bool modal);
