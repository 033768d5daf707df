pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora
import Velmora.Core
import Velmora.Widgets

// A path outside the route table (only an outside source, such as a notification, makes one).
Page {
    id: notFound
    objectName: "notFoundPage"

    required property ScreenContext context

    background: Rectangle { color: Theme.palette.background }

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.units.spacingXl, Theme.units.contentWidth)
        iconName: "explore_off"
        title: "Страница не найдена"
        message: "Такой страницы в приложении нет."
        action: TextButton {
            objectName: "notFoundBack"
            text: "Назад"
            onClicked: notFound.context.router.back()
            Component.onCompleted: forceActiveFocus()
        }
    }
}
