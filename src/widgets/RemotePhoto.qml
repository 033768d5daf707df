import QtQuick
import Velmora.Core
import Velmora.Widgets

// A network photo through the engine's image cache, over a placeholder: a person icon when
// there is no address, nothing while loading, a broken-image icon when loading failed.
Rectangle {
    id: root

    property string url
    property int fillMode: Image.PreserveAspectCrop
    readonly property int status: url.length === 0 ? Image.Null : image.status
    readonly property string placeholderIcon: url.length === 0 ? "person"
                                            : image.status === Image.Error ? "broken_image" : ""

    color: Theme.palette.surfaceVariant
    clip: true

    Image {
        id: image
        anchors.fill: parent
        source: root.url
        fillMode: root.fillMode
        asynchronous: true
        cache: true
        smooth: true
        mipmap: true
        visible: status === Image.Ready
        sourceSize.width: root.width > 0 ? Math.ceil(root.width * Screen.devicePixelRatio) : undefined
        Accessible.ignored: true
    }
    Icon {
        anchors.centerIn: parent
        visible: root.placeholderIcon.length > 0
        name: root.placeholderIcon
        size: 48
        color: Theme.palette.onSurfaceVariant
    }
}
