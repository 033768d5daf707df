pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Core
import Velmora.Widgets

// The emblem above the product name and a subtitle, centred. Placed by hand, not by a layout:
// it is on the first screen, which then needs no layout module. As a layout does, it sizes and
// places on whole pixels, where text is drawn sharpest.
Item {
    id: root
    readonly property int wordmarkSize: 24
    readonly property real wordmarkTracking: -0.4

    property real emblemSize: 76
    property string subtitle

    implicitWidth: Math.ceil(Math.max(logo.implicitWidth, name.implicitWidth,
                                      subtitleText.visible ? subtitleText.implicitWidth : 0))
    implicitHeight: subtitleText.visible ? subtitleText.y + subtitleText.height
                                         : name.y + name.height

    VelmoraLogo {
        id: logo
        size: root.emblemSize
        x: Math.round((root.width - width) / 2)
        Accessible.ignored: true
    }
    Text {
        id: name
        width: Math.ceil(implicitWidth)
        height: Math.ceil(implicitHeight)
        x: Math.round((root.width - width) / 2)
        y: logo.height + Theme.units.radiusField
        text: "Вельмора"
        color: Theme.palette.onSurface
        font.pixelSize: root.wordmarkSize
        font.weight: Font.ExtraBold
        font.letterSpacing: root.wordmarkTracking
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        id: subtitleText
        y: name.y + name.height + Theme.units.spacingXs
        width: root.width
        height: Math.ceil(implicitHeight)
        visible: root.subtitle.length > 0
        text: root.subtitle
        textFormat: Text.PlainText
        color: Theme.palette.onSurfaceVariant
        font.pixelSize: Theme.units.fontBody
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
