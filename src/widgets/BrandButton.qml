pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Core
import Velmora.Widgets

// The main call to action: brand gradient, white bold label. While busy a spinner replaces
// the label and presses (mouse, Enter, Space) are ignored.
Item {
    id: root
    readonly property int leastWidth: 120

    property string text
    // An icon before the label (a Material icon name), or none.
    property string iconName
    property bool busy: false
    readonly property bool pressed: mouse.pressed || keyPressed
    property bool keyPressed: false

    signal clicked()

    // Presses end here, so a busy or disabled button never reports one.
    function _activate(): void {
        if (root.enabled && !root.busy)
            root.clicked();
    }

    readonly property int _iconRoom: iconName.length > 0 ? 20 + 8 : 0

    implicitWidth: Math.max(label.implicitWidth + _iconRoom + 2 * Theme.units.spacingXl, root.leastWidth)
    implicitHeight: Theme.units.buttonHeight
    opacity: busy ? 0.6 : (enabled ? 1 : 0.38)
    activeFocusOnTab: true

    // Described as a control (see secret_field_accessible.h): disabled while it cannot act.
    readonly property bool accessibleControl: true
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
        color: Theme.palette.onPrimary
        opacity: root.busy ? 0 : (root.pressed ? 0.18 : (mouse.containsMouse ? 0.08 : 0))
    }
    // Keyboard focus ring.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -Theme.units.focusGap
        radius: Theme.units.radiusButton + Theme.units.focusGap
        color: "transparent"
        border.width: Theme.units.focusWidth
        border.color: Theme.palette.primary
        visible: root.activeFocus
    }

    Icon {
        visible: !root.busy && root.iconName.length > 0
        x: label.x - root._iconRoom
        anchors.verticalCenter: parent.verticalCenter
        name: root.iconName
        size: Theme.units.iconMedium
        color: Theme.palette.onPrimary
    }
    Text {
        id: label
        objectName: "brandButtonLabel"
        anchors.verticalCenter: parent.verticalCenter
        x: (parent.width - width + root._iconRoom) / 2
        width: Math.min(implicitWidth, parent.width - 2 * Theme.units.spacingL - root._iconRoom)
        visible: !root.busy
        text: root.text
        textFormat: Text.PlainText
        color: Theme.palette.onPrimary
        font.pixelSize: Theme.units.fontBodyLarge
        font.bold: true
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    // Made the first time the button is busy (most never are), by its address: a screen's
    // buttons are loaded without the spinner's file.
    Loader {
        id: spinner
        anchors.centerIn: parent
        visible: root.busy

        function build(): void {
            if (root.busy && status === Loader.Null)
                setSource("Spinner.qml", { objectName: "brandButtonSpinner",
                                           strokeWidth: Theme.units.spinnerStroke });
        }
    }
    onBusyChanged: spinner.build()
    Component.onCompleted: spinner.build()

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
