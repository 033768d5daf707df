pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora.Core
import Velmora.Widgets

// One conversation of the chats tab: the partner's round photo with the online dot, the name,
// the last message in one line (semi-bold while unread), its time and the unread count.
ItemDelegate {
    id: row
    readonly property int rowHeight: 72
    readonly property int onlineDotSize: 14

    required property var matchupId
    required property var partnerName
    required property var partnerPhotoUrl
    required property bool partnerOnline
    required property string preview
    required property string timeText
    required property var unreadCount
    // Drawn as the keyboard's current row.
    property bool current: false

    readonly property string shownName: partnerName ? partnerName : "—"
    readonly property bool unread: unreadCount > 0
    readonly property color onlineColor: Theme.palette.online
    readonly property color accent: Theme.palette.brand

    height: row.rowHeight
    padding: 0
    focusPolicy: Qt.NoFocus
    readonly property int accessibleRole: Accessible.ListItem
    Accessible.role: Accessible.ListItem
    Accessible.name: shownName + ", " + preview + (unread ? ", непрочитанных: " + unreadCount : "")
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        color: row.down ? Theme.palette.pressed
             : row.hovered ? Theme.palette.hover : "transparent"
        border.width: row.current ? Theme.units.focusWidth : 0
        border.color: Theme.palette.primary
        radius: Theme.units.radiusSmall
    }
    contentItem: RowLayout {
        spacing: Theme.units.spacingM
        Item {
            Layout.leftMargin: Theme.units.spacingL
            implicitWidth: Theme.units.avatarMedium
            implicitHeight: Theme.units.avatarMedium
            RemotePhoto {
                anchors.fill: parent
                radius: width / 2
                url: row.partnerPhotoUrl ? row.partnerPhotoUrl : ""
            }
            // The dot is ringed in the background colour, so it stands off the photo.
            Rectangle {
                objectName: "onlineDot"
                visible: row.partnerOnline
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: -Theme.units.spacingXxs
                width: Theme.units.iconSmall
                height: Theme.units.iconSmall
                radius: width / 2
                color: Theme.palette.background
                Rectangle {
                    anchors.centerIn: parent
                    width: row.onlineDotSize
                    height: row.onlineDotSize
                    radius: width / 2
                    color: row.onlineColor
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.units.spacingXxs
            Label {
                Layout.fillWidth: true
                text: row.shownName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: Theme.units.fontBodyLarge
                font.weight: Theme.units.weightSemiBold
                color: Theme.palette.onSurface
            }
            Label {
                objectName: "preview"
                Layout.fillWidth: true
                text: row.preview
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                font.pixelSize: Theme.units.fontBody
                font.weight: row.unread ? Theme.units.weightSemiBold : Theme.units.weightRegular
                color: row.unread ? Theme.palette.onSurface : Theme.palette.onSurfaceVariant
            }
        }
        ColumnLayout {
            Layout.rightMargin: Theme.units.spacingL
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
            spacing: Theme.units.spacingXs
            Label {
                Layout.alignment: Qt.AlignRight
                visible: row.timeText.length > 0
                text: row.timeText
                textFormat: Text.PlainText
                font.pixelSize: Theme.units.fontCaption
                color: row.unread ? Theme.palette.primaryText : Theme.palette.onSurfaceVariant
            }
            Label {
                objectName: "unreadBadge"
                Layout.alignment: Qt.AlignRight
                Layout.preferredWidth: Math.max(Theme.units.badge, contentWidth + Theme.units.spacingM)
                Layout.preferredHeight: Theme.units.badge
                visible: row.unread
                text: row.unreadCount > 99 ? "99+" : String(row.unreadCount)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Theme.units.fontCaption
                font.weight: Theme.units.weightBold
                color: Theme.palette.onPrimary
                background: Rectangle {
                    radius: height / 2
                    color: row.accent
                }
            }
        }
    }
}
