pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Core
import Velmora.Widgets

// A network photo through the engine's image cache, over a placeholder: a person icon when
// there is no address, nothing while loading, a broken-image icon when loading failed.
// With a `radius` the photo itself is cut to the rounded corners, not only the placeholder;
// `borderWidth`/`borderColor` draw a ring above the photo. `fade` darkens the lower part of the
// photo from `fadeFrom` of its height down, for text laid over it, in the same pass as the photo;
// where that pass does not run (no photo yet, square corners, the software renderer)
// `fadeDrawn` is false and the caller lays its own gradient over it.
// The picture is decoded at the size shown, so a photo holds no more pixels than it draws; Qt's pixmap cache lets images showing the same address share one decoded copy (the
// deck's next card and its prefetch) and lets go of one soon after nothing shows it.
Rectangle {
    id: root

    property string url
    property int fillMode: Image.PreserveAspectCrop
    readonly property int status: url.length === 0 ? Image.Null : image.status
    readonly property string placeholderIcon: url.length === 0 ? "person"
                                            : image.status === Image.Error ? "broken_image" : ""
    readonly property bool ready: image.status === Image.Ready
    // Width over height of the loaded picture; 0 until it has loaded.
    readonly property real pictureRatio: ready && image.implicitHeight > 0 ? image.implicitWidth / image.implicitHeight : 0
    // Rounded corners need the photo drawn through the shader, which the software renderer
    // cannot run: there the photo keeps square corners.
    readonly property bool rounded: radius > 0 && fillMode === Image.PreserveAspectCrop
                                    && GraphicsInfo.api !== GraphicsInfo.Software
                                    && GraphicsInfo.api !== GraphicsInfo.Unknown

    property real borderWidth: 0
    property color borderColor: "transparent"
    property color fade: "transparent"
    property real fadeFrom: 0.5
    readonly property bool fadeDrawn: fade.a > 0 && ready && rounded

    color: Theme.palette.surfaceVariant
    clip: !rounded

    Image {
        id: image
        anchors.fill: parent
        source: root.url
        fillMode: root.fillMode
        asynchronous: true
        cache: true
        smooth: true
        // Kept visible (only transparent) under the shader: a hidden image stops handing its
        // texture on as it changes.
        visible: root.ready
        opacity: root.rounded ? 0 : 1
        // Decoded at the size it is shown, never at its full size: cropped or fitted by both
        // sides (by its width alone, a wide photo would be decoded lower than the item and
        // drawn blurred).
        readonly property bool bothSides: root.fillMode === Image.PreserveAspectCrop
                                          || root.fillMode === Image.PreserveAspectFit
        sourceSize.width: root.width > 0 ? Math.ceil(root.width * Screen.devicePixelRatio) : undefined
        sourceSize.height: bothSides && root.height > 0
                           ? Math.ceil(root.height * Screen.devicePixelRatio) : undefined
        Accessible.ignored: true
    }
    ShaderEffect {
        anchors.fill: parent
        visible: root.ready && root.rounded
        readonly property Image source: image
        readonly property size itemSize: Qt.size(width, height)
        readonly property real radius: Math.min(root.radius, width / 2, height / 2)
        // The centred part of the picture that fills the item, as PreserveAspectCrop shows it.
        readonly property real pictureRatio: image.implicitHeight > 0 ? image.implicitWidth / image.implicitHeight : 1
        readonly property real itemRatio: height > 0 ? width / height : 1
        readonly property size cropScale: pictureRatio > itemRatio
                                          ? Qt.size(itemRatio / pictureRatio, 1)
                                          : Qt.size(1, pictureRatio / itemRatio)
        readonly property point cropOffset: Qt.point((1 - cropScale.width) / 2, (1 - cropScale.height) / 2)
        readonly property color fade: root.fade
        readonly property real fadeFrom: root.fadeFrom
        fragmentShader: "qrc:/velmora/shaders/rounded_photo.frag.qsb"
    }
    Icon {
        anchors.centerIn: parent
        visible: root.placeholderIcon.length > 0
        name: root.placeholderIcon
        size: Theme.units.iconHuge
        color: Theme.palette.onSurfaceVariant
    }
    Rectangle {
        anchors.fill: parent
        visible: root.borderWidth > 0
        radius: root.radius
        color: "transparent"
        border.width: root.borderWidth
        border.color: root.borderColor
    }
}
