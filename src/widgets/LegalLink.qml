pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Core
import Velmora.Widgets

// Underlined link text that opens a page of the service site (e.g. "/terms").
Text {
    id: root
    readonly property real focusStroke: 1.5

    property string path

    function _open(): void {
        Links.openSite(root.path);
    }

    color: Theme.palette.primaryText
    font.pixelSize: Theme.units.fontCaption
    font.weight: Font.DemiBold
    font.underline: true
    activeFocusOnTab: true

    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onPressAction: root._open()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                || event.key === Qt.Key_Space) {
            event.accepted = true;
            root._open();
        }
    }

    // Keyboard focus mark.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -Theme.units.spacingXxs
        radius: Theme.units.spacingXs
        color: "transparent"
        border.width: root.focusStroke
        border.color: root.color
        visible: root.activeFocus
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root._open()
    }
}
