pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmora
import Velmora.Core
import Velmora.Widgets

// One message: the user's own at the right in the brand gradient, the partner's at the left.
// From top to bottom, each part only when present: the gift, the photo, the text, and the
// footer with the time, the read mark (own messages) and the reaction. A long press, a right
// click, or the menu key on the focused bubble asks for the message's actions.
Item {
    id: root

    required property int index
    // The message as the list holds it; the parts below are read from it.
    required property message message
    required property string timeText
    required property string spokenName
    readonly property real messageId: message.id
    readonly property string body: message.body
    readonly property bool isMine: message.isMine
    readonly property string reaction: message.reaction
    readonly property string giftEmoji: message.giftEmoji
    readonly property string photoUrl: message.photoUrl
    readonly property bool read: message.isRead
    // Whether this bubble is the list's current (keyboard) item.
    property bool current: false

    readonly property bool hasGift: !!giftEmoji
    readonly property bool hasPhoto: !!photoUrl
    readonly property bool hasText: body.length > 0
    readonly property int hPad: hasGift ? 18 : 14
    readonly property int vPad: hasGift ? 14 : 10
    readonly property int sideMargin: Theme.units.spacingL
    readonly property real maxBubbleWidth: Math.min(width * 0.78, 520)
    readonly property color footerColor: isMine ? Qt.rgba(1, 1, 1, 0.7) : Theme.palette.onSurfaceVariant

    signal actionsRequested(int index)
    signal photoOpened(string url)

    implicitHeight: bubble.height
    Accessible.role: Accessible.ListItem
    Accessible.name: spokenName

    Item {
        id: bubble
        objectName: "bubble"
        x: root.isMine ? root.width - width - root.sideMargin : root.sideMargin
        width: Math.min(root.maxBubbleWidth, Math.max(content.naturalWidth, 48) + 2 * root.hPad)
        height: content.height + 2 * root.vPad

        BrandFill {
            anchors.fill: parent
            radius: 18
            bottomRightRadius: root.isMine ? 4 : 18
            bottomLeftRadius: root.isMine ? 18 : 4
            color: root.isMine ? "transparent" : Theme.palette.surfaceVariant
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: 21
            color: "transparent"
            border.width: root.current ? 2 : 0
            border.color: Theme.palette.primary
        }

        Column {
            id: content
            // The widest part decides, within the bubble's limit.
            readonly property real naturalWidth: Math.max(gift.visible ? gift.implicitWidth : 0,
                                                          photo.visible ? photo.naturalWidth : 0,
                                                          text.visible ? text.implicitWidth : 0,
                                                          footer.implicitWidth)
            x: root.hPad
            y: root.vPad
            width: bubble.width - 2 * root.hPad
            spacing: 0

            Label {
                id: gift
                objectName: "giftEmoji"
                visible: root.hasGift
                text: root.giftEmoji ? root.giftEmoji : ""
                textFormat: Text.PlainText
                font.pixelSize: 40
                font.family: Theme.units.emojiFamily
            }
            RemotePhoto {
                id: photo
                objectName: "bubblePhoto"
                visible: root.hasPhoto
                // At most 240 × 320 in the picture's own proportions (3:4 until it has loaded).
                readonly property real ratio: pictureRatio > 0 ? pictureRatio : 0.75
                readonly property real naturalWidth: Math.min(240, 320 * ratio)
                width: Math.min(naturalWidth, content.width)
                height: Math.min(320, width / ratio)
                radius: 12
                url: root.photoUrl ? root.photoUrl : ""
                TapHandler {
                    onTapped: root.photoOpened(root.photoUrl)
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
            Item {
                visible: root.hasPhoto && root.hasText
                width: 1
                height: 6
            }
            Label {
                id: text
                objectName: "bubbleText"
                visible: root.hasText
                width: Math.min(implicitWidth, content.width)
                text: root.body
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.units.fontBodyLarge
                color: root.isMine ? "white" : Theme.palette.onSurface
            }
            Row {
                id: footer
                objectName: "bubbleFooter"
                anchors.right: root.isMine ? parent.right : undefined
                topPadding: 2
                spacing: 4
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.timeText
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    color: root.footerColor
                }
                Icon {
                    objectName: "readMark"
                    visible: root.isMine
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.read ? "done_all" : "done"
                    size: 13
                    color: Qt.rgba(1, 1, 1, 0.7)
                    Accessible.name: root.read ? "Прочитано" : "Отправлено"
                }
                Label {
                    objectName: "reaction"
                    visible: !!root.reaction
                    leftPadding: 2 // 6 from what is before it
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.reaction ? root.reaction : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.family: Theme.units.emojiFamily
                }
            }
        }

        TapHandler {
            acceptedButtons: Qt.LeftButton
            onLongPressed: root.actionsRequested(root.index)
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: root.actionsRequested(root.index)
        }
    }
}
