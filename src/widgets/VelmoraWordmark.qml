pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// The emblem above the product name and a subtitle, centred.
ColumnLayout {
    id: root
    readonly property int wordmarkSize: 24
    readonly property real wordmarkTracking: -0.4

    property real emblemSize: 76
    property string subtitle

    spacing: 0

    VelmoraLogo {
        size: root.emblemSize
        Layout.alignment: Qt.AlignHCenter
        Accessible.ignored: true
    }
    Text {
        Layout.topMargin: Theme.units.radiusField
        Layout.alignment: Qt.AlignHCenter
        text: "Вельмора"
        color: Theme.palette.onSurface
        font.pixelSize: root.wordmarkSize
        font.weight: Font.ExtraBold
        font.letterSpacing: root.wordmarkTracking
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        Layout.topMargin: Theme.units.spacingXs
        Layout.fillWidth: true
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
