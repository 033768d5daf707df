pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora.Core
import Velmora.Widgets

// A photo of the conversation over the whole window, fitted whole. The wheel and a pinch zoom
// it, dragging pans it once zoomed; a click, Escape or its close button closes it. The keyboard
// is on the close button while it is open.
Popup {
    id: root

    property string url
    // What a screen reader calls the open viewer.
    readonly property string title: "Фото"
    readonly property real minZoom: 1
    readonly property real maxZoom: 5

    function show(photoUrl: string): void {
        url = photoUrl;
        photo.scale = 1;
        photo.x = 0;
        photo.y = 0;
        open();
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    margins: 0
    padding: Theme.units.spacingM
    modal: true
    dim: true
    focus: true
    onOpened: closeButton.forceActiveFocus(Qt.PopupFocusReason)
    closePolicy: Popup.CloseOnEscape
    background: Item {}
    Overlay.modal: Rectangle { color: Theme.palette.photoScrim }

    Item {
        id: frame
        anchors.fill: parent
        objectName: "photoViewerFrame"
        clip: true
        Accessible.role: Accessible.Graphic
        Accessible.name: "Фото"

        Image {
            id: photo
            objectName: "viewerPhoto"
            width: frame.width
            height: frame.height
            source: root.url
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            smooth: true
            mipmap: true
            // Decoded at the size it is shown unzoomed, never at its full size.
            sourceSize.width: frame.width > 0 ? Math.ceil(frame.width * Screen.devicePixelRatio) : undefined
            sourceSize.height: frame.height > 0 ? Math.ceil(frame.height * Screen.devicePixelRatio) : undefined
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: photo.status === Image.Loading
            visible: running
        }
        WheelHandler {
            target: null
            onWheel: (event) => {
                const factor = Math.pow(1.0015, event.angleDelta.y);
                photo.scale = Math.max(root.minZoom, Math.min(root.maxZoom, photo.scale * factor));
                if (photo.scale === 1) {
                    photo.x = 0;
                    photo.y = 0;
                }
            }
        }
        PinchHandler {
            target: photo
            minimumScale: root.minZoom
            maximumScale: root.maxZoom
            minimumRotation: 0
            maximumRotation: 0
        }
        DragHandler {
            id: pan
            target: photo
            enabled: photo.scale > 1
        }
        TapHandler {
            onTapped: root.close()
        }
    }
    IconToolButton {
        id: closeButton
        objectName: "viewerClose"
        anchors.top: parent.top
        anchors.right: parent.right
        width: Theme.units.buttonHeight
        height: width
        text: "Закрыть"
        iconName: "close"
        iconColor: Theme.palette.onPhoto
        background: Rectangle {
            radius: width / 2
            color: closeButton.hovered ? Theme.palette.shadeOnPhotoHover : Theme.palette.shadeOnPhoto
            border.width: closeButton.visualFocus ? Theme.units.focusWidth : 0
            border.color: Theme.palette.onPhoto
        }
        onClicked: root.close()
    }
}
