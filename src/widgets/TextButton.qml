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
        color: root.enabled ? Theme.palette.primary : Theme.palette.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitHeight: 40
        radius: height / 2
        color: root.down ? Qt.rgba(0.5, 0.5, 0.5, 0.16)
             : root.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.08) : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.palette.primary
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
