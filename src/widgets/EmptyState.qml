import QtQuick
import QtQuick.Layouts
import Velmora
import Velmora.Widgets

// A centred block for an empty list: icon in a tinted circle, title, message, optional action.
Item {
    id: root

    property string iconName
    property string title
    property string message
    property Component action: null

    readonly property var _palette: Scope.theme.palette

    implicitWidth: column.implicitWidth + 64
    implicitHeight: column.implicitHeight + 64

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 64)
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 80
            implicitHeight: 80
            radius: 40
            color: Qt.rgba(root._palette.primary.r, root._palette.primary.g, root._palette.primary.b, 0.12)
            Icon {
                anchors.centerIn: parent
                name: root.iconName
                size: 40
                color: root._palette.primary
            }
        }
        Text {
            Layout.topMargin: 20
            Layout.fillWidth: true
            text: root.title
            color: root._palette.onSurface
            font.pixelSize: 16
            font.bold: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.topMargin: 8
            Layout.fillWidth: true
            Layout.maximumWidth: 420
            Layout.alignment: Qt.AlignHCenter
            visible: text.length > 0
            text: root.message
            color: root._palette.onSurfaceVariant
            font.pixelSize: 14
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            Layout.topMargin: 20
            Layout.alignment: Qt.AlignHCenter
            active: root.action !== null
            visible: active
            sourceComponent: root.action
        }
    }
}
