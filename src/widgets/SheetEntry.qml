pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core

// One row of a bottom sheet's list: an icon and a label, in the error colour when it destroys
// something. Click, Enter or Space chooses it.
ItemDelegate {
    id: root

    property string iconName
    property bool destructive: false
    readonly property color tint: destructive ? Theme.palette.error : Theme.palette.onSurface

    width: parent ? parent.width : implicitWidth
    height: Theme.units.fieldHeight
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        color: root.down ? Theme.palette.pressed
             : root.hovered ? Theme.palette.hover : "transparent"
        border.width: root.visualFocus ? Theme.units.focusWidth : 0
        border.color: Theme.palette.primary
        radius: Theme.units.radiusSmall
    }
    contentItem: RowLayout {
        spacing: Theme.units.spacingL
        Icon {
            Layout.leftMargin: Theme.units.spacingS
            name: root.iconName
            size: Theme.units.iconLarge
            color: root.destructive ? Theme.palette.error : Theme.palette.onSurfaceVariant
        }
        Label {
            Layout.fillWidth: true
            text: root.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Theme.units.fontBodyLarge
            color: root.tint
        }
    }
}
