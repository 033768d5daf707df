pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core

// A group's heading over its card: the title in a bold muted style and, when given, a small
// note at the far end of the same line.
RowLayout {
    id: root

    property string text
    property string note

    spacing: Theme.units.spacingS

    Label {
        Layout.fillWidth: true
        leftPadding: Theme.units.spacingXs
        topPadding: Theme.units.spacingS
        bottomPadding: Theme.units.spacingS
        text: root.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: Theme.units.fontBody
        font.weight: Theme.units.weightBold
        color: Theme.palette.onSurfaceVariant
        readonly property int accessibleRole: Accessible.Heading
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Label {
        visible: root.note.length > 0
        rightPadding: Theme.units.spacingXs
        text: root.note
        textFormat: Text.PlainText
        font.pixelSize: Theme.units.fontCaption
        color: Theme.palette.onSurfaceVariant
    }
}
