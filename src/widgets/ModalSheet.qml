import QtQuick
import QtQuick.Controls
import Velmora.Core
import Velmora.Widgets

// The base of every sheet: it rises from the bottom edge, at most `Theme.units.sheetWidth`
// wide and centred on a wide window, modal, closed by Escape or a click outside. It puts one
// question: ask() opens it, answer(value) closes it with an answer, and `finished` gives the
// answer or null when it was dismissed. A controller awaits the same through `request`
// (ModalRequest::ask).
Popup {
    id: root

    readonly property alias request: modalRequest

    signal finished(var result)

    function ask() {
        modalRequest.open();
    }
    function answer(value) {
        modalRequest.answer(value);
    }

    ModalRequest {
        id: modalRequest
        view: root
        onFinished: (result) => root.finished(result)
    }

    parent: Overlay.overlay
    width: parent ? Math.min(parent.width, Theme.units.sheetWidth) : Theme.units.sheetWidth
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    height: Math.min(implicitHeight, parent ? parent.height : implicitHeight)
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    font.capitalization: Font.MixedCase

    background: Rectangle {
        color: Theme.palette.surface
        radius: Theme.units.radiusSheet
        // Square off the bottom corners: the sheet sits on the window's edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    enter: Transition {
        NumberAnimation { property: "y"; from: root.parent ? root.parent.height : 0; duration: Theme.units.durationMedium; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: root.parent ? root.parent.height : 0; duration: Theme.units.durationFast; easing.type: Easing.InCubic }
    }
}
