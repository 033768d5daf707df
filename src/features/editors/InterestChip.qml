pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Core

// One interest to choose: a rounded chip, filled while chosen. Reached with Tab, toggled with
// Enter or Space.
Button {
    id: chip
    readonly property int chipHeight: 34

    property bool selected: false

    checkable: false
    focusPolicy: Qt.StrongFocus
    // The chip is what is drawn: no room around it from the style, so that chips in a row
    // and rows of chips stand as far apart as their container says.
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    verticalPadding: Theme.units.spacingS
    horizontalPadding: Theme.units.spacingL
    readonly property int accessibleRole: Accessible.CheckBox
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checked: selected
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    contentItem: Label {
        text: chip.text
        textFormat: Text.PlainText
        font.pixelSize: Theme.units.fontLabel
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        color: chip.selected ? Theme.palette.onPrimary : Theme.palette.onSurface
    }
    background: Rectangle {
        implicitHeight: chip.chipHeight
        radius: height / 2
        color: chip.selected ? Theme.palette.primary
             : chip.hovered ? Theme.palette.surfaceVariant : "transparent"
        border.width: chip.visualFocus ? Theme.units.focusWidth : 1
        border.color: chip.visualFocus ? Theme.palette.onSurface
                    : chip.selected ? Theme.palette.primary : Theme.palette.outlineVariant
    }
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
