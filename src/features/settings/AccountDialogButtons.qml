pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// The foot of an account dialog: "Отмена", then the filled button that submits. While busy
// both are disabled and the filled one shows a spinner instead of its label.
Item {
    id: root

    property string confirmLabel
    property bool busy: false
    property bool destructive: false
    readonly property color fill: destructive ? Theme.palette.error : Theme.palette.primary
    readonly property color labelColor: destructive ? Theme.palette.onError : Theme.palette.onPrimary

    signal cancelled()
    signal confirmed()

    implicitHeight: buttons.implicitHeight + Theme.units.spacingS + Theme.units.spacingL

    RowLayout {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: Theme.units.spacingXl
        anchors.top: parent.top
        anchors.topMargin: Theme.units.spacingS
        spacing: Theme.units.spacingS

        TextButton {
            objectName: "dialogCancel"
            text: "Отмена"
            enabled: !root.busy
            leftPadding: Theme.units.spacingL
            rightPadding: Theme.units.spacingL
            onClicked: root.cancelled()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
        Button {
            id: confirmButton
            objectName: "dialogConfirm"
            text: root.confirmLabel
            enabled: !root.busy
            leftPadding: Theme.units.spacingXl
            rightPadding: Theme.units.spacingXl
            font.capitalization: Font.MixedCase
            font.weight: Theme.units.weightSemiBold
            Accessible.name: text
            onClicked: root.confirmed()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            HoverHandler { cursorShape: root.busy ? Qt.ArrowCursor : Qt.PointingHandCursor }
            // The label keeps its room while the spinner (in the background) stands in for it.
            contentItem: Text {
                text: confirmButton.text
                textFormat: Text.PlainText
                font: confirmButton.font
                color: root.labelColor
                opacity: root.busy ? 0 : 1
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                implicitHeight: Theme.units.buttonHeightSmall
                radius: height / 2
                color: root.fill
                // Busy is shown by the spinner; only a plain disabled state fades.
                opacity: confirmButton.enabled || root.busy ? 1 : 0.38
                border.width: confirmButton.visualFocus ? Theme.units.focusWidth : 0
                border.color: Theme.palette.onSurface
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: Theme.palette.onPrimary
                    opacity: confirmButton.down ? 0.16 : (confirmButton.hovered ? 0.08 : 0)
                }
                Spinner {
                    objectName: "dialogSpinner"
                    anchors.centerIn: parent
                    width: Theme.units.iconSmall
                    height: Theme.units.iconSmall
                    visible: root.busy
                    // White on the brand colour; on the error colour, that colour's own text
                    // colour (the dark theme's error is light).
                    color: root.labelColor
                    strokeWidth: Theme.units.spinnerStroke
                }
            }
        }
    }
}
