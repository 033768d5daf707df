pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Core

// A full-width outlined (or plain) button with an icon before its label, in the primary colour (or
// another `tint`), 50 high.
Button {
    id: button

    property string iconName
    property color tint: Theme.palette.primaryText
    // Without the outline it is a text button (the frame shows only with keyboard focus).
    property bool outlined: true

    implicitHeight: Theme.units.buttonHeight
    flat: true
    font.capitalization: Font.MixedCase
    font.pixelSize: Theme.units.fontBodyLarge
    font.weight: Theme.units.weightSemiBold
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    contentItem: Item {}
    background: Rectangle {
        radius: Theme.units.radiusButton
        color: button.down ? Theme.palette.pressed
             : button.hovered ? Theme.palette.hover : "transparent"
        border.width: button.visualFocus ? Theme.units.focusWidth : button.outlined ? 1 : 0
        border.color: button.visualFocus ? button.tint : Theme.palette.outline
    }
    Row {
        anchors.centerIn: parent
        spacing: Theme.units.spacingS
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.iconName.length > 0
            name: button.iconName
            size: Theme.units.iconMedium
            color: button.enabled ? button.tint : Theme.palette.onSurfaceVariant
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: button.enabled ? button.tint : Theme.palette.onSurfaceVariant
        }
    }
}
