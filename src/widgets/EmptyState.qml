pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// A centred block for an empty list: icon in a tinted circle, title, message, optional action.
Item {
    id: root

    property string iconName
    property string title
    property string message
    // A button under the message, made by the user of the block and placed here.
    property Item action: null

    implicitWidth: column.implicitWidth + 2 * Theme.units.spacingXxl
    implicitHeight: column.implicitHeight + 2 * Theme.units.spacingXxl

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 2 * Theme.units.spacingXxl)
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 80
            implicitHeight: 80
            radius: 40
            color: Qt.rgba(Theme.palette.primary.r, Theme.palette.primary.g, Theme.palette.primary.b, 0.12)
            Icon {
                anchors.centerIn: parent
                name: root.iconName
                size: 40
                color: Theme.palette.primary
            }
        }
        Text {
            Layout.topMargin: 20
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            color: Theme.palette.onSurface
            font.pixelSize: Theme.units.fontBodyLarge
            font.weight: Theme.units.weightBold
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.topMargin: 8
            Layout.fillWidth: true
            Layout.maximumWidth: 420
            Layout.alignment: Qt.AlignHCenter
            visible: root.message.length > 0
            // Addresses in a message (the service's, when it is out of reach) wrap whole.
            text: Links.keepAddressesWhole(root.message)
            textFormat: Text.PlainText
            color: Theme.palette.onSurfaceVariant
            font.pixelSize: Theme.units.fontBody
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: root.message
        }
        Item {
            Layout.topMargin: 20
            Layout.alignment: Qt.AlignHCenter
            visible: root.action !== null
            implicitWidth: root.action ? root.action.implicitWidth : 0
            implicitHeight: root.action ? root.action.implicitHeight : 0
            children: root.action ? [root.action] : []
        }
    }
}
