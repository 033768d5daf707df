pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// The emblem above the product name and a subtitle, centred.
ColumnLayout {
    id: root

    property real emblemSize: 76
    property string subtitle

    spacing: 0

    VelmoraLogo {
        size: root.emblemSize
        Layout.alignment: Qt.AlignHCenter
        Accessible.ignored: true
    }
    Text {
        Layout.topMargin: 14
        Layout.alignment: Qt.AlignHCenter
        text: "Вельмора"
        color: Theme.palette.onSurface
        font.pixelSize: Theme.units.fontTitleLarge + 2
        font.weight: Font.ExtraBold
        font.letterSpacing: -0.4
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        Layout.topMargin: 4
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
