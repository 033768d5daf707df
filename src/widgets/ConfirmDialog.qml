pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// A yes/no question. The answer is true only for the confirm button; "Отмена", Escape and a
// click outside all give false.
ModalDialog {
    id: root

    property string message
    property string confirmLabel: "Да"
    property bool destructive: false

    dismissedAnswer: false
    topPadding: Theme.units.spacingL
    bottomPadding: Theme.units.spacingS
    // A destructive question starts on the safe answer, whatever was focused last time.
    onOpened: (destructive ? cancelButton : confirmButton).forceActiveFocus(Qt.PopupFocusReason)

    // Sized from the dialog's width, not the other way round.
    contentWidth: availableWidth
    contentHeight: body.implicitHeight

    Label {
        id: body
        width: root.availableWidth
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.palette.onSurfaceVariant
        font.pixelSize: Theme.units.fontBody
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + Theme.units.spacingXl

        // Two equal buttons across the dialog: the safe answer left, the confirmation right.
        RowLayout {
            id: buttons
            anchors.fill: parent
            anchors.leftMargin: Theme.units.spacingXl
            anchors.rightMargin: Theme.units.spacingXl
            anchors.topMargin: Theme.units.spacingS
            anchors.bottomMargin: Theme.units.spacingL
            spacing: Theme.units.spacingM

            Button {
                id: cancelButton
                objectName: "confirmCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Отмена"
                flat: true
                Accessible.name: text
                contentItem: Text {
                    text: cancelButton.text
                    textFormat: Text.PlainText
                    font: cancelButton.font
                    color: Theme.palette.primaryText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    implicitHeight: Theme.units.buttonHeightSmall
                    radius: height / 2
                    color: cancelButton.down ? Theme.palette.pressed
                         : cancelButton.hovered ? Theme.palette.hover : "transparent"
                    border.width: cancelButton.visualFocus ? Theme.units.focusWidth : 1
                    border.color: cancelButton.visualFocus ? Theme.palette.primary : Theme.palette.outline
                }
                onClicked: root.answer(false)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            Button {
                id: confirmButton
                objectName: "confirmAccept"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: root.confirmLabel
                Accessible.name: text
                contentItem: Text {
                    text: confirmButton.text
                    textFormat: Text.PlainText
                    font: confirmButton.font
                    color: root.destructive ? Theme.palette.onError : Theme.palette.onPrimary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                background: Rectangle {
                    implicitHeight: Theme.units.buttonHeightSmall
                    radius: height / 2
                    color: root.destructive ? Theme.palette.error : Theme.palette.primary
                    border.width: confirmButton.visualFocus ? Theme.units.focusWidth : 0
                    border.color: Theme.palette.onSurface
                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: Theme.palette.onPrimary
                        opacity: confirmButton.down ? 0.16 : (confirmButton.hovered ? 0.08 : 0)
                    }
                }
                onClicked: root.answer(true)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }
}
