pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Core

// A form's error under its fields. When an error appears the keyboard focus moves onto it, as
// an error summary does: a screen reader then reads it at once (it reads the focused item; a
// change elsewhere is not spoken on every desktop), and Shift+Tab leads back to the fields.
Text {
    id: root

    readonly property int accessibleRole: Accessible.AlertMessage

    visible: text.length > 0
    textFormat: Text.PlainText
    font.pixelSize: Theme.units.fontBody
    wrapMode: Text.Wrap
    color: Theme.palette.error
    activeFocusOnTab: visible
    Accessible.role: accessibleRole
    Accessible.name: text
    Accessible.focusable: true
    function _takeFocus(): void {
        if (visible && text.length > 0)
            forceActiveFocus(Qt.OtherFocusReason);
    }
    // A first error shows the label after its text is set; a second one changes the text only.
    onVisibleChanged: _takeFocus()
    onTextChanged: _takeFocus()
}
