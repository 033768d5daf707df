pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// A centred block for an empty list: icon in a tinted circle, title, message, optional action.
Item {
    id: root
    readonly property int emblemSize: 80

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
            implicitWidth: root.emblemSize
            implicitHeight: root.emblemSize
            radius: width / 2
            color: Theme.alpha(Theme.palette.primary, 0.12)
            Icon {
                anchors.centerIn: parent
                name: root.iconName
                size: Theme.units.iconHuge
                color: Theme.palette.primaryText
            }
        }
        Text {
            Layout.topMargin: Theme.units.badge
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
            Layout.topMargin: Theme.units.spacingS
            Layout.fillWidth: true
            Layout.maximumWidth: Theme.units.contentWidth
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
            Layout.topMargin: Theme.units.badge
            Layout.alignment: Qt.AlignHCenter
            visible: root.action !== null
            // The action's own width when it sets one (a column of buttons), else its natural one.
            implicitWidth: root.action ? root.action.width : 0
            implicitHeight: root.action ? root.action.implicitHeight : 0
            children: root.action ? [root.action] : []
        }
    }
}
