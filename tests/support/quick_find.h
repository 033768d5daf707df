#pragma once

#include <QQuickItem>
#include <QString>

// Items by object name in the visual tree, not the object tree: pages live in stacks and
// loaders, sheets in the window's overlay.
namespace QuickFind {

// The first item named `objectName` under `item` (itself included).
inline QQuickItem *find(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = find(child, objectName))
            return found;
    }
    return nullptr;
}

// The same, among the items on screen only (several screens may hold an item of that name).
inline QQuickItem *findShown(QQuickItem *item, const QString &objectName)
{
    if (!item->isVisible())
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findShown(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace QuickFind
