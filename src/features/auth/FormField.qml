import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Widgets

// A filled text field: a leading icon, a label that floats above the text once the field has
// focus or content, an optional trailing item, and a message under it.
ColumnLayout {
    id: field

    property string label
    property string iconName
    property string errorText
    property string hintText
    property alias text: input.text
    property alias echoMode: input.echoMode
    property alias inputMethodHints: input.inputMethodHints
    property alias maximumLength: input.maximumLength
    property alias input: input
    property Component trailing: null
    readonly property var palette_: Scope.theme.palette
    readonly property bool floated: input.activeFocus || input.text.length > 0

    signal accepted()

    spacing: 4

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 56
        radius: field.palette_.fieldRadius
        color: field.palette_.fieldFill
        border.width: input.activeFocus ? 2 : 1
        border.color: input.activeFocus ? field.palette_.primary
                    : field.errorText.length > 0 ? field.palette_.error : field.palette_.outlineVariant

        Icon {
            id: leading
            name: field.iconName
            size: 22
            color: input.activeFocus ? field.palette_.primary : field.palette_.onSurfaceVariant
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            text: field.label
            color: input.activeFocus ? field.palette_.primary : field.palette_.onSurfaceVariant
            font.pixelSize: field.floated ? 12 : 16
            x: leading.x + leading.width + 12
            y: field.floated ? 7 : (parent.height - height) / 2
            Behavior on y { NumberAnimation { duration: 120 } }
            Accessible.ignored: true
        }
        TextField {
            id: input
            anchors.left: leading.right
            anchors.leftMargin: 12
            anchors.right: trailingLoader.left
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 2
            topPadding: 24
            bottomPadding: 6
            leftPadding: 0
            maximumLength: 255
            color: field.palette_.onSurface
            selectByMouse: true
            background: null
            Accessible.name: field.label
            Accessible.description: field.errorText
            onAccepted: field.accepted()
        }
        Loader {
            id: trailingLoader
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: field.trailing
            width: item ? item.implicitWidth : 8
        }
    }
    Label {
        visible: text.length > 0
        text: field.errorText.length > 0 ? field.errorText : field.hintText
        color: field.errorText.length > 0 ? field.palette_.error : field.palette_.onSurfaceVariant
        font.pixelSize: 12
        Layout.leftMargin: 14
        Layout.fillWidth: true
        wrapMode: Text.Wrap
    }
}
