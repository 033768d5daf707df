import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Widgets

// The page of a route whose screen is not in the client yet: its title, and a way back.
Page {
    id: placeholder

    property bool closable: true
    readonly property var palette_: Scope.theme.palette

    background: Rectangle { color: placeholder.palette_.background }

    header: ToolBar {
        background: Rectangle { color: placeholder.palette_.background }
        RowLayout {
            anchors.fill: parent
            ToolButton {
                visible: placeholder.closable
                text: "Назад"
                display: AbstractButton.IconOnly
                ToolTip.text: text
                ToolTip.visible: hovered
                Accessible.name: text
                contentItem: Icon { name: "arrow_back"; size: 24; color: placeholder.palette_.onSurface }
                onClicked: Scope.router.pop()
            }
            Label {
                text: placeholder.title
                font.pixelSize: 22
                font.bold: true
                color: placeholder.palette_.onSurface
                Layout.fillWidth: true
                Layout.leftMargin: placeholder.closable ? 0 : 16
            }
        }
    }
}
