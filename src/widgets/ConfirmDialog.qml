import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Material.background: _palette.surface
    // A destructive question starts on the safe answer, whatever was focused last time.
    onOpened: (destructive ? cancelButton : confirmButton).forceActiveFocus(Qt.PopupFocusReason)
    onClosed: finished(_confirmed)

    contentItem: Label {
        text: root.message
        wrapMode: Text.WordWrap
        color: root._palette.onSurfaceVariant
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    footer: RowLayout {
        spacing: 12

        Button {
            id: cancelButton
            objectName: "confirmCancel"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.leftMargin: 24
            Layout.bottomMargin: 16
            text: "Отмена"
            flat: true
            Material.foreground: root._palette.primary
            Accessible.name: text
            background: Rectangle {
                implicitHeight: 40
                radius: 20
                color: cancelButton.down ? Qt.rgba(0, 0, 0, 0.08) : "transparent"
                border.width: cancelButton.visualFocus ? 2 : 1
                border.color: cancelButton.visualFocus ? root._palette.primary
                                                       : root._palette.outline
            }
            onClicked: root.close()
        }
        Button {
            id: confirmButton
            objectName: "confirmAccept"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.rightMargin: 24
            Layout.bottomMargin: 16
            text: root.confirmLabel
            highlighted: true
            Material.accent: root.destructive ? root._palette.error : root._palette.primary
            Material.foreground: root.destructive ? root._palette.onError : root._palette.onPrimary
            Material.elevation: 0
            Accessible.name: text
            onClicked: {
                root._confirmed = true;
                root.close();
            }
        }
    }
}
