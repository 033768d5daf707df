#pragma once

#include <QColor>
#include <QStringList>

class QObject;
class QQuickItem;

// An item's QML type as a reader knows it ("Label", "ProfileDetails"), for findings.
QString typeName(const QObject *item);

// Walks the visible items under `root` as laid out now and names what a user would see as
// broken: a text cut short that may not be, two controls on top of each other, a control
// outside the window or cut by its parent, text too faint against what is behind it, and,
// when `toast` is given, a toast over a control. Each finding names the item by its path of
// object names and types.
//
// Contrast: 4.5:1 for text, 3:1 for large text and icons, nothing for disabled controls and
// text over photos or gradients (what is behind cannot be known from the items).
// A text may be cut (elided) only where it says so with `readonly property bool mayElide: true`
// and only when it is longer than a short name.
struct LayoutAudit
{
    QStringList findings;
    int texts = 0;
    int controls = 0;
};

// `windowColor` is what the window shows where nothing is drawn; white text on `brand` is
// accepted as drawn.
LayoutAudit auditLayout(QQuickItem *root, QQuickItem *toast, const QColor &windowColor,
                        const QColor &brand);
