pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Core

// One interest to choose: a rounded chip, filled while chosen. Reached with Tab, toggled with
// Enter or Space.
Button {
    id: chip

    property bool selected: false

    checkable: false
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checked: selected
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    contentItem: Label {
        text: chip.text
        textFormat: Text.PlainText
        font.pixelSize: Theme.units.fontLabel
        color: chip.selected ? Theme.palette.onPrimary : Theme.palette.onSurface
    }
    background: Rectangle {
        implicitHeight: 34
        radius: 17
        color: chip.selected ? Theme.palette.primary
             : chip.hovered ? Theme.palette.surfaceVariant : "transparent"
        border.width: chip.visualFocus ? 2 : 1
        border.color: chip.visualFocus ? Theme.palette.onSurface
                    : chip.selected ? Theme.palette.primary : Theme.palette.outlineVariant
    }
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
