pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Core
import Velmora.Widgets

// The base of every dialog: centred, modal, closed by Escape or a click outside. It puts one
// question: ask() opens it, answer(value) closes it with an answer, and `finished` gives the
// answer or `dismissedAnswer` (null unless set). A controller awaits the same through
// `request` (ModalRequest::ask). A dialog built on first use (LazyModal) is given the request
// its builder made, which a controller may hold before the dialog exists.
Dialog {
    id: root

    property ModalRequest request: ModalRequest {}
    property var dismissedAnswer: null

    signal finished(var result)

    function ask(): void {
        request.open();
    }
    function answer(value: var): void {
        request.answer(value);
    }

    Component.onCompleted: {
        request.dismissedAnswer = dismissedAnswer;
        request.view = root;
    }
    Connections {
        target: root.request
        function onFinished(result: var): void {
            root.finished(result);
        }
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(Theme.units.dialogWidth, parent ? parent.width - 2 * Theme.units.spacingXl : Theme.units.dialogWidth)
    padding: Theme.units.spacingXl
    modal: true
    Overlay.modal: Rectangle { color: Theme.palette.scrim }
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    font.capitalization: Font.MixedCase
    background: Rectangle {
        radius: Theme.units.radiusSheet
        color: Theme.palette.surface
    }
    header: Label {
        text: root.title
        textFormat: Text.PlainText
        visible: text.length > 0
        leftPadding: Theme.units.spacingXl
        rightPadding: Theme.units.spacingXl
        topPadding: Theme.units.spacingXl
        font.pixelSize: Theme.units.fontTitleMedium
        font.weight: Theme.units.weightBold
        color: Theme.palette.onSurface
        // One line: wrapping or eliding here would make the dialog's height depend on itself.
        clip: true
        readonly property int accessibleRole: Accessible.Heading
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
