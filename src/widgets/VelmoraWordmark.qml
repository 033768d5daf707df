import QtQuick
import QtQuick.Layouts
import Velmora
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
        color: Scope.theme.palette.onSurface
        font.pixelSize: 24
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
        color: Scope.theme.palette.onSurfaceVariant
        font.pixelSize: 14
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
