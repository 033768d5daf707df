pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// The reactions the service offers, in one row; the message's current one sits on a tinted
// disc. The answer is the chosen emoji; dismissing gives nothing. While the options load (or
// when they failed) only a progress indicator shows.
ModalSheet {
    id: root
    readonly property int rowHeight: 96
    title: "Реакция"

    // The holder of the service's options; it may still be loading or have failed.
    property var options: null
    property string current
    readonly property var reactions: options && options.hasValue && options.data ? options.data.reactions : []

    onOpened: if (row.count > 0) row.itemAt(0).forceActiveFocus(Qt.PopupFocusReason)

    Item {
        width: parent ? parent.width : implicitWidth
        implicitHeight: root.rowHeight
        Spinner {
            objectName: "reactionsLoading"
            anchors.centerIn: parent
            width: Theme.units.fontDisplay
            height: Theme.units.fontDisplay
            visible: root.reactions.length === 0
            color: Theme.palette.primary
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Theme.units.spacingL
            anchors.rightMargin: Theme.units.spacingL
            visible: root.reactions.length > 0
            Repeater {
                id: row
                model: root.reactions
                delegate: AbstractButton {
                    id: cell
                    required property string modelData
                    objectName: "reaction_" + modelData
                    Layout.alignment: Qt.AlignCenter
                    implicitWidth: Theme.units.avatarMedium
                    implicitHeight: Theme.units.avatarMedium
                    focusPolicy: Qt.StrongFocus
                    text: modelData
                    Accessible.name: modelData
                    onClicked: root.answer(modelData)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Keys.onRightPressed: nextItemInFocusChain(true).forceActiveFocus()
                    Keys.onLeftPressed: nextItemInFocusChain(false).forceActiveFocus()
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    background: Rectangle {
                        radius: width / 2
                        color: cell.modelData === root.current ? Theme.alpha(Theme.palette.brand, 0.18)
                             : cell.hovered ? Theme.palette.hover : "transparent"
                        border.width: cell.visualFocus ? Theme.units.focusWidth : 0
                        border.color: Theme.palette.primary
                    }
                    contentItem: Label {
                        text: cell.modelData
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: Theme.units.fontHeadline
                        font.family: Theme.units.emojiFamily
                    }
                }
            }
        }
    }
}
