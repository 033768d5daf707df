pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// The gift catalogue as a grid of four columns: the emoji over its name. The answer is the
// chosen gift's key; dismissing gives nothing. `gifts` are {key, emoji, name}.
ModalSheet {
    id: root

    title: "Подарок"
    readonly property int cellHeight: 92

    property var gifts: []

    onOpened: if (cells.count > 0) cells.itemAt(0).forceActiveFocus(Qt.PopupFocusReason)

    GridLayout {
        width: parent ? parent.width : implicitWidth
        columns: 4
        columnSpacing: Theme.units.spacingS
        rowSpacing: Theme.units.spacingS
        Repeater {
            id: cells
            model: root.gifts
            delegate: AbstractButton {
                id: cell
                required property var modelData
                objectName: "gift_" + modelData.key
                // Four equal columns, whatever the names' lengths.
                Layout.fillWidth: true
                Layout.preferredWidth: ((cell.parent ? cell.parent.width : 0) - 3 * Theme.units.spacingS) / 4
                implicitWidth: 0
                implicitHeight: root.cellHeight
                focusPolicy: Qt.StrongFocus
                text: modelData.name
                Accessible.name: modelData.name
                onClicked: root.answer(modelData.key)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Keys.onRightPressed: nextItemInFocusChain(true).forceActiveFocus()
                Keys.onLeftPressed: nextItemInFocusChain(false).forceActiveFocus()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                background: Rectangle {
                    radius: Theme.units.radiusCard
                    color: cell.hovered || cell.down ? Theme.palette.hover : "transparent"
                    border.width: cell.visualFocus ? Theme.units.focusWidth : 0
                    border.color: Theme.palette.primary
                }
                contentItem: Column {
                    spacing: Theme.units.spacingXs
                    // Whatever the service sends as the emoji stays within its cell.
                    Label {
                        objectName: "giftEmoji"
                        width: parent.width
                        // One height for every emoji: some fonts' glyphs are taller, which
                        // would push their names lower than the others'.
                        height: Theme.units.emojiLarge
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: cell.modelData.emoji
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: Theme.units.emojiMedium
                        font.family: Theme.units.emojiFamily
                    }
                    Label {
                        objectName: "giftName"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: cell.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: Theme.units.fontCaption
                        color: Theme.palette.onSurfaceVariant
                    }
                }
            }
        }
    }
    topPadding: Theme.units.spacingL
    bottomPadding: Theme.units.spacingL
    leftPadding: Theme.units.spacingL
    rightPadding: Theme.units.spacingL
}
