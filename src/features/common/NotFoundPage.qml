import QtQuick
import QtQuick.Controls
import Velmora
import Velmora.Widgets

// A path outside the route table (only an outside source, such as a notification, makes one).
Page {
    id: notFound
    objectName: "notFoundPage"

    property string path
    readonly property var palette_: Scope.theme.palette

    background: Rectangle { color: notFound.palette_.background }

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width, 420)
        iconName: "explore_off"
        title: "Страница не найдена"
        message: "Такой страницы в приложении нет."
        action: Component {
            Button {
                text: "Назад"
                Accessible.name: text
                onClicked: Scope.router.pop()
                Component.onCompleted: forceActiveFocus()
            }
        }
    }
}
