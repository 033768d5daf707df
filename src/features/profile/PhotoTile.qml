pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Core
import Velmora.Widgets

// One photo of the own profile's strip: "Главное" on the main one, a menu at the upper right
// ("Сделать главным" on the others, "Удалить"). Held down, it can be dragged to a new place;
// on the keyboard Ctrl+Left and Ctrl+Right move it, Delete deletes it, the menu key opens the
// menu.
FocusScope {
    id: tile

    required property int index
    required property int count
    required property double photoId
    required property string url
    required property bool primary
    // Set by the strip while this tile is being dragged (the strip then places it).
    property bool dragging: false
    readonly property alias menu: menu

    readonly property int photoWidth: 96
    readonly property int photoHeight: 120
    readonly property int radius: 14

    signal makePrimary()
    signal remove()
    signal move(int to)
    signal dragStarted()
    signal dragMoved(real x)
    signal dragEnded()

    width: photoWidth
    height: photoHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Graphic
    Accessible.name: "Фото " + (index + 1) + " из " + count + (primary ? ", главное" : "")
    Accessible.description: "Ctrl+стрелки меняют порядок"

    Keys.onPressed: (event) => {
        if ((event.modifiers & Qt.ControlModifier) && event.key === Qt.Key_Left && tile.index > 0) {
            tile.move(tile.index - 1);
            event.accepted = true;
        } else if ((event.modifiers & Qt.ControlModifier) && event.key === Qt.Key_Right
                   && tile.index < tile.count - 1) {
            tile.move(tile.index + 1);
            event.accepted = true;
        } else if (event.key === Qt.Key_Delete) {
            tile.remove();
            event.accepted = true;
        } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))
                   || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            menu.open();
            event.accepted = true;
        }
    }

    RemotePhoto {
        anchors.fill: parent
        url: tile.url
        radius: tile.radius
    }
    Rectangle {
        anchors.fill: parent
        radius: tile.radius
        color: "transparent"
        border.width: tile.activeFocus ? Theme.units.focusGap : 0
        border.color: Theme.palette.primary
    }
    Rectangle {
        visible: tile.primary
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: Theme.units.spacingXs + Theme.units.spacingXxs
        width: mainLabel.implicitWidth + Theme.units.spacingM
        height: mainLabel.implicitHeight + Theme.units.spacingXs
        radius: height / 2
        color: Theme.palette.primary
        Label {
            id: mainLabel
            anchors.centerIn: parent
            text: "Главное"
            textFormat: Text.PlainText
            font.pixelSize: Theme.units.fontMicro
            font.weight: Theme.units.weightSemiBold
            color: Theme.palette.onPhoto
        }
    }

    MouseArea {
        anchors.fill: parent
        pressAndHoldInterval: 350
        preventStealing: tile.dragging
        cursorShape: tile.dragging ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        property real grabX: 0
        onPressAndHold: (mouse) => {
            grabX = mouse.x;
            tile.forceActiveFocus();
            tile.dragStarted();
        }
        onPositionChanged: (mouse) => {
            if (tile.dragging)
                tile.dragMoved(tile.mapToItem(tile.parent, mouse.x, 0).x - grabX);
        }
        onReleased: if (tile.dragging) tile.dragEnded()
        onCanceled: if (tile.dragging) tile.dragEnded()
    }

    RoundButton {
        id: menuButton
        objectName: "photoMenu" + tile.index
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Theme.units.spacingXs
        width: Theme.units.fontDisplay
        height: Theme.units.fontDisplay
        padding: 0
        focusPolicy: Qt.NoFocus
        text: "Действия с фото"
        display: AbstractButton.IconOnly
        Accessible.name: text
        // Below the button: above it the tip would cover the section's title over the tiles.
        ToolTip {
            y: menuButton.height + Theme.units.spacingXs
            text: "Действия с фото"
            visible: menuButton.hovered
            delay: 500
        }
        contentItem: Icon { name: "more_vert"; size: Theme.units.iconSmall; color: Theme.palette.onPhoto }
        background: Rectangle { radius: width / 2; color: Theme.palette.shadeOnPhotoHover }
        onClicked: menu.open()
        Menu {
            id: menu
            objectName: "photoMenuPopup" + tile.index
            y: menuButton.height
            onClosed: tile.forceActiveFocus()
            MenuItem {
                objectName: "menuMakePrimary"
                text: "Сделать главным"
                visible: !tile.primary
                height: visible ? implicitHeight : 0
                onTriggered: tile.makePrimary()
            }
            MenuItem {
                objectName: "menuDelete"
                text: "Удалить"
                onTriggered: tile.remove()
            }
        }
    }
}
