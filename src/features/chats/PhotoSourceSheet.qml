pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Core
import Velmora.Widgets

// Where a photo comes from: the answer is "camera" or "gallery"; dismissing gives nothing.
ModalSheet {
    id: root

    title: "Фотография"

    onOpened: gallery.forceActiveFocus(Qt.PopupFocusReason)

    Column {
        width: parent ? parent.width : implicitWidth
        topPadding: Theme.units.spacingM
        bottomPadding: Theme.units.spacingL
        SheetEntry {
            objectName: "cameraEntry"
            text: "Сделать снимок"
            iconName: "photo_camera"
            onClicked: root.answer("camera")
            KeyNavigation.down: gallery
        }
        SheetEntry {
            id: gallery
            objectName: "galleryEntry"
            text: "Выбрать из галереи"
            iconName: "photo_library"
            onClicked: root.answer("gallery")
        }
    }
}
