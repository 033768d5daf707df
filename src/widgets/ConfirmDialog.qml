import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora
import Velmora.Widgets

// A yes/no question. `finished(true)` only for the confirm button; "Отмена", Escape and a
// click outside all give false.
Dialog {
    id: root

    property string message
    property string confirmLabel: "Да"
    property bool destructive: false

    signal finished(bool confirmed)

    property bool _confirmed: false
    readonly property var _palette: Scope.theme.palette

    function ask() {
        _confirmed = false;
        open();
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(400, parent ? parent.width - 48 : 400)
    padding: 24
    topPadding: 16
    bottomPadding: 8
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        radius: 28
        color: root._palette.surface
    }
    header: Label {
        text: root.title
        visible: text.length > 0
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        font.pixelSize: 20
        font.bold: true
        color: root._palette.onSurface
        // One line: wrapping or eliding here would make the dialog's height depend on itself.
        clip: true
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    // A destructive question starts on the safe answer, whatever was focused last time.
    onOpened: (destructive ? cancelButton : confirmButton).forceActiveFocus(Qt.PopupFocusReason)
    onClosed: finished(_confirmed)

    // Sized from the dialog's width, not the other way round.
    contentWidth: availableWidth
    contentHeight: body.implicitHeight

    Label {
        id: body
        width: root.availableWidth
        text: root.message
        wrapMode: Text.WordWrap
        color: root._palette.onSurfaceVariant
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 24

        // Two equal buttons across the dialog: the safe answer left, the confirmation right.
        RowLayout {
            id: buttons
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.topMargin: 8
            anchors.bottomMargin: 16
            spacing: 12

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
                    font: cancelButton.font
                    color: root._palette.primary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    implicitHeight: 40
                    radius: 20
                    color: cancelButton.down ? Qt.rgba(0.5, 0.5, 0.5, 0.16) : "transparent"
                    border.width: cancelButton.visualFocus ? 2 : 1
                    border.color: cancelButton.visualFocus ? root._palette.primary
                                                           : root._palette.outline
                }
                onClicked: root.close()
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
                    font: confirmButton.font
                    color: root.destructive ? root._palette.onError : root._palette.onPrimary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                background: Rectangle {
                    implicitHeight: 40
                    radius: 20
                    color: root.destructive ? root._palette.error : root._palette.primary
                    border.width: confirmButton.visualFocus ? 2 : 0
                    border.color: root._palette.onSurface
                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: "white"
                        opacity: confirmButton.down ? 0.16 : (confirmButton.hovered ? 0.08 : 0)
                    }
                }
                onClicked: {
                    root._confirmed = true;
                    root.close();
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }
}
