pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Core

// A flat button whose label is its text as given (no capitals added), in the primary colour.
Button {
    id: root

    flat: true
    font.capitalization: Font.MixedCase
    font.weight: Theme.units.weightSemiBold
    hoverEnabled: true
    Accessible.name: text
    contentItem: Label {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.enabled ? Theme.palette.primaryText : Theme.palette.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitHeight: Theme.units.buttonHeightSmall
        radius: height / 2
        color: root.down ? Theme.palette.pressed
             : root.hovered ? Theme.palette.hover : "transparent"
        border.width: root.visualFocus ? Theme.units.focusWidth : 0
        border.color: Theme.palette.primary
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
