import QtQuick
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// The main call to action: brand gradient, white bold label. While busy a spinner replaces
// the label and presses (mouse, Enter, Space) are ignored.
Item {
    id: root

    property string text
    property bool busy: false
    readonly property bool pressed: mouse.pressed || keyPressed
    property bool keyPressed: false

    signal clicked()

    // Presses end here, so a busy or disabled button never reports one.
    function _activate() {
        if (root.enabled && !root.busy)
            root.clicked();
    }

    implicitWidth: Math.max(label.implicitWidth + 48, 120)
    implicitHeight: 52
    Layout.fillWidth: true
    Layout.preferredHeight: 52
    opacity: busy ? 0.6 : (enabled ? 1 : 0.38)
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onPressAction: root._activate()

    BrandFill {
        anchors.fill: parent
        radius: Theme.units.radiusButton
    }
    // Pressed and hovered feedback over the gradient.
    Rectangle {
        anchors.fill: parent
        radius: Theme.units.radiusButton
        color: "white"
        opacity: root.busy ? 0 : (root.pressed ? 0.18 : (mouse.containsMouse ? 0.08 : 0))
    }
    // Keyboard focus ring.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: Theme.units.radiusButton + 3
        color: "transparent"
        border.width: 2
        border.color: Theme.palette.primary
        visible: root.activeFocus
    }

    Text {
        id: label
        objectName: "brandButtonLabel"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        visible: !root.busy
        text: root.text
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: Theme.units.fontBodyLarge
        font.bold: true
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    Spinner {
        objectName: "brandButtonSpinner"
        anchors.centerIn: parent
        width: 22
        height: 22
        visible: root.busy
        color: "white"
        strokeWidth: 2.4
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.busy ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: root._activate()
        onPressed: root.forceActiveFocus(Qt.MouseFocusReason)
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                || event.key === Qt.Key_Space) {
            if (!event.isAutoRepeat)
                root.keyPressed = !root.busy;
            event.accepted = true;
        }
    }
    Keys.onReleased: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                || event.key === Qt.Key_Space) {
            event.accepted = true;
            if (event.isAutoRepeat || !root.keyPressed)
                return;
            root.keyPressed = false;
            root._activate();
        }
    }
    onActiveFocusChanged: if (!activeFocus) keyPressed = false
}
